// The composite section plots: time-depth, velocity, depth and elevation
// from the composite section, with their arcs and error bars.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "grm/colour_fill.h"
#include "grm/fault_lines.h"
#include "grm/grm_services.h"
#include "grm/section_plots.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/interpolation.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "model/layer_model.h"

namespace {

using Index = std::size_t;

constexpr float kYCaptionHeight = 0.18f;
constexpr float kNullLimit = 1.0e10f;
// Nulls are stored as 1.0e20 but tested against the much lower 1.0e10, so a value computed from a
// null is still recognised.
constexpr float kNull = 1.0e20f;
constexpr int kLineColour = 0;
constexpr int kTimeDepthFrameColour = 2;

// What differs between the members of the family.
struct Look {
    int frame_colour = 0;
    std::string y_caption;
    float left_gap = 1.5f * kYCaptionHeight;   // caption centre left of the numbers
    float right_gap = 2.5f * kYCaptionHeight;  // and right of the right-hand numbers
    float x_gap = 0.0f;                        // distance caption centre below the numbers
    bool right_caption = true;                 // the right-hand caption may be drawn
};

// Rows that every section array holds for NP positions.
int positions(const DDSECTION& s) {
    // Only the position and velocity arrays are checked here; a plot that also reads time-depths
    // or depths lowers the count to their rows. Zero rows leave the frame without curves.
    return std::max(0, std::min({s.NP, static_cast<int>(s.DDPOS.size()), s.DDVEL.rows()}));
}

// The frame, then the y caption on each side its switches allow and the
// distance caption.
void draw_frame(AXISREC& a, const Look& look) {
    // The frame must be drawn first: it supplies the width and height on which the captions are
    // centred.
    float width = 0.0f, height = 0.0f;
    tv::draw_section_frame(a, look.frame_colour, width, height);
    const int ny = static_cast<int>(look.y_caption.size());
    if (a.LLEFT) CENTSY(a.EXTXMIN - look.left_gap, height * 0.5f, kYCaptionHeight, look.y_caption, 90.0f, ny);
    if (look.right_caption && a.LRIGHT)
        CENTSY(a.EXTXMAX + look.right_gap, height * 0.5f, kYCaptionHeight, look.y_caption, 90.0f, ny);
    if (a.LBOTTOM) {
        const std::string x_caption = tv::caption_with_units(display_flags.CLDIST, tv::plot_units, false);
        const float hx = tv::caption_sizes.C2;
        // A zero x_gap means the gap follows the caption height, 1.5 times C2; a positive one is
        // taken as it is.
        const float gap = look.x_gap > 0.0f ? look.x_gap : 1.5f * hx;
        CENTSY(width * 0.5f, a.EXTYMIN - gap + tv::caption_sizes.O2, hx, x_caption, 0.0f,
               static_cast<int>(x_caption.size()));
    }
}

// The velocity table: column 1 null (above the surface), column k + 1 the
// section's velocity column k.
void velocity_table(const DDSECTION& s, int np, std::vector<float>& v) {
    const int nr = s.NR;
    // With NR = 2 the table has four columns: null, then velocity columns 1 to 3. That is one more
    // than the boundary table's three, as the colour fill requires. The null column keeps the area
    // above the surface unpainted. np must not exceed the rows of DDVEL, which positions()
    // ensures.
    v.assign(static_cast<Index>(np) * static_cast<Index>(nr + 2), kNull);
    for (int k = 1; k <= nr + 1 && k <= s.DDVEL.cols(); ++k)
        std::copy_n(s.DDVEL.column(k), np, v.begin() + static_cast<std::ptrdiff_t>(k) * np);
}

// The boundary table: column 1 the surface value, column k + 1 the section's
// column k of `a`.
void boundary_table(const Array2<float>& a, int nr, int np, float surface, std::vector<float>& t) {
    // The whole table starts at the surface value and columns 2 onwards are then overwritten, so
    // column 1 is what remains as the surface line.
    t.assign(static_cast<Index>(np) * static_cast<Index>(nr + 1), surface);
    for (int k = 1; k <= nr && k <= a.cols(); ++k)
        std::copy_n(a.column(k), std::min(np, a.rows()), t.begin() + static_cast<std::ptrdiff_t>(k) * np);
}

void error_bars_of(const DDSECTION& s, const float* y, const Array2<float>& e, int k, int np, AXISREC& a) {
    // Error arrays that lack column k or have fewer than np rows give no bars; the curve itself is
    // unaffected.
    if (!display_flags.LEBars || k > e.cols() || e.rows() < np) return;
    EBARS(s.DDPOS.data(), y, e.column(k), np, a);
}

void labels_faults_and_lift(const LAYERMODEL& model, AXISREC& a) {
    // Labels and marked lines come after the curves, and the last call moves the pen to the plot
    // origin without drawing.
    if (display_flags.LVLabels) tv::grm_draw_labels(display_flags.IModelDisplay, a);
    MARKLINES(model, a);
    PLOTXY(0.0f, 0.0f, 3);
}

int topo_points(const LAYERMODEL& m) {
    // A topography is only as long as the shorter of its two arrays; zero makes the elevation plot
    // use a flat surface at 0.
    return std::max(0, std::min({m.NTOPO, static_cast<int>(m.XTOPO.size()), static_cast<int>(m.ZTOPO.size())}));
}

}  // namespace

namespace tv {

// Fills 21 points, so both arrays must hold that many. The angle is the full opening in degrees,
// split into 20 steps and centred on the z direction. An angle of 60 steps by about 3 degrees from
// -30 to 30; with radius 10 the ends lie about 5 to either side of x0 and 8.66 from zc, and the
// middle point lies at zc + r. A negative r puts the arc on the other side of the centre.
void arc_points(float x0, float zc, float r, float angle, float* xs, float* zs) {
    const float s = angle * 0.05f / 57.293f;
    float t = -10.0f * s;
    for (int j = 0; j <= 20; ++j) {
        xs[j] = x0 + r * std::sin(t);
        zs[j] = zc + r * std::cos(t);
        t += s;
    }
}

}  // namespace tv

void ARCPLT(const float* x, const float* zc, const float* zr, int n, float angle, AXISREC& a) {
    float xs[21], zs[21];
    for (int i = 0; i < n; ++i) {
        // The radius is the signed distance from centre to boundary, so the middle of the arc
        // meets zr. For elevations it is negative and the arc hangs below the surface.
        tv::arc_points(x[i], zc[i], zr[i] - zc[i], angle, xs, zs);
        GNPLOT(xs, zs, 21, false, a);
    }
}

void EBARS(const float* x, const float* y, const float* e, int n, AXISREC& a) {
    for (int i = 0; i < n; ++i) {
        // Written as a negation so that a NaN error is skipped along with zero and negative ones.
        if (!(e[i] > 0.0f)) continue;
        // A point without a value has no bar (it would run off the box).
        if (!(std::fabs(x[i]) <= kNullLimit) || !(std::fabs(y[i]) <= kNullLimit)) continue;
        const float px = PLOFX(x[i], a);
        const float py = PLOFY(y[i], a);
        // The error is a half length, turned from axis units into plot units; the scale may be
        // negative, the length may not.
        const float d = std::fabs(a.YSCALE) * e[i];
        const float top = std::max(a.YCLIP1, a.YCLIP2), bottom = std::min(a.YCLIP1, a.YCLIP2);
        // Both ends are cut at the plot box: a point at 3.0 with a half length of 0.5 in a box
        // from 0 to 3.2 gets a bar from 2.5 to 3.2.
        const float upper = std::min(py + d, top);
        const float lower = std::max(py - d, bottom);
        // Pen code 3 moves and 2 draws: up to the top end, a stroke to the bottom end, then back
        // to the point with the pen lifted.
        PLOTXY(px, upper, 3);
        PLOTXY(px, lower, 2);
        PLOTXY(px, py, 3);
    }
}

// Draws NR + 1 curves, the surface velocity in column 1 and refractor k in column k + 1. Errors
// use the same column numbers as the velocities, unlike the boundary plots, where column k is
// refractor k in both arrays.
void PLOTVELOCITYC(AXISREC& a, const DDSECTION& s) {
    if (!s.LPRESENT) return;
    Look look;
    look.frame_colour = display_flags.KGRID;
    look.y_caption = tv::caption_with_units(display_flags.CLVELO, tv::plot_units, false);
    draw_frame(a, look);
    const int np = positions(s);
    for (int k = 1; k <= s.NR + 1 && k <= s.DDVEL.cols() && np > 0; ++k) {
        GNPLOT(s.DDPOS.data(), s.DDVEL.column(k), np, false, a);
        error_bars_of(s, s.DDVEL.column(k), s.DDVELE, k, np, a);
    }
    PLOTXY(0.0f, 0.0f, 3);
}

void PLOTTIMEDEPTHC(AXISREC& a, const DDSECTION& s, const LAYERMODEL& model, int& status) {
    if (!s.LPRESENT) return;
    // The colour bar stands against the right edge with its own axis there, so the right-hand axis
    // is switched off before the frame is drawn. The change is made in the caller's record and
    // remains after the return.
    if (display_flags.LCFill) a.LRIGHT = false;
    Look look;
    look.frame_colour = kTimeDepthFrameColour;
    look.y_caption = tv::caption_with_units(display_flags.CLTDEPTH, "", false);
    look.right_caption = !display_flags.LCFill;
    draw_frame(a, look);
    const int np = std::min(positions(s), s.DDTD.rows());
    std::vector<float> v, t;
    // The tables are built even without a fill, since the surface line is drawn from one of them.
    // If they cannot be had, only the frame is drawn, and the status is set only when a fill was
    // asked for.
    try {
        velocity_table(s, np, v);
        boundary_table(s.DDTD, s.NR, np, 0.0f, t);
    } catch (const std::bad_alloc&) {
        if (display_flags.LCFill) status = -1;
        return;
    }
    // The fill goes before the curves so that its raster does not cover them. It gets NR + 1
    // boundaries, the surface included. A failed fill sets the status, but the curves are still
    // drawn.
    if (display_flags.LCFill) COLORFILL(a, s.DDPOS.data(), v.data(), t.data(), np, s.NR + 1, false, status);
    SET_COL(kLineColour);
    if (np > 0) GNPLOT(s.DDPOS.data(), t.data(), np, false, a);
    for (int k = 1; k <= s.NR && k <= s.DDTD.cols() && np > 0; ++k) {
        GNPLOT(s.DDPOS.data(), s.DDTD.column(k), np, false, a);
        error_bars_of(s, s.DDTD.column(k), s.DDTDE, k, np, a);
    }
    labels_faults_and_lift(model, a);
}

void PLOTDEPTHC(AXISREC& a, const DDSECTION& s, const LAYERMODEL& model, int& status) {
    if (!s.LPRESENT) return;
    if (display_flags.LCFill) a.LRIGHT = false;
    Look look;
    look.frame_colour = display_flags.KGRID;
    look.y_caption = tv::caption_with_units(display_flags.CLDEPTH, tv::plot_units, false);
    look.right_caption = !display_flags.LCFill;
    draw_frame(a, look);
    const int np = std::min(positions(s), s.DDDPTH.rows());
    std::vector<float> v, d;
    try {
        velocity_table(s, np, v);
        boundary_table(s.DDDPTH, s.NR, np, 0.0f, d);
    } catch (const std::bad_alloc&) {
        if (display_flags.LCFill) status = -1;
        return;
    }
    if (display_flags.LCFill) COLORFILL(a, s.DDPOS.data(), v.data(), d.data(), np, s.NR + 1, false, status);
    SET_COL(kLineColour);
    if (np > 0) GNPLOT(s.DDPOS.data(), d.data(), np, false, a);
    for (int k = 1; k <= s.NR && k <= s.DDDPTH.cols() && np > 0; ++k) {
        const float* depth = s.DDDPTH.column(k);
        if (display_flags.LARCS) {
            SET_COL(display_flags.KARCS);
            float xs[21], zs[21];
            for (int p = 0; p < np; ++p) {
                // Each arc is centred on the surface at depth 0 with the depth as radius, so its
                // lowest point lies at the computed depth straight below the position.
                tv::arc_points(s.DDPOS[static_cast<Index>(p)], 0.0f, depth[p], display_flags.ArcAng, xs, zs);
                GNPLOT(xs, zs, 21, false, a);
            }
        } else {
            GNPLOT(s.DDPOS.data(), depth, np, false, a);
        }
        // Takes the colour back from the arcs, so that error bars and later curves are in the line
        // colour.
        SET_COL(kLineColour);
        error_bars_of(s, depth, s.DDDERR, k, np, a);
    }
    labels_faults_and_lift(model, a);
}

void PLOTELEVATIONC(AXISREC& a, const DDSECTION& s, int& status, const LAYERMODEL& model) {
    if (!s.LPRESENT) return;
    if (display_flags.LCFill) a.LRIGHT = false;
    Look look;
    look.frame_colour = display_flags.KGRID;
    look.y_caption = tv::caption_with_units(display_flags.CLELEV, tv::plot_units, false);
    look.left_gap = 0.225f;
    look.right_gap = 0.375f;
    look.x_gap = 0.225f;
    look.right_caption = !display_flags.LCFill;
    draw_frame(a, look);
    const int np = std::min(positions(s), s.DDDPTH.rows());
    const int nr = std::min(s.NR, s.DDDPTH.cols());
    std::vector<float> v, e;
    try {
        velocity_table(s, np, v);
        // Sized by NR rather than by the depth columns present: a refractor without a depth column
        // stays null, and the loops below can still address it.
        e.assign(static_cast<Index>(np) * static_cast<Index>(s.NR + 1), kNull);
    } catch (const std::bad_alloc&) {
        if (display_flags.LCFill) status = -1;
        return;
    }
    const int nt = topo_points(model);
    for (int p = 0; p < np; ++p) {
        const float x = s.DDPOS[static_cast<Index>(p)];
        // Depths are measured from the ground, so the topography is interpolated at each section
        // position: a surface of 120 and a depth of 15 give a boundary at 105.
        const float surface = nt > 0 ? TERPOL(model.XTOPO.data(), model.ZTOPO.data(), nt, x) : 0.0f;
        e[static_cast<Index>(p)] = surface;
        for (int k = 1; k <= nr; ++k) {
            const float d = s.DDDPTH(p + 1, k);
            // Nulls need this test because subtracting 1.0e20 would give a large negative
            // elevation, which the fill's check for values of 1.0e10 and above would take for a
            // real boundary.
            const bool known = std::fabs(surface) <= kNullLimit && std::fabs(d) <= kNullLimit;
            e[static_cast<Index>(k) * static_cast<Index>(np) + static_cast<Index>(p)] = known ? surface - d : kNull;
        }
    }
    if (display_flags.LCFill) {
        // Elevations grow upwards, hence true here where the time-depth and depth plots pass
        // false.
        COLORFILL(a, s.DDPOS.data(), v.data(), e.data(), np, s.NR + 1, true, status);
        SET_COL(kLineColour);
    }
    // Columns are counted from 1: column 1 is the surface and column k + 1 the boundary of
    // refractor k.
    const auto column = [&](int c) { return e.data() + static_cast<std::ptrdiff_t>(c - 1) * np; };
    if (np > 0) GNPLOT(s.DDPOS.data(), column(1), np, false, a);
    for (int k = 1; k <= s.NR && np > 0; ++k) {
        if (display_flags.LARCS)
            ARCPLT(s.DDPOS.data(), column(1), column(k + 1), np, display_flags.ArcAng, a);
        else
            GNPLOT(s.DDPOS.data(), column(k + 1), np, false, a);
        // The depth errors serve unchanged, as the surface elevation contributes no error of its
        // own.
        error_bars_of(s, column(k + 1), s.DDDERR, k, np, a);
    }
    labels_faults_and_lift(model, a);
}
