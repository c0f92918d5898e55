/*
 * Checks a recursive filter at two levels: the coefficients that design_recursive_section derives
 * from sampling interval, type letter, f1 and bandwidth, and the samples RECFIL leaves in the
 * caller's array, which it overwrites in place. f1 goes in by reference and comes back as 0 for
 * the low-pass and high-pass, so the tests set it again before a call that needs another value.
 * The short-input test rebuilds its expected outputs from the designed coefficients, which ties
 * the two levels together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shotwindow/recursive_filter.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(RecursiveFilter, LowPassDesignAndStepResponse) {
    // 60 Hz at 0.25 ms: the low-pass guided picking runs on every window.
    float f1 = 25.0f;
    // Starts from a value other than None, so the check below proves that the design sets the
    // notice on success too.
    tv::FilterNotice notice = tv::FilterNotice::BandwidthTooWide;
    const tv::RecursiveSection s = tv::design_recursive_section(0.00025f, 'L', f1, 60.0f, notice);
    EXPECT_EQ(notice, tv::FilterNotice::None);
    EXPECT_EQ(f1, 0.0f);
    EXPECT_NEAR(s.r, 1.158804f, 1e-6f);
    // The band-pass formula -(1 + r) / (2 cos w1) holds here as well: f1 is 0, so cos w1 is 1 and
    // -(1 + 1.158804) / 2 = -1.079402.
    EXPECT_NEAR(s.q, -1.079402f, 1e-6f);
    EXPECT_NEAR(s.G, 0.005832f, 1e-6f);
    std::vector<float> x(400, 1.0f);
    f1 = 0.0f;
    EXPECT_EQ(RECFIL(x.data(), 400, 0.00025f, 'L', f1, 60.0f, false), tv::FilterNotice::None);
    EXPECT_NEAR(x[0], 0.0245f, 5e-5f);
    EXPECT_NEAR(x[1], 0.0428f, 5e-5f);
    EXPECT_NEAR(x[2], 0.0744f, 5e-5f);
    EXPECT_NEAR(x[399], 1.0f, 1e-4f);  // gain 1 at zero frequency
}

TEST(RecursiveFilter, HighPassAndOtherTypes) {
    std::vector<float> x(400, 1.0f);
    float f1 = 25.0f;
    RECFIL(x.data(), 400, 0.00025f, 'H', f1, 60.0f, false);
    EXPECT_EQ(f1, 0.0f);
    EXPECT_NEAR(x[0], 0.9812f, 5e-5f);
    EXPECT_NEAR(x[399], 0.0f, 1e-4f);  // a constant decays away
    // Any other type acts as the high-pass.
    std::vector<float> other(400, 1.0f);
    // The first call set f1 to 0, so it needs 25 again for the last check to mean anything.
    f1 = 25.0f;
    RECFIL(other.data(), 400, 0.00025f, 'x', f1, 60.0f, false);
    EXPECT_EQ(other, x);
    EXPECT_EQ(f1, 0.0f);
    // Band-pass and notch keep f1; the band-pass zero is -(1 + r) / (2 cos w1).
    for (char type : {'B', 'N'}) {
        tv::FilterNotice notice;
        f1 = 100.0f;
        const tv::RecursiveSection s = tv::design_recursive_section(0.001f, type, f1, 20.0f, notice);
        EXPECT_EQ(f1, 100.0f) << type;
        const float w1 = 6.283186f * 100.0f * 0.001f;
        if (type == 'B') {
            EXPECT_NEAR(s.q, -(1.0f + s.r) / (2.0f * std::cos(w1)), 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(s.Zr, std::cos(w1));
            EXPECT_FLOAT_EQ(s.B, 1.0f);
        }
    }
}

TEST(RecursiveFilter, NotchRemovesItsFrequency) {
    const float dt = 0.001f, f = 100.0f;
    std::vector<float> x(2000);
    // f * dt is 0.1 cycle, so a period takes 10 samples and the array holds 200 periods.
    for (int j = 0; j < 2000; ++j) x[j] = std::sin(2.0f * kPi * f * dt * static_cast<float>(j + 1));
    float f1 = f;
    RECFIL(x.data(), 2000, dt, 'N', f1, 5.0f, false);
    float tail = 0.0f;
    // Only the last 500 samples count, because the filter's start-up response has to die away
    // before the notch shows its full effect.
    for (int j = 1500; j < 2000; ++j) tail = std::fmax(tail, std::fabs(x[j]));
    EXPECT_LT(tail, 0.01f);
}

TEST(RecursiveFilter, ReversePassIsZeroPhase) {
    // An impulse in the middle: the forward and backward passes together give
    // a response symmetric about it.
    std::vector<float> x(801, 0.0f);
    x[400] = 1.0f;
    float f1 = 0.0f;
    RECFIL(x.data(), 801, 0.00025f, 'L', f1, 60.0f, true);
    float peak = 0.0f;
    for (float v : x) peak = std::fmax(peak, std::fabs(v));
    EXPECT_EQ(std::fabs(x[400]), peak);
    for (int k = 1; k <= 100; ++k) EXPECT_NEAR(x[400 - k], x[400 + k], 1e-5f * peak) << k;
}

TEST(RecursiveFilter, PoleRadiusAndNotices) {
    struct Case {
        float w, g;
        float r;
        tv::FilterNotice notice;
    };
    // With a notice ABSZP still returns a number: 1.01 in place of the computed 1, and 100 when D
    // is negative.
    const Case cases[] = {
        {0.0f, 0.25f, 1.01f, tv::FilterNotice::BandwidthTooNarrow},  // f2 = 0 gives r = 1
        {kPi, 0.25f, 3.0f, tv::FilterNotice::None},                   // half the sampling rate
        {0.05f, 100.0f, 100.0f, tv::FilterNotice::BandwidthTooWide},  // D < 0
    };
    for (const Case& c : cases) {
        tv::FilterNotice notice = tv::FilterNotice::None;
        EXPECT_NEAR(ABSZP(c.w, c.g, notice), c.r, 1e-5f) << c.w;
        EXPECT_EQ(notice, c.notice) << c.w;
    }
    EXPECT_STREQ(tv::filter_notice_text(tv::FilterNotice::BandwidthTooNarrow), "BANDWIDTH TOO NARROW");
    EXPECT_STREQ(tv::filter_notice_text(tv::FilterNotice::BandwidthTooWide), "BANDWIDTH TOO WIDE");
    std::vector<float> x(10, 1.0f);
    float f1 = 0.0f;
    EXPECT_EQ(RECFIL(x.data(), 10, 0.00025f, 'L', f1, 0.0f, false),
              tv::FilterNotice::BandwidthTooNarrow);
}

TEST(RecursiveFilter, ShortInputs) {
    float f1 = 0.0f;
    std::vector<float> one = {3.0f};
    RECFIL(one.data(), 1, 0.00025f, 'L', f1, 60.0f, true);
    EXPECT_EQ(one[0], 3.0f);  // n of 1: nothing happens
    // n of 2: the forward pass alone, without the gain, even with reverse.
    tv::FilterNotice notice;
    const tv::RecursiveSection s = tv::design_recursive_section(0.00025f, 'L', f1, 60.0f, notice);
    const float k = 1.0f / (s.P3 * s.P3), b2 = s.B * s.B;
    std::vector<float> two = {1.0f, 2.0f};
    RECFIL(two.data(), 2, 0.00025f, 'L', f1, 60.0f, true);
    const float y1 = k * (b2 - 2.0f * s.Zr + 2.0f * s.P1) * 1.0f;
    EXPECT_FLOAT_EQ(two[0], y1);
    // The second output feeds back y1, already filtered, while the closing 1 equals the first
    // input, which two[0] no longer holds by then.
    EXPECT_FLOAT_EQ(two[1], k * ((b2 - 2.0f * s.Zr) * 2.0f + (2.0f * s.P1 - 1.0f) * y1 + 1.0f));
}

}  // namespace
