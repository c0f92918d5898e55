#pragma once
// The automatic first-break pickers on one trace, and the refinement of a
// pick. Each picker reads the n samples x(1..n) of a trace (pointer to the
// first sample) and writes a sample number counted from 1 into pick; none of
// them changes the trace or keeps anything between calls.
//
// The pickers reproduce the system's rules exactly, including the ones that
// look odd (the Hatherly statistics, the box picker's average over P + 1
// boxes divided by P); the record-level commands (picker_records.h) add the
// shifts some commands apply to the picks.

#include <vector>

#include "shotwindow/pick_params.h"

// ---- simple picker

// The first sample i (1 <= i <= n - 2m) from which, for j = i .. i + m, the
// trace neither steps back against the pulse by a x s or more between x(j) and
// x(j+1) nor fails to lie beyond b x s at x(j+m-1): below -b s for a negative
// pulse (tried first), above +b s for a positive one. 0 when no i passes,
// also when n - 2m < 1; 1 when m < 0. A scan that would read past the last
// sample (only with m = 0) ends with the i it was testing.
void PICKSV(const float* x, int n, float s, int& pick, float a, float b, int m);

// ---- Hatherly picker

// The three-point smoothing: out(1), out(2), out(n-1), out(n) are copies of
// the input, out(i) = (in(i-1) + 3 in(i) + in(i+1)) / 5 in between. out and
// in must not overlap.
void MWA(float* out, const float* in, int n);

// Picks from running statistics of the smoothed, scaled trace (maximum s
// becomes 100000, noise threshold 100000 p) in up to four passes, the first
// raising the threshold to the running mean, the others halving it; only
// samples i1..i2 can become the pick. 0 when none is found, when s is 0 or
// when i2 is below 14 (no statistics). i1 below 1 counts as 1 and i2 above n
// as n.
void PICKHLY(const float* x, int n, float s, float p, int& pick, int i1, int i2);

namespace tv {
// The arrays PICKHLY picks from, element k for sample k (element 0 unused):
// c the scaled trace (maximum s becomes 100000, samples 1..12 muted), then
// from sample 4 to `last` = i2 - 10 the running mean of |a|; a the smoothed,
// mean-free trace; d the differences of a (0 where not computed). The running
// sums start with samples 2..6 before the loop starts at sample 4, so
// samples 4..6 count twice, and the divisor at sample I is I - 2; sum1..sum4
// hold, at each I from 4 to last, the sums of |d|, |a|, d^2 and a^2 before
// sample I enters them. b(I) and e(I) are the running standard deviations
// of a and of d made from them (0 outside 4..last).
struct HatherlyStatistics {
    std::vector<float> c, a, d;
    std::vector<float> sum1, sum2, sum3, sum4;
    int last = 0;
    float b(int I) const;
    float e(int I) const;
};
// Fills st for the trace x(1..n) (s not 0; i2 above n counts as n). Storage
// st already holds is reused.
void hatherly_statistics(const float* x, int n, float s, int i2, HatherlyStatistics& st);
// PICKHLY with working storage of the caller's (reused over many traces).
int pick_hatherly(const float* x, int n, float s, float p, int i1, int i2,
                  HatherlyStatistics& work);
}  // namespace tv

// ---- box picker

namespace tv {
// Box lengths and tolerances of the box picker, derived from the box set and
// the sample interval dt (ms), each rounded with NINT: the shortest and the
// longest box (pmax not above n), the step between lengths (at least 1), the
// tolerance (at least 2) and its half, and the level in whole percent.
struct BoxLengths {
    int pmin = 0;
    int pmax = 0;
    int step = 1;
    int tolerance = 2;
    int half_tolerance = 1;
    int level_percent = 0;
};
BoxLengths box_lengths(const BoxPickSet& set, float dt, int n);

// The maxima the box picker keeps for one box length, in sample order.
struct BoxMaxima {
    std::vector<float> value;
    std::vector<int> sample;
    int count = 0;
};

// The maximum chosen at the previous box length (-1.0e20 and 0 at the start
// of each PICKBX call).
struct BoxMemory {
    float amplitude = -1.0e20f;
    int sample = 0;
};

// Text shown when PICKBX cannot obtain its working storage.
inline constexpr const char* kPickBxAllocationFailure = "Allocation failure in PickBx";
}  // namespace tv

namespace tv {
// The box function of length p (with ibeg + p - 1 <= iend <= n) in
// box(1..n): box(ibeg + p - 1) the sum of y(ibeg .. ibeg + p - 1), each later
// box(j) up to min(iend + p - 1, n - 1) the sum of the p samples ending at j,
// 0 elsewhere. top is the largest box(j) from j = ibeg + p on (-1.0e20 when
// none is computed); average the sum of the p + 1 boxes from
// box(ibeg + p - 1) on (not past n), divided by p.
struct BoxFunction {
    float top = -1.0e20f;
    float average = 0.0f;
};
BoxFunction box_function(const float* y, int n, int ibeg, int iend, int p, float* box);
// box_function for two lengths p1 < p2 (both fitting) at once; without
// with_top the tops are left at -1.0e20.
void box_function_pair(const float* y, int n, int ibeg, int iend, int p1, float* box1,
                       BoxFunction& f1, int p2, float* box2, BoxFunction& f2, bool with_top);
}  // namespace tv

// Weighted running mean in place: y(i) becomes the mean of y(i) and y(i-1),
// y(i+1) with weight 1 and y(i-k), y(i+k) with weight 1/k for k = 2..m, of the
// values before the call; neighbours outside 1..n are left out of the sum and
// of the weights.
void TRIFILT(float* y, int n, int m);

// On the box function box(1..n): from j = pos to iend - 2, the first j with
// box(j) <= box(j+1) > box(j+2) and box(j+1) > level. found tells whether one
// was found; pos is then left just past it (the maximum is sample pos - 1).
void FMAX(const float* box, int iend, float level, int& pos, bool& found);
// As FMAX for the end of the trough after a maximum: the first j from pos
// with box(j) <= box(j+1) < box(j+2) and box(j+1) < -level (the first sample
// below -level where the box function rises again); the trough end is
// sample pos - 1 after a find.
void FMIN(const float* box, int iend, float level, int& pos, bool& found);
// The maxima of the box function of box length p from sample ibeg + p on:
// alternating FMAX and FMIN, a maximum is kept when 2/3 of its value is at
// least the value at its trough end; stops after max_count maxima, at iend,
// or when a search finds nothing. Returns the number kept.
int FINDMAX(const float* box, int ibeg, int iend, int p, float level, int max_count,
            tv::BoxMaxima& maxima);
// The test of one box length: the first kept maximum above the threshold
// (pct_of_average percent of the mean of the kept values with use_average,
// else low) gives the pick sample - (cycles_back + 1) p when it lies within
// the half tolerance of the remembered sample and did not grow; otherwise it
// becomes the remembered maximum. With none above the threshold the first
// kept maximum is remembered; with none kept the memory stays. Returns true
// when pick was set.
bool TESTMAX(const tv::BoxMaxima& maxima, const tv::BoxPickSet& set, float low,
             int half_tolerance, int p, tv::BoxMemory& memory, int& pick);

// Picks with boxes (running sums of the smoothed trace) of the lengths of
// box_lengths over samples ibeg..iend (ibeg below 1 counts as 1, iend above n
// as n). pick is -1 when no box length gives one; box lengths that do not
// fit between ibeg and iend, and lengths below 1, are not tried. Returns 0,
// or -1 when the working storage cannot be obtained: pick is then 0 and the
// caller shows tv::kPickBxAllocationFailure.
int PICKBX(const float* x, int n, int ibeg, int iend, float dt, int& pick,
           const tv::BoxPickSet& set);

// ---- wavelet picker

// out(i) = (x(i) w(1) + ... + x(i+nw-1) w(nw)) / nw for i = 1 .. n - nw, 0
// for the last nw samples (all n when nw >= n). out must not overlap x.
void CROSSCOR(float* out, const float* x, int n, const float* w, int nw);

// The first strong correlation peak c(k) flanked at distance q by two lobes
// of the opposite sign and similar size, moved on to a later one only when it
// is f times stronger, then moved to the best-shaped sample within q of it.
// s is the largest magnitude in c, t the amplitude fraction, e the side-lobe
// tolerance. pick is 0 when there is none.
void PICKWV(const float* c, int n, float s, int& pick, float f, float t, float e, int q);

// ---- refinement

// Moves pick (above 0) to the first sample near it where the trace leaves
// the noise for good: a run of 16 samples beyond twice the noise level of
// the start of the trace, on one side. At most 5 rounds; the pick stays
// where no run is found. A run that would reach past the last sample fails.
void REFINEP(const float* x, int n, int& pick);
