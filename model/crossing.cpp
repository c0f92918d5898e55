#include "model/crossing.h"

#include <cmath>

#include "library/numeric.h"
#include "model/body_levels.h"

namespace {

// Far coordinate from which a vertex is a closing vertex of a layer body.
constexpr float kBodyFar = 1.0e10f;

struct Point {
    float x;
    float z;
};

// cross(u, v) of two float vectors, in double.
double cross(float ux, float uz, float vx, float vz) {
    return static_cast<double>(ux) * vz - static_cast<double>(uz) * vx;
}

// The crossing test of segment a1-a2 against b1-b2.
bool segments_cross(Point a1, Point a2, Point b1, Point b2) {
    const float dx = a2.x - a1.x;
    const float dz = a2.z - a1.z;
    const float ex = b2.x - b1.x;
    const float ez = b2.z - b1.z;
    const double s1 = cross(dx, dz, b1.x - a1.x, b1.z - a1.z);
    const double s2 = cross(dx, dz, b2.x - a1.x, b2.z - a1.z);
    if (s1 * s2 >= 0.0) return false;
    const double t1 = cross(ex, ez, a1.x - b1.x, a1.z - b1.z);
    const double t2 = cross(ex, ez, a2.x - b1.x, a2.z - b1.z);
    if (t1 * t2 >= 0.0) return false;
    const double p = static_cast<double>(dx) * ez;
    const double q = static_cast<double>(dz) * ex;
    if (LNLYEQ(static_cast<float>(p), static_cast<float>(q))) return false;
    if (p - q == 0.0) return false;
    return true;
}

Point vertex(const LAYERMODEL& m, int iv) {
    return {m.XVRT[iv - 1], m.ZVRT[iv - 1]};
}

}  // namespace

bool LCROSS(const float xa[2], const float za[2], const float xb[2], const float zb[2]) {
    return segments_cross({xa[0], za[0]}, {xa[1], za[1]}, {xb[0], zb[0]}, {xb[1], zb[1]});
}

bool LCRSBD(const LAYERMODEL& m, int iva, int ivb, int ibody, bool lall) {
    if (m.NBOD < 1) return false;
    const Point a = vertex(m, iva);
    const Point b = vertex(m, ivb);
    auto touches = [iva, ivb](int v) { return iva == v || ivb == v; };
    for (int body = 1; body <= m.NBOD; ++body) {
        const int first = m.IV1[body - 1];
        const int last = m.IV2[body - 1];
        for (int k = first; k < last; ++k) {
            if (touches(k) || touches(k + 1)) continue;
            if (segments_cross(a, b, vertex(m, k), vertex(m, k + 1))) return true;
        }
        if ((body == ibody && !lall) || last <= first || touches(first) || touches(last)) continue;
        if (segments_cross(a, b, vertex(m, last), vertex(m, first))) return true;
    }
    return false;
}

bool LXCHK(const LAYERMODEL& m, int iv, int kopen) {
    if (m.NBOD < 1 || iv < 1 || iv > m.IV2[m.NBOD - 1]) return false;
    int ipt = 0;
    int ib = 0;
    FINDIB(m, iv, ipt, ib);
    if (ib == 0) return false;
    const int first = m.IV1[ib - 1];
    const int last = m.IV2[ib - 1];
    const bool lall = kopen < 1 || kopen > m.NBOD;
    const Point p = vertex(m, iv);

    for (int side : {-1, 1}) {
        int n = iv + side;
        bool wrapped = false;
        if (n < first) {
            n = last;
            wrapped = true;
        } else if (n > last) {
            n = first;
            wrapped = true;
        }
        if (wrapped && ib == kopen) continue;
        const Point q = vertex(m, n);
        for (int k = 1; k < m.NTOPO; ++k) {
            const Point s1{m.XTOPO[k - 1], m.ZTOPO[k - 1]};
            const Point s2{m.XTOPO[k], m.ZTOPO[k]};
            if (segments_cross(p, q, s1, s2)) return true;
        }
        if (LCRSBD(m, iv, n, ib, lall)) return true;
    }

    if (std::fabs(p.x) >= kBodyFar || std::fabs(p.z) >= kBodyFar) return false;

    // The body of iv must lie wholly inside or wholly outside every other
    // body; vertices on another body's outline count as neither.
    const int count = last - first + 1;
    for (int j = 1; j <= m.NBOD; ++j) {
        if (j == ib) continue;
        const int jfirst = m.IV1[j - 1] - 1;
        const int jcount = m.IV2[j - 1] - m.IV1[j - 1] + 1;
        bool inside = false;
        bool outside = false;
        for (int k = 0; k < count; ++k) {
            const int v = first - 1 + k;
            const int w = INSIDE(m.XVRT[v], m.ZVRT[v], &m.XVRT[jfirst], &m.ZVRT[jfirst], jcount);
            if (w >= 1) inside = true;
            if (w == 0) outside = true;
            if (inside && outside) return true;
        }
    }
    return false;
}
