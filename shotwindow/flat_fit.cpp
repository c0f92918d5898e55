#include "shotwindow/flat_fit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

#include "kit/kit.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/regression.h"
#include "resources/command_ids.h"

int NFITLAYERS = 2;
int FITBREAKS[4] = {0, 0, 0, 0};
int FITGEOPHONE = 1;

namespace tv {
namespace {

constexpr std::string_view kTooFewPoints[3] = {"Need at least 3 points for 2 layers",
                                               "Need at least 4 points for 3 layers",
                                               "Need at least 5 points for 4 layers"};
constexpr std::string_view kVelocityOrder[3] = {"Error interpreting refraction: V(2) < V(1)",
                                                "Error interpreting refraction: V(3) < V(2)",
                                                "Error interpreting refraction: V(4) < V(3)"};
constexpr std::string_view kFitAllocFailed = "Allocation error while fitting layers";

// The running best of the break search starts here.
constexpr float kNoCost = 1.0e30f;
// The residual figure of a fit whose residual sum is not a number.
constexpr float kUnusableFit = 9999.0f;

FlatFitPoints g_points;
FlatFitResults g_results;
bool g_quiet = false;

void say(std::string_view text) {
    if (!g_quiet) WINMSG(text);
}

// One fitted segment: intercept, slope and cost (points x RMS residual).
struct Segment {
    float a = 0.0f;
    float s = 1.0f;
    float cost = 0.0f;
};

// Segment fits from running sums: prefix sums in double of D, D^2, T, T^2
// and D T, each segment's sums taken about its first distance. `equal_to`
// holds, for each point, the last point of the run of equal distances that
// starts there, so that a segment of equal distances gets REGRES's answer.
class SegmentSums {
public:
    SegmentSums(const float* d, const float* t, int n)
        : d_(d), sd_(n + 1), sdd_(n + 1), st_(n + 1), stt_(n + 1), sdt_(n + 1), equal_to_(n) {
        for (int p = 0; p < n; ++p) {
            const double x = d[p], y = t[p];
            sd_[p + 1] = sd_[p] + x;
            sdd_[p + 1] = sdd_[p] + x * x;
            st_[p + 1] = st_[p] + y;
            stt_[p + 1] = stt_[p] + y * y;
            sdt_[p + 1] = sdt_[p] + x * y;
        }
        for (int p = n - 1; p >= 0; --p)
            equal_to_[p] = (p + 1 < n && d[p + 1] == d[p]) ? equal_to_[p + 1] : p;
    }

    // Points first..last, 1-based and inclusive.
    Segment fit(int first, int last) const {
        Segment g;
        const int m = last - first + 1;
        if (m < 2 || equal_to_[first - 1] >= last - 1) return g;
        const int i = first - 1, j = last;
        const double x0 = d_[i];
        const double fm = m;
        const double sx = (sd_[j] - sd_[i]) - fm * x0;
        const double sxx = (sdd_[j] - sdd_[i]) - 2.0 * x0 * (sd_[j] - sd_[i]) + fm * x0 * x0;
        const double sy = st_[j] - st_[i];
        const double syy = stt_[j] - stt_[i];
        const double sxy = (sdt_[j] - sdt_[i]) - x0 * sy;
        const double d = sxx - sx * sx / fm;
        if (!(d > 0.0)) return g;
        const double cxy = sxy - sx * sy / fm;
        const double b = cxy / d;
        g.s = static_cast<float>(b);
        g.a = static_cast<float>((sy - (sx + x0 * fm) * b) / fm);
        float e = 0.0f;
        if (m > 2) {
            const double ss = std::max(syy - sy * sy / fm - b * cxy, 0.0);
            e = std::isnan(ss) ? kUnusableFit : static_cast<float>(std::sqrt(ss / fm));
        }
        g.cost = static_cast<float>(m) * e;
        return g;
    }

private:
    const float* d_;
    std::vector<double> sd_, sdd_, st_, stt_, sdt_;
    std::vector<int> equal_to_;
};

// The break search over a source of segment fits. The segments the search
// can ask for are tabled first for the running-sum source.
template <class FitFn>
bool search_breaks(int n, int layers, int* breaks, float* a, float* s, FitFn&& fit) {
    float best = kNoCost;
    bool found = false;
    auto keep = [&](float total, std::initializer_list<int> b,
                    std::initializer_list<Segment> segs) {
        if (!(total < best)) return;
        best = total;
        found = true;
        int k = 0;
        for (int v : b) breaks[k++] = v;
        k = 0;
        for (const Segment& g : segs) {
            a[k] = g.a;
            s[k] = g.s;
            ++k;
        }
    };
    if (layers <= 2) {
        for (int i = 2; i <= n - 2; ++i) {
            const Segment s1 = fit(1, i), s2 = fit(i, n);
            if (s2.s < s1.s) keep(s1.cost + s2.cost, {i}, {s1, s2});
        }
    } else if (layers == 3) {
        for (int i = 2; i <= n - 3; ++i) {
            const Segment s1 = fit(1, i);
            if (s1.s == 0.0f) continue;
            for (int j = i + 1; j <= n - 2; ++j) {
                const Segment s2 = fit(i, j);
                if (s2.s == 0.0f || !(s2.s < s1.s)) continue;
                const Segment s3 = fit(j, n);
                if (s3.s == 0.0f || !(s3.s < s2.s)) continue;
                keep(s1.cost + s2.cost + s3.cost, {i, j}, {s1, s2, s3});
            }
        }
    } else {
        for (int i = 2; i <= n - 4; ++i) {
            const Segment s1 = fit(1, i);
            for (int j = i + 1; j <= n - 3; ++j) {
                const Segment s2 = fit(i, j);
                if (!(s2.s < s1.s)) continue;
                const float c12 = s1.cost + s2.cost;
                for (int k = j + 1; k <= n - 2; ++k) {
                    const Segment s3 = fit(j, k);
                    if (!(s3.s < s2.s)) continue;
                    const Segment s4 = fit(k, n);
                    if (!(s4.s < s3.s)) continue;
                    keep(c12 + s3.cost + s4.cost, {i, j, k}, {s1, s2, s3, s4});
                }
            }
        }
    }
    return found;
}

bool finite(float v) { return std::isfinite(v); }

// Creates a side's six arrays with at least `size` entries (never fewer than
// they hold), every entry without a segment kNoFitValue (break number 0).
void reset_side(std::vector<float>& xb, std::vector<float>& xe, std::vector<float>& tb,
                std::vector<float>& te, std::vector<float>& v, std::vector<int>& brk, int size) {
    const std::size_t n = std::max<std::size_t>(static_cast<std::size_t>(size), xb.size());
    for (std::vector<float>* a : {&xb, &xe, &tb, &te, &v}) a->assign(n, kNoFitValue);
    brk.assign(n, 0);
}

// Stores the fit of the side in `shot`; false on an allocation failure.
bool store_fit(SHOTTIMES& shot, const FlatFitPoints& p, const FlatFitResults& r,
               const int* breaks) {
    const int layers = r.layers;
    try {
        const bool fwd = p.forward;
        auto& xb = fwd ? shot.FWDXBEG : shot.REVXBEG;
        auto& xe = fwd ? shot.FWDXEND : shot.REVXEND;
        auto& tb = fwd ? shot.FWDTBEG : shot.REVTBEG;
        auto& te = fwd ? shot.FWDTEND : shot.REVTEND;
        auto& v = fwd ? shot.FWDVEL : shot.REVVEL;
        auto& brk = fwd ? shot.FWDBRK : shot.REVBRK;
        reset_side(xb, xe, tb, te, v, brk, layers);
        const float sign = fwd ? 1.0f : -1.0f;
        for (int k = 0; k < layers; ++k) {
            const int first = k == 0 ? 1 : breaks[k - 1];
            const int last = breaks[k];
            const auto q0 = static_cast<std::size_t>(first - 1);
            const auto q1 = static_cast<std::size_t>(last - 1);
            const auto kk = static_cast<std::size_t>(k);
            xb[kk] = shot.SHOTX + sign * p.D[q0];
            xe[kk] = shot.SHOTX + sign * p.D[q1];
            tb[kk] = p.T[q0];
            te[kk] = p.T[q1];
            v[kk] = r.V[kk];
            brk[kk] = last;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The velocity-order check of a pass: 0 when it holds, else the number of
// the failed check (1: V2, 2: V3, 3: V4).
int velocity_order_failure(const FlatFitResults& r) {
    const auto& v = r.V;
    if (!(v[1] > v[0])) return 1;
    if (r.layers >= 3 && !(v[2] > v[1] && v[2] > v[0])) return 2;
    if (r.layers >= 4 && !(v[3] > v[2] && v[3] > v[0] && v[3] > v[1])) return 3;
    return 0;
}

}  // namespace

const FlatFitPoints& flat_fit_points() { return g_points; }
const FlatFitResults& flat_fit_results() { return g_results; }

FlatFitOutput& flat_fit_output() {
    static FlatFitOutput output;
    return output;
}

bool select_flat_fit_side(const SHOTTIMES& shot, int point, FlatFitPoints& out) {
    out.D.assign(1, 0.0f);
    out.T.assign(1, 0.0f);
    out.n = 1;
    out.forward = true;
    const int ngeo = std::min(shot.NGEO, static_cast<int>(std::min(
                                             {shot.OFFSETS.size(), shot.TRTIMES.size(),
                                              shot.LMASK.size()})));
    if (point < 1 || point > ngeo) {
        out.F.assign(1, 0.0f);
        out.R.assign(1, 0.0f);
        return false;
    }
    const float x0 = shot.SHOTX;
    out.forward = x0 < shot.OFFSETS[static_cast<std::size_t>(point - 1)];
    const bool ascending = shot.OFFSETS[static_cast<std::size_t>(ngeo - 1)] > shot.OFFSETS[0];
    // Walk outward from the shot: upwards from point 1 when forward along an
    // ascending line (or reverse along a descending one), else downwards.
    const bool upwards = out.forward == ascending;
    for (int q = 0; q < ngeo; ++q) {
        const auto g = static_cast<std::size_t>(upwards ? q : ngeo - 1 - q);
        if (shot.LMASK[g]) continue;
        const float x = shot.OFFSETS[g];
        const float t = shot.TRTIMES[g];
        // A point without a time has nothing to fit.
        if (isMissingLib(t) || std::isnan(t)) continue;
        if (out.forward ? !(x >= x0) : !(x <= x0)) continue;
        out.D.push_back(std::fabs(x0 - x));
        out.T.push_back(t);
    }
    out.n = static_cast<int>(out.D.size());
    out.F.assign(out.D.size(), 0.0f);
    out.R.assign(out.D.size(), 0.0f);
    return true;
}

bool search_flat_breaks(const float* D, const float* T, int n, int layers, int* breaks, float* a,
                        float* s) {
    if (n < 1) return false;
    const SegmentSums sums(D, T, n);
    // Table every segment the search can ask for: the first starts at point
    // 1, the last ends at point n, the inner ones run between two breaks.
    const auto un = static_cast<std::size_t>(n);
    std::vector<Segment> table(un * un);
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j)
            table[static_cast<std::size_t>(i - 1) * un + static_cast<std::size_t>(j - 1)] =
                sums.fit(i, j);
    return search_breaks(n, layers, breaks, a, s, [&](int i, int j) {
        return table[static_cast<std::size_t>(i - 1) * un + static_cast<std::size_t>(j - 1)];
    });
}

bool search_flat_breaks_direct(const float* D, const float* T, int n, int layers, int* breaks,
                               float* a, float* s) {
    return search_breaks(n, layers, breaks, a, s, [&](int i, int j) {
        Segment g;
        float e = 0.0f;
        const int m = j - i + 1;
        REGRES(D + (i - 1), T + (i - 1), m, g.a, g.s, e);
        g.cost = static_cast<float>(m) * e;
        return g;
    });
}

void flat_layer_thicknesses(const std::array<float, 4>& v, const std::array<float, 3>& ti,
                            int layers, std::array<float, 4>& z) {
    auto set = [&](int k, float value) {
        z[static_cast<std::size_t>(k)] = finite(value) ? value : 0.0f;
    };
    if (layers >= 2 && v[1] > v[0])
        set(0, ti[0] * 0.0005f * v[0] * v[1] / std::sqrt(v[1] * v[1] - v[0] * v[0]));
    if (layers >= 3 && v[2] > v[1] && v[2] > v[0])
        set(1, 0.0005f * v[1] * v[2] / std::sqrt(v[2] * v[2] - v[1] * v[1]) *
                   (ti[1] - 2000.0f * z[0] * std::sqrt(v[2] * v[2] - v[0] * v[0]) /
                                (v[0] * v[2])));
    if (layers >= 4 && v[3] > v[2] && v[3] > v[0] && v[3] > v[1])
        set(2, 0.0005f * v[2] * v[3] / std::sqrt(v[3] * v[3] - v[2] * v[2]) *
                   (ti[2] -
                    2000.0f * z[0] * std::sqrt(v[3] * v[3] - v[0] * v[0]) / (v[0] * v[3]) -
                    2000.0f * z[1] * std::sqrt(v[3] * v[3] - v[1] * v[1]) / (v[1] * v[3])));
}

bool fit_flat_breaks(const FlatFitPoints& p, int layers, int* fitbreaks, FlatFitResults& r) {
    float a[4] = {}, s[4] = {};
    int breaks[4] = {};
    if (!search_flat_breaks(p.D.data(), p.T.data(), p.n, layers, breaks, a, s)) return false;
    for (int k = 0; k < layers; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        if (k < layers - 1) fitbreaks[k] = breaks[k];
        r.A[kk] = a[k];
        r.S[kk] = s[k];
        r.V[kk] = 1000.0f / s[k];
        if (k >= 1) r.TI[kk - 1] = a[k];
    }
    return true;
}

std::string_view too_few_points_message(int layers) {
    return kTooFewPoints[std::clamp(layers, 2, 4) - 2];
}

void refit_flat_segments(FlatFitPoints& p, FlatFitResults& r, int* fitbreaks, int layers) {
    fitbreaks[layers - 1] = p.n;
    for (int k = 0; k < layers; ++k) {
        const int first = k == 0 ? 1 : fitbreaks[k - 1];
        const int count = fitbreaks[k] - first + 1;
        if (k > 0 && (first < 1 || count < 1)) continue;
        float e = 0.0f;
        const auto kk = static_cast<std::size_t>(k);
        REGRES(p.D.data() + (first - 1), p.T.data() + (first - 1), std::max(count, 0), r.A[kk],
               r.S[kk], e);
    }
    for (int q = 1; q <= p.n; ++q) {
        int k = 0;
        while (k < layers - 1 && !(q < fitbreaks[k])) ++k;
        const auto kk = static_cast<std::size_t>(k);
        const auto qq = static_cast<std::size_t>(q - 1);
        p.F[qq] = r.A[kk] + r.S[kk] * p.D[qq];
        p.R[qq] = p.T[qq] - r.S[kk] * p.D[qq];
    }
}

QuietFlatFit::QuietFlatFit() : was_(g_quiet) { g_quiet = true; }
QuietFlatFit::~QuietFlatFit() { g_quiet = was_; }

void reset_flat_fit() {
    g_quiet = false;
    NFITLAYERS = 2;
    std::fill(std::begin(FITBREAKS), std::end(FITBREAKS), 0);
    FITGEOPHONE = 1;
    g_points = FlatFitPoints{};
    g_results = FlatFitResults{};
}

bool fit_all_shots(PICKFILE& picks, int layers) {
    const int size = std::max(picks.NLAYERS + 1, 1);
    int refwin = 0;
    for (int s = 1; s <= picks.NSHOTS && s <= static_cast<int>(picks.SHOTS.size()); ++s) {
        SHOTTIMES& shot = picks.SHOTS[static_cast<std::size_t>(s - 1)];
        // Both sides start without a segment: a side these fits cannot make
        // (too few points, or no side beyond an end shot) shows nothing
        // rather than what earlier fits left on it.
        try {
            reset_side(shot.FWDXBEG, shot.FWDXEND, shot.FWDTBEG, shot.FWDTEND, shot.FWDVEL,
                       shot.FWDBRK, size);
            reset_side(shot.REVXBEG, shot.REVXEND, shot.REVTBEG, shot.REVTEND, shot.REVVEL,
                       shot.REVBRK, size);
        } catch (const std::bad_alloc&) {
            WINMSG(kFitAllocFailed);
            return false;
        }
        const int ngeo = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        bool off_end = true;
        if (ngeo >= 1) {
            const float first = shot.OFFSETS[0];
            const float last = shot.OFFSETS[static_cast<std::size_t>(ngeo - 1)];
            off_end = shot.SHOTX < first || shot.SHOTX > last;
        }
        int count = layers;
        FITGEOPHONE = 1;
        FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, count, 0);
        if (!off_end) {
            count = layers;
            FITGEOPHONE = ngeo;
            FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, count, 0);
        }
    }
    return true;
}

}  // namespace tv

void FLATFIT(SHOTTIMES& shot, int& fitgeophone, int* fitbreaks, int& refwin, int fromwin,
             int& nlayers, int mode) {
    using namespace tv;
    nlayers = std::clamp(nlayers, 2, 4);
    FlatFitPoints& p = g_points;
    FlatFitResults& r = g_results;
    r = FlatFitResults{};
    for (;;) {
        r.layers = nlayers;
        std::fill(fitbreaks, fitbreaks + 4, 0);
        select_flat_fit_side(shot, fitgeophone, p);
        if (p.n - 1 < nlayers + 1) {
            say(kTooFewPoints[nlayers - 2]);
            return;
        }
        fit_flat_breaks(p, nlayers, fitbreaks, r);
        flat_layer_thicknesses(r.V, r.TI, nlayers, r.Z);
        if (mode == 0) break;
        const int failed = velocity_order_failure(r);
        if (failed == 0) break;
        say(kVelocityOrder[failed - 1]);
        if (nlayers <= 2) break;
        --nlayers;
    }

    // Refit each segment over its run; V, Z and TI keep the search's values.
    const int layers = nlayers;
    refit_flat_segments(p, r, fitbreaks, layers);

    if (mode == 0) {
        if (std::all_of(fitbreaks, fitbreaks + layers, [](int b) { return b >= 1; }) &&
            !store_fit(shot, p, r, fitbreaks)) {
            say(kFitAllocFailed);
            return;
        }
    } else if (mode < 0) {
        if (flat_fit_output().window) flat_fit_output().window(shot, refwin, fromwin, p, r);
    } else {
        if (flat_fit_output().plot) flat_fit_output().plot(p, r);
    }
    WMenuSetState(tv::kCmdFlatRemoveLayer, 1, layers >= 3 ? 1 : 0);
    WMenuSetState(tv::kCmdFlatAddLayer, 1, layers < 4 ? 1 : 0);
}
