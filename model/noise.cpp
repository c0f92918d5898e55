#include "model/noise.h"

#include <cmath>

namespace {

constexpr int kM1 = 259200, kA1 = 7141, kC1 = 54773;
constexpr int kM2 = 134456, kA2 = 8121, kC2 = 28411;
constexpr int kM3 = 243000, kA3 = 4561, kC3 = 51349;
// 1/M1 and 1/M2 as single-precision factors.
constexpr float kRM1 = 3.8580247e-6f;
constexpr float kRM2 = 7.4373775e-6f;
constexpr int kTable = 97;

struct NoiseState {
    int ix1 = 0;
    int ix2 = 0;
    int ix3 = 0;
    float table[kTable] = {};
    bool initialised = false;
    bool waiting = false;  // a second normal deviate waits
    float waiting_deviate = 0.0f;
};
NoiseState g_noise;

// The uniform deviate made of the first two generators' states.
float combine(int ix1, int ix2) {
    return (static_cast<float>(ix1) + static_cast<float>(ix2) * kRM2) * kRM1;
}

}  // namespace

namespace tv {
void reset_noise_state() {
    g_noise = NoiseState{};
}
}  // namespace tv

float RAN1(std::int16_t& seed) {
    NoiseState& s = g_noise;
    if (seed < 0 || !s.initialised) {
        s.ix1 = (kC1 - seed) % kM1;
        s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
        s.ix2 = s.ix1 % kM2;
        s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
        s.ix3 = s.ix1 % kM3;
        for (float& entry : s.table) {
            s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
            s.ix2 = (kA2 * s.ix2 + kC2) % kM2;
            entry = combine(s.ix1, s.ix2);
        }
        s.initialised = true;
        seed = 1;
    }
    s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
    s.ix2 = (kA2 * s.ix2 + kC2) % kM2;
    s.ix3 = (kA3 * s.ix3 + kC3) % kM3;
    const int j = (kTable * s.ix3) / kM3;  // 0-based place in the table
    const float deviate = s.table[j];
    s.table[j] = combine(s.ix1, s.ix2);
    return deviate;
}

float GASDEV(std::int16_t& seed) {
    NoiseState& s = g_noise;
    if (s.waiting) {
        s.waiting = false;
        return s.waiting_deviate;
    }
    float v1 = 0.0f;
    float v2 = 0.0f;
    float r = 0.0f;
    do {
        v1 = 2.0f * RAN1(seed) - 1.0f;
        v2 = 2.0f * RAN1(seed) - 1.0f;
        r = v1 * v1 + v2 * v2;
    } while (!(r > 0.0f && r < 1.0f));
    const float f = std::sqrt(-2.0f * std::log(r) / r);
    s.waiting_deviate = v1 * f;
    s.waiting = true;
    return v2 * f;
}
