#include "grm/interpretation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>

#include "grm/grm_window.h"
#include "grm/pairs.h"
#include "grm/time_depth.h"
#include "library/arrays.h"
#include "library/interpolation.h"
#include "library/numeric.h"
#include "library/regression.h"

namespace tv {

namespace {

constexpr float kNull = 1.0e20f;
// Bytes per sample of a velocity-analysis segment while it is fitted: the
// three sample arrays and the two review curves of twelve arrays each.
constexpr double kBytesPerSample = 3.0 * sizeof(float) + 2.0 * 12.0 * sizeof(float);

// The run of layer l in a half, scanned from the shot side: first and last
// (1-based, 0 when none) and the distance from the shot to the run's
// geophone nearest it (0 when the run starts at the point nearest the shot).
// The side decides the direction, so a geophone at the shot position does
// not turn a forward half around, and the distance is measured alike on both
// sides.
void layer_run(const SHOTTIMES& half, int l, bool forward, int& first, int& last, float& dist) {
    first = last = 0;
    dist = 0.0f;
    const int n = half.NGEO;
    if (n < 1) return;
    const float s = half.SHOTX;
    if (forward) {
        for (int i = 1; i <= n; ++i) {
            const int li = half.ILAYER[i - 1];
            if (li < l) continue;
            if (first == 0) first = i;
            if (li > l) break;
            last = i;
        }
        if (first >= 2 && last > 0) dist = half.OFFSETS[first - 1] - s;
    } else {
        for (int i = n; i >= 1; --i) {
            const int li = half.ILAYER[i - 1];
            if (li < l) continue;
            if (last == 0) last = i;
            if (li > l) break;
            first = i;
        }
        if (last >= 1 && last < n && first > 0) dist = s - half.OFFSETS[last - 1];
    }
    if (first < 1 || last < 1) first = last = 0;
}

void grow(std::vector<float>& v, int n) {
    if (static_cast<int>(v.size()) < n) v.resize(static_cast<std::size_t>(n));
}

// Notes a run's length among the shortest and longest seen (an empty run is
// not a length).
void note_length(int npts, int& shortest, int& longest) {
    if (npts < 1) return;
    shortest = std::min(shortest, npts);
    longest = std::max(longest, npts);
}

// Puts the points first..last (1-based) of a half into the work arrays from
// index k on; gives the index after the last.
int load_points(const SHOTTIMES& half, int first, int last, std::vector<float>& x,
                std::vector<float>& t, int k) {
    for (int g = first; g <= last; ++g, ++k) {
        x[static_cast<std::size_t>(k)] = half.OFFSETS[g - 1];
        t[static_cast<std::size_t>(k)] = half.TRTIMES[g - 1];
    }
    return k;
}

// The pair tables may be missing or laid out for fewer positions or layers.
template <typename T>
bool in_table(const Array3<T>& a, int i, int j, int l) {
    return !a.empty() && i >= 1 && j >= 1 && l >= 1 && i <= a.n1() && j <= a.n2() && l <= a.n3();
}

int station_nearest(const PICKFILE& pf, float x) {
    return INDEXX(pf.GEOPOS.data(), std::min(pf.NGEOPOS, static_cast<int>(pf.GEOPOS.size())), x);
}

// The depth and uphole time that stand for a shot position: those of its
// first shot s (1-based, 0 for none).
void position_source(const PICKFILE& pf, int s, float& depth, float& uphole) {
    depth = s > 0 ? pf.SHOTS[s - 1].SHOTDEPTH : 0.0f;
    uphole = s > 0 ? pf.SHOTS[s - 1].UPHOLE : 0.0f;
}

// A fitted line: intercept a (ms), slope b (ms per distance unit) and RMS
// error e (ms).
struct Line {
    float a = 0.0f, b = 0.0f, e = 0.0f;
};

// A row of the single-shot results: the segment's velocity, its ends and the
// fitted times at them.
struct FlatRow {
    float v = 0.0f;
    float first = 0.0f, last = 0.0f;
    float t1 = 0.0f, t2 = 0.0f;
};

// The row of a shot that stands for its direct arrivals by its depth and
// uphole time: one spacing either side of the shot, at the uphole time.
FlatRow row_at_the_shot(const SHOTTIMES& half, float v, float dx) {
    return {v, half.SHOTX - dx, half.SHOTX + dx, half.UPHOLE, half.UPHOLE};
}

struct Flags {
    bool ltdvalid;
    bool section_present;
    bool averaged_present;
    bool saved;
};

class Run {
public:
    Run(GrmRunData& d, GrmState& s, GrmRunMonitor& m) : d_(d), st_(s), mon_(m) {}
    // The run; a storage failure anywhere in it, also one no step checks
    // for, ends it as no_storage() does.
    RunEnd run() {
        try {
            return go();
        } catch (const std::bad_alloc&) {
            return no_storage();
        }
    }

private:
    // The loop of runs, and its steps.
    RunEnd go();
    enum class PassEnd { Done, Leave, NoStorage };
    PassEnd pass(bool busy);
    void finish_statistics();
    void finish_fit_errors(FitErrorStats& f, int count, std::string_view none);
    RunEnd cancelled();
    bool between_passes();
    void finish_second_pass();
    bool optimum_xy_repeat();
    void give_back_flags();
    void start_run();
    // False (alloc_status -1) when the pass's tables cannot be made.
    bool start_pass();
    PassEnd single_shots();
    // A pair of the pass: its positions (1-based), their shot positions, the
    // depths and uphole times standing for them.
    struct PairAt {
        int i = 0, j = 0;
        float xf = 0.0f, xr = 0.0f, zf = 0.0f, zr = 0.0f, tf = 0.0f, tr = 0.0f;
    };
    // The pair the pair graph's axes are still to be scaled to, and the pair
    // last built.
    struct ScaledPair {
        bool pending = false;
        PairAt pair;
        int built_i = 0, built_j = 0;
    };
    PassEnd pairs();
    PassEnd pairs(PairBuilder& builder, ScaledPair& scaled);
    // The direct arrivals first..last (1-based) of a half, and their steps.
    void direct_arrival(const SHOTTIMES& half, bool forward, int first, int last, float& vabove);
    bool long_enough_for_direct_fit(int npts);
    void load_direct_run(const SHOTTIMES& half, bool forward, int first, int last);
    Line fit_direct_run(int npts);
    bool surface_shot_row(const Line& line, int npts, FlatRow& row);
    FlatRow buried_shot_row(const SHOTTIMES& half, int first, int last, int npts) const;
    void keep_direct_row(const SHOTTIMES& half, int station, const FlatRow& row, float& vabove);
    void uphole_shot(const SHOTTIMES& half, float& vabove);
    // Row r of column col (1 the direct arrivals) of the results.
    void store_flat_row(int r, int col, float shotx, const FlatRow& row);
    void time_intercept(const SHOTTIMES& half, bool forward, int l, int first, int last,
                        float dist, float vabove_in, float& vabove_out);
    // The velocity analysis of layer l under the pair of shot positions i
    // and j (1-based) that TMPPF1 holds, and its steps.
    PassEnd pair_layer(int i, int j, int l);
    bool long_enough_for_analysis(int npts);
    bool make_sample_room(int npts);
    // The shots of shot position p (1-based) of this pass.
    const PositionShots& shots_of(int p) const { return shots_[static_cast<std::size_t>(p - 1)]; }
    void sample_pair(const PairSpans& spans, int i, int j, int l, float xy, int npts);
    bool fit_table_holds_faults();
    void close_block(int block, int from, int to, float xy, Line& line);
    int fit_blocks(int npts, float xy, Line& last);
    void count_velocity_fit(const Line& last);
    PassEnd accept_segment(int i, int j, int l, int npts, int nblk, float velocity, float xy,
                           float e);
    bool keep_review_curves(int l, int npts);
    PassEnd review_pair(const ReviewSegment& seg);
    bool make_results();
    void store_segment(int i, int j, int l, int npts, int nblk, float velocity, float xy);
    void release_for_leave();
    RunEnd no_storage();

    float dx() const { return d_.spread.GEOSPACE; }
    int nlayers() const { return d_.spread.NLAYERS; }

    GrmRunData& d_;
    GrmState& st_;
    GrmRunMonitor& mon_;
    // The machine's memory, asked for once per run.
    MemoryBudget memory_;
    // The shots at each shot position, found once per pass.
    std::vector<PositionShots> shots_;
    Flags at_start_{};
    // The results from before the run, kept while this run makes its own;
    // given back when the run fails for storage.
    TDRESULTS before_;
    bool replaced_ = false;
};

void Run::start_run() {
    const PICKFILE& pf = d_.spread;
    st_.SVEL.assign(static_cast<std::size_t>(std::max(pf.NGEOPOS, 0)), kNull);
    if (allocate_fit_table(st_.fits, std::max(d_.model.NFAULTS, 0)) != 0) st_.alloc_status = -1;
    st_.stats = GrmRunStats{};
    st_.stats.ti_shortest.assign(static_cast<std::size_t>(nlayers()), 1000000);
    st_.stats.ti_longest.assign(static_cast<std::size_t>(nlayers()), 0);
    st_.LSHOW = d_.parms.LPLOT;
    st_.REJECT = Array2<Logical>();
    if (d_.parms.LWAIT) {
        st_.REJECT.resize(pf.NSHOTPOS, pf.NSHOTPOS, false);
        st_.LSHOW = true;
    }
    st_.PASS1 = true;
}

bool Run::start_pass() {
    try {
        shots_ = shots_by_position(d_.spread);
    } catch (const std::bad_alloc&) {
        st_.alloc_status = -1;
        return false;
    }
    st_.NGRMSEG = 0;
    st_.NSEG.assign(static_cast<std::size_t>(nlayers()), 0);
    st_.MAXROWS = 0;
    st_.NSVROWS = 0;
    return true;
}

void Run::uphole_shot(const SHOTTIMES& half, float& vabove) {
    if (!(half.SHOTDEPTH > 0.1f * dx())) return;
    GrmRunStats& s = st_.stats;
    ++s.da_used;
    ++st_.NSVROWS;
    const bool known = half.SHOTDEPTH > 0.0f && half.UPHOLE > 0.0f;
    const float v = known ? half.SHOTDEPTH * 1000.0f / half.UPHOLE : kNull;
    if (known) vabove = v;
    if (st_.PASS1) {
        st_.MAXROWS = std::max(st_.MAXROWS, st_.NSVROWS);
        ++s.NDAFIT;
        return;
    }
    if (!known) return;
    const int sta = station_nearest(d_.spread, half.SHOTX);
    if (sta > 0) st_.SVEL[sta - 1] = v;
    store_flat_row(st_.NSVROWS, 1, half.SHOTX, row_at_the_shot(half, v, dx()));
}

void Run::direct_arrival(const SHOTTIMES& half, bool forward, int first, int last,
                         float& vabove) {
    const int npts = last - first + 1;
    if (!long_enough_for_direct_fit(npts)) return;
    load_direct_run(half, forward, first, last);
    // The station of the run's mean position takes the surface velocity.
    const float* run_x = st_.XWORK.data() + (forward ? 1 : 0);
    const int sta = station_nearest(d_.spread, SUMOF(run_x, npts) / static_cast<float>(npts));
    const Line line = fit_direct_run(npts);
    FlatRow row;
    if (half.SHOTDEPTH <= 0.2f * dx()) {
        if (!surface_shot_row(line, npts, row)) return;
    } else {
        row = buried_shot_row(half, first, last, npts);
    }
    keep_direct_row(half, sta, row, vabove);
}

// Counts the run's length in the run's statistics; false (the run
// discarded) when it is below MINDA.
bool Run::long_enough_for_direct_fit(int npts) {
    GrmRunStats& s = st_.stats;
    note_length(npts, s.da_shortest, s.da_longest);
    if (npts < d_.parms.MINDA) {
        if (npts > 0) ++s.da_discarded;
        return false;
    }
    return true;
}

// The run's points and the shot point (at time 0) on its side of them, in
// order of position, into XWORK and TWORK (npts + 1 entries).
void Run::load_direct_run(const SHOTTIMES& half, bool forward, int first, int last) {
    const int npts = last - first + 1;
    grow(st_.XWORK, npts + 1);
    grow(st_.TWORK, npts + 1);
    int k = 0;
    if (forward) {
        st_.XWORK[k] = half.SHOTX;
        st_.TWORK[k++] = 0.0f;
    }
    k = load_points(half, first, last, st_.XWORK, st_.TWORK, k);
    if (!forward) {
        st_.XWORK[k] = half.SHOTX;
        st_.TWORK[k] = 0.0f;
    }
}

// The straight line through the loaded points; the first pass counts its
// error.
Line Run::fit_direct_run(int npts) {
    Line line;
    REGRES(st_.XWORK.data(), st_.TWORK.data(), npts + 1, line.a, line.b, line.e);
    if (st_.PASS1) {
        st_.stats.da.add(line.e);
        ++st_.stats.NDAFIT;
    }
    return line;
}

// A shot at the surface: the fitted line from 1 % of the way past the first
// loaded point to the last; false (the run discarded) when it fits worse
// than DAFIT.
bool Run::surface_shot_row(const Line& line, int npts, FlatRow& row) {
    if (line.e > d_.parms.DAFIT) {
        ++st_.stats.da_discarded;
        return false;
    }
    const float x0 = st_.XWORK[0];
    const float xn = st_.XWORK[static_cast<std::size_t>(npts)];
    row.v = velocity_of_slope(line.b);
    row.first = x0 + 0.01f * (xn - x0);
    row.last = xn;
    row.t1 = line.a + line.b * x0;
    row.t2 = line.a + line.b * xn;
    return true;
}

// A shot buried deeper than a fifth of the spacing: the velocity of the
// slant paths from the source to the run's geophones, at the shot.
FlatRow Run::buried_shot_row(const SHOTTIMES& half, int first, int last, int npts) const {
    float sum = 0.0f;
    for (int g = first; g <= last; ++g) {
        const float dxs = half.OFFSETS[g - 1] - half.SHOTX;
        const float r = std::sqrt(half.SHOTDEPTH * half.SHOTDEPTH + 1.0e-20f + dxs * dxs);
        sum += half.TRTIMES[g - 1] / r;
    }
    const float v = sum != 0.0f ? static_cast<float>(npts) * 1000.0f / sum : kNull;
    return row_at_the_shot(half, v, dx());
}

// The row's velocity becomes the station's surface velocity and the velocity
// above the side's first refractor; the second pass stores the row.
void Run::keep_direct_row(const SHOTTIMES& half, int station, const FlatRow& row, float& vabove) {
    if (station > 0) st_.SVEL[station - 1] = row.v;
    vabove = row.v;
    ++st_.NSVROWS;
    ++st_.stats.da_used;
    st_.MAXROWS = std::max(st_.MAXROWS, st_.NSVROWS);
    if (!st_.PASS1) store_flat_row(st_.NSVROWS, 1, half.SHOTX, row);
}

void Run::store_flat_row(int r, int col, float shotx, const FlatRow& row) {
    TDRESULTS& res = d_.results;
    assert(r <= res.MAXFLAT && col <= res.NLTD + 1);
    res.VELFLAT(r, col) = row.v;
    res.POSFLAT(r, col) = shotx;
    res.POSFIRST(r, col) = row.first;
    res.POSLAST(r, col) = row.last;
    res.FLATT1(r, col) = row.t1;
    res.FLATT2(r, col) = row.t2;
    res.LMASKFLAT(r, col) = false;
    if (col == 1) res.TDEPTH(r, col) = res.DEPTH(r, col) = res.POSC(r, col) = 0.0f;
    res.NVFLAT[static_cast<std::size_t>(col - 1)] = r;
}

void Run::time_intercept(const SHOTTIMES& half, bool forward, int l, int first, int last,
                         float dist, float vabove_in, float& vabove_out) {
    GrmRunStats& s = st_.stats;
    const int npts = last - first + 1;
    note_length(npts, s.ti_shortest[static_cast<std::size_t>(l - 1)],
                s.ti_longest[static_cast<std::size_t>(l - 1)]);
    if (npts < d_.parms.MINTI) {
        ++s.ti_discarded;
        return;
    }
    grow(st_.XWORK, npts);
    grow(st_.TWORK, npts);
    load_points(half, first, last, st_.XWORK, st_.TWORK, 0);
    float a = 0.0f, b = 0.0f, e = 0.0f;
    REGRES(st_.XWORK.data(), st_.TWORK.data(), npts, a, b, e);
    if (st_.PASS1) {
        s.ti.add(e);
        ++s.NTIFIT;
    }
    const float v = velocity_of_slope(b);
    if (d_.parms.LIGNV && v > d_.parms.VELMAX) {
        ++s.ti_discarded_velocity;
        return;
    }
    if (e > d_.parms.TIFIT) {
        ++s.ti_discarded;
        return;
    }
    ++s.ti_used;
    int& nseg = st_.NSEG[static_cast<std::size_t>(l - 1)];
    ++nseg;
    st_.MAXROWS = std::max(st_.MAXROWS, nseg);
    vabove_out = v;
    if (st_.PASS1) return;
    const int j = nseg;
    const int col = l + 1;
    TDRESULTS& res = d_.results;
    const float x1 = st_.XWORK[0];
    const float xn = st_.XWORK[static_cast<std::size_t>(npts - 1)];
    store_flat_row(j, col, half.SHOTX, {v, x1, xn, a + b * x1, a + b * xn});
    // The time-depth at the shot is half the intercept time there: the
    // fitted line's time at the shot position. A line that does not reach
    // the shot above zero time gives none.
    const float intercept = a + b * half.SHOTX;
    if (intercept > 0.0f) res.TDEPTH(j, col) = intercept / 2.0f;
    res.POSC(j, col) = forward ? x1 : xn;
    // The crossover depth uses the velocity above this refractor on the same
    // side of the same shot position, found earlier in this pass.
    const float v1 = vabove_in;
    if (v1 < 1.0e10f && v < 1.0e10f) {
        const float q = (v - v1) / (v + v1);
        if (q > 0.0f && !LEQNAN(q)) res.DEPTH(j, col) = dist / 2.0f * std::sqrt(q);
    }
}

Run::PassEnd Run::single_shots() {
    PICKFILE& pf = d_.spread;
    const bool combine = d_.parms.ISHIFT == 1;
    for (int p = 1; p <= pf.NSHOTPOS; ++p) {
        const float xp = pf.SHOTPOS[static_cast<std::size_t>(p - 1)];
        const PositionShots& at = shots_of(p);
        float depth = 0.0f, uphole = 0.0f;
        position_source(pf, at.first, depth, uphole);
        st_.TMPPF1.SHOTS[0].SHOTX = st_.TMPPF1.SHOTS[1].SHOTX = xp;
        int nl = 0;
        // A pair file of two halves fails only when a half cannot grow.
        if (BUILDPAIR(pf, st_.TMPPF1, xp, xp, depth, depth, uphole, uphole, nl, st_.PAIRAXES, combine,
                      {at.feeding, at.feeding}) != 0) {
            st_.alloc_status = -1;
            return PassEnd::NoStorage;
        }
        nl = std::min(nl, nlayers());
        // The velocity above the current layer, per side, in this pass.
        float vabove[2] = {kNull, kNull};
        for (int l = 0; l <= nl; ++l) {
            float vnext[2] = {kNull, kNull};
            for (int k = 0; k < 2; ++k) {
                const SHOTTIMES& half = st_.TMPPF1.SHOTS[static_cast<std::size_t>(k)];
                if (half.NGEO < 1) continue;
                const bool forward = k == 0;
                int first = 0, last = 0;
                float dist = 0.0f;
                layer_run(half, l, forward, first, last, dist);
                if (l == 0) {
                    if (first < 1) uphole_shot(half, vnext[k]);
                    else direct_arrival(half, forward, first, last, vnext[k]);
                } else if (first >= 1) {
                    time_intercept(half, forward, l, first, last, dist, vabove[k], vnext[k]);
                }
            }
            vabove[0] = vnext[0];
            vabove[1] = vnext[1];
        }
    }
    d_.results.LTDVALID = true;
    pf.LSAVED = false;
    return PassEnd::Done;
}

// The pairs of the pass. Each position's halves are gathered once
// (PairBuilder). The pair graph's axes are scaled to each pair as BUILDPAIR
// scales them while graphs are shown; otherwise only to the last pair they
// would have been scaled to, at the pass's end, which leaves them as they
// would have been.
Run::PassEnd Run::pairs() {
    PairBuilder builder(d_.spread, shots_, d_.parms.ISHIFT == 1);
    ScaledPair scaled;
    const PassEnd e = pairs(builder, scaled);
    if (scaled.pending) {
        if (scaled.pair.i == scaled.built_i && scaled.pair.j == scaled.built_j) {
            scale_pair_graph(st_.TMPPF1, st_.PAIRAXES);
        } else {
            PICKFILE pair = st_.TMPPF1;
            int nl = 0;
            const PairAt& p = scaled.pair;
            if (builder.build(pair, p.i, p.j, p.xf, p.xr, p.zf, p.zr, p.tf, p.tr, nl) == 0)
                scale_pair_graph(pair, st_.PAIRAXES);
        }
    }
    return e;
}

Run::PassEnd Run::pairs(PairBuilder& builder, ScaledPair& scaled) {
    PICKFILE& pf = d_.spread;
    const int np = pf.NSHOTPOS;
    for (int i = 1; i < np; ++i) {
        const float xi = pf.SHOTPOS[static_cast<std::size_t>(i - 1)];
        st_.TMPPF1.SHOTS[0].SHOTX = xi;
        for (int j = i + 1; j <= np; ++j) {
            if (!(pf.SPANMIN[static_cast<std::size_t>(j - 1)] <
                  pf.SPANMAX[static_cast<std::size_t>(i - 1)]))
                continue;
            const float xj = pf.SHOTPOS[static_cast<std::size_t>(j - 1)];
            const PositionShots& at_i = shots_of(i);
            const PositionShots& at_j = shots_of(j);
            float zf = 0.0f, tf = 0.0f, zr = 0.0f, tr = 0.0f;
            position_source(pf, at_i.first, zf, tf);
            position_source(pf, at_j.first, zr, tr);
            st_.TMPPF1.SHOTS[1].SHOTX = xj;
            int nl = 0;
            const int status = builder.build(st_.TMPPF1, i, j, xi, xj, zf, zr, tf, tr, nl);
            scaled.built_i = i;
            scaled.built_j = j;
            if (pair_graph_scales(status, st_.TMPPF1)) {
                scaled.pending = !st_.LSHOW;
                if (st_.LSHOW) scale_pair_graph(st_.TMPPF1, st_.PAIRAXES);
                else scaled.pair = {i, j, xi, xj, zf, zr, tf, tr};
            }
            if (status != 0) st_.alloc_status = -1;
            if (st_.alloc_status != 0) return PassEnd::NoStorage;
            if (st_.TMPPF1.SHOTS[0].NGEO < 1 || st_.TMPPF1.SHOTS[1].NGEO < 1) continue;
            nl = std::min(nl, nlayers());
            for (int l = 1; l <= nl; ++l) {
                const PassEnd e = pair_layer(i, j, l);
                if (e != PassEnd::Done) return e;
            }
        }
    }
    return PassEnd::Done;
}

Run::PassEnd Run::pair_layer(int i, int j, int l) {
    const float xy = pair_xy(d_.spread, d_.parms, st_, i, j, l);
    PairSpans spans;
    if (!find_pair_spans(st_.TMPPF1, l, spans)) return PassEnd::Done;
    const int npts = grm_sample_count(spans.xpmin, spans.xpmax, xy, dx());
    if (!long_enough_for_analysis(npts)) return PassEnd::Done;
    if (!make_sample_room(npts)) return PassEnd::NoStorage;
    sample_pair(spans, i, j, l, xy, npts);
    if (!fit_table_holds_faults()) return PassEnd::NoStorage;
    Line last;
    const int nblk = fit_blocks(npts, xy, last);
    count_velocity_fit(last);
    const float velocity = st_.fits.VELFIT[0];
    if (!st_.PASS1) return accept_segment(i, j, l, npts, nblk, velocity, xy, last.e);
    if (!keep_review_curves(l, npts)) return PassEnd::NoStorage;
    return review_pair(ReviewSegment{i, j, l, npts, last.a, last.b, last.e, velocity});
}

// Counts the pair's sample count in the run's statistics; false (the pair
// discarded) when it is below MINVA.
bool Run::long_enough_for_analysis(int npts) {
    GrmRunStats& s = st_.stats;
    note_length(npts, s.va_shortest, s.va_longest);
    if (npts < d_.parms.MINVA) {
        ++s.va_discarded;
        return false;
    }
    return true;
}

// Room for npts samples; false (alloc_status -1) when there is none.
bool Run::make_sample_room(int npts) {
    // The sample arrays and, in the first pass, the two review curves of
    // twelve arrays each: a spacing far below the geophones' would ask for
    // more than the machine holds.
    if (!memory_.fits(static_cast<double>(npts) * kBytesPerSample)) {
        st_.alloc_status = -1;
        return false;
    }
    try {
        grow(st_.GRMX, npts);
        grow(st_.GRMTV, npts);
        grow(st_.GRMTG, npts);
    } catch (const std::bad_alloc&) {
        st_.alloc_status = -1;
        return false;
    }
    return true;
}

// The samples every spacing from xpmin + xy: at each position G the
// velocity-analysis time (GRMTV) and the time-depth (GRMTG) from the forward
// time at G + xy and the reverse time at G - xy, uphole times added, with
// the pair's reciprocal time.
void Run::sample_pair(const PairSpans& spans, int i, int j, int l, float xy, int npts) {
    const SHOTTIMES& h1 = st_.TMPPF1.SHOTS[0];
    const SHOTTIMES& h2 = st_.TMPPF1.SHOTS[1];
    const int f1 = spans.first_f, f2 = spans.first_r;
    const float recip = in_table(d_.spread.RECIP, i, j, l) ? d_.spread.RECIP(i, j, l) : 0.0f;
    const float* xf = h1.OFFSETS.data() + (f1 - 1);
    const float* xr = h2.OFFSETS.data() + (f2 - 1);
    // The two look-ups share TERPOL's one remembered interval, so that each
    // mostly misses it: where a half allows, the search past it walks from
    // where that half's last look-up ended.
    const bool walk_f = bisectable_table(xf, spans.count_f);
    const bool walk_r = bisectable_table(xr, spans.count_r);
    TerpolCursor cursor_f, cursor_r;
    auto look_up = [](bool walk, const float* x, const float* y, int n, float xv, TerpolCursor& c) {
        return walk ? terpol_walk(x, y, n, xv, c) : TERPOL(x, y, n, xv);
    };
    float g = spans.xpmin + xy;
    for (int n = 0; n < npts; ++n) {
        st_.GRMX[n] = g;
        const float tf =
            look_up(walk_f, xf, h1.TRTIMES.data() + (f1 - 1), spans.count_f, g + xy, cursor_f) + h1.UPHOLE;
        const float tr =
            look_up(walk_r, xr, h2.TRTIMES.data() + (f2 - 1), spans.count_r, g - xy, cursor_r) + h2.UPHOLE;
        st_.GRMTV[n] = (tf - tr + recip) / 2.0f;
        st_.GRMTG[n] = (tf + tr - recip) / 2.0f;
        g += dx();
    }
}

// The fit table grows to one block more than the model's faults; false
// (alloc_status -1) when it cannot.
bool Run::fit_table_holds_faults() {
    FitTable& fits = st_.fits;
    const auto need = static_cast<std::size_t>(std::max(d_.model.NFAULTS, 0) + 1);
    if (fits.VELFIT.size() < need && allocate_fit_table(fits, static_cast<int>(need) - 1) != 0) {
        st_.alloc_status = -1;
        return false;
    }
    return true;
}

// Block `block` of samples from..to (1-based): its line fitted to the
// velocity-analysis times into line, its time-depths corrected by the slope,
// its velocity, error and ends into the fit table.
void Run::close_block(int block, int from, int to, float xy, Line& line) {
    REGRES(st_.GRMX.data() + (from - 1), st_.GRMTV.data() + (from - 1), to - from + 1, line.a,
           line.b, line.e);
    const float corr = correction_slope(line.b);
    for (int n = from; n <= to; ++n) st_.GRMTG[n - 1] -= xy * corr;
    FitTable& fits = st_.fits;
    const auto k = static_cast<std::size_t>(block - 1);
    assert(k < fits.VELFIT.size());
    fits.VELFIT[k] = velocity_of_slope(line.b);
    fits.ERRFIT[k] = line.e;
    fits.IFITFIRST[k] = from;
    fits.IFITLAST[k] = to;
}

// The refractor velocity block by block; the last block's line into last
// (it decides the acceptance). Returns the number of blocks.
int Run::fit_blocks(int npts, float xy, Line& last) {
    int nblk = 1;
    int start = 1;
    // The faults split the second pass's samples only: a block ends at the
    // sample before a fault once it holds more than three samples.
    if (!st_.PASS1 && d_.model.NFAULTS > 0 && npts > 4) {
        for (int f = 1; f <= d_.model.NFAULTS; ++f) {
            const float fx = d_.model.FAULTPOS[static_cast<std::size_t>(f - 1)];
            for (int n = 2; n <= npts - 2; ++n) {
                if (n - start > 2 && st_.GRMX[n - 1] <= fx && fx < st_.GRMX[n]) {
                    close_block(nblk, start, n, xy, last);
                    ++nblk;
                    start = n + 1;
                    break;
                }
            }
        }
    }
    close_block(nblk, start, npts, xy, last);
    return nblk;
}

// The fit of the last block in the run's statistics (its error in the first
// pass's figures, the pair used or discarded by its velocity and error).
void Run::count_velocity_fit(const Line& last) {
    GrmRunStats& s = st_.stats;
    if (st_.PASS1) s.va.add(last.e);
    const float vlast = velocity_of_slope(last.b);
    if ((d_.parms.LIGNV && vlast > d_.parms.VELMAX) || last.e > d_.parms.VAFIT) ++s.va_discarded;
    else ++s.va_used;
}

// The second pass stores the pair's segment when it passes.
Run::PassEnd Run::accept_segment(int i, int j, int l, int npts, int nblk, float velocity, float xy,
                                 float e) {
    // The mean of the block velocities, the fit error of the last block and
    // the user's rejection of the pair decide.
    const float vmean = AVGOF(st_.fits.VELFIT.data(), nblk);
    if (d_.parms.LIGNV && vmean > d_.parms.VELMAX) return PassEnd::Done;
    if (e > d_.parms.VAFIT) return PassEnd::Done;
    if (d_.parms.LWAIT && !st_.REJECT.empty() && st_.REJECT(i, j)) return PassEnd::Done;
    store_segment(i, j, l, npts, nblk, velocity, xy);
    return st_.alloc_status != 0 ? PassEnd::NoStorage : PassEnd::Done;
}

// The first pass keeps the pair's two curves in ANALFILE for the review and
// counts the segment; false (alloc_status -1) when the curves cannot grow.
bool Run::keep_review_curves(int l, int npts) {
    PICKFILE& an = st_.ANALFILE;
    for (int k = 0; k < 2; ++k) {
        SHOTTIMES& c = an.SHOTS[static_cast<std::size_t>(k)];
        if (grow_shot_arrays(c, npts) != 0) {
            st_.alloc_status = -1;
            return false;
        }
        c.NGEO = npts;
        c.SHOTX = st_.GRMX[0];
        for (int n = 0; n < npts; ++n) {
            c.OFFSETS[n] = st_.GRMX[n];
            c.TRTIMES[n] = k == 0 ? st_.GRMTV[n] : st_.GRMTG[n];
            c.ILAYER[n] = l;
        }
    }
    st_.stats.MAXGRMPTS = std::max(st_.stats.MAXGRMPTS, npts);
    ++st_.NGRMSEG;
    return true;
}

// The user's review of the pair while graphs are shown: Escape rejects the
// pair for the second pass (when the run waits), End shows no more graphs,
// and closing the window leaves the run.
Run::PassEnd Run::review_pair(const ReviewSegment& seg) {
    if (!st_.LSHOW) return PassEnd::Done;
    switch (mon_.review(seg)) {
    case ReviewEvent::Escape:
        if (d_.parms.LWAIT && !st_.REJECT.empty()) st_.REJECT(seg.ifwd, seg.irev) = true;
        break;
    case ReviewEvent::End:
        st_.LSHOW = false;
        break;
    case ReviewEvent::Close:
        if (d_.section.LPRESENT || mon_.proceed(kNoCompositeQuestion)) return PassEnd::Leave;
        break;
    case ReviewEvent::Next:
        break;
    }
    return PassEnd::Done;
}

bool Run::make_results() {
    TDRESULTS& res = d_.results;
    if (!replaced_) {
        // The earlier results move aside (no copy: nothing to allocate); the
        // run's own are made in a fresh record.
        before_ = std::move(res);
        res = TDRESULTS{};
        res.SPACING = before_.SPACING;
        res.NSEGS = before_.NSEGS;
        res.LTDVALID = before_.LTDVALID;
        replaced_ = true;
    }
    try {
        const int nl = nlayers();
        const int nseg = st_.NGRMSEG;
        const int npts = st_.stats.MAXGRMPTS;
        if (!memory_.fits(static_cast<double>(std::max(nseg, 0)) * std::max(npts, 0) * 3.0 * sizeof(float)))
            throw std::bad_alloc();
        std::vector<TDSEGMENT> segs(static_cast<std::size_t>(std::max(nseg, 0)));
        for (TDSEGMENT& s : segs) {
            s.XPOS.assign(static_cast<std::size_t>(npts), 0.0f);
            s.TDEP.assign(static_cast<std::size_t>(npts), 0.0f);
            s.DEP.assign(static_cast<std::size_t>(npts), kNull);
            s.VEL.assign(1, 0.0f);
            s.IVFIRST.assign(1, 0);
            s.IVLAST.assign(1, 0);
            s.XYSEG.assign(1, 0.0f);
        }
        std::vector<float> xymax(static_cast<std::size_t>(nl), 0.0f);
        std::vector<float> tdmax(static_cast<std::size_t>(nl), 0.0f);
        make_single_shot_arrays(res, nl, st_.MAXROWS);
        res.FLATT1.fill(kNull);
        res.FLATT2.fill(kNull);
        res.SEGS.swap(segs);
        res.XYMAX.swap(xymax);
        res.TDMAX.swap(tdmax);
    } catch (const std::bad_alloc&) {
        st_.alloc_status = -1;
        return false;
    }
    return true;
}

void Run::store_segment(int i, int j, int l, int npts, int nblk, float velocity, float xy) {
    TDRESULTS& res = d_.results;
    const PICKFILE& pf = d_.spread;
    ++st_.NGRMSEG;
    assert(st_.NGRMSEG <= static_cast<int>(res.SEGS.size()));
    TDSEGMENT& s = res.SEGS[static_cast<std::size_t>(st_.NGRMSEG - 1)];
    assert(npts <= static_cast<int>(s.XPOS.size()));
    const SHOTTIMES& h1 = st_.TMPPF1.SHOTS[0];
    const SHOTTIMES& h2 = st_.TMPPF1.SHOTS[1];
    s.NPTS = npts;
    s.IREFR = l;
    s.ICOLOR = in_table(pf.KOLOR, i, j, l) ? pf.KOLOR(i, j, l) : 0;
    s.IFWD = i;
    s.IREV = j;
    s.RECIPT = in_table(pf.RECIP, i, j, l) ? pf.RECIP(i, j, l) : 0.0f;
    s.MASKED = false;
    s.XFWD = h1.SHOTX;
    s.ZFWD = h1.SHOTDEPTH;
    s.TUPFWD = h1.UPHOLE;
    s.XREV = h2.SHOTX;
    s.ZREV = h2.SHOTDEPTH;
    s.TUPREV = h2.UPHOLE;
    std::copy_n(st_.GRMX.begin(), npts, s.XPOS.begin());
    std::copy_n(st_.GRMTG.begin(), npts, s.TDEP.begin());
    if (nblk > 1) {
        try {
            std::vector<float> vel(st_.fits.VELFIT.begin(), st_.fits.VELFIT.begin() + nblk);
            std::vector<int> f(st_.fits.IFITFIRST.begin(), st_.fits.IFITFIRST.begin() + nblk);
            std::vector<int> t(st_.fits.IFITLAST.begin(), st_.fits.IFITLAST.begin() + nblk);
            s.VEL.swap(vel);
            s.IVFIRST.swap(f);
            s.IVLAST.swap(t);
        } catch (const std::bad_alloc&) {
            st_.alloc_status = -1;
            return;
        }
        s.NVELS = nblk;
    } else {
        s.VEL.assign(1, velocity);
        s.IVFIRST.assign(1, 1);
        s.IVLAST.assign(1, npts);
        s.NVELS = 1;
    }
    s.XYSEG.assign(1, 2.0f * xy);
    const auto li = static_cast<std::size_t>(l - 1);
    res.XYMAX[li] = std::max(res.XYMAX[li], s.XYSEG[0]);
    float tmin = 1.0e30f, tmax = res.TDMAX[li];
    FINDNX(s.TDEP.data(), npts, tmin, tmax);
    res.TDMAX[li] = std::max(res.TDMAX[li], tmax);
}

void Run::release_for_leave() {
    release_results(d_.results);
    st_.REJECT = Array2<Logical>();
}

// A storage failure anywhere in the run: the results and the flags are
// those from before the run, as if it had not started.
RunEnd Run::no_storage() {
    if (replaced_) {
        d_.results = std::move(before_);
        replaced_ = false;
    }
    give_back_flags();
    st_.REJECT = Array2<Logical>();
    st_.alloc_status = -1;
    return RunEnd::NoStorage;
}

// The results' valid flag, both sections' present flags and the project's
// saved flag as they were when the run started.
void Run::give_back_flags() {
    d_.results.LTDVALID = at_start_.ltdvalid;
    d_.section.LPRESENT = at_start_.section_present;
    d_.averaged.LPRESENT = at_start_.averaged_present;
    d_.spread.LSAVED = at_start_.saved;
}

RunEnd Run::go() {
    PICKFILE& pf = d_.spread;
    at_start_ = {d_.results.LTDVALID, d_.section.LPRESENT, d_.averaged.LPRESENT, pf.LSAVED};
    st_.running = true;
    struct Done {
        GrmState& s;
        GrmRunMonitor& m;
        ~Done() {
            s.running = false;
            m.busy(false);
        }
    } done{st_, mon_};
    for (;;) {
        start_run();
        if (st_.alloc_status != 0) return no_storage();
        // The first pass, busy only while no graph is shown.
        const PassEnd first = pass(!st_.LSHOW);
        if (first == PassEnd::NoStorage) return no_storage();
        if (first == PassEnd::Leave) {
            release_for_leave();
            return RunEnd::ClosedInReview;
        }
        finish_statistics();
        const FitAnswer answer = mon_.fit_dialog(d_.parms, st_.stats, pf.UNITS);
        if (answer == FitAnswer::Cancel) return cancelled();
        if (answer == FitAnswer::Revise || st_.NGRMSEG <= 0 || st_.stats.NDAFIT <= 0) continue;
        if (!between_passes()) return no_storage();
        if (pass(true) == PassEnd::NoStorage) return no_storage();
        finish_second_pass();
        if (optimum_xy_repeat()) continue;
        // Said before the window shows results it has none of.
        if (!has_refracted_result(d_.results)) mon_.message(kNoRefractedSegmentUsed);
        return RunEnd::Normal;
    }
}

// One pass over the single shots, then the pairs.
Run::PassEnd Run::pass(bool busy) {
    if (!start_pass()) return PassEnd::NoStorage;
    if (busy) mon_.busy(true);
    PassEnd e = single_shots();
    if (e == PassEnd::Done) e = pairs();
    mon_.busy(false);
    return e;
}

// The first pass's fit errors as the dialog shows them: means and RMS, a
// message for each kind without a fit, and no range where none was seen.
void Run::finish_statistics() {
    GrmRunStats& s = st_.stats;
    finish_fit_errors(s.va, st_.NGRMSEG, kNoGrmSegments);
    finish_fit_errors(s.da, s.NDAFIT, kNoDirectSegments);
    finish_fit_errors(s.ti, s.NTIFIT, kNoTimeInterceptSegments);
    for (FitErrorStats* f : {&s.va, &s.da, &s.ti})
        if (f->emin > f->emax) f->emin = f->emax = 0.0f;
}

void Run::finish_fit_errors(FitErrorStats& f, int count, std::string_view none) {
    if (count <= 0) {
        mon_.message(none);
        f.sum = 0.0f;
        f.sumsq = 0.0f;
    } else {
        f.sum = f.sum / static_cast<float>(count);
        f.sumsq = std::sqrt(f.sumsq / static_cast<float>(count));
    }
}

// Cancel in the fit-statistics dialog: leaving here keeps what the project
// held before this run.
RunEnd Run::cancelled() {
    give_back_flags();
    st_.REJECT = Array2<Logical>();
    return RunEnd::Cancelled;
}

// Between the passes: the records of the second pass made, the stations
// without a surface velocity filled from their neighbours. False
// (alloc_status -1) when storage ran out.
bool Run::between_passes() {
    if (!make_results()) return false;
    const PICKFILE& pf = d_.spread;
    FILZW0(pf.GEOPOS.data(), st_.SVEL.data(), std::min(pf.NGEOPOS, static_cast<int>(st_.SVEL.size())));
    st_.PASS1 = false;
    return true;
}

// After the second pass: its segments counted and, for at most two layers,
// their time-depths made depths.
void Run::finish_second_pass() {
    const PICKFILE& pf = d_.spread;
    st_.REJECT = Array2<Logical>();
    d_.results.NSEGS = st_.NGRMSEG;
    if (grm_depths_from_time_depths(pf)) {
        const int nst = std::min(pf.NGEOPOS, static_cast<int>(st_.SVEL.size()));
        for (int k = 1; k <= d_.results.NSEGS; ++k)
            TDTOD(d_.results, k, pf.GEOPOS.data(), st_.SVEL.data(), nst);
    }
}

// The optimum X-Y scheme's first run ends in the composite section, whose
// X-Y values the second run takes; true when that run is to start.
bool Run::optimum_xy_repeat() {
    if (d_.parms.IVATYPE != 3 || st_.OPTPASS != 1) return false;
    mon_.composite(d_.results, nlayers(), d_.averaged, st_.XYOPT);
    mon_.message(kOptimumPass2);
    st_.OPTPASS = 2;
    return true;
}

}  // namespace

bool has_refracted_result(const TDRESULTS& results) {
    const int nsegs = std::min(results.NSEGS, static_cast<int>(results.SEGS.size()));
    for (int k = 0; k < nsegs; ++k)
        if (results.SEGS[static_cast<std::size_t>(k)].NPTS > 0) return true;
    const int columns = std::min(results.NLTD + 1, static_cast<int>(results.NVFLAT.size()));
    for (int col = 2; col <= columns; ++col)
        if (results.NVFLAT[static_cast<std::size_t>(col - 1)] > 0) return true;
    return false;
}

double grm_grid_points(const PICKFILE& spread) {
    double lo = spread.XFIRST, hi = spread.XLAST;
    const int n = std::min(spread.NGEOPOS, static_cast<int>(spread.GEOPOS.size()));
    if (n > 0) {
        lo = std::min(lo, static_cast<double>(spread.GEOPOS.front()));
        hi = std::max(hi, static_cast<double>(spread.GEOPOS[static_cast<std::size_t>(n - 1)]));
    }
    const double dx = spread.GEOSPACE;
    if (!(dx > 0.0)) return HUGE_VAL;
    return std::floor(std::max(hi - lo, 0.0) / dx) + 1.0;
}

bool grm_grid_fits_spread(const PICKFILE& spread) {
    const double positions = std::max(spread.NGEOPOS, 1);
    return grm_grid_points(spread) <= kGridPointsPerGeophone * positions;
}

int grm_sample_count(float xpmin, float xpmax, float xy, float dx) {
    const float n = (xpmax - xpmin - 2.0f * xy) / dx;
    if (!(std::fabs(n) < 1.0e9f)) return n > 0 ? 1000000000 : -1000000000;
    return static_cast<int>(n);
}

float pair_xy(const PICKFILE& spread, const GRMPARMS& parms, const GrmState& st, int i, int j,
              int l) {
    switch (parms.IVATYPE) {
    case 1:
        return in_table(spread.XYVALUES, i, j, l) ? spread.XYVALUES(i, j, l) : 0.0f;
    case 2:
        // The dialog takes a full X-Y distance; the analysis offsets each
        // side of a sample by half of it.
        return l <= static_cast<int>(parms.XYLAYER.size())
                   ? parms.XYLAYER[static_cast<std::size_t>(l - 1)] / 2.0f
                   : 0.0f;
    case 3:
        if (st.OPTPASS == 1 || l > static_cast<int>(st.XYOPT.size())) return 0.0f;
        return st.XYOPT[static_cast<std::size_t>(l - 1)];
    default:
        return 0.0f;
    }
}

int make_grm_work_arrays(const PICKFILE& spread, GrmState& st) {
    try {
        if (make_pair_file(spread, st.TMPPF1) != 0) return -1;
        if (make_pair_file(spread, st.ANALFILE) != 0) return -1;
        const auto cap = static_cast<std::size_t>(std::max(spread.NGEOMAX, 0));
        st.XWORK.assign(cap + 1, 0.0f);
        st.TWORK.assign(cap + 1, 0.0f);
        st.SVEL.assign(static_cast<std::size_t>(std::max(spread.NGEOPOS, 0)), kNull);
        st.GRMX.assign(cap, 0.0f);
        st.GRMTV.assign(cap, 0.0f);
        st.GRMTG.assign(cap, 0.0f);
        st.XYOPT.assign(static_cast<std::size_t>(std::max(spread.NLAYERS, 0)), 0.0f);
        st.NSEG.assign(static_cast<std::size_t>(std::max(spread.NLAYERS, 0)), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

void release_grm_work_arrays(GrmState& st) {
    int status = 0;
    DEALLOCPF(st.TMPPF1, status);
    std::vector<float>().swap(st.SVEL);
    std::vector<float>().swap(st.GRMX);
    std::vector<float>().swap(st.GRMTV);
    std::vector<float>().swap(st.GRMTG);
    std::vector<float>().swap(st.XWORK);
    std::vector<float>().swap(st.TWORK);
    std::vector<float>().swap(st.XYOPT);
    st.REJECT = Array2<Logical>();
    st.fits = FitTable{};
}

RunEnd run_grm_interpretation(GrmRunData& data, GrmState& st, GrmRunMonitor& monitor) {
    st.alloc_status = 0;
    if (st.TMPPF1.SHOTS.size() < 2 || st.ANALFILE.SHOTS.size() < 2) {
        if (make_grm_work_arrays(data.spread, st) != 0) return RunEnd::NoStorage;
    }
    Run run(data, st, monitor);
    return run.run();
}

}  // namespace tv
