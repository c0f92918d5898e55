/*
 * Finds the range of the values a section plot shows and turns it into axis settings. Each scaler
 * starts from a fixed or an inverted range, widens it array by array, mostly through FINDNX, and
 * hands it to tv::set_section_y_axis, or to LINNX for the distance axis and the colour range. The
 * helpers cut stored counts to what the arrays hold, so a count larger than its array does not
 * lead to a read past the end. Elevations are not stored in the results but computed here as
 * surface minus depth.
 */
#include "grm/section_axes.h"

#include <algorithm>
#include <cmath>

#include "library/interpolation.h"
#include "library/numeric.h"
#include "library/round_limits.h"
#include "library/velocity_colours.h"
#include "model/layer_model.h"
#include "storage/records/grm_grid.h"

namespace {

// Together these two make an inverted range, lo above hi, so that the first value taken sets both
// ends. A range still inverted afterwards means no value was found.
constexpr float kLow = 1.0e30f;
constexpr float kHigh = -1.0e30f;
constexpr float kNullLimit = 1.0e10f;

int topo_points(const LAYERMODEL& m) {
    // The smallest of the count and both vector lengths: NTOPO 10 with only 8 elevations gives 8
    // points.
    return std::max(0, std::min({m.NTOPO, static_cast<int>(m.XTOPO.size()), static_cast<int>(m.ZTOPO.size())}));
}

// Entries of a segment's arrays that exist: NPTS limited to what the vectors hold.
int points_of(const TDSEGMENT& s, const std::vector<float>& v) {
    return std::max(0, std::min(s.NPTS, static_cast<int>(std::min(v.size(), s.XPOS.size()))));
}

int segment_count(const TDRESULTS& r) { return std::max(0, std::min(r.NSEGS, static_cast<int>(r.SEGS.size()))); }

// Rows of single-shot column l (1-based) that the arrays hold.
int flat_rows(const TDRESULTS& r, const Array2<float>& a, int l) {
    // A column the arrays lack counts as 0 rows, so callers can loop over flat_columns without
    // testing each array first.
    if (l < 1 || l > static_cast<int>(r.NVFLAT.size()) || l > a.cols()) return 0;
    return std::max(0, std::min(r.NVFLAT[static_cast<std::size_t>(l - 1)], a.rows()));
}

// Column 1 belongs to the direct arrivals and column L + 1 to refractor L, hence one more than
// NLTD.
int flat_columns(const TDRESULTS& r) { return std::max(0, r.NLTD + 1); }

// Widens lo..hi by the velocities among n values (FINDNX's rules on those
// that are one, tv::is_layer_velocity).
void widen_by_velocities(const float* v, int n, float& lo, float& hi) {
    // FINDNX gets one value at a time, so an entry that is no velocity is left out without cutting
    // off those after it.
    for (int i = 0; i < n; ++i)
        if (tv::is_layer_velocity(v[i])) FINDNX(v + i, 1, lo, hi);
}

// The surface elevation at x: the topography interpolated, 0 without one.
float surface_at(const LAYERMODEL& m, float x) {
    const int n = topo_points(m);
    return n > 0 ? TERPOL(m.XTOPO.data(), m.ZTOPO.data(), n, x) : 0.0f;
}

void widen(float v, float& lo, float& hi) { FINDNX(&v, 1, lo, hi); }

}  // namespace


// ------------------------------------------------------------ plain sections

void SCALE_TDX(AXISREC& axes, const TDRESULTS& r) {
    float lo = kLow, hi = kHigh;
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<std::size_t>(k)];
        FINDNX(s.XPOS.data(), std::max(0, std::min(s.NPTS, static_cast<int>(s.XPOS.size()))), lo, hi);
    }
    LINNX(lo, hi, axes.XSTART, axes.XSTEP, axes.NX, axes.KXDEC);
    // LINNX gives linear divisions, so a logarithmic setting left in the record must be cleared
    // with them.
    axes.LXLOG = false;
}

void SCALE_TDY(AXISREC& axes, const TDRESULTS& r) {
    // Starting lo at 0 keeps 0 on the axis while hi follows the data: time-depths from 12 to 40
    // give the range 0 to 40, and one of -3 would lower the near end to -3.
    float lo = 0.0f, hi = kHigh;
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<std::size_t>(k)];
        FINDNX(s.TDEP.data(), points_of(s, s.TDEP), lo, hi);
    }
    for (int l = 1; l <= flat_columns(r); ++l) {
        const int n = flat_rows(r, r.TDEPTH, l);
        if (n > 0) FINDNX(r.TDEPTH.column(l), n, lo, hi);
    }
    tv::set_section_y_axis(axes, lo, hi, true);
}

void SCALE_TDV(AXISREC& axes, const TDRESULTS& r) {
    float lo = 0.0f, hi = kHigh;
    for (int l = 1; l <= flat_columns(r); ++l) {
        const int n = flat_rows(r, r.VELFLAT, l);
        if (n > 0) FINDNX(r.VELFLAT.column(l), n, lo, hi);
    }
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<std::size_t>(k)];
        // There is one velocity per piece, not per point, so the limit is NVELS and points_of does
        // not apply.
        FINDNX(s.VEL.data(), std::max(0, std::min(s.NVELS, static_cast<int>(s.VEL.size()))), lo, hi);
    }
    tv::set_section_y_axis(axes, lo, hi, true);
}

void SCALE_DY(AXISREC& axes, const TDRESULTS& r) {
    float lo = 0.0f, hi = kHigh;
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<std::size_t>(k)];
        FINDNX(s.DEP.data(), points_of(s, s.DEP), lo, hi);
    }
    tv::set_section_y_axis(axes, lo, hi, true);
}

void SCALE_ZY(AXISREC& axes, const TDRESULTS& r, const LAYERMODEL& model) {
    const int nt = topo_points(model);
    // Without topography surface_at gives 0, and the range 0..0 puts that surface on the axis.
    float lo = 0.0f, hi = 0.0f;
    if (nt > 0) {
        lo = kLow;
        hi = kHigh;
        FINDNX(model.ZTOPO.data(), nt, lo, hi);
    }
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<std::size_t>(k)];
        const int n = points_of(s, s.DEP);
        for (int i = 0; i < n; ++i) {
            // The test is on the depth, before the subtraction, because surface minus a null of
            // 1.0e20 is itself a huge number. A surface of 250 and a depth of 30 widen the range
            // by 220.
            const float d = s.DEP[static_cast<std::size_t>(i)];
            // A depth never computed gives no elevation.
            if (!(std::fabs(d) < kNullLimit)) continue;
            widen(surface_at(model, s.XPOS[static_cast<std::size_t>(i)]) - d, lo, hi);
        }
    }
    // The grid is shared state, not part of r. PLOTELEVATION draws its boundaries in the same
    // panel, so the axis has to cover them.
    const GRMGRID& g = tv::grm_grid;
    const int nx = std::min({g.NXGRM, static_cast<int>(g.XGRM.size()), g.ZGRM.rows()});
    if (nx > 0 && g.NLGRM > 0)
        for (int b = 1; b <= std::min(g.NLGRM, g.ZGRM.cols()); ++b) FINDNX(g.ZGRM.column(b), nx, lo, hi);
    tv::set_section_y_axis(axes, lo, hi, false);
}

// ------------------------------------------------------------ composite sections

void SCALETDYC(AXISREC& axes, const DDSECTION& s) {
    if (!s.LPRESENT) return;
    float lo = 0.0f, hi = kHigh;
    tv::widen_section_columns(s.DDTD, s.NP, s.NR, lo, hi);
    // The lo that was gathered is dropped in favour of 0: time-depths from -2 to 35 pass on 0 and
    // 35.
    tv::set_section_y_axis(axes, 0.0f, hi, true);
}

void SCALEDYC(AXISREC& axes, const DDSECTION& s) {
    if (!s.LPRESENT) return;
    float lo = 0.0f, hi = kHigh;
    tv::widen_section_columns(s.DDDPTH, s.NP, s.NR, lo, hi);
    tv::set_section_y_axis(axes, 0.0f, hi, true);
}

void SCALEZYC(AXISREC& axes, const DDSECTION& s, const LAYERMODEL& model) {
    // The depth array itself is tested here, not LPRESENT as in the two scalers above.
    if (s.DDDPTH.empty()) return;
    const int nt = topo_points(model);
    float lo = 0.0f, hi = 0.0f;
    if (nt > 0) {
        lo = kLow;
        hi = kHigh;
        FINDNX(model.ZTOPO.data(), nt, lo, hi);
    }
    const int np = std::min({s.NP, s.DDDPTH.rows(), static_cast<int>(s.DDPOS.size())});
    const int nr = std::min(s.NR, s.DDDPTH.cols());
    for (int k = 1; k <= nr; ++k) {
        for (int j = 1; j <= np; ++j) {
            const float surface = surface_at(model, s.DDPOS[static_cast<std::size_t>(j - 1)]);
            const float d = s.DDDPTH(j, k);
            // The negated comparisons also skip NaN. Exactly 1.0e10 still counts here, whereas
            // SCALE_ZY leaves it out.
            if (!(std::fabs(surface) <= kNullLimit) || !(std::fabs(d) <= kNullLimit)) continue;
            widen(surface - d, lo, hi);
        }
    }
    tv::set_section_y_axis(axes, lo, hi, false);
}

void SCALEVELCOLORS(const LAYERMODEL& model, const DDSECTION& s) {
    const int nbod = std::max(0, std::min(model.NBOD, static_cast<int>(model.VBOD.size())));
    // Leaves before the background velocity is looked at, as that alone does not set a range.
    if (!s.LPRESENT && model.NBOD < 1) return;
    // Only velocities count: NaN, infinities, 0 and below are none.
    float lo = kLow, hi = kHigh;
    widen_by_velocities(&model.VBKG, 1, lo, hi);
    if (s.LPRESENT) {
        const int np = std::min(s.NP, s.DDVEL.rows());
        const int ncols = std::min(s.NR + 1, s.DDVEL.cols());
        if (np >= 1)
            for (int k = 1; k <= ncols; ++k) widen_by_velocities(s.DDVEL.column(k), np, lo, hi);
    }
    widen_by_velocities(model.VBOD.data(), nbod, lo, hi);
    if (lo > hi) return;  // not one velocity: the range stays
    float start = 0.0f, step = 0.0f;
    int n = 0, nminor = 0;
    LINNX(lo, hi, start, step, n, nminor);
    // The upper limit follows from the rounded divisions: a start of 500 with 4 steps of 1000
    // gives 500 to 4500.
    VELCOLORMIN = start;
    VELCOLORMAX = start + static_cast<float>(n) * step;
}
