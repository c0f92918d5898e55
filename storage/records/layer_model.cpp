/*
 * Works in stages, per-body array sizes, then the chain of vertex runs, then per-vertex array
 * sizes, since each stage relies on what the one before established.
 */
#include "storage/records/layer_model.h"

namespace tv {

bool check_vertex_runs(const LAYERMODEL& m, ModelFindings& f) {
    const int nbod = m.NBOD;
    if (nbod < 0) {
        f.add(1, "NBOD is ", nbod);
        return false;
    }
    if (nbod == 0) return true;
    bool ok = true;
    // A short array is recorded without stopping, so one call can report several.
    auto body_array = [&](const auto& v, const char* name, long long n) {
        if (!holds_entries(v, n)) {
            f.add(1, name, " has ", v.size(), " entries, needs ", n);
            ok = false;
        }
    };
    body_array(m.VBOD, "VBOD", nbod);
    body_array(m.IV1, "IV1", nbod);
    body_array(m.IV2, "IV2", nbod);
    body_array(m.ILEVL, "ILEVL", nbod);
    body_array(m.INCLBD, "INCLBD", nbod);
    body_array(m.LAYER, "LAYER", nbod);
    body_array(m.LVFIX, "LVFIX", static_cast<long long>(nbod) + 1);
    // The loop below reads only IV1 and IV2, so another short array does not keep the runs from
    // being checked.
    if (!holds_entries(m.IV1, nbod) || !holds_entries(m.IV2, nbod)) return false;
    for (int i = 1; i <= nbod; ++i) {
        // Widened before adding 1, so the largest int cannot overflow; IV2(1) = 7 makes 8 the
        // expected IV1(2).
        const long long want = i == 1 ? 1 : static_cast<long long>(m.IV2[i - 2]) + 1;
        if (m.IV1[i - 1] != want) {
            f.add(1, "IV1(", i, ") is ", m.IV1[i - 1], ", expected ", want);
            ok = false;
        }
        if (m.IV2[i - 1] < m.IV1[i - 1]) {
            f.add(1, "IV2(", i, ") = ", m.IV2[i - 1], " is below IV1(", i, ") = ", m.IV1[i - 1]);
            ok = false;
        }
    }
    // Only an unbroken chain makes the last IV2 the vertex count.
    if (!ok) return false;
    const long long nvert = m.IV2[nbod - 1];
    body_array(m.XVRT, "XVRT", nvert);
    body_array(m.ZVRT, "ZVRT", nvert);
    body_array(m.IPOINT, "IPOINT", nvert);
    body_array(m.LXFIX, "LXFIX", nvert);
    body_array(m.LZFIX, "LZFIX", nvert);
    return ok;
}

}  // namespace tv
