#include "grm/xy_analysis.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "grm/drawing_guard.h"
#include "grm/fault_lines.h"
#include "grm/pairs.h"
#include "grm/section_plots.h"
#include "kit/kit.h"
#include "library/arrays.h"
#include "library/display_flags.h"
#include "library/graph_axis_copy.h"
#include "library/graph_series.h"
#include "library/numeric.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/strings.h"

namespace {

constexpr float kNone = 1.0e20f;
constexpr float kGraphWidth = 8.0f;
constexpr float kGraphHeight = 3.0f;
constexpr int kFitColour = 11;

// Nearest whole number, halves away from zero.
int nint(float v) { return static_cast<int>(std::lround(v)); }

// Grid points of a trial with half-separation h; 0 when none (or not finite).
int grid_points(float xpmin, float xpmax, float h, float dx) {
    if (!(dx > 0.0f)) return 0;
    const float extent = (xpmax - h - h - xpmin) / dx;
    if (!(extent >= 1.0f)) return 0;
    if (extent > 1.0e8f) return 0;
    return static_cast<int>(extent);
}

// One slot of a curve record with room for n points, positions and values
// preset to "no value". False when the storage cannot be obtained.
bool make_slot(SHOTTIMES& slot, int n) {
    int status = 0;
    ALLOCSH(slot, std::max(n, 1), status);
    if (status != 0) return false;
    std::fill(slot.OFFSETS.begin(), slot.OFFSETS.end(), kNone);
    std::fill(slot.TRTIMES.begin(), slot.TRTIMES.end(), kNone);
    std::fill(slot.ILAYER.begin(), slot.ILAYER.end(), 0);
    return true;
}

bool rebuild(PICKFILE& curves, int ntrials, const std::vector<int>& room, float dx) {
    int status = 0;
    DEALLOCPF(curves, status);
    curves.SHOTS.clear();
    status = 0;
    try {
        ALLOCPF(curves, ntrials, status);
    } catch (const std::bad_alloc&) {
        status = -1;
    }
    if (status != 0) return false;
    curves.PFNAME = std::string(32, ' ');
    curves.NSHOTS = ntrials;
    curves.GEOSPACE = dx;
    curves.CALCFLAG.assign(static_cast<std::size_t>(ntrials), Logical{});
    for (int j = 0; j < ntrials; ++j)
        if (!make_slot(curves.SHOTS[static_cast<std::size_t>(j)], room[static_cast<std::size_t>(j)])) return false;
    return true;
}

struct Range {
    float lo = 1.0e30f;
    float hi = -1.0e30f;
};

void widen(const std::vector<float>& a, int n, Range& r) {
    FINDNX(a.data(), std::min(n, static_cast<int>(a.size())), r.lo, r.hi);
}

void shift(std::vector<float>& a, int n, float by) {
    for (int i = 0; i < n && i < static_cast<int>(a.size()); ++i) a[static_cast<std::size_t>(i)] += by;
}

void set_frame(AXISREC& a, float yorig, bool bottom) {
    a.XORIG = 1.25f;
    a.YORIG = yorig;
    a.XLEN = kGraphWidth / static_cast<float>(std::max(a.NX, 1));
    a.YLEN = kGraphHeight / static_cast<float>(std::max(a.NY, 1));
    if (bottom) a.XCLIP2 = kGraphWidth;
    a.YCLIP2 = kGraphHeight;
    a.XCLIP1 = 0.0f;
    a.LBOTTOM = bottom;
    a.LLEFT = true;
    a.LRIGHT = false;
}

int curve_count(const PICKFILE& pf) { return std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size())); }

int curve_points(const SHOTTIMES& c) {
    return std::max(0, std::min({c.NGEO, static_cast<int>(c.OFFSETS.size()), static_cast<int>(c.TRTIMES.size())}));
}

void draw_curves(const PICKFILE& pf, AXISREC& a) {
    PLOTXY(a.XORIG, a.YORIG, -3, a);
    const int nc = curve_count(pf);
    for (int k = 1; k <= nc; ++k) {
        const SHOTTIMES& c = pf.SHOTS[static_cast<std::size_t>(k - 1)];
        const int n = curve_points(c);
        if (n <= 0) continue;
        SET_COL(display_flags.KTVLT[static_cast<std::size_t>((k - 1) % 10)]);
        GNPLOT(c.OFFSETS.data(), c.TRTIMES.data(), n, true, a);
        GNPLOT(c.OFFSETS.data(), c.TRTIMES.data(), n, false, a);
    }
}

// The X-Y window's two graphs: the trial curves of the velocity analysis with
// the fitted lines of the middle trial above, the time-depth curves below.
void draw_xy_analysis(std::array<AXISREC, 2>& xyaxes, const PICKFILE& xypf1, const PICKFILE& xypf2,
                      const LAYERMODEL& model) {
    if (curve_count(xypf1) <= 0 || curve_count(xypf2) <= 0) return;
    constexpr float h = 0.15f;
    std::string caption = display_flags.CLTIME;
    for (int g = 0; g < 2; ++g) {
        AXISREC& a = xyaxes[static_cast<std::size_t>(g)];
        float width = 0.0f, height = 0.0f;
        tv::draw_section_frame(a, display_flags.KGRID, width, height);
        std::string title = xypf1.PFNAME;
        const int nt = INDSTR(title, static_cast<int>(title.size()));
        if (nt > 0) CENTSY(width * 0.5f, height * 1.05f + 0.75f * h, 1.5f * h, title, 0.0f, nt);
        const int nv = INDSTR(caption, static_cast<int>(caption.size()));
        if (a.LLEFT) CENTSY(a.EXTXMIN - 1.5f * h, height * 0.5f, h, caption, 90.0f, nv);
        if (a.LRIGHT) CENTSY(a.EXTXMAX + 2.5f * h, height * 0.5f, h, caption, 90.0f, nv);
        if (a.LBOTTOM) {
            const std::string distance = tv::caption_with_units(display_flags.CLDIST, tv::plot_units, false);
            CENTSY(width * 0.5f, a.EXTYMIN - 1.5f * h, h, distance, 0.0f, static_cast<int>(distance.size()));
        }
        caption = display_flags.CLTDEPTH;
        MARKLINES(model, a);
    }
    draw_curves(xypf1, xyaxes[0]);
    const int nc = curve_count(xypf1);
    const SHOTTIMES& middle = xypf1.SHOTS[static_cast<std::size_t>(nc / 2)];
    SET_COL(kFitColour);
    const int blocks = std::min({middle.NFITLINES, static_cast<int>(middle.GEOLOCE.size()),
                                 static_cast<int>(middle.GEOLOCN.size()), static_cast<int>(middle.OFFLINES.size()),
                                 static_cast<int>(middle.SYNTIMES.size())});
    for (int j = 0; j < blocks; ++j) {
        const auto u = static_cast<std::size_t>(j);
        GN_MOVE(middle.GEOLOCE[u], middle.OFFLINES[u], xyaxes[0]);
        GN_DRAW(middle.GEOLOCN[u], middle.SYNTIMES[u], xyaxes[0]);
    }
    draw_curves(xypf2, xyaxes[1]);
    PLOTXY(xyaxes[0].XORIG, xyaxes[0].YORIG, -3, xyaxes[0]);
    PLOTXY(0.0f, 0.0f, 3, xyaxes[0]);
}

// The trial family of one X-Y analysis: 2 k_max + 1 trials, the centre
// trial ic at the half-separation of hxy spacings, trial ic + k at hxy + k.
struct Trials {
    int k_max = 0, ntrials = 0, ic = 0;
    float hxy = 0.0f, dx = 0.0f;
    std::vector<int> n;     // grid points of trial j (1-based) at n[j]
    std::vector<int> room;  // room of the slots of trial j at room[j - 1]

    float h(int j) const { return (hxy + static_cast<float>(j - ic)) * dx; }
    int points(int j) const { return n[static_cast<std::size_t>(j)]; }
};

// The value ranges of the curves: the velocity-analysis times, the
// time-depths and their positions.
struct CurveRanges {
    Range v, t, x;
};

// What every trial is computed from: the pair, the model, the layer's spans
// and the segment's reciprocal time.
struct TrialInput {
    const PICKFILE& pair;
    const LAYERMODEL& model;
    const tv::PairSpans& spans;
    float tab;
};

// The trials of xyrange around hxy with their grids over the overlap. Every
// slot holds its own grid (a negative half-separation gives more points than
// the pair's shots have), and the fitted lines of every fault block. False,
// said, when the storage cannot be obtained.
bool size_trials(const TrialInput& in, float hxy, float xyrange, Trials& tr) {
    tr.hxy = hxy;
    tr.dx = in.pair.GEOSPACE;
    tr.k_max = std::max(0, nint(xyrange));
    tr.ntrials = 2 * tr.k_max + 1;
    tr.ic = tr.k_max + 1;
    try {
        tr.n.assign(static_cast<std::size_t>(tr.ntrials + 1), 0);
        tr.room.assign(static_cast<std::size_t>(tr.ntrials), 0);
    } catch (const std::bad_alloc&) {
        tv::grm_storage_failed();
        return false;
    }
    const int lines = std::max(in.model.NFAULTS, 0) + 1;
    for (int j = 1; j <= tr.ntrials; ++j) {
        tr.n[static_cast<std::size_t>(j)] = grid_points(in.spans.xpmin, in.spans.xpmax, tr.h(j), tr.dx);
        tr.room[static_cast<std::size_t>(j - 1)] = std::max({in.pair.NGEOMAX, tr.points(j), lines});
    }
    return true;
}

// Both curve records afresh, a slot per trial. Each holds twelve arrays per
// slot entry; a tiny spacing would ask for more than the machine holds.
bool make_curve_records(const Trials& tr, PICKFILE& xyvanal, PICKFILE& xytdepth) {
    double entries = 0.0;
    for (int r : tr.room) entries += r;
    if (!tv::fits_in_memory(entries * 2.0 * 12.0 * sizeof(float))) return false;
    return rebuild(xyvanal, tr.ntrials, tr.room, tr.dx) && rebuild(xytdepth, tr.ntrials, tr.room, tr.dx);
}

// Trial j into its slots, its curves widening the ranges; false (its NGEO 0)
// when it has no grid point or cannot be computed.
bool compute_trial(const TrialInput& in, const Trials& tr, int j, PICKFILE& xyvanal, PICKFILE& xytdepth,
                   tv::FitTable& fits, CurveRanges& r) {
    const int nj = tr.points(j);
    SHOTTIMES& va = xyvanal.SHOTS[static_cast<std::size_t>(j - 1)];
    va.NGEO = nj;
    if (nj < 1) return false;
    const float h = tr.h(j);
    const tv::PairSpans& s = in.spans;
    if (!VELANAL(in.pair, xyvanal, xytdepth, in.model, j, nj, s.first_f, s.first_r, s.count_f, s.count_r, h, in.tab,
                 s.xpmin + h, fits)) {
        va.NGEO = 0;
        return false;
    }
    const SHOTTIMES& td = xytdepth.SHOTS[static_cast<std::size_t>(j - 1)];
    widen(va.TRTIMES, nj, r.v);
    widen(td.TRTIMES, nj, r.t);
    widen(td.OFFSETS, nj, r.x);
    return true;
}

// The centre trial, then the side trials outwards in pairs; false when the
// centre has none.
bool compute_trials(const TrialInput& in, const Trials& tr, PICKFILE& xyvanal, PICKFILE& xytdepth,
                    tv::FitTable& fits, CurveRanges& r) {
    if (!compute_trial(in, tr, tr.ic, xyvanal, xytdepth, fits, r)) return false;
    for (int k = 1; k <= tr.k_max; ++k) {
        compute_trial(in, tr, tr.ic + k, xyvanal, xytdepth, fits, r);
        compute_trial(in, tr, tr.ic - k, xyvanal, xytdepth, fits, r);
    }
    return true;
}

// Shifts the side trials apart by k times xysep per cent of the largest
// value (up after the centre, down before it), widening the ranges.
void spread_trials(const Trials& tr, float xysep, PICKFILE& xyvanal, PICKFILE& xytdepth, CurveRanges& r) {
    const float dv = 0.01f * r.v.hi * xysep;
    const float dt = 0.01f * r.t.hi * xysep;
    for (int k = 1; k <= tr.k_max; ++k) {
        for (int side : {1, -1}) {
            const int j = tr.ic + side * k;
            const int nj = tr.points(j);
            SHOTTIMES& va = xyvanal.SHOTS[static_cast<std::size_t>(j - 1)];
            SHOTTIMES& td = xytdepth.SHOTS[static_cast<std::size_t>(j - 1)];
            if (nj < 1 || va.NGEO < 1) continue;
            shift(va.TRTIMES, nj, static_cast<float>(side * k) * dv);
            shift(td.TRTIMES, nj, static_cast<float>(side * k) * dt);
            widen(va.TRTIMES, nj, r.v);
            widen(td.TRTIMES, nj, r.t);
        }
    }
}

// The upper graph over the velocity-analysis times, the lower over the
// time-depths from 0 downwards, both over the curves' positions.
void scale_xy_axes(CurveRanges& r, std::array<AXISREC, 2>& xyaxes) {
    r.t.lo = 0.0f;
    AXISREC& up = xyaxes[0];
    AXISREC& low = xyaxes[1];
    LINNX(r.v.lo, r.v.hi, up.YSTART, up.YSTEP, up.NY, up.KYDEC);
    LINNX(0.0f, r.t.hi, low.YSTART, low.YSTEP, low.NY, low.KYDEC);
    LINNX(r.x.lo, r.x.hi, low.XSTART, low.XSTEP, low.NX, low.KXDEC);
    low.XLEN = kGraphWidth / static_cast<float>(std::max(low.NX, 1));
    COPYXAXIS(up, low);
    low.YSTART = low.YSTART + static_cast<float>(low.NY) * std::fabs(low.YSTEP);
    low.YSTEP = -std::fabs(low.YSTEP);
    set_frame(up, 4.25f, false);
    set_frame(low, 1.25f, true);
}

}  // namespace

void BUILDXY(const PICKFILE& pair, const LAYERMODEL& model, PICKFILE& xyvanal, PICKFILE& xytdepth,
             const TDRESULTS& results, int seg, std::array<AXISREC, 2>& xyaxes, float hxy, float xyrange,
             float xysep, tv::FitTable& fits) {
    if (seg < 1 || seg > std::min(results.NSEGS, static_cast<int>(results.SEGS.size()))) return;
    const TDSEGMENT& segment = results.SEGS[static_cast<std::size_t>(seg - 1)];
    tv::PairSpans spans;
    if (!tv::find_pair_spans(pair, segment.IREFR, spans)) return;
    const TrialInput in{pair, model, spans, segment.RECIPT};
    Trials trials;
    if (!size_trials(in, hxy, xyrange, trials)) return;
    if (!make_curve_records(trials, xyvanal, xytdepth)) return;
    CurveRanges ranges;
    if (!compute_trials(in, trials, xyvanal, xytdepth, fits, ranges)) return;
    spread_trials(trials, xysep, xyvanal, xytdepth, ranges);
    scale_xy_axes(ranges, xyaxes);

    PLOTXY(1.0f, 0.0f, 1);
    int status = 0;
    PLOTVELXYVANAL(xyaxes, xyvanal, xytdepth, model, status);
    WindowSelect(0);
}

void PLOTVELXYVANAL(std::array<AXISREC, 2>& xyaxes, const PICKFILE& xypf1, const PICKFILE& xypf2,
                    const LAYERMODEL& model, int&) {
    tv::grm_guarded_drawing([&] { draw_xy_analysis(xyaxes, xypf1, xypf2, model); });
}
