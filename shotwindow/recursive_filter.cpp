#include "shotwindow/recursive_filter.h"

#include <cmath>

namespace tv {

const char* filter_notice_text(FilterNotice notice) {
    switch (notice) {
        case FilterNotice::BandwidthTooWide: return kBandwidthTooWide;
        case FilterNotice::BandwidthTooNarrow: return kBandwidthTooNarrow;
        case FilterNotice::None: break;
    }
    return "";
}

RecursiveSection design_recursive_section(float dt, char type, float& f1, float f2,
                                          FilterNotice& notice) {
    constexpr float kTwoPi = 6.283186f;
    RecursiveSection s;
    s.G = 1.0f;
    const float w2 = kTwoPi * f2 * dt;
    const bool centred = type == 'B' || type == 'N';
    if (centred) {
        const float w1 = kTwoPi * f1 * dt;
        s.Zr = std::cos(w1);
        s.Zi = std::sin(w1);
    } else {
        s.Zr = 1.0f;
        s.Zi = 0.0f;
        f1 = 0.0f;
    }
    s.B = 1.0f;
    s.r = ABSZP(w2, 0.25f, notice);
    s.P1 = s.r * s.Zr;
    s.P2 = s.r * s.Zi;
    s.P3 = s.r * s.B;
    if (type == 'L' || type == 'B') {
        const float q = (s.P3 * s.P3 - s.B * s.B) / ((s.Zr - s.P1) * 2.0f);
        s.q = q;
        s.B = q;
        s.Zr = q;
        s.Zi = 0.0f;
        if (type == 'L') {
            const float one_q = 1.0f - q;
            const float one_p = 1.0f - s.P1;
            const float h = one_q * one_q / (s.P2 * s.P2 + one_p * one_p);
            if (h > 0.0f) s.G = 1.0f / h;
        }
    }
    return s;
}

}  // namespace tv

float ABSZP(float w, float g, tv::FilterNotice& notice) {
    notice = tv::FilterNotice::None;
    const float c = std::cos(w);
    const float d = c * c - 1.0f + 2.0f * (1.0f - c) / g;
    if (d < 0.0f) {
        notice = tv::FilterNotice::BandwidthTooWide;
        return 100.0f;
    }
    float r = c + std::sqrt(d);
    if (r < 1.01f) {
        notice = tv::FilterNotice::BandwidthTooNarrow;
        r = 1.01f;
    }
    return r;
}

void RECURF(float* x, int n, bool reverse, const tv::RecursiveSection& s) {
    if (n <= 1) return;
    const float k = 1.0f / (s.P3 * s.P3);
    const float b2 = s.B * s.B;
    const float zr2 = 2.0f * s.Zr;
    const float p12 = 2.0f * s.P1;
    float* v = x - 1;  // 1-based
    // forward pass, results replacing x; x(j-1), x(j-2) are the inputs
    float xm1 = v[2], xm2 = v[1];
    v[1] = k * (b2 - zr2 + p12) * v[1];
    v[2] = k * ((b2 - zr2) * v[2] + (p12 - 1.0f) * v[1] + xm2);
    if (n == 2) return;
    for (int j = 3; j <= n; ++j) {
        const float xj = v[j];
        v[j] = k * (b2 * xj - zr2 * xm1 + xm2 + p12 * v[j - 1] - v[j - 2]);
        xm2 = xm1;
        xm1 = xj;
    }
    if (s.G != 1.0f)
        for (int j = 1; j <= n; ++j) v[j] *= s.G;
    if (!reverse) return;
    // backward pass over the forward result; x(j+1), x(j+2) are its values
    float xp1 = v[n - 1], xp2 = v[n];
    v[n] = k * ((b2 + p12) * v[n] - zr2 * v[n - 1]);
    v[n - 1] = k * ((b2 - zr2) * v[n - 1] + xp2 + (p12 - 1.0f) * v[n]);
    for (int j = n - 2; j >= 1; --j) {
        const float xj = v[j];
        v[j] = k * (b2 * xj - zr2 * xp1 + xp2 + p12 * v[j + 1] - v[j + 2]);
        xp2 = xp1;
        xp1 = xj;
    }
    if (s.G != 1.0f)
        for (int j = 1; j <= n; ++j) v[j] *= s.G;
}

tv::FilterNotice RECFIL(float* x, int n, float dt, char type, float& f1, float f2, bool reverse) {
    tv::FilterNotice notice = tv::FilterNotice::None;
    const tv::RecursiveSection s = tv::design_recursive_section(dt, type, f1, f2, notice);
    RECURF(x, n, reverse, s);
    return notice;
}
