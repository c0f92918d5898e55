#include "library/numeric.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "library/missing.h"

namespace {

struct SolveState {
    int status = 0;
};
SolveState g_solve;

// Magnitudes above this are clamped in the point-in-polygon test, so that the
// squared lengths stay finite in float.
constexpr float kInsideClamp = 1.0e8f;

float clamp_coordinate(float v) {
    if (v > kInsideClamp) return kInsideClamp;
    if (v < -kInsideClamp) return -kInsideClamp;
    return v;
}

}  // namespace

namespace tv {
float inside_clamp(float v) { return clamp_coordinate(v); }

float inside_cross(float px, float py, float cx, float cy, float x0, float y0) {
    return (px - cx) * (cy - y0) - (py - cy) * (cx - x0);
}

int solve_status() {
    return g_solve.status;
}
void reset_solve_status() {
    g_solve.status = 0;
}
}  // namespace tv

bool LEQNAN(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0;
}

bool LEQNANQ(const float* p) {
    return LEQNAN(p[0]) || LEQNAN(p[1]);
}

bool LNLYEQ(float a, float b) {
    // Compared in double on the widened values, with the float tolerance
    // widened as well (9.999999974752427e-7): the order of the tests decides.
    const double t = static_cast<double>(1.0e-6f);
    if (LEQNAN(a) || LEQNAN(b)) return false;
    const double da = a;
    const double db = b;
    if (da == db) return true;
    if (da == 0.0) return std::fabs(db) < t;
    if (db == 0.0) return std::fabs(da) < t;
    if (da == -db) return false;
    return std::fabs(2.0 * (da - db) / (da + db)) <= t;
}

int KOUNTEM(const float* a, int n) {
    int count = 0;
    while (count < n && a[count] < tv::kTableEnd) ++count;
    return count;
}

float SUMOF(const float* a, int n) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += a[i];
    return sum;
}

float AVGOF(const float* a, int n) {
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (isMissingLib(a[i])) continue;
        sum += a[i];
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

float RMSOF(const float* a, int n) {
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (isMissingLib(a[i])) continue;
        sum += a[i] * a[i];
        ++count;
    }
    return count > 0 ? std::sqrt(sum / static_cast<float>(count)) : 0.0f;
}

float XTY(const float* x, int incx, const float* y, int incy, int n) {
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) {
        sum += x[static_cast<long>(k) * incx] * y[static_cast<long>(k) * incy];
    }
    return sum;
}

void FINDNX(const float* a, int n, float& amin, float& amax) {
    for (int i = 0; i < n; ++i) {
        const float v = a[i];
        if (LEQNAN(v)) continue;
        const float mag = std::fabs(v);
        if (mag > 1.0e15f) continue;
        if (mag > 0.0f && mag < 1.0e-30f) continue;
        if (static_cast<double>(v) > static_cast<double>(amax)) amax = v;
        if (static_cast<double>(v) < static_cast<double>(amin)) amin = v;
    }
}

void ADDTO(float* a, int n, float c, float floor) {
    for (int i = 0; i < n; ++i) {
        const float s = a[i] + c;
        a[i] = floor > s ? floor : s;
    }
}

int NOMORETHAN(int iv, int is) {
    // Repeated subtraction of a step of 0 or less would never end.
    if (is <= 0 || iv <= is) return iv;
    // The same result as subtracting is while iv > is, without the loop.
    return iv - ((iv - 1) / is) * is;
}

void VMXU(float* y, float s, const float* x, int n) {
    for (int i = 0; i < n; ++i) y[i] = y[i] - s * x[i];
}

void SOLVE(float* a, int n, int m) {
    g_solve.status = 0;
    if (n < 1) return;
    const long nn = static_cast<long>(n) * n;
    // 0-based: coefficient j of equation i, right-hand side block of equation i.
    auto coef = [&](int i, int j) -> float& { return a[static_cast<long>(i) * n + j]; };
    auto rhs = [&](int i) -> float* { return a + nn + static_cast<long>(i) * m; };

    for (int i = 0; i < n; ++i) {
        const float p = coef(i, i);
        if (std::fabs(p) < 1.0e-10f) {
            g_solve.status = -1;
            return;
        }
        coef(i, i) = 1.0f;
        const float r = 1.0f / p;
        for (int j = i + 1; j < n; ++j) coef(i, j) *= r;
        float* bi = rhs(i);
        for (int l = 0; l < m; ++l) bi[l] *= r;
        for (int j = i + 1; j < n; ++j) {
            const float f = coef(j, i);
            coef(j, i) = 0.0f;
            if (i + 1 < n) VMXU(&coef(j, i + 1), f, &coef(i, i + 1), n - i - 1);
            VMXU(rhs(j), f, bi, m);
        }
    }
    for (int i = n - 1; i >= 1; --i) {
        for (int j = 0; j < i; ++j) {
            const float f = coef(j, i);
            coef(j, i) = 0.0f;
            VMXU(rhs(j), f, rhs(i), m);
        }
    }
}

int INSIDE(float x, float y, const float* xp, const float* yp, int n) {
    if (n < 1) return 0;
    const float px0 = clamp_coordinate(x);
    const float py0 = clamp_coordinate(y);
    float px = clamp_coordinate(xp[n - 1]);
    float py = clamp_coordinate(yp[n - 1]);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float cx = clamp_coordinate(xp[i]);
        const float cy = clamp_coordinate(yp[i]);
        if (cx == px && cy == py) continue;
        const float ax = px - px0;
        const float ay = py - py0;
        const float bx = cx - px0;
        const float by = cy - py0;
        const float q = (ax * ax + ay * ay) * (bx * bx + by * by);
        if (q <= 0.0f) return -1;  // the point is a vertex
        if (std::isnan(q)) return 0;
        float c = (ax * bx + ay * by) / std::sqrt(std::fabs(q) + 1.0e-30f);
        if (c > 1.0f) c = 1.0f;
        if (c < -1.0f) c = -1.0f;
        const float angle = std::acos(c);
        const float cross = tv::inside_cross(px, py, cx, cy, px0, py0);
        if (cross == 0.0f) {
            // On the edge's line: on the edge when its ends lie on either
            // side of the point. Beyond the edge it adds nothing (its angle
            // is zero, though acos of a rounded cosine near 1 may not give
            // exactly zero for a point far from a long edge).
            if (ax * bx + ay * by < 0.0f) return -1;
        } else if (angle != 0.0f) {
            sum += cross > 0.0f ? angle : -angle;
        }
        px = cx;
        py = cy;
    }
    return static_cast<int>(std::fabs(sum / 6.28319f) + 0.5f);
}
