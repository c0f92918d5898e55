#include "model/body_levels.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "library/numeric.h"

namespace {

// Whether vertex k (0-based) has an exact copy among the vertices of body j.
bool is_vertex_of(const LAYERMODEL& m, int k, int j) {
    const float x = m.XVRT[k];
    const float z = m.ZVRT[k];
    for (int v = m.IV1[j - 1] - 1; v < m.IV2[j - 1]; ++v) {
        if (m.XVRT[v] == x && m.ZVRT[v] == z) return true;
    }
    return false;
}

// Whether body j encloses body i.
bool encloses(const LAYERMODEL& m, int j, int i) {
    for (int k = m.IV1[i - 1] - 1; k < m.IV2[i - 1]; ++k) {
        if (is_vertex_of(m, k, j)) continue;
        const int first = m.IV1[j - 1] - 1;
        const int count = m.IV2[j - 1] - m.IV1[j - 1] + 1;
        return INSIDE(m.XVRT[k], m.ZVRT[k], &m.XVRT[first], &m.ZVRT[first], count) == 1;
    }
    return true;  // every vertex of i is a vertex of j
}

}  // namespace

void BOLEVL(LAYERMODEL& m, bool& changed) {
    changed = false;
    const int nbod = m.NBOD;
    if (nbod < 1) return;
    const auto n = static_cast<std::size_t>(nbod);
    if (m.ILEVL.size() < n) m.ILEVL.resize(n, 0);
    if (m.INCLBD.size() < n) m.INCLBD.resize(n, 0);

    std::vector<int> list;
    list.reserve(n);
    for (int i = 1; i <= nbod; ++i) {
        list.assign(1, i);
        m.ILEVL[i - 1] = 1;
        for (int j = 1; j <= nbod; ++j) {
            if (j == i || !encloses(m, j, i)) continue;
            ++m.ILEVL[i - 1];
            list.push_back(j);
        }
        // Exchange sort by the levels the record holds now; neighbours are
        // swapped only when the first has the strictly larger level.
        for (std::size_t end = list.size(); end > 1; --end) {
            bool swapped = false;
            for (std::size_t p = 0; p + 1 < end; ++p) {
                if (m.ILEVL[list[p] - 1] > m.ILEVL[list[p + 1] - 1]) {
                    std::swap(list[p], list[p + 1]);
                    swapped = true;
                }
            }
            if (!swapped) break;
        }
        const auto at = std::find(list.begin(), list.end(), i);
        const int enclosing = at == list.begin() ? 0 : *(at - 1);
        if (m.INCLBD[i - 1] != enclosing) changed = true;
        m.INCLBD[i - 1] = enclosing;
    }
}

void FINDIB(const LAYERMODEL& m, int iv, int& ipt, int& ib) {
    ipt = 0;
    ib = 0;
    for (int i = 1; i <= m.NBOD; ++i) {
        if (m.IV1[i - 1] <= iv && iv <= m.IV2[i - 1]) {
            ib = i;
            ipt = iv - m.IV1[i - 1] + 1;
            return;
        }
    }
}
