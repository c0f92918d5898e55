#include "model/crossing.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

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

bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool same_bits(const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (!same_bits(a[i], b[i])) return false;
    }
    return true;
}

// The windings INSIDE gave the vertices of the model against each body's
// polygon, kept between calls, one record per thread. A move of one vertex
// changes one body's polygon and one point, so the check of the next move
// would count the same windings again, polygon by polygon, vertex by vertex
// (most of an inversion step's time went there). INSIDE's answer depends
// only on the point and the polygon's vertices: an answer is taken again only
// for the same coordinates, bit for bit, against a polygon whose every vertex
// is bit for bit the one kept here, so the check answers as a fresh count.
class ContainmentMemo {
public:
    // Sizes the record for the model; false when it would be too large or
    // memory fails (the caller then counts every winding).
    bool prepare(const LAYERMODEL& m, int nvert) {
        const std::size_t entries =
            static_cast<std::size_t>(m.NBOD) * static_cast<std::size_t>(nvert);
        if (entries > kMaxEntries) return false;
        try {
            if (polygons_.size() != static_cast<std::size_t>(m.NBOD) || nvert_ != nvert) {
                polygons_.assign(static_cast<std::size_t>(m.NBOD), Polygon{});
                answers_.assign(entries, Answer{});
                nvert_ = nvert;
            }
        } catch (const std::bad_alloc&) {
            polygons_.clear();
            answers_.clear();
            nvert_ = 0;
            return false;
        }
        return true;
    }

    // Makes the kept copy of body j's polygon (first vertex index first0,
    // 0-based, count vertices) the model's; false when memory fails.
    bool take_polygon(const LAYERMODEL& m, int j, int first0, int count) {
        Polygon& p = polygons_[static_cast<std::size_t>(j - 1)];
        if (p.generation != 0 && static_cast<int>(p.x.size()) == count &&
            same_bits(p.x.data(), &m.XVRT[first0], count) &&
            same_bits(p.z.data(), &m.ZVRT[first0], count))
            return true;
        try {
            p.x.assign(m.XVRT.begin() + first0, m.XVRT.begin() + first0 + count);
            p.z.assign(m.ZVRT.begin() + first0, m.ZVRT.begin() + first0 + count);
        } catch (const std::bad_alloc&) {
            p.generation = 0;
            return false;
        }
        p.generation = ++generations_;
        return true;
    }

    // The winding of vertex v (0-based) against body j's polygon as taken.
    int winding(const LAYERMODEL& m, int v, int j) {
        const Polygon& p = polygons_[static_cast<std::size_t>(j - 1)];
        Answer& a = answers_[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nvert_) +
                             static_cast<std::size_t>(v)];
        const float x = m.XVRT[v];
        const float z = m.ZVRT[v];
        if (a.generation != p.generation || !same_bits(a.x, x) || !same_bits(a.z, z)) {
            a.winding = INSIDE(x, z, p.x.data(), p.z.data(), static_cast<int>(p.x.size()));
            a.x = x;
            a.z = z;
            a.generation = p.generation;
        }
        return a.winding;
    }

    void clear() {
        polygons_.clear();
        answers_.clear();
        nvert_ = 0;
    }

private:
    // Beyond this many vertex-body pairs every winding is counted afresh.
    static constexpr std::size_t kMaxEntries = std::size_t{1} << 20;
    struct Polygon {
        std::vector<float> x, z;
        std::uint64_t generation = 0;  // 0: nothing kept
    };
    struct Answer {
        float x = 0.0f;
        float z = 0.0f;
        std::uint64_t generation = 0;
        int winding = 0;
    };
    std::vector<Polygon> polygons_;
    std::vector<Answer> answers_;
    int nvert_ = 0;
    std::uint64_t generations_ = 0;
};

thread_local ContainmentMemo containment_memo;

}  // namespace

namespace tv {
void reset_crossing_memo() { containment_memo.clear(); }
}  // namespace tv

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
    const bool memo = containment_memo.prepare(m, m.IV2[m.NBOD - 1]);
    for (int j = 1; j <= m.NBOD; ++j) {
        if (j == ib) continue;
        const int jfirst = m.IV1[j - 1] - 1;
        const int jcount = m.IV2[j - 1] - m.IV1[j - 1] + 1;
        const bool kept = memo && containment_memo.take_polygon(m, j, jfirst, jcount);
        bool inside = false;
        bool outside = false;
        for (int k = 0; k < count; ++k) {
            const int v = first - 1 + k;
            const int w = kept ? containment_memo.winding(m, v, j)
                               : INSIDE(m.XVRT[v], m.ZVRT[v], &m.XVRT[jfirst], &m.ZVRT[jfirst],
                                        jcount);
            if (w >= 1) inside = true;
            if (w == 0) outside = true;
            if (inside && outside) return true;
        }
    }
    return false;
}
