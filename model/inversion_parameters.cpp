/*
 * Translates between the model's free quantities and a flat parameter vector. GETPAR collects the
 * values, PARPNT finds the vertex behind an entry, and PUTPAR writes changed values back, moving
 * vertices through PARCHG. They share one order: X, Z and velocity vertex by vertex, then body
 * velocities from the background (0) to NBOD. Nothing else ties an entry to its quantity, so the
 * order must match in each and the free flags must stay the same between the calls.
 */
#include "model/inversion_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "library/message_box.h"
#include "model/body_levels.h"
#include "model/crossing.h"
#include "model/layer_edits.h"

namespace tv {
namespace {

// One set for all threads, unlike the scratch below: GETPAR writes DXMIN and NPAR here, while
// PARPNT and PUTPAR only read MAXPAR.
InversionScalars scalars;

// The vertices that move with a master vertex and their old coordinates,
// kept between calls (one set per thread, as the inversion moves vertices of
// its own model copies on worker threads) so that a move allocates only
// while the largest lock group seen so far grows.
struct MoveScratch {
    std::vector<int> movers;
    std::vector<float> old;
};
thread_local MoveScratch move_scratch;

// The last body's IV2 entry serves as the total; no bodies or a short IV2 gives 0.
int vertex_count(const LAYERMODEL& m) {
    if (m.NBOD < 1 || static_cast<int>(m.IV2.size()) < m.NBOD) return 0;
    return std::max(0, m.IV2[m.NBOD - 1]);
}

// A set flag means free, although the names end in FIX. k counts from 1, and a k outside the array
// reads as not free.
bool flag(const std::vector<Logical>& a, int k) {
    return k >= 1 && k <= static_cast<int>(a.size()) && a[k - 1];
}

bool body_flag(const LAYERMODEL& m, int ib) {
    return ib >= 0 && ib < static_cast<int>(m.LVFIX.size()) && m.LVFIX[ib];
}

float body_velocity(const LAYERMODEL& m, int ib) {
    return ib == 0 ? m.VBKG : m.VBOD[ib - 1];
}

void set_body_velocity(LAYERMODEL& m, int ib, float v) {
    if (ib == 0) {
        m.VBKG = v;
    } else {
        m.VBOD[ib - 1] = v;
    }
}

// A velocity after a change: never below half of what it was.
float floored_velocity(float old, float changed) {
    // With old 1000, a change to 300 gives 500; an old value of zero or less has no floor.
    if (old > 0.0f && changed < 0.5f * old) return 0.5f * old;
    return changed;
}

// A vertex is its own master when IPOINT holds its own number; one beyond the end of IPOINT counts
// as unlocked.
bool locked(const LAYERMODEL& m, int iv) {
    return iv <= static_cast<int>(m.IPOINT.size()) && m.IPOINT[iv - 1] != iv;
}

}  // namespace

InversionScalars& inversion_scalars() { return scalars; }

void reset_inversion_scalars() { scalars = InversionScalars{}; }

// Free flags and IPOINT are not kept, so a flag that GETPAR clears stays clear after restore.
void ModelSnapshot::take(const LAYERMODEL& m) {
    XVRT.assign(m.XVRT.begin(), m.XVRT.end());
    ZVRT.assign(m.ZVRT.begin(), m.ZVRT.end());
    VVRT.assign(m.VVRT.begin(), m.VVRT.end());
    VBOD.assign(m.VBOD.begin(), m.VBOD.end());
    ILEVL.assign(m.ILEVL.begin(), m.ILEVL.end());
    INCLBD.assign(m.INCLBD.begin(), m.INCLBD.end());
    VBKG = m.VBKG;
}

void ModelSnapshot::restore(LAYERMODEL& m) const {
    // The sizes never change during an iteration, so these are plain copies.
    std::copy(XVRT.begin(), XVRT.end(), m.XVRT.begin());
    std::copy(ZVRT.begin(), ZVRT.end(), m.ZVRT.begin());
    std::copy(VVRT.begin(), VVRT.end(), m.VVRT.begin());
    std::copy(VBOD.begin(), VBOD.end(), m.VBOD.begin());
    std::copy(ILEVL.begin(), ILEVL.end(), m.ILEVL.begin());
    std::copy(INCLBD.begin(), INCLBD.end(), m.INCLBD.begin());
    m.VBKG = VBKG;
}

// Compares bits, not numbers: 0.0 and -0.0 differ, while a NaN equals the same NaN. Sizes are
// compared first so that memcmp stays within both arrays.
bool ModelSnapshot::same_as(const LAYERMODEL& m) const {
    auto same = [](const auto& kept, const auto& now) {
        using T = typename std::decay_t<decltype(kept)>::value_type;
        return kept.size() == now.size() &&
               (kept.empty() || std::memcmp(kept.data(), now.data(), kept.size() * sizeof(T)) == 0);
    };
    return same(XVRT, m.XVRT) && same(ZVRT, m.ZVRT) && same(VVRT, m.VVRT) && same(VBOD, m.VBOD) &&
           same(ILEVL, m.ILEVL) && same(INCLBD, m.INCLBD) &&
           std::memcmp(&VBKG, &m.VBKG, sizeof VBKG) == 0;
}

// Counts X and Z flags of locked vertices too, which GETPAR would clear, so for a model with
// bodies this is an upper limit of NPAR.
int count_free_flags(const LAYERMODEL& m) {
    if (m.NBOD < 1) return 0;
    const int nvert = vertex_count(m);
    int n = 0;
    for (int iv = 1; iv <= nvert; ++iv) {
        n += flag(m.LXFIX, iv) + flag(m.LZFIX, iv) + flag(m.LVVFIX, iv);
    }
    for (int ib = 0; ib <= m.NBOD; ++ib) n += body_flag(m, ib);
    return n;
}

float smallest_spacing(const PICKFILE& pf) {
    float dxmin = 1.0e20f;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 0; s < nshots; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        const int ngeo = std::min(shot.NGEO, static_cast<int>(shot.OFFSETS.size()));
        if (ngeo < 2) continue;
        // The mean spacing from the end offsets: 24 geophones from 5 to 120 give 115 / 23 = 5. The
        // magnitude lets the offsets run either way.
        const float span = std::fabs(shot.OFFSETS[ngeo - 1] - shot.OFFSETS[0]);
        if (!(span > 0.0f) || !std::isfinite(span)) continue;
        dxmin = std::min(dxmin, span / static_cast<float>(ngeo - 1));
    }
    if (dxmin < 1.0e20f) return dxmin;
    if (pf.GEOSPACE > 0.0f && std::isfinite(pf.GEOSPACE)) return pf.GEOSPACE;
    return 1.0f;
}

}  // namespace tv

void GETPAR(LAYERMODEL& model, const PICKFILE& pf, tv::InversionWork& work) {
    tv::InversionScalars& s = tv::scalars;
    s.DXMIN = tv::smallest_spacing(pf);
    s.NPAR = 0;
    // The smaller limit keeps the writes inside PAR; DPAR and PSTEP must reach as far.
    const int maxpar = std::min<int>(s.MAXPAR, static_cast<int>(work.PAR.size()));
    const float dx = s.DXMIN;
    // Adds one parameter; false when the vector is full (after the message).
    auto add = [&](float par, float dpar, float pstep) {
        if (s.NPAR >= maxpar) {
            WINMSG(tv::kTooManyParameters);
            return false;
        }
        work.PAR[s.NPAR] = par;
        work.DPAR[s.NPAR] = dpar;
        work.PSTEP[s.NPAR] = pstep;
        ++s.NPAR;
        return true;
    };
    const int nvert = tv::vertex_count(model);
    for (int iv = 1; iv <= nvert; ++iv) {
        if (tv::locked(model, iv)) {
            // A locked vertex moves only with its master, so it gets no X or Z parameter of its
            // own; its velocity may still be free.
            if (tv::flag(model.LXFIX, iv) || tv::flag(model.LZFIX, iv)) {
                WINMSG(tv::kLockedFree);
                model.LXFIX[iv - 1] = false;
                model.LZFIX[iv - 1] = false;
            }
            if (model.IPOINT[iv - 1] < 1) {
                WINMSG(tv::kLockedIllegal);
                model.IPOINT[iv - 1] = iv;
            }
        }
        // A spacing of 10 gives DPAR 0.5 and a largest step PSTEP of 10.
        if (tv::flag(model.LXFIX, iv) && !add(model.XVRT[iv - 1], 0.05f * dx, dx)) return;
        if (tv::flag(model.LZFIX, iv) && !add(model.ZVRT[iv - 1], 0.05f * dx, dx)) return;
        if (tv::flag(model.LVVFIX, iv)) {
            const float v = model.VVRT[iv - 1];
            if (!add(v, 0.05f * v, tv::kVertexVelocityStep)) return;
        }
    }
    for (int ib = 0; ib <= model.NBOD; ++ib) {
        if (!tv::body_flag(model, ib)) continue;
        const float v = tv::body_velocity(model, ib);
        // PSTEP is 0 because PUTPAR limits body velocities by kBodyVelocityStep instead.
        if (!add(v, 0.05f * v, 0.0f)) return;
    }
}

// Takes parameter number n, from 1, and returns its vertex in n. With vertex 1 free in X and Z and
// vertex 2 in velocity, 2 gives vertex 1 and 3 gives vertex 2. For a body velocity n becomes 0 and
// ib keeps the caller's value.
void PARPNT(LAYERMODEL& model, int& n, int& ib) {
    const int k = n;
    n = 0;
    const int maxpar = tv::scalars.MAXPAR;
    const int nvert = tv::vertex_count(model);
    int count = 0;
    for (int iv = 1; iv <= nvert; ++iv) {
        if (tv::locked(model, iv) && (tv::flag(model.LXFIX, iv) || tv::flag(model.LZFIX, iv))) {
            WINMSG(tv::kPointLockedFree);
            model.LXFIX[iv - 1] = false;
            model.LZFIX[iv - 1] = false;
        }
        const int here = tv::flag(model.LXFIX, iv) + tv::flag(model.LZFIX, iv) +
                         tv::flag(model.LVVFIX, iv);
        if (here == 0) continue;
        if (count + here > maxpar) {
            WINMSG(tv::kPointTooMany);
            return;
        }
        count += here;
        if (count < k) continue;
        // Parameter k belongs to vertex iv.
        for (int j = 1; j <= nvert && j <= static_cast<int>(model.IPOINT.size()); ++j) {
            if (j != iv && model.IPOINT[j - 1] == iv) {
                ib = 0;
                return;
            }
        }
        n = iv;
        int ipt = 0;
        FINDIB(model, iv, ipt, ib);
        return;
    }
}

void PUTPAR(LAYERMODEL& model, const tv::InversionWork& work) {
    const int maxpar = std::min<int>(tv::scalars.MAXPAR, static_cast<int>(work.PAR.size()));
    const int nvert = tv::vertex_count(model);
    int i = 0;
    bool full = false;
    // The next parameter's index, or -1 (after the message) when the vector
    // is exhausted.
    auto next = [&]() {
        if (i >= maxpar) {
            WINMSG(tv::kTooManyParameters);
            full = true;
            return -1;
        }
        return i++;
    };
    // When the vector runs out, changes made so far stay and the closing steps below still run.
    for (int iv = 1; iv <= nvert && !full; ++iv) {
        const bool kinds[3] = {tv::flag(model.LXFIX, iv), tv::flag(model.LZFIX, iv),
                               tv::flag(model.LVVFIX, iv)};
        for (int kind = 0; kind < 3 && !full; ++kind) {
            if (!kinds[kind]) continue;
            const int p = next();
            if (p >= 0) PARCHG(model, work.PAR[p], work.PSTEP[p], iv, kind);
        }
    }
    for (int ib = 0; ib <= model.NBOD && !full; ++ib) {
        if (!tv::body_flag(model, ib)) continue;
        const int p = next();
        if (p < 0) break;
        const float v = tv::body_velocity(model, ib);
        const float change =
            std::max(-tv::kBodyVelocityStep, std::min(tv::kBodyVelocityStep, work.PAR[p] - v));
        tv::set_body_velocity(model, ib, tv::floored_velocity(v, v + change));
    }
    // The closing vertices of a layer body follow its end points, so that the
    // body stays closed as the record describes.
    tv::close_layer_bodies(model);
    bool changed = false;
    // Runs after the bodies are closed, so it works on the final outline; changed is not used.
    BOLEVL(model, changed);
}

// Moves one quantity of vertex iv towards value by at most maxstep: kind 0 is X, 1 is Z and 2 the
// vertex velocity.
void PARCHG(LAYERMODEL& model, float value, float maxstep, int iv, int kind) {
    const int nvert = tv::vertex_count(model);
    if (iv < 1 || iv > nvert) return;
    if (kind == 2) {
        if (iv > static_cast<int>(model.VVRT.size())) return;
        const float old = model.VVRT[iv - 1];
        float d = value - old;
        if (d == 0.0f) return;
        d = std::max(-maxstep, std::min(maxstep, d));
        // Old 400, value 100 and maxstep 500: d is -300, and the floor turns 100 into 200.
        model.VVRT[iv - 1] = tv::floored_velocity(old, old + d);
        return;
    }
    std::vector<float>& coord = kind == 0 ? model.XVRT : model.ZVRT;
    float d = value - coord[iv - 1];
    if (d == 0.0f) return;
    d = std::max(-maxstep, std::min(maxstep, d));

    tv::MoveScratch& s = tv::move_scratch;
    s.movers.clear();
    s.old.clear();
    const int npoint = std::min(nvert, static_cast<int>(model.IPOINT.size()));
    for (int j = 1; j <= npoint; ++j) {
        // The master is found here too, as its IPOINT entry is itself. Followers get the master's
        // shift d, not its coordinate, so offsets within the group remain.
        if (model.IPOINT[j - 1] == iv) {
            s.movers.push_back(j);
            s.old.push_back(coord[j - 1]);
        }
    }
    // The tries use d, d/2 and so on to d/128: 1.6 goes down to 0.0125. If the eighth still
    // crosses, the group stays where it was.
    for (int attempt = 0; attempt < 8; ++attempt) {
        for (std::size_t k = 0; k < s.movers.size(); ++k) {
            coord[s.movers[k] - 1] = s.old[k] + d;
        }
        bool crossing = false;
        // Checked only after the whole group has moved, since a half-moved group could show
        // crossings that the full move does not have.
        for (int j : s.movers) {
            if (LXCHK(model, j, 0)) crossing = true;
        }
        if (!crossing) return;
        // Back to the old coordinates exactly, then half the step.
        for (std::size_t k = 0; k < s.movers.size(); ++k) coord[s.movers[k] - 1] = s.old[k];
        d *= 0.5f;
    }
}
