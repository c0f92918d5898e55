/*
 * Both fits gather float sums in one pass and solve for the coefficients; the error needs a second
 * pass, because residuals exist only once the line is known.
 */
#include "library/regression.h"

#include <cmath>

#include "library/numeric.h"

namespace {
// The fit figure that stands for an unusable result.
constexpr float kUnusableFit = 9999.0f;
}  // namespace

void REGRES(const float* x, const float* y, int n, float& a, float& b, float& err) {
    err = 0.0f;
    if (n < 2) {
        b = 1.0f;
        a = 0.0f;
        return;
    }
    const float x0 = x[0];
    float sy = 0.0f;
    float sx = 0.0f;
    float sxy = 0.0f;
    float sxx = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float dx = x[i] - x0;
        sy += y[i];
        sx += dx;
        sxy += y[i] * dx;
        sxx += dx * dx;
    }
    const float fn = static_cast<float>(n);
    // Sum of squares about the mean; the shift by x0 cancels out here and in the slope.
    const float d = sxx - sx * sx / fn;
    if (d == 0.0f) {
        b = 1.0f;
        a = 0.0f;
        return;
    }
    b = (sxy - sx * sy / fn) / d;
    // Adding x0 * fn turns the shifted sum back into the plain sum of x: (10,1) and (12,5) give b
    // = 2, a = (6 - 22 * 2) / 2 = -19.
    a = (sy - (sx + x0 * fn) * b) / fn;
    if (n > 2) err = FITCHK(x, y, n, a, b);
}

float FITCHK(const float* x, const float* y, int n, float a, float b) {
    if (n < 1) return 0.0f;
    float s = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float r = x[i] * b + a - y[i];
        s += r * r;
    }
    if (LEQNAN(s)) return kUnusableFit;
    return std::sqrt(s / static_cast<float>(n));
}

void RGRES0(const float* x, const float* y, int n, float& b, float& err) {
    float sxy = 0.0f;
    float sxx = 0.0f;
    for (int i = 0; i < n; ++i) {
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
    }
    b = sxy / sxx;
    float s = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float f = b * x[i];
        // Relative misfit: y = 3 with f = 1 gives 0.5 * 2 / 4 = 0.25.
        const float q = 0.5f * (y[i] - f) / (f + y[i]);
        s += q * q;
    }
    err = 100.0f * std::sqrt(s / static_cast<float>(n));
}
