#include "library/round_limits.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "library/numeric.h"

namespace {

// Decade and power-of-two exponents are whole parts of logarithms; those of
// zero, infinities and NaN are held to a range in which differences and the
// next exponent still fit an int.
constexpr float kExponentLimit = 1.0e9f;

int whole_part(float v) {
    if (LEQNAN(v)) return 0;
    return static_cast<int>(std::clamp(v, -kExponentLimit, kExponentLimit));
}

// How far the closed-form counts of LINNX may be corrected step by step for
// the rounding of their division; they are exact or one off.
constexpr int kSettleSteps = 4;

// The smallest whole k, not below least, for which holds(k) is true, for a
// condition that is false below some k and true from it on. The estimate is
// the closed form; a few steps either way absorb its rounding.
template <class Holds>
double first_holding(double estimate, double least, Holds holds) {
    double k = std::isfinite(estimate) ? std::max(estimate, least) : least;
    for (int i = 0; i < kSettleSteps && !holds(k); ++i) k += 1.0;
    for (int i = 0; i < kSettleSteps && k > least && holds(k - 1.0); ++i) k -= 1.0;
    return k;
}

// Exponents of the first and last decade (LOGNX) or power of two (LOG2NX):
// the first rounds down below 1, the last up from 1.
int first_exponent(float a, float log_a) {
    return a >= 1.0f ? whole_part(log_a) : whole_part(log_a - 1.0f);
}
int last_exponent(float b, float log_b) {
    return b < 1.0f ? whole_part(log_b) : whole_part(log_b + 1.0f);
}

// One axis from the value range lo..hi: decades on a logarithmic axis (a
// zero step, kdec the first decade), round linear limits otherwise.
void set_axis(float lo, float hi, bool log, float& start, float& step, int& n, int& kdec) {
    if (log) {
        int last = 0;
        LOGNX(lo, hi, kdec, last);
        step = 0.0f;
        n = last - kdec;
    } else {
        LINNX(lo, hi, start, step, n, kdec);
    }
}

// Zooms one axis to the values v1..v2 (either order) while its total plot
// length n*len stays as it was. A linear axis that ran backwards keeps
// running backwards when keep_backwards is set.
void zoom_axis(float v1, float v2, bool log, bool keep_backwards, float& start, float& step,
               int& n, int& kdec, float& len) {
    const float total = static_cast<float>(n) * len;
    const bool backwards = step < 0.0f;
    if (v2 < v1) std::swap(v1, v2);
    if (log) {
        int last = 0;
        LOGNX(v1, v2, kdec, last);
        n = last - kdec;
        if (n <= 0) n = 1;
    } else {
        LINNX(v1, v2, start, step, n, kdec);
        if (keep_backwards && backwards) {
            start = start + static_cast<float>(n) * step;
            step = -std::fabs(step);
        }
    }
    len = total / static_cast<float>(n);
}

// The steps of LINNX.

// The range lo..hi of LINNX brought to at least 100 units, in REAL as the
// limits are: r = hi - lo, and scale the factor back to the caller's units.
struct Enlarged {
    float lo = 0.0f, hi = 0.0f, r = 0.0f;
    float scale = 1.0f;
};
Enlarged enlarged_range(float lo, float hi) {
    Enlarged e;
    for (int enlargements = 0;; ++enlargements) {
        e.r = hi - lo;
        if (e.r == 0.0f) {
            e.r = 20.0f;
            lo = lo - 10.0f;
            hi = hi + 10.0f;
            if (hi - lo == 0.0f) {
                // A value so large that 10 is below its precision: widen by a
                // few of its own units instead of enlarging it to overflow.
                const float w = std::fabs(lo) * 1.0e-6f;
                lo = lo - w;
                hi = hi + w;
                e.r = hi - lo;
            }
        }
        if (e.r < 0.0f || !std::isfinite(e.r)) {
            lo = 0.0f;
            hi = 1.0f;
            e.r = 1.0f;
        }
        if (e.r < 100.0f && enlargements < 50) {
            lo = 10.0f * lo;
            hi = 10.0f * hi;
            e.scale = e.scale * 0.1f;
            continue;
        }
        break;
    }
    e.lo = lo;
    e.hi = hi;
    return e;
}

// The step from the leading digit of the range r: the decade p, the leading
// digit and a bit k, and the step, p or half of it.
struct Leading {
    float p = 0.0f;
    int k = 0;
    float step = 0.0f;
};
Leading leading_step(float r) {
    Leading l;
    const int e = whole_part(std::log10(r));
    l.p = tv::power_of_ten(e);
    l.k = whole_part(r / l.p + 1.1f);
    l.step = l.k >= 4 ? l.p : l.p / 2.0f;
    return l;
}

// The intervals of a linear axis in double: count intervals of d from s.
struct Intervals {
    double s = 0.0;
    double d = 0.0;
    double count = 0.0;
};

// Start and count, counted in double by closed forms: the values are whole
// multiples of the step, exact in double, so the result is that of stepping
// one interval at a time, without the steps (which for a narrow range far
// from zero would stall where REAL can no longer add the step, and take a
// step for every interval from zero before that).
Intervals counted_intervals(double dlo, double dhi, const Leading& lead) {
    Intervals v;
    v.d = lead.step;
    const double d = v.d;
    const double s0 = dlo < 0.0 ? -2.0 * static_cast<double>(lead.p) * lead.k : 0.0;
    if (dlo >= s0 + 1000.0 * d) {
        // Far from the search start: count from just below it and let the
        // trimming move the start up to the range.
        v.s = s0 - d;
    } else {
        // The multiple of d from s0 with s <= lo < s + d.
        const double j = first_holding(std::floor((dlo - s0) / d), -INFINITY,
                                       [&](double i) { return s0 + (i + 1.0) * d > dlo; });
        v.s = s0 + j * d;
    }
    // Intervals from s until the top reaches hi.
    const double s = v.s;
    v.count = first_holding(std::ceil((dhi - s) / d), 1.0, [&](double i) { return s + i * d >= dhi; });
    return v;
}

// Halves the step of a short axis with half an interval empty.
void halve_short_axis(Intervals& v, double dlo, double dhi) {
    const double top = v.s + v.count * v.d;
    const double over = top - dhi;
    const double under = dlo - v.s;
    if (v.count <= 4.0 && over >= v.d / 2.0) {
        const double old = v.d;
        v.d = v.d / 2.0;
        if (under >= old / 2.0) {
            v.s = v.s + old / 2.0;
            v.count = 2.0 * v.count - 2.0;
        } else {
            v.count = 2.0 * v.count - 1.0;
        }
    } else if (v.count <= 4.0 && under >= v.d / 2.0) {
        v.s = v.s + v.d / 2.0;
        v.d = v.d / 2.0;
        v.count = 2.0 * v.count - 1.0;
    }
}

// Trims whole empty intervals at the bottom, then at the top.
void trim_empty_intervals(Intervals& v, double dlo, double dhi) {
    const double d = v.d;
    const double s_before = v.s;
    const double up = first_holding(std::ceil((dlo - s_before - d) / d), 0.0,
                                    [&](double i) { return dlo - (s_before + i * d) <= d; });
    v.s = s_before + up * d;
    const double s = v.s;
    const double count_before = v.count - up;
    const double cut = first_holding(std::ceil((count_before * d - dhi + s - d) / d), 0.0,
                                     [&](double i) { return (count_before - i) * d - dhi + s <= d; });
    v.count = std::max(1.0, count_before - cut);
}

// At most five intervals: doubles the step, keeps the start.
void at_most_five(Intervals& v) {
    while (v.count >= 6.0) {
        v.d = 2.0 * v.d;
        v.count = std::floor((v.count + 1.0) / 2.0);
    }
}

// The round value of FIGLIM: t (in 1..10) rounded up to the next entry of
// the table, with the minor-interval count that goes with it.
struct RoundStep {
    double value;
    int nminor;
};
RoundStep round_up(double t) {
    if (t == 1.0 || t == 10.0) return {t, 5};
    static constexpr RoundStep kTable[] = {{1.5, 3}, {2.0, 4}, {2.5, 5}, {3.0, 6},
                                           {4.0, 4}, {5.0, 5}, {8.0, 4}};
    for (const RoundStep& r : kTable)
        if (t <= r.value) return r;
    return {10.0, 5};
}

// Limits of the normalising and searching loops of FIGLIM: a double's
// decades, and passes far beyond the few that any finite range needs.
constexpr int kDecadeLimit = 700;
constexpr int kFigPassLimit = 100000;

}  // namespace

void LINNX(float lo, float hi, float& start, float& step, int& n, int& nminor) {
    const Enlarged range = enlarged_range(lo, hi);
    const Leading lead = leading_step(range.r);
    nminor = 5;
    const double dlo = range.lo;
    const double dhi = range.hi;
    Intervals v = counted_intervals(dlo, dhi, lead);
    halve_short_axis(v, dlo, dhi);
    trim_empty_intervals(v, dlo, dhi);
    at_most_five(v);
    // Back to the caller's units.
    step = static_cast<float>(v.d) * range.scale;
    start = static_cast<float>(v.s) * range.scale;
    n = static_cast<int>(v.count);
}

void LOGNX(float a, float b, int& i1, int& i2) {
    const float x = std::fabs(a) + 1.0e-20f;
    const float y = std::fabs(b) + 1.0e-20f;
    i1 = first_exponent(x, std::log10(x));
    i2 = last_exponent(y, std::log10(y));
    if (i2 <= i1) i2 = i1 + 1;
}

void LOG2NX(float a, float b, int& i1, int& i2) {
    i1 = first_exponent(a, std::log10(a) / 0.30103f);
    i2 = last_exponent(b, std::log10(b) / 0.30103f);
}

void X_AXIS(float lo, float hi, AXISREC& ax) {
    set_axis(lo, hi, ax.LXLOG, ax.XSTART, ax.XSTEP, ax.NX, ax.KXDEC);
}

void Y_AYIS(float lo, float hi, AXISREC& ax) {
    set_axis(lo, hi, ax.LYLOG, ax.YSTART, ax.YSTEP, ax.NY, ax.KYDEC);
}

void ZOOMBOX(int mx1, int my1, int mx2, int my2, AXISREC& ax) {
    const float x1 = XOFPL(tv::page_x_of_window(mx1), ax);
    const float y1 = YOFPL(tv::page_y_of_window(my1), ax);
    const float x2 = XOFPL(tv::page_x_of_window(mx2), ax);
    const float y2 = YOFPL(tv::page_y_of_window(my2), ax);
    zoom_axis(x1, x2, ax.LXLOG, true, ax.XSTART, ax.XSTEP, ax.NX, ax.KXDEC, ax.XLEN);
    zoom_axis(y1, y2, ax.LYLOG, true, ax.YSTART, ax.YSTEP, ax.NY, ax.KYDEC, ax.YLEN);
    FINDASX(ax);
    FINDASY(ax);
}

void ZOOMBOXX(int mx1, int mx2, AXISREC& ax) {
    const float x1 = XOFPL(tv::page_x_of_window(mx1), ax);
    const float x2 = XOFPL(tv::page_x_of_window(mx2), ax);
    zoom_axis(x1, x2, ax.LXLOG, false, ax.XSTART, ax.XSTEP, ax.NX, ax.KXDEC, ax.XLEN);
    FINDASX(ax);
}

void ZOOMBOXZ(int my1, int my2, AXISREC& ax) {
    const float y1 = YOFPL(tv::page_y_of_window(my1), ax);
    const float y2 = YOFPL(tv::page_y_of_window(my2), ax);
    zoom_axis(y1, y2, ax.LYLOG, false, ax.YSTART, ax.YSTEP, ax.NY, ax.KYDEC, ax.YLEN);
    FINDASY(ax);
}

void FIGLIM(float a_in, float b_in, float& start, float& step, int& nminor, int& n) {
    double a = a_in;
    double b = b_in;
    // An all-negative range is worked on mirrored.
    const bool mirrored = b <= 0.0;
    if (mirrored) {
        const double t = a;
        a = -b;
        b = -t;
    }
    if (n <= 0) n = 2;
    // One interval from a multiple of the step below a negative start ends
    // at zero at the most, so it can never reach a positive end.
    if (n == 1 && a < 0.0 && b > 0.0) n = 2;
    const double count = n;

    double f = 1.0;
    double d = 0.0;
    double s = 0.0;
    int minor = 5;
    for (int pass = 0;; ++pass) {
        const double r = b - a;
        double m = std::fabs(r) < 1.0e-20 ? 2.0 * b : r;
        // Take zero into the axis when the range lies close enough to it.
        if (a > 0.0 || b < 0.0) {
            const bool near_a = !(a > 0.0) || a / m < 0.35;
            const bool near_b = !(b < 0.0) || -b / m < 0.35;
            if (near_a && near_b) m = b < 0.0 ? -a : b;
        }
        if (m == 0.0) m = 1.0;

        double t = std::fabs(m) * f / count;
        int x = 0;
        for (int i = 0; i < kDecadeLimit && t > 10.0; ++i) {
            t = t * 0.1;
            ++x;
        }
        for (int i = 0; i < kDecadeLimit && t < 1.0; ++i) {
            t = t * 10.0;
            --x;
        }
        const RoundStep rounded = round_up(t);
        minor = rounded.nminor;
        d = rounded.value * std::pow(10.0, x);

        if (a < 0.0) s = -(std::trunc(-a / d) + 1.0) * d;
        else if (a > d) s = std::trunc(a / d) * d;
        else s = 0.0;

        if (!(count * d + s < b) || pass >= kFigPassLimit) break;
        f = f + 0.5 / count;
    }
    step = static_cast<float>(d);
    nminor = minor;
    start = static_cast<float>(mirrored ? -(s + count * d) : s);
}

void GETNX(const float* v, int n, float& vmin, float& vmax) {
    for (int i = 0; i < n; ++i) {
        if (LEQNAN(v[i]) || v[i] == 0.0f) continue;
        const float m = std::fabs(v[i]);
        if (!(m > 1.0e-15f && m < 1.0e15f)) continue;
        if (m > vmax) vmax = m;
        if (m < vmin) vmin = m;
    }
}

void IFNDNX(const int* iv, int n, int& imin, int& imax) {
    for (int i = 0; i < n; ++i) {
        if (iv[i] > imax) imax = iv[i];
        if (iv[i] < imin) imin = iv[i];
    }
}
