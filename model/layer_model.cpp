/*
 * Keeps the fault list of the layered model in ascending order, words the refusals of unusable
 * velocities, and tests the record against its numbered invariants. A new fault is counted first,
 * given storage if needed, written at the end and then sorted into place. The invariant checks
 * repair nothing: each adds numbered text to one shared list of findings. The body checks index
 * through IV1 and IV2, so they run only after the vertex runs have passed, while topography and
 * faults are checked in either case. The record counts from 1, hence the many subtractions of 1.
 */
#include "model/layer_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

#include "library/arrays.h"
#include "model/body_levels.h"

namespace {

constexpr int kFaultGrowth = 10;  // entries the fault list grows by

// Far coordinates of the closing vertices of layer bodies and of the surface.
constexpr float kBodyFar = 1.0e10f;
// Ten times kBodyFar, so the closing points of the surface lie outside those of the layer bodies.
constexpr float kTopoFar = 1.0e11f;

}  // namespace

void GROWFAULTS(LAYERMODEL& m, int& status) {
    status = 0;
    // The upper bound keeps NFAULTS + kFaultGrowth from overflowing an int; such a count is
    // refused in the same way as a failed allocation.
    if (m.NFAULTS < 0 || m.NFAULTS > INT_MAX - kFaultGrowth) {
        status = -1;
        return;
    }
    const int capacity = m.NFAULTS + kFaultGrowth;
    // The new list is made before the old one is given up, so a failure
    // leaves the faults as they were.
    std::vector<float> grown;
    try {
        grown.assign(static_cast<std::size_t>(capacity), 0.0f);
    } catch (const std::bad_alloc&) {
        status = -1;
        return;
    } catch (const std::length_error&) {
        status = -1;
        return;
    }
    // The fault being added is counted but not stored yet, so one entry fewer is kept: NFAULTS =
    // 11 gives a capacity of 21 and keeps 10. The bounds cover a count of 0 and a list shorter
    // than its count.
    const std::size_t keep =
        std::min(static_cast<std::size_t>(std::max(m.NFAULTS - 1, 0)), m.FAULTPOS.size());
    std::copy(m.FAULTPOS.begin(), m.FAULTPOS.begin() + static_cast<std::ptrdiff_t>(keep),
              grown.begin());
    // Moving the vector cannot throw, so the list and MAXFAULTS change together.
    m.FAULTPOS = std::move(grown);
    m.MAXFAULTS = capacity;
}

namespace tv {

// NaN already fails the comparison with 0; isfinite is needed to turn away infinity.
bool is_layer_velocity(float v) { return std::isfinite(v) && v > 0.0f; }

std::string velocity_refusal(int layer, VelocityRows rows) {
    // A negative layer is named as the surface layer. Only the Layers rows number it, as "Layer
    // 0"; the other two use the sentence without a number.
    const int shown = std::max(layer, 0);
    if (shown == 0 && rows != VelocityRows::Layers) return "The surface velocity must be a number above 0";
    const char* name = rows == VelocityRows::Bodies       ? "body "
                       : rows == VelocityRows::Refractors ? "Refractor "
                                                          : "Layer ";
    return "The velocity of " + std::string(name) + std::to_string(shown) + " must be a number above 0";
}

std::string velocity_fault(const LAYERMODEL& m) {
    if (m.NBOD < 1) return {};
    if (!is_layer_velocity(m.VBKG)) return velocity_refusal(0);
    for (int i = 1; i <= m.NBOD; ++i) {
        // The size is tested before the entry is read, so a VBOD shorter than NBOD counts as a
        // missing velocity.
        const bool held = static_cast<std::size_t>(i) <= m.VBOD.size();
        if (!held || !is_layer_velocity(m.VBOD[static_cast<std::size_t>(i) - 1]))
            return velocity_refusal(i);
    }
    return {};
}

// The count is raised before GROWFAULTS, which expects it to include the new fault, and lowered
// again if the growth fails.
int add_fault(LAYERMODEL& m, float x) {
    ++m.NFAULTS;
    // The real size is tested as well as MAXFAULTS, because the write below relies on the storage
    // and not on the recorded capacity.
    if (m.NFAULTS > m.MAXFAULTS || static_cast<std::size_t>(m.NFAULTS) > m.FAULTPOS.size()) {
        int status = 0;
        GROWFAULTS(m, status);
        if (status != 0) {
            --m.NFAULTS;
            return -1;
        }
    }
    m.FAULTPOS[m.NFAULTS - 1] = x;
    // Until this sort the new position stands last, whatever its value.
    ORDER5(m.FAULTPOS.data(), nullptr, nullptr, nullptr, nullptr, m.NFAULTS, 1);
    return 0;
}

int delete_fault(LAYERMODEL& m, int k) {
    if (k < 1 || k > m.NFAULTS) return -1;
    // Fault k and all after it are passed, to move by -1: with 5 faults and k = 2 that is four
    // entries, and 3..5 land on 2..4. The last fault needs no move, as lowering the count drops
    // it.
    if (k < m.NFAULTS) SHIFTF(&m.FAULTPOS[k - 1], m.NFAULTS - k + 1, -1);
    --m.NFAULTS;
    return 0;
}

namespace {

using Findings = tv::ModelFindings;

// Invariant 2.
void check_layer_bodies(const LAYERMODEL& m, Findings& f) {
    for (int i = 1; i <= m.NBOD; ++i) {
        if (!m.LAYER[i - 1]) continue;
        const int first = m.IV1[i - 1] - 1;
        // The boundary points without the four closing vertices: a run from 1 to 9 has nine
        // vertices, so nb = 5.
        const int nb = m.IV2[i - 1] - m.IV1[i - 1] - 3;
        if (nb < 1) {
            f.add(2, "layer body ", i, " has ", nb + 4, " vertices, needs a boundary point and four closing ones");
            continue;
        }
        for (int k = 1; k < nb; ++k) {
            // Equal x values pass. The negated comparison also reports a NaN, which a plain
            // less-than would let through.
            if (!(m.XVRT[first + k] >= m.XVRT[first + k - 1])) {
                f.add(2, "boundary points of body ", i, " not ascending at point ", k + 1);
                break;
            }
        }
        const float* x = &m.XVRT[first + nb];
        const float* z = &m.ZVRT[first + nb];
        const float zl = m.ZVRT[first + nb - 1];
        const float zf = m.ZVRT[first];
        const float want_x[4] = {kBodyFar, kBodyFar, -kBodyFar, -kBodyFar};
        const float want_z[4] = {zl, -kBodyFar, -kBodyFar, zf};
        for (int c = 0; c < 4; ++c) {
            // Exact comparison is meant here: the expected values are constants or copies of an
            // end point's z, with no arithmetic that could round.
            if (x[c] != want_x[c] || z[c] != want_z[c]) {
                f.add(2, "closing vertex ", c + 1, " of body ", i, " is (", x[c], ", ", z[c],
                      "), expected (", want_x[c], ", ", want_z[c], ")");
            }
        }
    }
}

// Invariant 3: for consecutive layer bodies of equal vertex counts.
void check_layer_order(const LAYERMODEL& m, Findings& f) {
    for (int i = 1; i < m.NBOD; ++i) {
        if (!m.LAYER[i - 1] || !m.LAYER[i]) continue;
        const int nb = m.IV2[i - 1] - m.IV1[i - 1] - 3;
        // Points can be paired only when both bodies have the same number; a difference is
        // reported by check_common_shape.
        if (nb < 1 || m.IV2[i] - m.IV1[i] - 3 != nb) continue;
        const int upper = m.IV1[i - 1] - 1;
        const int lower = m.IV1[i] - 1;
        for (int k = 0; k < nb; ++k) {
            // Touching boundaries pass, so a layer may thin out to nothing.
            if (!(m.ZVRT[lower + k] <= m.ZVRT[upper + k])) {
                f.add(3, "boundary ", i + 1, " lies above boundary ", i, " at point ", k + 1);
                break;
            }
        }
    }
}

// Invariant 4.
void check_common_shape(const LAYERMODEL& m, Findings& f) {
    // IV1(1) is 1 by invariant 1, so the end of body 1's run is also its vertex count.
    const int mv = m.IV2[0];
    for (int i = 2; i <= m.NBOD; ++i) {
        const int count = m.IV2[i - 1] - m.IV1[i - 1] + 1;
        if (count != mv) {
            f.add(4, "body ", i, " has ", count, " vertices, body 1 has ", mv);
            continue;
        }
        const int first = m.IV1[i - 1] - 1;
        for (int k = 0; k < mv; ++k) {
            if (m.XVRT[first + k] != m.XVRT[k]) {
                f.add(4, "vertex ", k + 1, " of body ", i, " is not at the x of vertex ", k + 1,
                      " of body 1");
                break;
            }
        }
    }
}

// Invariant 6.
void check_node_velocities(const LAYERMODEL& m, Findings& f) {
    // Widened before multiplying so that the product cannot overflow an int. Three bodies of 9
    // vertices need 36 entries, the extra block being the surface layer's.
    const long long nvv = (static_cast<long long>(m.NBOD) + 1) * m.IV2[0];
    if (!tv::holds_entries(m.VVRT, nvv)) f.add(6, "VVRT has ", m.VVRT.size(), " entries, needs ", nvv);
    if (!tv::holds_entries(m.LVVFIX, nvv)) f.add(6, "LVVFIX has ", m.LVVFIX.size(), " entries, needs ", nvv);
}

// Invariant 7.
void check_locks(const LAYERMODEL& m, Findings& f) {
    // The runs follow one another without gaps, so the last body's end is the total vertex count.
    const int nvert = m.IV2[m.NBOD - 1];
    for (int j = 1; j <= nvert; ++j) {
        const int p = m.IPOINT[j - 1];
        if (p < 1 || p > nvert) {
            f.add(7, "IPOINT(", j, ") = ", p, " is outside 1..", nvert);
        } else if (p != j && (m.LXFIX[j - 1] || m.LZFIX[j - 1])) {
            // A set LXFIX or LZFIX marks a vertex as free to move. A vertex pointing to itself
            // follows no other and may have either flag.
            f.add(7, "vertex ", j, " follows vertex ", p, " but is free");
        }
    }
}

// Invariant 8.
void check_levels(const LAYERMODEL& m, Findings& f) {
    // BOLEVL writes the levels into the model it is given, so it works on a copy and the model
    // under test stays as it is.
    LAYERMODEL fresh = m;
    bool changed = false;
    BOLEVL(fresh, changed);
    for (int i = 1; i <= m.NBOD; ++i) {
        if (m.ILEVL[i - 1] != fresh.ILEVL[i - 1] || m.INCLBD[i - 1] != fresh.INCLBD[i - 1]) {
            f.add(8, "body ", i, " has level ", m.ILEVL[i - 1], " in body ", m.INCLBD[i - 1],
                  ", the bodies give level ", fresh.ILEVL[i - 1], " in body ", fresh.INCLBD[i - 1]);
        }
    }
}

// Invariant 9.
void check_topography(const LAYERMODEL& m, Findings& f) {
    const int n = m.NTOPO;
    if (n < 1) return;
    const long long need = static_cast<long long>(n) + 4;
    bool ok = true;
    for (const auto& [v, name] : {std::pair{&m.XTOPO, "XTOPO"}, std::pair{&m.ZTOPO, "ZTOPO"},
                                  std::pair{&m.XEAST, "XEAST"}, std::pair{&m.YNORTH, "YNORTH"}}) {
        // Every array is measured before the function gives up, so one call reports all the short
        // ones; the reads below need n + 4 entries.
        if (!tv::holds_entries(*v, need)) {
            f.add(9, name, " has ", v->size(), " entries, needs ", need);
            ok = false;
        }
    }
    if (!ok) return;
    for (int k = 1; k < n; ++k) {
        if (!(m.XTOPO[k] >= m.XTOPO[k - 1])) {
            f.add(9, "XTOPO not ascending at point ", k + 1);
            break;
        }
    }
    const float want_x[4] = {kTopoFar, kTopoFar, -kTopoFar, -kTopoFar};
    const float want_z[4] = {m.ZTOPO[n - 1], -kTopoFar, -kTopoFar, m.ZTOPO[0]};
    for (int c = 0; c < 4; ++c) {
        if (m.XTOPO[n + c] != want_x[c] || m.ZTOPO[n + c] != want_z[c]) {
            f.add(9, "closing point ", c + 1, " of the surface is (", m.XTOPO[n + c], ", ",
                  m.ZTOPO[n + c], "), expected (", want_x[c], ", ", want_z[c], ")");
        }
    }
}

// Invariant 10.
void check_faults(const LAYERMODEL& m, Findings& f) {
    // The count is held against MAXFAULTS, then MAXFAULTS against the storage; only after both is
    // it within bounds to read the positions.
    if (m.NFAULTS < 0 || m.NFAULTS > m.MAXFAULTS) {
        f.add(10, "NFAULTS = ", m.NFAULTS, " is outside 0..MAXFAULTS = ", m.MAXFAULTS);
        return;
    }
    if (!tv::holds_entries(m.FAULTPOS, m.MAXFAULTS)) {
        f.add(10, "FAULTPOS has ", m.FAULTPOS.size(), " entries, MAXFAULTS is ", m.MAXFAULTS);
        return;
    }
    for (int k = 1; k < m.NFAULTS; ++k) {
        if (!(m.FAULTPOS[k] >= m.FAULTPOS[k - 1])) {
            f.add(10, "FAULTPOS not ascending at fault ", k + 1);
            break;
        }
    }
}

}  // namespace

std::vector<ModelViolation> model_violations(const LAYERMODEL& m) {
    std::vector<ModelViolation> out;
    Findings f(out);
    // The checks inside read the first and the last body's run, so they also need at least one
    // body.
    if (check_vertex_runs(m, f) && m.NBOD > 0) {
        check_layer_bodies(m, f);
        check_layer_order(m, f);
        check_common_shape(m, f);
        check_node_velocities(m, f);
        check_locks(m, f);
        check_levels(m, f);
    }
    check_topography(m, f);
    check_faults(m, f);
    return out;
}

}  // namespace tv
