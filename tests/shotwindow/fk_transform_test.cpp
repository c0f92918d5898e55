// The f-k transform, its spectrum, the fan filter, and the progress and
// cancel path.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "shotwindow/fk_transform.h"
#include "shotwindow/spectrum.h"

namespace {

// Records what the transforms show and cancels at a chosen poll.
class Recorder : public tv::TransformProgress {
public:
    int cancel_at_poll = 0;  // 0: never
    int polls = 0;
    bool shown = false;
    std::vector<std::string> stages;
    std::vector<int> bars;
    std::vector<std::string> messages;

    void open(std::string_view stage) override {
        shown = true;
        stages.emplace_back(stage);
        bars.push_back(0);
    }
    void stage(std::string_view text) override { stages.emplace_back(text); }
    void bar(int percent) override { bars.push_back(percent); }
    bool cancelled() override {
        ++polls;
        return cancel_at_poll != 0 && polls == cancel_at_poll;
    }
    void close() override { shown = false; }
    void message(std::string_view text) override { messages.emplace_back(text); }
};

class FkTest : public ::testing::Test {
protected:
    void SetUp() override {
        tv::reset_fk_transform();
        tv::reset_filter_settings();
    }
    void TearDown() override {
        tv::reset_fk_transform();
        tv::reset_filter_settings();
    }
};

// A Ricker wavelet of peak frequency f (Hz) at time t (ms).
float ricker(float t_ms, float f) {
    const double a = std::numbers::pi * f * t_ms / 1000.0;
    return static_cast<float>((1.0 - 2.0 * a * a) * std::exp(-a * a));
}

// ntr traces of n samples (dt ms), one event arriving at t0 + (j - 1) dx / v
// on trace j (v negative: arriving earlier along the line).
std::vector<float> plane_wave(int n, int ntr, float dt, float dx, float v, float t0) {
    std::vector<float> t(static_cast<std::size_t>(n) * ntr);
    for (int j = 0; j < ntr; ++j) {
        const float arrival = t0 + 1000.0f * j * dx / v;
        for (int i = 0; i < n; ++i) t[static_cast<std::size_t>(j) * n + i] = ricker((i + 1) * dt - arrival, 30.0f);
    }
    return t;
}

double energy(const std::vector<float>& v) {
    double e = 0.0;
    for (float x : v) e += double(x) * x;
    return e;
}

TEST_F(FkTest, TwoSpikesGiveZeroWavenumberOnly) {
    // Two traces, a unit spike at sample 1 of each: every frequency has all
    // its power at zero wavenumber (column Nx/2 + 1 = 2).
    const int n = 8;
    std::vector<float> traces(2 * n, 0.0f);
    traces[0] = 1.0f;
    traces[n] = 1.0f;
    Recorder r;
    Array2<float> spectrum;
    int status = 99;
    FKSPECT(traces.data(), spectrum, n, 2, 0, r, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(spectrum.rows(), 4);
    ASSERT_EQ(spectrum.cols(), 2);
    for (int f = 1; f <= 4; ++f) {
        EXPECT_FLOAT_EQ(spectrum(f, 2), 1.0f) << f;
        EXPECT_FLOAT_EQ(spectrum(f, 1), 0.0f) << f;
    }
    const tv::FkSizes sz = tv::fk_sizes();
    EXPECT_EQ(sz.Nt, 8);
    EXPECT_EQ(sz.Nx, 2);
    EXPECT_EQ(sz.pt, 3);
    EXPECT_EQ(sz.px, 1);
}

TEST_F(FkTest, SizesArePowersOfTwoNotBelowTheCounts) {
    std::vector<float> traces(100 * 5, 0.5f);
    Recorder r;
    Array2<float> spectrum;
    int status = 99;
    FKSPECT(traces.data(), spectrum, 100, 5, 10, r, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(tv::fk_sizes().Nt, 128);
    EXPECT_EQ(tv::fk_sizes().Nx, 8);
    EXPECT_EQ(spectrum.rows(), 64);
    EXPECT_EQ(spectrum.cols(), 8);
    float largest = 0.0f;
    for (float v : spectrum.storage()) largest = std::max(largest, v);
    EXPECT_FLOAT_EQ(largest, 1.0f);
    // Progress: the two stages, the bar rising to 100 in each, the dialog
    // closed at the end.
    ASSERT_EQ(r.stages.size(), 2u);
    EXPECT_EQ(r.stages[0], "Time to Frequency     ");
    EXPECT_EQ(r.stages[1], "Distance to Wavenumber");
    EXPECT_EQ(r.bars.size(), 1u + 5u + 128u);
    EXPECT_EQ(r.bars[1], 20);
    EXPECT_EQ(r.bars[5], 100);
    EXPECT_EQ(r.bars.back(), 100);
    EXPECT_FALSE(r.shown);
}

TEST_F(FkTest, WithoutVelocitiesTheTracesComeBack) {
    const int n = 100, ntr = 6;
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> traces(n * ntr);
    for (float& x : traces) x = u(gen);
    Recorder r;
    Array2<float> spectrum;
    int status = 99;
    FKSPECT(traces.data(), spectrum, n, ntr, 0, r, status);
    ASSERT_EQ(status, 0);
    tv::filter_settings.Velocity = {0.0f, 0.0f};
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> back(n * ntr, 99.0f);
        FKTRACES(back.data(), n, ntr, 0.5f, 2.0f, r, status);
        ASSERT_EQ(status, 0);
        for (int i = 0; i < n * ntr; ++i) ASSERT_NEAR(back[i], traces[i], 1.0e-5) << i;
    }
    EXPECT_EQ(r.stages.back(), "Frequency to Time     ");
    EXPECT_EQ(r.stages[r.stages.size() - 2], "Wavenumber to Distance");
}

TEST_F(FkTest, FanFilterRemovesTheDipOfItsSet) {
    // An event moving out along the line at 2000 m/s and one moving in at
    // the same speed. Set 1 acts on the first, set 2 on the second; the other
    // event passes.
    const int n = 256, ntr = 32;
    const float dt = 1.0f, dx = 10.0f;
    struct Case {
        float v;          // the event's velocity (negative: moving in)
        int set;          // the filter set switched on (0 or 1)
        bool removed;
    };
    const Case cases[] = {{2000.0f, 0, true}, {2000.0f, 1, false},
                          {-2000.0f, 1, true}, {-2000.0f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " set " << c.set + 1);
        const std::vector<float> in =
            plane_wave(n, ntr, dt, dx, c.v, c.v > 0 ? 40.0f : 200.0f);
        Recorder r;
        Array2<float> spectrum;
        int status = 99;
        FKSPECT(in.data(), spectrum, n, ntr, 0, r, status);
        ASSERT_EQ(status, 0);
        tv::filter_settings.Velocity = {0.0f, 0.0f};
        tv::filter_settings.Velocity[c.set] = 2000.0f;
        tv::filter_settings.Widths = {0.5f, 0.5f};
        tv::filter_settings.Enhance = {0.0f, 0.0f};
        std::vector<float> out(in.size());
        FKTRACES(out.data(), n, ntr, dt, dx, r, status);
        ASSERT_EQ(status, 0);
        const double ratio = energy(out) / energy(in);
        if (c.removed)
            EXPECT_LT(ratio, 0.2);
        else
            EXPECT_GT(ratio, 0.95);
        // Enhance 1 is no filter at all.
        tv::filter_settings.Enhance = {1.0f, 1.0f};
        FKTRACES(out.data(), n, ntr, dt, dx, r, status);
        for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i], 1.0e-5);
    }
}

TEST_F(FkTest, TwoTracesAreNeverFiltered) {
    // Nx = 2: Nx/2 < 2, no wavenumber to filter.
    const int n = 64;
    const std::vector<float> in = plane_wave(n, 2, 1.0f, 10.0f, 2000.0f, 20.0f);
    Recorder r;
    Array2<float> spectrum;
    int status = 99;
    FKSPECT(in.data(), spectrum, n, 2, 0, r, status);
    tv::filter_settings.Enhance = {0.0f, 5.0f};
    std::vector<float> out(in.size());
    FKTRACES(out.data(), n, 2, 1.0f, 10.0f, r, status);
    ASSERT_EQ(status, 0);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out[i], in[i], 1.0e-5);
}

TEST_F(FkTest, DegenerateSpacingsLeaveTheTracesAlone) {
    // dt = 0 or dx = 0 give no finite apparent velocity: no gain anywhere.
    const int n = 64, ntr = 8;
    const std::vector<float> in = plane_wave(n, ntr, 1.0f, 10.0f, 2000.0f, 20.0f);
    Recorder r;
    Array2<float> spectrum;
    int status = 99;
    FKSPECT(in.data(), spectrum, n, ntr, 0, r, status);
    for (auto [dt, dx] : {std::pair{0.0f, 10.0f}, std::pair{1.0f, 0.0f}}) {
        std::vector<float> out(in.size());
        FKTRACES(out.data(), n, ntr, dt, dx, r, status);
        ASSERT_EQ(status, 0);
        for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i], 1.0e-5);
    }
}

TEST_F(FkTest, CancelLeavesNothingHalfDone) {
    const int n = 32, ntr = 4;
    const std::vector<float> in = plane_wave(n, ntr, 1.0f, 10.0f, 2000.0f, 10.0f);
    // FKSPECT cancelled at its 2nd trace and at its 3rd row: no transform is
    // held and the spectrum is as it was.
    for (int poll : {2, ntr + 3}) {
        Recorder r;
        r.cancel_at_poll = poll;
        Array2<float> spectrum(1, 1, 42.0f);
        int status = 99;
        FKSPECT(in.data(), spectrum, n, ntr, 0, r, status);
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(r.shown);
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(spectrum, Array2<float>(1, 1, 42.0f));
        EXPECT_EQ(tv::fk_sizes().Nt, 0);
        std::vector<float> out(in.size(), 7.0f);
        FKTRACES(out.data(), n, ntr, 1.0f, 10.0f, r, status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(r.messages, std::vector<std::string>{"TRANSFORM DOES NOT EXIST"});
    }
    // FKTRACES cancelled in either stage: traces untouched, and the held
    // transform still the unfiltered one.
    Recorder r;
    Array2<float> spectrum;
    int status = 99;
    FKSPECT(in.data(), spectrum, n, ntr, 0, r, status);
    tv::filter_settings.Widths = {0.5f, 0.5f};
    std::vector<float> reference(in.size());
    FKTRACES(reference.data(), n, ntr, 1.0f, 10.0f, r, status);
    ASSERT_EQ(status, 0);
    for (int poll : {5, n + 2}) {
        Recorder c;
        c.cancel_at_poll = poll;
        std::vector<float> out(in.size(), 7.0f);
        FKTRACES(out.data(), n, ntr, 1.0f, 10.0f, c, status);
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(c.shown);
        EXPECT_EQ(out, std::vector<float>(in.size(), 7.0f));
        FKTRACES(out.data(), n, ntr, 1.0f, 10.0f, r, status);
        EXPECT_EQ(out, reference);
    }
}

TEST_F(FkTest, Refusals) {
    Recorder r;
    int status = 99;
    std::vector<float> out(16);
    FKTRACES(out.data(), 4, 4, 1.0f, 1.0f, r, status);
    EXPECT_EQ(status, -1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "TRANSFORM DOES NOT EXIST");

    // More samples or traces than the held transform has room for.
    std::vector<float> in(4 * 3, 1.0f);
    Array2<float> spectrum;
    FKSPECT(in.data(), spectrum, 4, 3, 0, r, status);
    ASSERT_EQ(status, 0);
    std::vector<float> big(8 * 8);
    for (auto [nn, nt] : {std::pair{5, 3}, std::pair{4, 5}}) {
        FKTRACES(big.data(), nn, nt, 1.0f, 1.0f, r, status);
        EXPECT_EQ(status, -1);
    }
    // Up to the transform's sizes is fine: the padding holds zeros.
    tv::filter_settings.Velocity = {0.0f, 0.0f};
    FKTRACES(big.data(), 4, 4, 1.0f, 1.0f, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(big[3 * 4], 0.0f, 1.0e-6);

    // Storage beyond any memory: the message, nothing held.
    r.messages.clear();
    const int huge = 1 << 30;
    FKSPECT(in.data(), spectrum, huge, huge, 0, r, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(r.messages, std::vector<std::string>{"CANNOT ALLOCATE TEMP ARRAYS IN FKSPECT"});
    EXPECT_EQ(tv::fk_sizes().Nt, 0);

    // Nothing to transform.
    FKSPECT(in.data(), spectrum, 0, 3, 0, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(spectrum.empty());
    EXPECT_EQ(tv::fk_sizes().Nt, 0);
}

}  // namespace
