#include "grm/velocity_analysis.h"

#include <algorithm>
#include <new>

#include "grm/pairs.h"
#include "grm/time_depth.h"
#include "library/arrays.h"
#include "library/interpolation.h"
#include "library/regression.h"

namespace {

// The grid positions and the two functions of one analysis.
struct Grid {
    std::vector<float> x;
    std::vector<float> tv;
    std::vector<float> tg;
};

// A layer span of a half: points first..first + count - 1 (1-based).
struct Span {
    const float* x = nullptr;
    const float* t = nullptr;
    int count = 0;
};

bool make_span(const SHOTTIMES& half, int first, int count, Span& span) {
    const int held = std::min({half.NGEO, static_cast<int>(half.OFFSETS.size()),
                               static_cast<int>(half.TRTIMES.size())});
    if (first < 1 || count < 1 || first - 1 + count > held) return false;
    span.x = half.OFFSETS.data() + (first - 1);
    span.t = half.TRTIMES.data() + (first - 1);
    span.count = count;
    return true;
}

int faults_of(const LAYERMODEL& model) {
    return std::clamp(model.NFAULTS, 0, static_cast<int>(model.FAULTPOS.size()));
}

// Gives the table the entries of every interval a model with nfaults faults
// can have, keeping what it holds.
void grow_fit_table(tv::FitTable& fits, int entries) {
    if (static_cast<int>(fits.VELFIT.size()) < entries) fits.VELFIT.resize(entries, 0.0f);
    if (static_cast<int>(fits.ERRFIT.size()) < entries) fits.ERRFIT.resize(entries, 0.0f);
    if (static_cast<int>(fits.IFITFIRST.size()) < entries) fits.IFITFIRST.resize(entries, 0);
    if (static_cast<int>(fits.IFITLAST.size()) < entries) fits.IFITLAST.resize(entries, 0);
}

// The grid of n points from x0 on, spaced by dx through repeated additions,
// and the two functions at each point (the time-depths not yet corrected).
void evaluate(const Span& fwd, const Span& rev, float dx, float x0, float h, float tab, int n,
              Grid& g) {
    float x = x0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) x += dx;
        const float tf = TERPOL(fwd.x, fwd.t, fwd.count, x + h);
        const float tr = TERPOL(rev.x, rev.t, rev.count, x - h);
        g.x[i] = x;
        g.tv[i] = (tf - tr + tab) * 0.5f;
        g.tg[i] = (tf + tr - tab) * 0.5f;
    }
}

// Fits interval k over points a..b (1-based) and corrects its time-depths.
void close_interval(Grid& g, int a, int b, int k, float h, tv::FitTable& fits,
                    tv::FitLines& lines) {
    float intercept = 0.0f;
    float slope = 0.0f;
    float misfit = 0.0f;
    REGRES(&g.x[a - 1], &g.tv[a - 1], b - a + 1, intercept, slope, misfit);
    fits.VELFIT[k - 1] = tv::velocity_of_slope(slope);
    fits.ERRFIT[k - 1] = misfit;
    fits.IFITFIRST[k - 1] = a;
    fits.IFITLAST[k - 1] = b;
    lines.slope[k - 1] = slope;
    lines.intercept[k - 1] = intercept;
    const float correction = h * tv::correction_slope(slope);
    for (int i = a; i <= b; ++i) g.tg[i - 1] -= correction;
}

// Divides the n grid points into fit intervals at the model's faults, fits
// each and gives the number of intervals.
int fit_intervals(const LAYERMODEL& model, Grid& g, int n, float h, tv::FitTable& fits,
                  tv::FitLines& lines) {
    int k = 1;
    int a = 1;
    const int nfaults = faults_of(model);
    if (nfaults >= 1 && n >= 5) {
        for (int f = 0; f < nfaults; ++f) {
            const float p = model.FAULTPOS[f];
            for (int i = 2; i <= n - 2; ++i) {
                if (i - a >= 3 && g.x[i - 1] <= p && p < g.x[i]) {
                    close_interval(g, a, i, k, h, fits, lines);
                    a = i + 1;
                    ++k;
                }
            }
        }
    }
    close_interval(g, a, n, k, h, fits, lines);
    lines.count = k;
    return k;
}

// Storage of one analysis, obtained before anything is written.
bool prepare(const LAYERMODEL& model, int n, Grid& g, tv::FitTable& fits, tv::FitLines& lines) {
    const int entries = faults_of(model) + 1;
    // The grid's three arrays and the two curves of twelve arrays each that
    // take it: a tiny spacing would ask for more than the machine holds.
    if (!tv::fits_in_memory(static_cast<double>(n) * (3.0 + 2.0 * 12.0) * sizeof(float))) return false;
    try {
        g.x.resize(n);
        g.tv.resize(n);
        g.tg.resize(n);
        lines.slope.assign(entries, 0.0f);
        lines.intercept.assign(entries, 0.0f);
        grow_fit_table(fits, entries);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool holds_pair(const PICKFILE& pf) { return pf.SHOTS.size() >= 2; }

// Makes the shot's arrays hold at least n entries.
bool room(SHOTTIMES& shot, int n) {
    return n <= tv::shot_capacity(shot) || tv::grow_shot_arrays(shot, n) == 0;
}

}  // namespace

namespace tv {

int allocate_fit_table(FitTable& fits, int nfaults) {
    const int entries = std::max(nfaults, 0) + 1;
    try {
        FitTable fresh;
        fresh.VELFIT.assign(entries, 0.0f);
        fresh.ERRFIT.assign(entries, 0.0f);
        fresh.IFITFIRST.assign(entries, 0);
        fresh.IFITLAST.assign(entries, 0);
        fits = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

}  // namespace tv

bool VELANAL(const PICKFILE& pair, PICKFILE& xyvanal, PICKFILE& xytdepth,
             const LAYERMODEL& model, int j, int n, int first_f, int first_r, int count_f,
             int count_r, float h, float tab, float x0, tv::FitTable& fits) {
    if (n < 1 || !holds_pair(pair)) return false;
    if (j < 1 || j > static_cast<int>(xyvanal.SHOTS.size()) ||
        j > static_cast<int>(xytdepth.SHOTS.size()))
        return false;
    Span fwd;
    Span rev;
    if (!make_span(pair.SHOTS[0], first_f, count_f, fwd) ||
        !make_span(pair.SHOTS[1], first_r, count_r, rev))
        return false;
    SHOTTIMES& va = xyvanal.SHOTS[j - 1];
    SHOTTIMES& td = xytdepth.SHOTS[j - 1];
    Grid g;
    tv::FitLines lines;
    if (!prepare(model, n, g, fits, lines)) return false;
    if (!room(va, std::max(n, faults_of(model) + 1)) || !room(td, n)) return false;

    evaluate(fwd, rev, pair.GEOSPACE, x0, h, tab, n, g);
    const int m = fit_intervals(model, g, n, h, fits, lines);

    va.NFITLINES = m;
    for (int s = 0; s < m; ++s) {
        const float xa = g.x[fits.IFITFIRST[s] - 1];
        const float xb = g.x[fits.IFITLAST[s] - 1];
        va.GEOLOCE[s] = xa;
        va.GEOLOCN[s] = xb;
        va.OFFLINES[s] = lines.slope[s] * xa + lines.intercept[s];
        va.SYNTIMES[s] = lines.slope[s] * xb + lines.intercept[s];
    }
    std::copy(g.x.begin(), g.x.end(), va.OFFSETS.begin());
    std::copy(g.tv.begin(), g.tv.end(), va.TRTIMES.begin());
    td.NGEO = n;
    td.SHOTX = g.x[0];
    std::copy(g.x.begin(), g.x.end(), td.OFFSETS.begin());
    std::copy(g.tg.begin(), g.tg.end(), td.TRTIMES.begin());
    return true;
}

bool BUILDANAL(const PICKFILE& pair, const LAYERMODEL& model, PICKFILE& analfile,
               const TDRESULTS& results, int seg, tv::FitTable& fits, tv::FitLines& lines) {
    if (seg < 1 || seg > static_cast<int>(results.SEGS.size())) return false;
    if (!holds_pair(pair) || !holds_pair(analfile)) return false;
    const TDSEGMENT& segment = results.SEGS[seg - 1];
    if (segment.XYSEG.empty()) return false;
    const int layer = segment.IREFR;
    const float tab = segment.RECIPT;
    const float h = segment.XYSEG[0] * 0.5f;

    tv::PairSpans spans;
    if (!tv::find_pair_spans(pair, layer, spans)) return false;

    const float dx = pair.GEOSPACE;
    const float extent = (spans.xpmax - h - h - spans.xpmin) / dx;
    // A grid with no position (or no finite count) is no analysis.
    if (!(extent >= 1.0f) || extent > 2.0e9f) return false;
    const int np = static_cast<int>(extent);

    Span fwd;
    Span rev;
    if (!make_span(pair.SHOTS[0], spans.first_f, spans.count_f, fwd) ||
        !make_span(pair.SHOTS[1], spans.first_r, spans.count_r, rev))
        return false;
    Grid g;
    tv::FitLines fresh;
    if (!prepare(model, np, g, fits, fresh)) return false;
    SHOTTIMES& va = analfile.SHOTS[0];
    SHOTTIMES& td = analfile.SHOTS[1];
    if (!room(va, np) || !room(td, np)) return false;

    evaluate(fwd, rev, dx, spans.xpmin + h, h, tab, np, g);
    fit_intervals(model, g, np, h, fits, fresh);

    for (SHOTTIMES* curve : {&va, &td}) {
        curve->NGEO = np;
        curve->SHOTX = g.x[0];
        std::copy(g.x.begin(), g.x.end(), curve->OFFSETS.begin());
    }
    std::copy(g.tv.begin(), g.tv.end(), va.TRTIMES.begin());
    std::copy(g.tg.begin(), g.tg.end(), td.TRTIMES.begin());
    lines = std::move(fresh);
    return true;
}
