// The band-pass filter's impulse response.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "library/display_flags.h"
#include "shotwindow/filter_response.h"
#include "shotwindow/spectrum.h"
#include "tests/library/plotter_fixture.h"
#include "tests/shotwindow/shot_fixtures.h"

namespace {

// Checks the band-pass response from its calculation to its drawing: the impulse response, the
// axes chosen for the spectrum and impulse plots, and the strokes those plots leave in the
// journal. The settings, the Nyquist frequency and the response corners are global, so the
// fixtures reset them around each test. The plot tests first scale the axes, then restart the
// journal, draw, and look for the expected points by colour. The scaling has to come first because
// both the drawing and the search convert values to page positions with the same axes.
class WaveletTest : public ::testing::Test {
protected:
    void SetUp() override {
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
    }
    void TearDown() override {
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
    }
};

using ScaleTest = WaveletTest;

using tv::test::Linear;
using tv::test::linnx;

TEST_F(WaveletTest, SpikeAtTheMiddleAndPeakOfOne) {
    // The default band-pass is zero-phase: the response peaks at the spike.
    for (int n : {1000, 999}) {
        SCOPED_TRACE(n);
        // The 3.0 stands for old contents: counting a single 1.0 afterwards shows that the spike
        // is written into a buffer that already held other values.
        std::vector<float> spike(n, 3.0f), response(n);
        ASSERT_EQ(WAVELET(spike.data(), response.data(), n, 0), 0);
        EXPECT_EQ(std::count(spike.begin(), spike.end(), 1.0f), 1);
        // The middle is value n/2 counted from 1, with the division rounding down: index 499 for
        // 1000 samples and 498 for 999.
        EXPECT_EQ(spike[n / 2 - 1], 1.0f);
        const auto peak = std::max_element(response.begin(), response.end());
        EXPECT_FLOAT_EQ(*peak, 1.0f);
        EXPECT_EQ(peak - response.begin(), n / 2 - 1);
        // The lower limit matches the impulse plot, whose amplitude axis is fixed at -0.5 to 1 and
        // does not adapt to the samples.
        EXPECT_GE(*std::min_element(response.begin(), response.end()), -0.5f);
    }
}

TEST_F(WaveletTest, DeepNegativeLobeIsLimitedToMinusAHalf) {
    // A narrow band rings: its lobes are nearly as large as its peak, and the
    // peak is scaled below 1 so that the deepest lobe is -0.5.
    tv::FilterSettings& s = tv::filter_settings;
    // Freq2 equals Freq3, so the band has no flat top: two ramps of 0.01 fN meet at 0.31 fN.
    s.Freq1 = 0.30f, s.Freq2 = 0.31f, s.Freq3 = 0.31f, s.Freq4 = 0.32f;
    const int n = 512;
    std::vector<float> spike(n), response(n);
    ASSERT_EQ(WAVELET(spike.data(), response.data(), n, 0), 0);
    // The scale comes from the deepest lobe L instead of the peak P once |L| is more than P/2: the
    // factor is 0.5/|L|, which leaves the peak at 0.5 P/|L|, below 1.
    EXPECT_FLOAT_EQ(*std::min_element(response.begin(), response.end()), -0.5f);
    EXPECT_LT(*std::max_element(response.begin(), response.end()), 1.0f);
}

TEST_F(WaveletTest, SingleSampleGivesZeros) {
    std::vector<float> spike(1, 4.0f), response(1, 4.0f);
    // For n = 1 the spike's index n/2 - 1 would be -1, so there is no place for a spike. Both
    // buffers are cleared and the call still reports success.
    ASSERT_EQ(WAVELET(spike.data(), response.data(), 1, 0), 0);
    EXPECT_EQ(spike[0], 0.0f);
    EXPECT_EQ(response[0], 0.0f);
}

TEST_F(ScaleTest, SpectrumAxisReachesTheSignificantFrequenciesAndTheLastCorner) {
    // 512 values at dt = 0.25 ms: fN = 2000 Hz, the default last corner
    // 0.11 fN = 220 Hz.
    const int n = 512;
    const float dt = 0.25f;
    struct Case {
        int last_significant;  // value counted from 1; 0: none
        float xmax;
    };
    // Value 1 lies at 0 Hz and value 512 at fN, so 511 steps of about 3.914 Hz span 2000 Hz. The
    // axis has to reach k * step for the last significant value k, one step beyond that value's
    // own frequency: about 1174 Hz for k = 300, but only 78 Hz for k = 20, less than the corner's
    // 220 Hz.
    const float step = 1000.0f / (2.0f * dt * (n - 1));
    const Case cases[] = {
        {300, 300 * step},   // above the corner
        {20, 220.0f},        // below it: the corner stretches the axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_significant);
        std::vector<float> spectrum(n, 0.001f);
        spectrum[4] = 1.0f;
        // A value of 0.02 beside the peak of 1 counts as significant, while the 0.001 that fills
        // the rest does not.
        spectrum[c.last_significant - 1] = 0.02f;
        AXISREC axes;
        SCALE_SPEC(dt, spectrum.data(), n, axes);
        EXPECT_FLOAT_EQ(tv::nyquist, 2000.0f);
        const Linear x = linnx(0.0f, c.xmax);
        const Linear y = linnx(0.0f, 1.0f);
        EXPECT_FLOAT_EQ(axes.XSTART, x.start);
        EXPECT_FLOAT_EQ(axes.XSTEP, x.step);
        EXPECT_EQ(axes.NX, x.n);
        EXPECT_EQ(axes.NY, y.n);
        EXPECT_FLOAT_EQ(axes.YSTEP, y.step);
        // XLEN and YLEN are the lengths of one interval, so the whole axes stay 8 by 6 however
        // many intervals the rounding gives.
        EXPECT_FLOAT_EQ(axes.XLEN, 8.0f / x.n);
        EXPECT_FLOAT_EQ(axes.YLEN, 6.0f / y.n);
        EXPECT_FLOAT_EQ(axes.XORIG, 1.25f);
        EXPECT_FLOAT_EQ(axes.YORIG, 1.25f);
        EXPECT_TRUE(axes.LBOTTOM && axes.LLEFT);
        EXPECT_FALSE(axes.LRIGHT || axes.LTOP || axes.LXLOG || axes.LYLOG);
    }
}

TEST_F(ScaleTest, SpectrumWithoutSignificantValuesKeepsTheLastUpperFrequency) {
    const int n = 256;
    std::vector<float> spectrum(n, 0.0f);
    spectrum[199] = 1.0f;  // value 200 at dt 1 ms: 200 * 500/255 Hz
    // With the last corner at 0 the spectrum alone decides the upper frequency.
    tv::filter_settings.Freq4 = 0.0f;
    AXISREC axes;
    SCALE_SPEC(1.0f, spectrum.data(), n, axes);
    const Linear first = linnx(0.0f, 200.0f * 500.0f / 255.0f);
    EXPECT_FLOAT_EQ(axes.XSTEP, first.step);
    // All values missing: the previous upper frequency. One value: no step.
    std::fill(spectrum.begin(), spectrum.end(), 1.0e20f);
    AXISREC again;
    SCALE_SPEC(1.0f, spectrum.data(), n, again);
    EXPECT_FLOAT_EQ(again.XSTEP, first.step);
    EXPECT_EQ(again.NX, first.n);
    // With n = 1 the step would divide by n - 1 = 0, so the upper frequency found before must be
    // kept.
    SCALE_SPEC(1.0f, spectrum.data(), 1, again);
    EXPECT_EQ(again.NX, first.n);
    // dt 0: no frequencies, but the axes are still round and finite.
    SCALE_SPEC(0.0f, spectrum.data(), n, again);
    // The formula 1000 / (2 dt) has no finite value here; 0 is also the Nyquist frequency for
    // which the hit test finds no corner.
    EXPECT_EQ(tv::nyquist, 0.0f);
    EXPECT_TRUE(std::isfinite(again.XSTEP) && again.XSTEP != 0.0f);
}

TEST_F(ScaleTest, ImpulseAxisShowsTheMiddleHalf) {
    struct Case {
        int n;
        float start, step;
    };
    // The axis starts at (n - 1)/4 and is (n - 1)/2 long: for 512 samples 511/4 = 127.75 and 511/2
    // = 255.5. One sample would give a length of 0, so 1 takes its place.
    for (const Case c : {Case{1001, 250.0f, 500.0f}, Case{512, 127.75f, 255.5f}, Case{1, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.n);
        AXISREC axes;
        // The null trace shows that the limits come from the sample count alone; the amplitude
        // axis is the same for every response.
        SCALE_WAVE(nullptr, c.n, axes);
        EXPECT_FLOAT_EQ(axes.XSTART, c.start);
        EXPECT_FLOAT_EQ(axes.XSTEP, c.step);
        EXPECT_EQ(axes.NX, 1);
        EXPECT_FLOAT_EQ(axes.XLEN, 8.0f);
        const Linear y = linnx(-0.5f, 1.0f);
        EXPECT_FLOAT_EQ(axes.YSTART, y.start);
        EXPECT_EQ(axes.NY, y.n);
        EXPECT_FALSE(axes.LBOTTOM || axes.LLEFT || axes.LRIGHT);
    }
}

}  // namespace

namespace {

namespace t = tv::testing;

// The spectrum and impulse plots drawn into a window, read back from the
// drawing journal.
class FilterPlot : public tv::test::PlotWindow {
protected:
    // Shared by the scaling call, the plot and drawn_at; a test must scale it before it looks for
    // points.
    AXISREC axes{};
    // These overrides replace the base fixture's, so they call it explicitly: the window is set up
    // before anything else and taken down last.
    void SetUp() override {
        PlotWindow::SetUp();
        tv::reset_display_records();
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
        start_screen();
    }
    void TearDown() override {
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
        PlotWindow::TearDown();
    }
    // The points of every polyline drawn in a colour, in page units.
    static std::vector<std::pair<float, float>> points_in(int colour) {
        std::vector<std::pair<float, float>> out;
        for (const t::DrawPrimitive& p : t::journal(0)) {
            if (p.kind != "line" || p.colour != colour) continue;
            // The values hold x and y in turn, so 1, 2, 3, 4 gives the points (1, 2) and (3, 4).
            // Testing k + 1 against the size keeps an empty list from wrapping around, as size() -
            // 1 would.
            for (std::size_t k = 0; k + 1 < p.values.size(); k += 2) out.emplace_back(p.values[k], p.values[k + 1]);
        }
        return out;
    }
    bool drawn_at(const std::vector<std::pair<float, float>>& pts, float x, float y) const {
        // Only the ends of strokes are compared, within 0.002 page units. A curve that merely
        // passes through the point between two of its ends is not found.
        const float px = axes.XORIG + PLOFX(x, axes), py = axes.YORIG + PLOFY(y, axes);
        for (const auto& [a, b] : pts)
            if (tv::test::near(a, px, 2e-3f) && tv::test::near(b, py, 2e-3f)) return true;
        return false;
    }
};

TEST_F(FilterPlot, ResponseRunsThroughTheCornerPointsOfEachBand) {
    // 512 values at dt = 0.25 ms: fN = 2000 Hz.
    const int n = 512;
    const float dt = 0.25f;
    std::vector<float> spectrum(n, 0.5f);
    struct Case {
        bool two_bands;
        int count;
    };
    for (const Case c : {Case{false, 6}, Case{true, 12}}) {
        SCOPED_TRACE(c.two_bands ? "two bands" : "one band");
        tv::filter_settings.two_bands = c.two_bands;
        SCALE_SPEC(dt, spectrum.data(), n, axes);
        // Drops the strokes of the round before, which would otherwise satisfy the checks of this
        // one.
        restart_journal();
        PLOTSPEC(spectrum.data(), n, dt, axes);
        EXPECT_FLOAT_EQ(tv::nyquist, 2000.0f);
        const tv::FilterSettings& s = tv::filter_settings;
        const float f[8] = {s.Freq1, s.Freq2, s.Freq3, s.Freq4, s.Freq5, s.Freq6, s.Freq7, s.Freq8};
        const tv::ResponseCorners& rc = tv::response_corners;
        ASSERT_EQ(rc.count, c.count);
        const auto response = points_in(display_flags.KTRAC);
        for (int b = 0; b < c.count / 6; ++b) {
            const float* q = f + 4 * b;
            // The middle corners are the means of their ramp's ends. With the default settings
            // band 1 has its corners at 10, 15, 20, 160, 190 and 220 Hz.
            const float want_x[6] = {q[0], (q[0] + q[1]) / 2, q[1], q[2], (q[2] + q[3]) / 2, q[3]};
            const float want_y[6] = {0.01f, 0.49f, 0.99f, 0.99f, 0.49f, 0.01f};
            for (int k = 0; k < 6; ++k) {
                SCOPED_TRACE(6 * b + k + 1);
                EXPECT_FLOAT_EQ(rc.x[6 * b + k], want_x[k] * 2000.0f);
                EXPECT_FLOAT_EQ(rc.y[6 * b + k], want_y[k]);
                EXPECT_TRUE(drawn_at(response, rc.x[6 * b + k], rc.y[6 * b + k]));
            }
        }
        // The markers: more response strokes than the line through the
        // corners alone needs.
        EXPECT_GT(response.size(), static_cast<std::size_t>(2 * c.count));
        // The local name hides the fixture's method, so the call needs this->.
        const auto texts = this->texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Amplitude"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Frequency (Hz)"), texts.end());
    }
}

TEST_F(FilterPlot, NegativeIntervalDrawsTheSameSpectrumWithoutTheResponse) {
    const int n = 512;
    std::vector<float> spectrum(n);
    for (int i = 0; i < n; ++i) spectrum[i] = 0.5f + 0.4f * std::sin(0.05f * i);
    SCALE_SPEC(0.25f, spectrum.data(), n, axes);
    restart_journal();
    PLOTSPEC(spectrum.data(), n, 0.25f, axes);
    const auto with_response = points_in(display_flags.KSPEC);
    // A copy, because the plot writes the global corners and the second drawing is compared with
    // what the first one set.
    const tv::ResponseCorners before = tv::response_corners;
    ASSERT_EQ(before.count, 6);
    // The last value lies at exactly fN = 2000 Hz.
    EXPECT_TRUE(drawn_at(with_response, 2000.0f, spectrum[n - 1]));
    EXPECT_TRUE(drawn_at(with_response, 0.0f, spectrum[0]));

    tv::filter_settings.Freq1 = 0.2f;  // would move the corners if they were set
    restart_journal();
    // The sign only switches the response off. The frequencies come from the size of the interval,
    // so the curve must match the first one point for point.
    PLOTSPEC(spectrum.data(), n, -0.25f, axes);
    EXPECT_FLOAT_EQ(tv::nyquist, 2000.0f);
    EXPECT_EQ(points_in(display_flags.KSPEC), with_response);
    EXPECT_TRUE(points_in(display_flags.KTRAC).empty());
    EXPECT_EQ(tv::response_corners.x, before.x);
    EXPECT_EQ(tv::response_corners.count, before.count);
}

TEST_F(FilterPlot, TooFewValuesOrNoIntervalDrawNoCurve) {
    std::vector<float> spectrum(4, 1.0f);
    SCALE_SPEC(0.25f, spectrum.data(), 4, axes);
    struct Case {
        int n;
        float dt;
    };
    for (const Case c : {Case{1, 0.25f}, Case{4, 0.0f}}) {
        SCOPED_TRACE(c.n);
        restart_journal();
        PLOTSPEC(spectrum.data(), c.n, c.dt, axes);
        EXPECT_TRUE(points_in(display_flags.KSPEC).empty());
        EXPECT_TRUE(points_in(display_flags.KTRAC).empty());
        EXPECT_EQ(tv::response_corners.count, 0);
        EXPECT_FALSE(points_in(display_flags.KGRID).empty());  // the frame is still drawn
        // One value or a zero interval would make the frequency step a division by zero; no
        // infinite or undefined coordinate may reach the drawing.
        for (const t::DrawPrimitive& p : t::journal(0))
            for (float v : p.values) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(FilterPlot, ImpulseResponseIsDrawnSampleBySample) {
    const int n = 1001;
    std::vector<float> spike(n), response(n);
    ASSERT_EQ(WAVELET(spike.data(), response.data(), n, 0), 0);
    SCALE_WAVE(response.data(), n, axes);
    restart_journal();
    PLOTWAVELET(response.data(), n, axes);
    const auto curve = points_in(display_flags.KTRAC);
    // The middle half of the trace is shown; its samples are all drawn, the
    // rest clipped away.
    for (int i : {250, 400, 499, 500, 501, 750}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(drawn_at(curve, static_cast<float>(i), response[i]));
    }
    for (const auto& [x, y] : curve) {
        EXPECT_GE(x, axes.XORIG - 0.1f);
        EXPECT_LE(x, axes.XORIG + 8.1f);
    }
    EXPECT_FALSE(points_in(display_flags.KGRID).empty());
}

}  // namespace
