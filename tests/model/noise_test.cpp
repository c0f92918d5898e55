#include "model/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class Noise : public ::testing::Test {
  protected:
    void SetUp() override { tv::reset_noise_state(); }
};

std::vector<float> uniforms(std::int16_t& seed, int n) {
    std::vector<float> u(n);
    for (float& v : u) v = RAN1(seed);
    return u;
}

}  // namespace

TEST_F(Noise, UniformSequenceFromSeedZero) {
    std::int16_t seed = 0;
    const float want[] = {0.274272f, 0.569061f, 0.325303f, 0.0560889f, 0.748376f, 0.413594f};
    for (float w : want) EXPECT_NEAR(RAN1(seed), w, 1.0e-6f);
    EXPECT_EQ(seed, 1);  // set by the first call, then left alone
}

TEST_F(Noise, NegativeSeedRestartsTheSequence) {
    std::int16_t seed = -5;
    const std::vector<float> first = uniforms(seed, 50);
    EXPECT_EQ(seed, 1);
    EXPECT_NEAR(first[0], 0.151506f, 1.0e-6f);
    EXPECT_NEAR(first[1], 0.829547f, 1.0e-6f);
    EXPECT_NEAR(first[2], 0.695962f, 1.0e-6f);
    uniforms(seed, 17);  // somewhere further on
    seed = -5;
    EXPECT_EQ(uniforms(seed, 50), first);

    // Seed 0 restarts only the first time: afterwards it continues.
    tv::reset_noise_state();
    std::int16_t zero = 0;
    const std::vector<float> z = uniforms(zero, 3);
    zero = 0;
    EXPECT_NE(RAN1(zero), z[0]);
    zero = -1;
    EXPECT_NE(uniforms(zero, 3), z);  // another seed, another sequence
}

TEST_F(Noise, NormalDeviatesComeInPairsFromAcceptedUniforms) {
    std::int16_t seed = 0;
    const float want[] = {0.506912f, -1.656862f, -0.403419f, -0.158762f,
                          -0.526755f, 1.514169f, -0.632979f, 0.105785f};
    for (float w : want) EXPECT_NEAR(GASDEV(seed), w, 2.0e-6f);

    // Replay the uniforms: each deviate pair comes from the first pair with
    // 0 < S < 1 (rejected pairs consume their two uniforms), the second
    // deviate of a pair is returned by the next call without drawing.
    tv::reset_noise_state();
    std::int16_t useed = 0;
    const std::vector<float> u = uniforms(useed, 400);
    tv::reset_noise_state();
    seed = 0;
    std::size_t next = 0;
    int rejected = 0;
    while (next + 1 < u.size() - 20) {
        float v1 = 0.0f, v2 = 0.0f, s = 0.0f;
        do {
            v1 = 2.0f * u[next] - 1.0f;
            v2 = 2.0f * u[next + 1] - 1.0f;
            s = v1 * v1 + v2 * v2;
            next += 2;
            if (!(s > 0.0f && s < 1.0f)) ++rejected;
        } while (!(s > 0.0f && s < 1.0f));
        const float f = std::sqrt(-2.0f * std::log(s) / s);
        EXPECT_EQ(GASDEV(seed), v2 * f);
        EXPECT_EQ(GASDEV(seed), v1 * f);
    }
    EXPECT_GT(rejected, 10);
    // The generator stands right after the uniforms the deviates used.
    EXPECT_EQ(RAN1(seed), u[next]);
}

TEST_F(Noise, WaitingDeviateSurvivesIntoTheNextTransfer) {
    std::int16_t seed = 0;
    const float first = GASDEV(seed);
    const float waiting = GASDEV(seed);
    tv::reset_noise_state();
    seed = 0;
    EXPECT_EQ(GASDEV(seed), first);
    std::int16_t other = -9;  // a restart of the uniforms does not drop it
    EXPECT_EQ(GASDEV(other), waiting);
}

TEST_F(Noise, Statistics) {
    std::int16_t seed = 0;
    const int n = 100000;
    double sum = 0.0;
    int bins[10] = {};
    for (int i = 0; i < n; ++i) {
        const float u = RAN1(seed);
        ASSERT_GT(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        sum += u;
        ++bins[static_cast<int>(u * 10.0f)];
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    double chi2 = 0.0;
    for (int b : bins) chi2 += (b - n / 10.0) * (b - n / 10.0) / (n / 10.0);
    EXPECT_LT(chi2, 27.9);  // 9 degrees of freedom, 0.1 %

    double s1 = 0.0, s2 = 0.0;
    int within1 = 0;
    for (int i = 0; i < n; ++i) {
        const double g = GASDEV(seed);
        s1 += g;
        s2 += g * g;
        if (std::fabs(g) < 1.0) ++within1;
    }
    const double mean = s1 / n;
    EXPECT_NEAR(mean, 0.0, 0.01);
    EXPECT_NEAR(std::sqrt(s2 / n - mean * mean), 1.0, 0.01);
    EXPECT_NEAR(within1 / double(n), 0.6827, 0.005);
}
