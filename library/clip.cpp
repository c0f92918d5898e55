// The clip window, segment clipping, clipped symbols and dashed lines.
#include "library/clip.h"

#include <algorithm>
#include <cmath>

#include "library/axis.h"
#include "library/graph_symbols.h"
#include "library/plotter.h"

namespace tv {

ClipState clip;

void reset_clip_state() { clip = ClipState(); }

namespace {

bool inside_window(float x, float y) {
    return clip.xmin <= x && x <= clip.xmax && clip.ymin <= y && y <= clip.ymax;
}

void plotcp_pen(float x, float y, int pen, AXISREC& axes) { PLOTCP(x, y, pen, axes); }

struct Rect {
    float xmin, xmax, ymin, ymax;
    bool holds(float x, float y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
};

// Segments longer than this many pattern periods are dashed only where they
// can be seen: near the dash window and within kVisibleReach plot units of
// the origin. Elsewhere the pattern's phase is carried on arithmetically, so
// a point far off the graph (a sentinel value, a huge outlier) costs no more
// than a short segment.
constexpr float kLongSegmentPeriods = 1.0e4f;
constexpr double kVisibleReach = 100.0;
// A pattern whose period is below a tenth of a pixel of any screen draws as
// a solid line; it also keeps every step of the pattern above the rounding
// of plot coordinates within that reach.
constexpr float kShortestPeriod = 1.0e-4f;

// The dash pattern along a polyline in plot units.
class Dasher {
public:
    Dasher(float dash, float gap, const Rect& window, AXISREC& axes)
        : dash_(std::max(dash, 0.0f)), gap_(std::max(gap, 0.0f)), window_(window), axes_(axes) {}

    // The next point of the polyline; false when the polyline must stop (a
    // coordinate difference that is not a finite number).
    bool to(float x, float y) {
        if (first_) {
            first_ = false;
            cx_ = x;
            cy_ = y;
            if (solid()) PLOTXY(x, y, 3, axes_);
            return true;
        }
        const float dx = x - cx_, dy = y - cy_;
        if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
        if (solid()) {
            piece_end(x, y);
        } else {
            const double length = std::sqrt(double(dx) * dx + 1.0e-30 + double(dy) * dy);
            const float squares = dx * dx + dy * dy;
            if (length > kLongSegmentPeriods * (dash_ + gap_) || !std::isfinite(squares)) {
                long_segment(x, y, length);
            } else {
                const float l = std::sqrt(dx * dx + 1.0e-30f + dy * dy);
                pattern(dx / l, dy / l, l);
            }
        }
        cx_ = x;
        cy_ = y;
        return true;
    }

private:
    bool solid() const { return dash_ + gap_ < kShortestPeriod; }

    void piece_end(float x, float y) { PLOTXY(x, y, window_.holds(x, y) ? 2 : 3, axes_); }

    // Walks length l along the direction (ux, uy) from the current point.
    void pattern(float ux, float uy, float l) {
        while (l > 0.0f) {
            if (in_dash_) {
                if (l < dash_left_) {
                    cx_ += l * ux;
                    cy_ += l * uy;
                    piece_end(cx_, cy_);
                    dash_left_ -= l;
                    l = 0.0f;
                } else {
                    PLOTXY(cx_, cy_, 3, axes_);
                    cx_ += dash_left_ * ux;
                    cy_ += dash_left_ * uy;
                    piece_end(cx_, cy_);
                    l -= dash_left_;
                    in_dash_ = false;
                    dash_left_ = dash_;
                }
            } else if (l >= gap_left_) {
                cx_ += gap_left_ * ux;
                cy_ += gap_left_ * uy;
                PLOTXY(cx_, cy_, 3, axes_);
                l -= gap_left_;
                in_dash_ = true;
                gap_left_ = gap_;
            } else {
                cx_ += l * ux;
                cy_ += l * uy;
                gap_left_ -= l;
                l = 0.0f;
            }
        }
    }

    // Carries the pattern's phase over distance d without drawing.
    void advance(double d) {
        const double period = static_cast<double>(dash_) + gap_;
        bool folded = false;
        for (int pieces = 0; d > 0.0; ++pieces) {
            // Whole periods from the start of a dash on change nothing.
            if (!folded && pieces >= 2 && in_dash_ && d > period) {
                d = std::fmod(d, period);
                folded = true;
            }
            if (in_dash_) {
                if (d < dash_left_) {
                    dash_left_ = static_cast<float>(dash_left_ - d);
                    return;
                }
                d -= dash_left_;
                in_dash_ = false;
                dash_left_ = dash_;
            } else {
                if (d < gap_left_) {
                    gap_left_ = static_cast<float>(gap_left_ - d);
                    return;
                }
                d -= gap_left_;
                in_dash_ = true;
                gap_left_ = gap_;
            }
        }
    }

    // A segment of many periods: dashed where it can be seen. The margin of
    // two periods keeps every piece that ends outside the box a pen move, as
    // it is when the whole segment is dashed; within a dash the pen stands at
    // the current point, which a move after each skip restores.
    void long_segment(float x, float y, double length) {
        const double margin = 2.0 * (static_cast<double>(dash_) + gap_);
        const double box[4] = {std::max<double>(window_.xmin, -kVisibleReach) - margin,
                               std::min<double>(window_.xmax, kVisibleReach) + margin,
                               std::max<double>(window_.ymin, -kVisibleReach) - margin,
                               std::min<double>(window_.ymax, kVisibleReach) + margin};
        // The part inside the box, each end moved onto the side it crosses
        // (the coordinate of the side exactly, the other one interpolated
        // from the end that stays).
        double p[2][2] = {{cx_, cy_}, {x, y}};
        bool seen = true;
        for (int side = 0; side < 4 && seen; ++side) {
            const int u = side / 2, v = 1 - u;
            const bool lower = side % 2 == 0;
            const double b = box[side];
            const bool out0 = lower ? p[0][u] < b : p[0][u] > b;
            const bool out1 = lower ? p[1][u] < b : p[1][u] > b;
            if (out0 && out1) seen = false;
            else if (out0 || out1) {
                const int moved = out0 ? 0 : 1, kept = 1 - moved;
                const double f = (b - p[kept][u]) / (p[moved][u] - p[kept][u]);
                p[moved][v] = p[kept][v] + (p[moved][v] - p[kept][v]) * f;
                p[moved][u] = b;
            }
        }
        if (!seen) {
            advance(length);
        } else {
            advance(std::hypot(p[0][0] - cx_, p[0][1] - cy_));
            cx_ = static_cast<float>(p[0][0]);
            cy_ = static_cast<float>(p[0][1]);
            if (in_dash_) PLOTXY(cx_, cy_, 3, axes_);
            const double sx = p[1][0] - cx_, sy = p[1][1] - cy_;
            const double part = std::sqrt(sx * sx + 1.0e-30 + sy * sy);
            pattern(static_cast<float>(sx / part), static_cast<float>(sy / part), static_cast<float>(part));
            advance(std::hypot(double(x) - p[1][0], double(y) - p[1][1]));
        }
        if (in_dash_) PLOTXY(x, y, 3, axes_);
    }

    float dash_, gap_;
    Rect window_;
    AXISREC& axes_;
    bool first_ = true;
    bool in_dash_ = true;
    float dash_left_ = 0.0f, gap_left_ = 0.0f;
    float cx_ = 0.0f, cy_ = 0.0f;
};

Rect dash_window(const AXISREC& axes) {
    if (clip.switched_off) return {-1.0e10f, 1.0e10f, -1.0e10f, 1.0e10f};
    if (clip.on) return {clip.xmin, clip.xmax, clip.ymin, clip.ymax};
    return {axes.XCLIP1, axes.XCLIP2, axes.YCLIP1, axes.YCLIP2};
}

void dashed(const float* x, const float* y, int n, float dash, float gap, AXISREC& axes, bool graph_units) {
    Dasher d(dash, gap, dash_window(axes), axes);
    for (int i = 0; i < n; ++i) {
        const float px = graph_units ? PLOFX(x[i], axes) : x[i];
        const float py = graph_units ? PLOFY(y[i], axes) : y[i];
        if (!d.to(px, py)) return;
    }
}

}  // namespace
}  // namespace tv

using tv::clip;

void PCLIP(float xmin, float xmax, float ymin, float ymax) {
    clip.xmin = xmin;
    clip.xmax = xmax;
    clip.ymin = ymin;
    clip.ymax = ymax;
    clip.on = true;
    clip.switched_off = false;
}

void PCLIP_OFF() {
    clip.on = false;
    clip.switched_off = true;
}

void PLOTCP(float x, float y, int pen, float& origin_x, float& origin_y) {
    if (clip.on && (pen == 2 || pen == 3)) {
        const bool inside = tv::inside_window(x, y);
        if (pen == 3) {
            if (inside) PLOTXY(x, y, 3, origin_x, origin_y);
        } else if (clip.prev_inside && inside) {
            PLOTXY(x, y, 2, origin_x, origin_y);
        } else {
            float x1 = clip.prev_x, y1 = clip.prev_y, x2 = x, y2 = y;
            bool visible = false;
            CLIPLN(x1, y1, x2, y2, clip.xmin, clip.xmax, clip.ymin, clip.ymax, visible);
            if (visible) {
                if (!clip.prev_inside) PLOTXY(x1, y1, 3, origin_x, origin_y);
                PLOTXY(x2, y2, 2, origin_x, origin_y);
            }
        }
        clip.prev_x = x;
        clip.prev_y = y;
        clip.prev_inside = inside;
        return;
    }
    if (pen == 1) clip.on = false;
    if (pen == 2 || pen == 3) {
        clip.prev_x = x;
        clip.prev_y = y;
        clip.prev_inside = true;
    }
    PLOTXY(x, y, pen, origin_x, origin_y);
}

void PLOTCP(float x, float y, int pen, AXISREC& axes) { PLOTCP(x, y, pen, axes.XORIG, axes.YORIG); }

void PLOTCP(float x, float y, int pen) {
    float ox = 0.0f, oy = 0.0f;
    PLOTCP(x, y, pen, ox, oy);
}

void CLIP2(float& u1, float& v1, float& u2, float& v2, float b, bool lower, bool& visible) {
    const bool out1 = lower ? u1 < b : u1 >= b;
    const bool out2 = lower ? u2 < b : u2 >= b;
    if (out1 && out2) {
        visible = false;
        return;
    }
    visible = true;
    if (out1) {
        v1 = v1 + (v2 - v1) * (b - u1) / (u2 - u1);
        u1 = b;
    } else if (out2) {
        v2 = v1 + (v2 - v1) * (b - u1) / (u2 - u1);
        u2 = b;
    }
}

void CLIPLN(float& x1, float& y1, float& x2, float& y2, float xmin, float xmax, float ymin, float ymax,
            bool& visible) {
    float ax = x1, ay = y1, bx = x2, by = y2;
    visible = true;
    CLIP2(ax, ay, bx, by, xmin, true, visible);
    if (visible) CLIP2(ax, ay, bx, by, xmax, false, visible);
    if (visible) CLIP2(ay, ax, by, bx, ymin, true, visible);
    if (visible) CLIP2(ay, ax, by, bx, ymax, false, visible);
    if (!visible) return;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
}

void BOX_CP(float x, float y, float dx, float dy, bool diamond, AXISREC& axes) {
    tv::draw_symbol(axes.ISYMB, x, y, dx, dy, diamond, true, &tv::plotcp_pen, axes);
}

void DS_PLOT(const float* x, const float* y, int n, float dash, float gap, AXISREC& axes) {
    tv::dashed(x, y, n, dash, gap, axes, true);
}

void DS_PLOTPL(const float* x, const float* y, int n, float dash, float gap, AXISREC& axes) {
    tv::dashed(x, y, n, dash, gap, axes, false);
}

void DSPLOT(const float* x, const float* y, int n, float dash, float gap, AXISREC& axes) {
    int j = 1, left = n;
    while (left > 2) {
        const float step = x[j] - x[j - 1];  // X(j+1) - X(j)
        int i = n;
        if (step != 0.0f) {
            for (int k = j; k < n; ++k) {
                const bool turns = step > 0.0f ? x[k] <= x[k - 1] : x[k] >= x[k - 1];
                if (turns) {
                    i = k;
                    break;
                }
            }
        }
        DS_PLOT(x + (j - 1), y + (j - 1), i - j + 1, dash, gap, axes);
        j = i + 1;
        left = n - i;
        if (left <= 0) return;
    }
    if (left > 0) DS_PLOT(x + (j - 1), y + (j - 1), left, dash, gap, axes);
}
