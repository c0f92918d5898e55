#include "shell/travel_time_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "grm/fault_lines.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "model/layer_model.h"
#include "shell/plot_texts.h"
#include "shotwindow/refraction_plot.h"
#include "storage/pick_file.h"
#include "storage/project_file.h"

using tv::plots::kTextHeight;

namespace {

// The shot colour of shot s.
int shot_colour(int s) { return display_flags.KTVLT[static_cast<std::size_t>((s - 1) % 10)]; }

// The colour table the layer-coloured symbols index with (k mod 15) + 1: the
// ten travel-time colours, then the first five again, so that layers 10 to
// 14 stay within the table.
std::array<int, 15> symbol_colours() {
    std::array<int, 15> t{};
    for (int i = 0; i < 15; ++i) t[static_cast<std::size_t>(i)] = display_flags.KTVLT[static_cast<std::size_t>(i % 10)];
    return t;
}

// The title: the spread's name, centred above the graph. On a printed page
// or an exported picture the mark of a spread never saved is no part of it.
void draw_title(const PICKFILE& pf, float width, float height) {
    std::string name = tv::plots::trimmed(tv::leading_field(pf.PFNAME, 32));
    if (InfoHardCopy(106) == 1) name = tv::name_without_unsaved_mark(name);
    CENTSY(width / 2.0f, 1.05f * height + 0.75f * kTextHeight, 1.5f * kTextHeight, name, 0.0f,
           static_cast<int>(name.size()));
}

// A single point drawn as the record's symbol when it lies in the plot window.
void symbol_in_window(float x, float y, AXISREC& axes) {
    const float px = PLOFX(x, axes), py = PLOFY(y, axes);
    if (!(px >= axes.XCLIP1 && px <= axes.XCLIP2 && py >= axes.YCLIP1 && py <= axes.YCLIP2)) return;
    GNPLOT(&x, &y, 1, true, axes);
}

// The shot's triangle at (shot position, 0 ms) in the current colour.
void draw_shot_symbol(float shot_x, AXISREC& axes) {
    SET_SYMB(10, axes);
    symbol_in_window(shot_x, 0.0f, axes);
    SET_SYMB(0, axes);
}

// One fit segment: its line and the symbols at both ends. Nothing for an entry
// the fit arrays do not hold or that holds no value.
void draw_fit_segment(const std::vector<float>& xb, const std::vector<float>& tb, const std::vector<float>& xe,
                      const std::vector<float>& te, int layer, AXISREC& axes) {
    const std::size_t j = static_cast<std::size_t>(layer - 1);
    if (j >= xb.size() || j >= tb.size() || j >= xe.size() || j >= te.size()) return;
    float x[2] = {xb[j], xe[j]};
    float t[2] = {tb[j], te[j]};
    for (float v : {x[0], x[1], t[0], t[1]})
        if (isMissingGE(v) || std::isnan(v)) return;
    GNPLOT(x, t, 2, false, axes);
    GNPLOT(x, t, 2, true, axes);
}

// Largest geophone count of the shots of a pick file.
int largest_count(const PICKFILE& pf) {
    int n = 0;
    for (int s = 1; s <= pf.NSHOTS && s <= static_cast<int>(pf.SHOTS.size()); ++s)
        n = std::max(n, tv::plots::usable_geophones(pf.SHOTS[static_cast<std::size_t>(s - 1)]));
    return n;
}

bool calc_flag(const PICKFILE& pf, int s) {
    return s >= 1 && s <= static_cast<int>(pf.CALCFLAG.size()) && pf.CALCFLAG[static_cast<std::size_t>(s - 1)];
}

}  // namespace

void PLTTVX(AXISREC& axes, const PICKFILE& pf, int& status) {
    if (pf.NSHOTS <= 0) return;
    float width = 0.0f, height = 0.0f;
    tv::plots::draw_graph_frame(axes, display_flags.KGRID, width, height);
    draw_title(pf, width, height);
    tv::plots::draw_side_captions(axes, display_flags.CLTIME, height);
    tv::plots::draw_distance_caption(axes, width);
    tv::plots::draw_statistics(axes, pf.RMSERR, pf.AVGERR);

    // Work arrays for the largest shot drawn, with room for the shot point.
    tv::plots::JoinedCurve curve;
    try {
        const std::size_t room = static_cast<std::size_t>(largest_count(pf)) + 1;
        curve.x.reserve(room);
        curve.t.reserve(room);
        curve.layer.reserve(room);
        status = 0;
    } catch (...) {
        status = -1;
        PLOTXY(0.0f, 0.0f, 3);
        return;
    }
    const std::array<int, 15> symbols = symbol_colours();
    const int mode = display_flags.IDataDisplay;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 1; s <= nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s - 1)];
        if (shot.LSHOTMASK && !display_flags.LViewMask) continue;
        if (shot.NGEO <= 0) continue;
        const int n = tv::plots::usable_geophones(shot);
        SET_COL(shot_colour(s));
        if (shot.LSHOTMASK) {
            SET_SYMB(4, axes);
            GNPLOT(shot.OFFSETS.data(), shot.TRTIMES.data(), n, true, axes);
            SET_SYMB(0, axes);
        } else if (display_flags.LAYERS) {
            GNPLTLM(shot.OFFSETS.data(), shot.TRTIMES.data(), n, shot.ILAYER.data(), symbols.data(),
                    shot.LMASK.data(), axes);
        } else {
            GNPLTM(shot.OFFSETS.data(), shot.TRTIMES.data(), n, shot.LMASK.data(), axes);
        }
        draw_shot_symbol(shot.SHOTX, axes);
        if (mode == 5) {
            SET_COL(shot_colour(s));
            for (int j = 1; j <= tv::plots::fit_layers(shot); ++j) {
                draw_fit_segment(shot.FWDXBEG, shot.FWDTBEG, shot.FWDXEND, shot.FWDTEND, j, axes);
                draw_fit_segment(shot.REVXBEG, shot.REVTBEG, shot.REVXEND, shot.REVTEND, j, axes);
            }
            continue;
        }
        const float* times = mode == 4 && calc_flag(pf, s) ? shot.SYNTIMES.data() : shot.TRTIMES.data();
        if (!tv::plots::join_shot_point(shot.OFFSETS.data(), times, shot.ILAYER.data(), n, shot.SHOTX, false, curve)) {
            status = -1;
            continue;
        }
        if (display_flags.LAYERS)
            GNPLTL(curve.x.data(), curve.t.data(), curve.n, curve.layer.data(), display_flags.KTVLT.data(), false,
                   axes);
        else
            GNPLOT(curve.x.data(), curve.t.data(), curve.n, false, axes);
    }
    PLOTXY(0.0f, 0.0f, 3);
}

void PLOTDIFF(AXISREC& axes) {
    float width = 0.0f, height = 0.0f;
    tv::plots::draw_graph_frame(axes, display_flags.KGRID, width, height);
    tv::plots::draw_side_captions(axes, display_flags.CLTDIFF, height);
    tv::plots::draw_distance_caption(axes, width);
}

void DISPLAYDIFF(const PICKFILE& pf, AXISREC& axes, int refshot, float xcursor) {
    // A reference beyond the pick file draws nothing, as no reference does.
    if (refshot <= 0 || refshot > pf.NSHOTS || refshot > static_cast<int>(pf.SHOTS.size())) return;
    WindowSelect(0);
    XOR_SAVE();
    XOR_ON();
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    const SHOTTIMES& ref = pf.SHOTS[static_cast<std::size_t>(refshot - 1)];
    const int n = tv::plots::usable_geophones(ref);
    const float lo = ref.GEOMIN, hi = ref.GEOMAX;
    const float mid = axes.YSTART + 0.5f * (static_cast<float>(axes.NY) * axes.YSTEP);
    FINDAS(axes);
    SET_COL(13);
    GN_MOVE(axes.XSTART, mid, axes);
    GN_DRAW(axes.XSTART + static_cast<float>(axes.NX) * axes.XSTEP, mid, axes);
    GN_MOVE(xcursor, axes.YSTART, axes);
    GN_DRAW(xcursor, axes.YSTART + static_cast<float>(axes.NY) * axes.YSTEP, axes);
    SET_COL(15);
    std::vector<float> diff;
    try {
        diff.assign(static_cast<std::size_t>(std::max(n, 0)), tv::kTableEnd);
    } catch (...) {
        XOR_RESTORE();
        return;
    }
    const float r = ref.SHOTX;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 1; s <= nshots && n >= 1; ++s) {
        if (s == refshot) continue;
        const SHOTTIMES& other = pf.SHOTS[static_cast<std::size_t>(s - 1)];
        const int m = tv::plots::usable_geophones(other);
        if (other.LSHOTMASK || other.NGEO <= 0 || m <= 0) continue;
        std::fill(diff.begin(), diff.end(), tv::kTableEnd);
        if (!(other.GEOMIN <= hi && lo <= other.GEOMAX)) continue;
        const float p = other.SHOTX;
        bool kept = false;
        for (int i = 0; i < n; ++i) {
            const float x = ref.OFFSETS[static_cast<std::size_t>(i)];
            if (!(other.GEOMIN <= x && x <= other.GEOMAX)) continue;
            switch (display_flags.IDiffDisplay) {
            case 1:
                if ((r < x && x < p) || (p < x && x < r)) continue;
                break;
            case 2:
                if ((x > r && x > p) || (x < r && x < p)) continue;
                break;
            case 3:
                if (!(lo <= p && p <= hi)) continue;
                break;
            default:
                break;
            }
            const float t = TERPOL(other.OFFSETS.data(), other.TRTIMES.data(), m, x);
            diff[static_cast<std::size_t>(i)] = (ref.TRTIMES[static_cast<std::size_t>(i)] - t) * 0.5f + mid;
            kept = true;
        }
        if (kept) GNPLOT(ref.OFFSETS.data(), diff.data(), n, false, axes);
    }
    XOR_RESTORE();
}

void PLOTVELANAL(std::array<AXISREC, 2>& axes, const PICKFILE& curves, const LAYERMODEL& model, int& status) {
    if (curves.NSHOTS != 2 || curves.SHOTS.size() < 2) {
        WINMSG(tv::kLookingForTwoCurves);
        return;
    }
    for (AXISREC& a : axes) {
        a.TICKMAX = tv::plots::kNumberCap;
        a.LTICKMAX = true;
    }
    AXISREC& first = axes[0];
    PLOTXY(first.XORIG, first.YORIG, -3, first);
    IGrCharFont(1);
    IGrCharSet("F");
    SET_COL(0);
    {
        const float w1 = static_cast<float>(first.NX) * first.XLEN;
        const float l1 = static_cast<float>(first.NY) * first.YLEN;
        FINDASX(first);
        FINDASY(first);
        float x1 = std::min(0.0f, w1), x2 = std::max(0.0f, w1), y1 = std::min(0.0f, l1), y2 = std::max(0.0f, l1);
        float w = 0.0f;
        tv::PaperFills paper;
        GNFILL(x1, y1, x2, y2, w, 15, first);
    }
    SET_COL(display_flags.KGRID);
    for (AXISREC& a : axes) {
        GNGRID(a);
        FINDASX(a);
        FINDASY(a);
        const float wk = static_cast<float>(a.NX) * a.XLEN;
        const float lk = static_cast<float>(a.NY) * a.YLEN;
        draw_title(curves, wk, lk);
        tv::plots::draw_side_captions(a, display_flags.CLTDEPTH, lk);
        tv::plots::draw_distance_caption(a, wk);
    }
    tv::plots::draw_statistics(first, curves.RMSERR, curves.AVGERR);

    tv::plots::JoinedCurve curve;
    status = 0;
    for (int k = 1; k <= 2; ++k) {
        AXISREC& a = axes[static_cast<std::size_t>(k - 1)];
        const SHOTTIMES& shot = curves.SHOTS[static_cast<std::size_t>(k - 1)];
        const int n = tv::plots::usable_geophones(shot);
        if (n <= 0) continue;
        SET_COL(display_flags.KTVLT[static_cast<std::size_t>(k - 1)]);
        SET_SYMB(0, a);
        if (display_flags.LAYERS)
            GNPLTL(shot.OFFSETS.data(), shot.TRTIMES.data(), n, shot.ILAYER.data(), display_flags.KTVLT.data(), true,
                   a);
        else
            GNPLOT(shot.OFFSETS.data(), shot.TRTIMES.data(), n, true, a);
        SET_SYMB(10, a);
        float sx = shot.SHOTX, zero = 0.0f;
        GNPLOT(&sx, &zero, 1, true, a);
        SET_SYMB(0, a);
        const float* values = calc_flag(curves, k) ? shot.SYNTIMES.data() : shot.TRTIMES.data();
        if (!tv::plots::join_shot_point(shot.OFFSETS.data(), values, shot.ILAYER.data(), n, shot.SHOTX, false,
                                        curve)) {
            status = -1;
            continue;
        }
        if (display_flags.LAYERS)
            GNPLTL(curve.x.data(), curve.t.data(), curve.n, curve.layer.data(), display_flags.KTVLT.data(), false,
                   a);
        else
            GNPLOT(curve.x.data(), curve.t.data(), curve.n, false, a);
    }
    MARKLINES(model, first);
    PLOTXY(0.0f, 0.0f, 3);
}

void SCALESHOT(AXISREC& axes, const PICKFILE& pf, int shot) {
    if (shot < 1 || shot > static_cast<int>(pf.SHOTS.size())) return;
    const SHOTTIMES& sh = pf.SHOTS[static_cast<std::size_t>(shot - 1)];
    const int n = std::max(0, std::min({sh.NGEO, static_cast<int>(sh.TRTIMES.size())}));
    float lo = 0.0f, hi = 0.0f;
    FINDNX(sh.TRTIMES.data(), n, lo, hi);
    if (calc_flag(pf, shot)) FINDNX(sh.SYNTIMES.data(), std::min(n, static_cast<int>(sh.SYNTIMES.size())), lo, hi);
    LINNX(lo, hi, axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC);
    tv::coarsen_to_five_divisions(axes.NY, axes.YSTEP);
    axes.LYLOG = false;
}

void LIGHTSHOT(const PICKFILE& pf, AXISREC& axes, int shot) {
    if (shot < 1 || shot > pf.NSHOTS || shot > static_cast<int>(pf.SHOTS.size())) return;
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    const SHOTTIMES& sh = pf.SHOTS[static_cast<std::size_t>(shot - 1)];
    if (sh.NGEO < 1) return;
    const int n = tv::plots::usable_geophones(sh);
    XOR_SAVE();
    XOR_ON();
    SET_COL(15);
    GNPLTM(sh.OFFSETS.data(), sh.TRTIMES.data(), n, sh.LMASK.data(), axes);
    SET_SYMB(10, axes);
    float sx = sh.SHOTX, zero = 0.0f;
    GNPLOT(&sx, &zero, 1, true, axes);
    SET_SYMB(0, axes);
    tv::plots::JoinedCurve curve;
    if (tv::plots::join_shot_point(sh.OFFSETS.data(), sh.TRTIMES.data(), nullptr, n, sh.SHOTX, true, curve))
        GNPLOT(curve.x.data(), curve.t.data(), curve.n, false, axes);
    XOR_RESTORE();
}
