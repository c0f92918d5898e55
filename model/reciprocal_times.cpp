/*
 * Fills three tables indexed by shot position i, shot position j and layer: a reciprocal time, a
 * code for where that time came from, and an XY value at the pair's midpoint. For each pair with i
 * < j the picks are gathered into one reused pair file and each half is read at the other half's
 * shot position; the model is traced only when neither half gives a time. Counting the estimated
 * pairs afterwards needs only the codes.
 */
#include "model/reciprocal_times.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "library/arrays.h"
#include "library/axis.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "model/pair_file.h"
#include "model/travel_times.h"

// Multiplies the depth of the boundary below ground at x by the tangent of the critical angle,
// whose sine is vb / v. With vb = 3 and v = 5 the tangent is 3 / 4, so a depth of 8 gives 6. A
// layer that is not faster than the background has no critical angle and yields 0, as does a layer
// number outside the model's bodies.
float XYVALUE(const LAYERMODEL& model, float x, int l) {
    if (l < 1 || model.NBOD < 1 || l > model.NBOD) return 0.0f;
    const float vb = model.VBKG;
    const float v = model.VBOD[l - 1];
    const float d = v * v - vb * vb;
    const float tan0 = d > 0.0f ? vb / std::sqrt(d) : 0.0f;
    // The boundary is read from body 1 whatever l is; l selects only the velocity.
    const int first = model.IV1[0];
    const int points = model.IV2[0] - model.IV1[0] - 3;
    const float zb = TERPOL(&model.XVRT[first - 1], &model.ZVRT[first - 1], points, x);
    const float h = tv::ground_elevation(model, x) - zb;
    return tan0 * h;
}

namespace {

// An interpolated time at or above this counts as not found.
constexpr float kObserved = 1.0e10f;

struct Tables {
    Array3<float> recip;
    Array3<float> xy;
    Array3<int> kolor;
};

void fill_tables(const PICKFILE& pf, const LAYERMODEL& model, const GRMPARMS& grmp,
                 PICKFILE& work, Tables& t) {
    const int npos = std::min(pf.NSHOTPOS, static_cast<int>(pf.SHOTPOS.size()));
    const int nlay = pf.NLAYERS;
    const bool shift = grmp.ISHIFT == 1;
    const float tol = 0.1f * pf.GEOSPACE;
    for (int i = 1; i < npos; ++i) {
        for (int j = i + 1; j <= npos; ++j) {
            const float xi = pf.SHOTPOS[i - 1];
            const float xj = pf.SHOTPOS[j - 1];
            const int si = tv::first_shot_at(pf, xi);
            const int sj = tv::first_shot_at(pf, xj);
            const float zi = si > 0 ? pf.SHOTS[si - 1].SHOTDEPTH : 0.0f;
            const float zj = sj > 0 ? pf.SHOTS[sj - 1].SHOTDEPTH : 0.0f;
            const float ui = si > 0 ? pf.SHOTS[si - 1].UPHOLE : 0.0f;
            const float uj = sj > 0 ? pf.SHOTS[sj - 1].UPHOLE : 0.0f;
            int highest = 0;
            // The pair file is refilled for each pair; throwing here lets the caller report every
            // failure in one place.
            if (tv::build_pair(pf, work, xi, xj, zi, zj, ui, uj, highest, shift) != 0)
                throw std::bad_alloc();
            SHOTTIMES& fw = work.SHOTS[0];
            SHOTTIMES& rv = work.SHOTS[1];
            if (fw.NGEO < 1 || rv.NGEO < 1) continue;
            // Equal limits also skip the pair, whose entries then keep the 0 they were created
            // with.
            if (!(pf.SPANMIN[j - 1] < pf.SPANMAX[i - 1])) continue;
            rv.SHOTX = xj;
            const float xm = 0.5f * (xi + xj);
            for (int l = 1; l <= nlay; ++l) {
                const float tf = TERPOLNE(fw.OFFSETS.data(), fw.TRTIMES.data(), fw.ILAYER.data(),
                                          fw.NGEO, rv.SHOTX, l, tol) + fw.UPHOLE;
                const float tr = TERPOLNE(rv.OFFSETS.data(), rv.TRTIMES.data(), rv.ILAYER.data(),
                                          rv.NGEO, fw.SHOTX, l, tol) + rv.UPHOLE;
                float r = 0.0f;
                int k = 0;
                // Testing the sum first settles the case of two readings: 0.050 and 0.054 give
                // 0.052 with code 3. One reading alone is used as it is, with code 4.
                if (tf + tr < kObserved) {
                    r = 0.5f * (tf + tr);
                    k = 3;
                } else if (tf < kObserved) {
                    r = tf;
                    k = 4;
                } else if (tr < kObserved) {
                    r = tr;
                    k = 4;
                } else if (l <= model.NBOD) {
                    // The ray tracer knows only the model's own refractors.
                    r = TRACELAYER(model, fw.SHOTX, rv.SHOTX, 0.0f, l);
                    k = 6;
                }
                t.recip(i, j, l) = r;
                t.kolor(i, j, l) = k;
                t.xy(i, j, l) = XYVALUE(model, xm, l);
            }
        }
    }
}

}  // namespace

// The new tables replace those of pf only after all the calculation has succeeded, so a failure
// leaves the old ones in place.
int ESTIMATERECIP(PICKFILE& pf, const LAYERMODEL& model, const GRMPARMS& grmp) {
    try {
        PICKFILE work;
        if (tv::make_pair_file(pf, work) != 0) throw std::bad_alloc();
        Tables t;
        const int n = pf.NSHOTS;
        // Three tables of shots x shots x layers, four bytes an entry; a
        // layer count typed far beyond the model (the Number of Layers
        // dialog takes up to 2,147,483,647) is refused before they are made.
        if (!tv::fits_in_memory(12.0 * n * n * std::max(pf.NLAYERS, 0))) throw std::bad_alloc();
        t.recip.resize(n, n, pf.NLAYERS, 0.0f);
        t.xy.resize(n, n, pf.NLAYERS, 0.0f);
        t.kolor.resize(n, n, pf.NLAYERS, 0);
        if (pf.NLAYERS > 0 && n > 0) fill_tables(pf, model, grmp, work, t);
        pf.RECIP = std::move(t.recip);
        pf.XYVALUES = std::move(t.xy);
        pf.KOLOR = std::move(t.kolor);
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kEstimateRecipNoMemory);
        return -1;
    } catch (const std::length_error&) {
        WINMSG(tv::kEstimateRecipNoMemory);
        return -1;
    }
    return 0;
}

namespace tv {

int estimated_pair_count(const PICKFILE& pf) {
    const Array3<int>& k = pf.KOLOR;
    int pairs = 0;
    for (int j = 2; j <= k.n2(); ++j)
        for (int i = 1; i < j && i <= k.n1(); ++i)
            for (int l = 1; l <= k.n3(); ++l)
                if (k(i, j, l) != 0) {
                    // One layer with a code is enough, and the break keeps a pair with several
                    // such layers from being counted more than once.
                    ++pairs;
                    break;
                }
    return pairs;
}

}  // namespace tv
