/*
 * Estimates a velocity for the direct arrivals and for each layer from pairs of shot positions
 * whose spans overlap. Every pair is split into a forward and a reverse half, straight lines are
 * fitted to their times, and the absolute slopes are summed per layer. The mean slopes then become
 * velocities, which reach the model only after all steps that need memory have succeeded.
 */
#include "grm/grm_velocities.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "grm/pairs.h"
#include "grm/time_depth.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/regression.h"

namespace {

// Sums of absolute slopes and counts of fits, entry [L] for layer L (entry 0
// the direct arrivals).
struct SlopeSums {
    std::vector<float> sum;
    std::vector<int> count;

    void add(int layer, float slope) {
        if (layer >= static_cast<int>(sum.size())) {
            sum.resize(layer + 1, 0.0f);
            count.resize(layer + 1, 0);
        }
        sum[layer] += std::fabs(slope);
        ++count[layer];
    }
    // 1000 / the mean absolute slope, or 0 when there is no usable mean.
    float velocity(int layer) const {
        if (layer >= static_cast<int>(sum.size()) || count[layer] < 1) return 0.0f;
        // Slopes 0.4 and 0.6 have the mean 0.5, hence the velocity 2000. A result at or above the
        // no-value mark becomes 0, which GRMVEL takes as "keep the old velocity".
        const float mean = sum[layer] / static_cast<float>(count[layer]);
        const float v = tv::velocity_of_slope(mean);
        return v >= tv::kNoValue ? 0.0f : v;
    }
};

struct Work {
    PICKFILE pair;
    std::vector<float> x;
    std::vector<float> f;
    SlopeSums sums;
};

// The points of layer 0 in the half.
int direct_points(const SHOTTIMES& half) {
    return static_cast<int>(std::count(half.ILAYER.begin(), half.ILAYER.begin() + half.NGEO, 0));
}

// The absolute slope of the direct arrivals of both halves into the sums.
void fit_direct(const SHOTTIMES& fwd, int direct_f, const SHOTTIMES& rev, int direct_r,
                SlopeSums& sums) {
    float a = 0.0f, b = 0.0f, e = 0.0f;
    // A line needs two points; a half with fewer adds nothing to the mean.
    if (direct_f > 1) {
        REGRES(fwd.OFFSETS.data(), fwd.TRTIMES.data(), direct_f, a, b, e);
        sums.add(0, b);
    }
    if (direct_r > 1) {
        // The forward fit starts at the first point, but the reverse half's direct arrivals may
        // start further on, so their first point is searched for. With 10 points, 4 of them direct
        // and the first at 7, n is min(4, 4) = 4.
        int first = rev.NGEO;
        for (int i = 1; i <= rev.NGEO; ++i) {
            if (rev.ILAYER[i - 1] <= 0) {
                first = i;
                break;
            }
        }
        const int n = std::min(direct_r, rev.NGEO - first + 1);
        REGRES(&rev.OFFSETS[first - 1], &rev.TRTIMES[first - 1], n, a, b, e);
        sums.add(0, b);
    }
}

// The absolute slope of (tF - tR) / 2 of layer L over the overlap into the sums.
void fit_layer(const PICKFILE& pair, int layer, Work& w) {
    tv::PairSpans s;
    if (!tv::find_pair_spans(pair, layer, s)) return;
    const float dx = pair.GEOSPACE;
    const float extent = (s.xpmax - s.xpmin) / dx;
    // Written as a negated test so that NaN is rejected too. The upper bound keeps the conversion
    // to int in range.
    if (!(extent >= 5.0f) || extent > 2.0e9f) return;
    // An overlap from 100 to 162 at spacing 10 gives 6.2, so 6 samples at 100 to 150.
    const int m = static_cast<int>(extent);
    // The buffers only grow and are reused between fits; m, not their size, is the valid length.
    if (static_cast<int>(w.x.size()) < m) {
        w.x.resize(m);
        w.f.resize(m);
    }
    const SHOTTIMES& fwd = pair.SHOTS[0];
    const SHOTTIMES& rev = pair.SHOTS[1];
    float x = s.xpmin;
    for (int i = 0; i < m; ++i) {
        if (i > 0) x += dx;
        const float tf = TERPOL(&fwd.OFFSETS[s.first_f - 1], &fwd.TRTIMES[s.first_f - 1], s.count_f, x);
        const float tr = TERPOL(&rev.OFFSETS[s.first_r - 1], &rev.TRTIMES[s.first_r - 1], s.count_r, x);
        w.x[i] = x;
        // With tF = 10 + 0.5x and tR = 60 - 0.5x this is -25 + 0.5x: the constant parts affect
        // only the intercept, and the slope 0.5 remains.
        w.f[i] = (tf - tr) * 0.5f;
    }
    float a = 0.0f, b = 0.0f, e = 0.0f;
    REGRES(w.x.data(), w.f.data(), m, a, b, e);
    w.sums.add(layer, b);
}

// The sums over every overlapping pair of shot positions; false when work
// storage could not be obtained.
bool gather(const PICKFILE& spread, const LAYERMODEL& model, Work& w) {
    if (tv::make_pair_file(spread, w.pair) != 0) return false;
    const int layers = std::max({model.NBOD, spread.NLAYERS, 0});
    w.sums.sum.assign(layers + 1, 0.0f);
    w.sums.count.assign(layers + 1, 0);
    // The smallest of the count and the table sizes, so that i and j stay inside all three tables.
    const int npos = std::min({spread.NSHOTPOS, static_cast<int>(spread.SHOTPOS.size()),
                               static_cast<int>(spread.SPANMIN.size()),
                               static_cast<int>(spread.SPANMAX.size())});
    SHOTTIMES& fwd = w.pair.SHOTS[0];
    SHOTTIMES& rev = w.pair.SHOTS[1];
    for (int i = 0; i < npos - 1; ++i) {
        for (int j = i + 1; j < npos; ++j) {
            // Spans that merely touch do not count as overlapping: a maximum of 300 against a
            // minimum of 300 is skipped.
            if (!(spread.SPANMIN[j] < spread.SPANMAX[i])) continue;
            fwd.SHOTX = spread.SHOTPOS[i];
            rev.SHOTX = spread.SHOTPOS[j];
            int highest = 0;
            if (!tv::gather_half(spread, fwd, spread.SHOTPOS[i], true, highest) ||
                !tv::gather_half(spread, rev, spread.SHOTPOS[j], false, highest))
                return false;
            if (fwd.NGEO == 0 || rev.NGEO == 0) continue;
            fit_direct(fwd, direct_points(fwd), rev, direct_points(rev), w.sums);
            for (int layer = 1; layer <= highest; ++layer) fit_layer(w.pair, layer, w);
        }
    }
    return true;
}

void release_position_tables(PICKFILE& spread) {
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::vector<float>().swap(spread.SHOTPOS);
    std::vector<float>().swap(spread.GEOPOS);
    std::vector<float>().swap(spread.SPANMIN);
    std::vector<float>().swap(spread.SPANMAX);
}

}  // namespace

// Works on copies of the velocities, so a failure leaves the old ones in the model. The position
// tables of spread are released on success and failure alike and must be filled again before
// another call.
void GRMVEL(PICKFILE& spread, LAYERMODEL& model) {
    const int nbod = std::max(model.NBOD, 0);
    bool gathered = false;
    float vbkg = model.VBKG;
    std::vector<float> vbod;
    try {
        vbod = model.VBOD;
        Work w;
        gathered = gather(spread, model, w);
        if (gathered) {
            if (const float v = w.sums.velocity(0); v > 0.0f) vbkg = v;
            const int layers = std::min(nbod, static_cast<int>(vbod.size()));
            for (int layer = 1; layer <= layers; ++layer) {
                if (const float v = w.sums.velocity(layer); v > 0.0f) vbod[layer - 1] = v;
            }
            // Resized inside the try block, as the last step that can run out of memory; the swap
            // and fill below allocate nothing.
            if (static_cast<int>(model.LVFIX.size()) < nbod + 1) model.LVFIX.resize(nbod + 1);
        }
    } catch (const std::bad_alloc&) {
        gathered = false;
    }
    release_position_tables(spread);
    if (!gathered) {
        WINMSG(tv::kGrmVelNoMemory);
        return;
    }
    model.VBKG = vbkg;
    model.VBOD.swap(vbod);
    // Sets nbod + 1 flags, 4 for three layers, including those of layers that kept their old
    // velocity.
    std::fill(model.LVFIX.begin(), model.LVFIX.begin() + (nbod + 1), Logical(true));
}
