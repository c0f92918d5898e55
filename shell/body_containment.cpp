#include "shell/body_containment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "library/numeric.h"
#include "model/layer_model.h"

namespace {

// INSIDE holds coordinates within this bound; the column crossings do too.
constexpr float kClamp = 1.0e8f;
constexpr float kFarTopo = 1.0e11f;

float clamp(float v) { return v > kClamp ? kClamp : (v < -kClamp ? -kClamp : v); }

// One polygon as the point test sees it.
struct PolygonView {
    const float* x = nullptr;
    const float* z = nullptr;
    int n = 0;
    int body = 0;  // body number, 0 for the ground outline
};

// The ground outline: the NTOPO surface points closed by four points far
// below, whether or not the model's arrays hold the closing points.
struct GroundOutline {
    std::vector<float> x, z;
    explicit GroundOutline(const LAYERMODEL& m) {
        const int n = std::min({m.NTOPO, static_cast<int>(m.XTOPO.size()), static_cast<int>(m.ZTOPO.size())});
        if (n < 1) return;
        x.assign(m.XTOPO.begin(), m.XTOPO.begin() + n);
        z.assign(m.ZTOPO.begin(), m.ZTOPO.begin() + n);
        const float zl = z[static_cast<std::size_t>(n - 1)], zf = z[0];
        x.insert(x.end(), {kFarTopo, kFarTopo, -kFarTopo, -kFarTopo});
        z.insert(z.end(), {zl, -kFarTopo, -kFarTopo, zf});
    }
};

// The bodies in the order the point test tries them: highest level first,
// body order within a level. Bodies whose vertex run lies outside the arrays
// are left out.
std::vector<PolygonView> bodies_in_test_order(const LAYERMODEL& m) {
    std::vector<PolygonView> out;
    const int nbod = std::min({m.NBOD, static_cast<int>(m.IV1.size()), static_cast<int>(m.IV2.size())});
    if (nbod <= 0) return out;
    auto level = [&](int i) { return i < static_cast<int>(m.ILEVL.size()) ? m.ILEVL[static_cast<std::size_t>(i)] : 1; };
    int top = 1;
    for (int i = 0; i < nbod; ++i) top = std::max(top, level(i));
    const int nv = std::min(static_cast<int>(m.XVRT.size()), static_cast<int>(m.ZVRT.size()));
    for (int l = top; l >= 1; --l) {
        for (int i = 0; i < nbod; ++i) {
            if (level(i) != l) continue;
            const int a = m.IV1[static_cast<std::size_t>(i)], b = m.IV2[static_cast<std::size_t>(i)];
            if (a < 1 || b > nv || b < a) continue;
            out.push_back({&m.XVRT[static_cast<std::size_t>(a - 1)], &m.ZVRT[static_cast<std::size_t>(a - 1)], b - a + 1,
                           i + 1});
        }
    }
    return out;
}

bool holds(const PolygonView& p, float x, float z) { return INSIDE(x, z, p.x, p.z, p.n) != 0; }

// Where an edge's line meets a column: the elevation, the tolerance within
// which the point test itself decides, and the edge's direction across the
// column (0 when the edge does not span it).
struct Crossing {
    double z;
    double tol;
    int dir;
};

// The membership of every row of one column in one polygon, written as 1 into
// inside[j] (0 otherwise). The winding number of a point comes from the edges
// that span the column above it. Points within rounding of any edge's line
// (the point test counts a point on an edge's line as on the edge when its
// angles do not vanish exactly) and columns along an edge are left to the
// point test.
void column_membership(const PolygonView& p, float x, const std::vector<float>& ys, double xtol, double ytol,
                       std::vector<char>& inside, std::vector<Crossing>& lines, std::vector<Crossing>& spans) {
    const std::size_t ny = ys.size();
    bool exact = std::isnan(x);
    const double cx = clamp(x);
    // A vertex on the column is decided by the lines through it (rows near
    // its elevation go to the point test); only an edge running along the
    // column needs the point test for the whole column.
    for (int k = 0, prev = p.n - 1; k < p.n && !exact; prev = k++) {
        if (std::isnan(p.x[k]) || std::isnan(p.z[k])) exact = true;
        else if (std::fabs(static_cast<double>(clamp(p.x[k])) - cx) <= xtol &&
                 std::fabs(static_cast<double>(clamp(p.x[prev])) - cx) <= xtol)
            exact = true;
    }
    if (exact) {
        for (std::size_t j = 0; j < ny; ++j) inside[j] = holds(p, x, ys[j]) ? 1 : 0;
        return;
    }
    lines.clear();
    double ylo = 0.0, yhi = 0.0;
    bool have_rows = false;
    for (std::size_t j = 0; j < ny; ++j) {
        if (std::isnan(ys[j])) continue;
        const double y = clamp(ys[j]);
        if (!have_rows || y < ylo) ylo = y;
        if (!have_rows || y > yhi) yhi = y;
        have_rows = true;
    }
    double px = clamp(p.x[p.n - 1]), pz = clamp(p.z[p.n - 1]);
    double widest = 0.0;
    for (int k = 0; k < p.n; ++k) {
        const double qx = clamp(p.x[k]), qz = clamp(p.z[k]);
        if (qx != px) {
            const double slope = (qz - pz) / (qx - px);
            const double zc = pz + (cx - px) * slope;
            const double tol = ytol + 1.0e-5 * (std::fabs(zc) + 1.0) * (1.0 + std::fabs(slope));
            const int dir = (px < cx) != (qx < cx) ? (qx > px ? 1 : -1) : 0;
            // A line that passes no row closely only counts as a crossing.
            const bool reaches_rows = zc + tol >= ylo && zc - tol <= yhi;
            if (dir != 0 || reaches_rows) lines.push_back({zc, reaches_rows ? tol : -1.0, dir});
            if (reaches_rows) widest = std::max(widest, tol);
        }
        px = qx;
        pz = qz;
    }
    std::sort(lines.begin(), lines.end(), [](const Crossing& a, const Crossing& b) { return a.z < b.z; });
    // The edges that span the column, lowest first.
    spans.clear();
    for (const Crossing& c : lines)
        if (c.dir != 0) spans.push_back(c);
    int below_all = 0;
    for (const Crossing& c : spans) below_all += c.dir;
    for (std::size_t j = 0; j < ny; ++j) {
        const double y = clamp(ys[j]);
        bool near = std::isnan(ys[j]);
        auto it = std::lower_bound(lines.begin(), lines.end(), y - widest,
                                   [](const Crossing& c, double v) { return c.z < v; });
        for (auto q = it; q != lines.end() && q->z <= y + widest && !near; ++q)
            if (std::fabs(q->z - y) <= q->tol) near = true;
        if (near) {
            inside[j] = holds(p, x, ys[j]) ? 1 : 0;
            continue;
        }
        // The lines above the point are those from the first with z > y on.
        int winding = below_all;
        for (auto q = spans.begin(); q != spans.end() && q->z <= y; ++q) winding -= q->dir;
        inside[j] = winding != 0 ? 1 : 0;
    }
}

}  // namespace

int ICRBOD(float x, float z, const LAYERMODEL& model) {
    for (const PolygonView& p : bodies_in_test_order(model))
        if (holds(p, x, z)) return p.body;
    const GroundOutline ground(model);
    if (ground.x.empty()) return -1;
    return INSIDE(x, z, ground.x.data(), ground.z.data(), static_cast<int>(ground.x.size())) != 0 ? 0 : -1;
}

int NEARST(float x, float z, int selector, int excluded, float xweight, float& distance, const LAYERMODEL& model,
           tv::NearestKind kind) {
    const int b0 = ICRBOD(x, z, model);
    distance = 1.0e30f;
    int result = excluded;
    const int nbod = std::min({model.NBOD, static_cast<int>(model.IV1.size()), static_cast<int>(model.IV2.size())});
    if (nbod <= 0) return result;
    const int nv = std::min(static_cast<int>(model.XVRT.size()), static_cast<int>(model.ZVRT.size()));
    auto master = [&](int v) {
        return v - 1 < static_cast<int>(model.IPOINT.size()) ? model.IPOINT[static_cast<std::size_t>(v - 1)] : v;
    };
    // Vertices some other vertex points to as its master.
    std::vector<char> pointed_to;
    if (kind == tv::NearestKind::NotMasterOfOthers) {
        pointed_to.assign(static_cast<std::size_t>(nv) + 1, 0);
        for (int v = 1; v <= nv; ++v) {
            const int mv = master(v);
            if (mv != v && mv >= 1 && mv <= nv) pointed_to[static_cast<std::size_t>(mv)] = 1;
        }
    }
    for (int b = 1; b <= nbod; ++b) {
        bool searched = true;
        if (selector < 0) searched = b == -selector;
        else if (kind == tv::NearestKind::SelectedBody) searched = b == selector;
        else searched = b != selector;
        if (!searched) continue;
        const int a = model.IV1[static_cast<std::size_t>(b - 1)];
        const int e = std::min(model.IV2[static_cast<std::size_t>(b - 1)], nv);
        for (int v = std::max(a, 1); v <= e; ++v) {
            if (v == excluded) continue;
            const bool own_master = master(v) == v;
            if (kind == tv::NearestKind::UnsharedOrMaster && !own_master) continue;
            if (kind == tv::NearestKind::NoMasters && own_master) continue;
            if (kind == tv::NearestKind::NotMasterOfOthers && pointed_to[static_cast<std::size_t>(v)]) continue;
            const float dx = (x - model.XVRT[static_cast<std::size_t>(v - 1)]) * xweight;
            const float dz = z - model.ZVRT[static_cast<std::size_t>(v - 1)];
            float d = dx * dx + dz * dz;
            if (b == b0) d *= 0.99f;
            if (kind == tv::NearestKind::NotMasterOfOthers && own_master) d *= 0.99f;
            if (d < distance) {
                distance = d;
                result = v;
            }
        }
    }
    return result;
}

namespace tv {

void body_grid(const LAYERMODEL& model, const std::vector<float>& xs, const std::vector<float>& ys,
               std::vector<int>& out) {
    const std::size_t nx = xs.size(), ny = ys.size();
    out.assign(nx * ny, -1);
    if (nx == 0 || ny == 0) return;
    std::vector<PolygonView> polygons = bodies_in_test_order(model);
    const GroundOutline ground(model);
    if (!ground.x.empty())
        polygons.push_back({ground.x.data(), ground.z.data(), static_cast<int>(ground.x.size()), 0});
    // Rounding margins from the grid's own spacing.
    const double dx = nx > 1 ? std::fabs(static_cast<double>(xs[nx - 1]) - xs[0]) / static_cast<double>(nx - 1) : 1.0;
    const double dy = ny > 1 ? std::fabs(static_cast<double>(ys[0]) - ys[ny - 1]) / static_cast<double>(ny - 1) : 1.0;
    const double xtol = 1.0e-4 * (std::isfinite(dx) ? dx : 1.0);
    const double ytol = 1.0e-4 * (std::isfinite(dy) ? dy : 1.0);
    std::vector<char> inside(ny), decided(ny);
    std::vector<Crossing> lines, spans;
    for (std::size_t i = 0; i < nx; ++i) {
        std::fill(decided.begin(), decided.end(), 0);
        std::size_t left = ny;
        for (const PolygonView& p : polygons) {
            if (left == 0) break;
            const double tolx = xtol + 1.0e-6 * (std::fabs(static_cast<double>(xs[i])) + 1.0);
            column_membership(p, xs[i], ys, tolx, ytol, inside, lines, spans);
            for (std::size_t j = 0; j < ny; ++j) {
                if (decided[j] || !inside[j]) continue;
                decided[j] = 1;
                out[i + j * nx] = p.body;
                --left;
            }
        }
    }
}

}  // namespace tv
