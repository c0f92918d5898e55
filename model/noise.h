#pragma once
// Random noise for synthetic travel times: uniform deviates from three
// linear congruential generators with a 97-entry shuffle table, and normal
// deviates from them by the polar method. The generator state is kept for the
// whole run and shared by both routines; the seed is the caller's 16-bit cell.

#include <cstdint>

// A uniform deviate between 0 and 1. A seed below 0, or the first call of the
// run, starts the sequence afresh from the seed and sets the seed to 1.
float RAN1(std::int16_t& seed);

// A normal deviate of mean 0 and standard deviation 1. Each accepted pair of
// uniform deviates gives two: the second is kept and returned by the next
// call, which draws no uniform deviate.
float GASDEV(std::int16_t& seed);

namespace tv {
// Puts the generators back to their start-up state (for tests).
void reset_noise_state();
}  // namespace tv
