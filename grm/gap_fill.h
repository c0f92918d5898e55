#pragma once
// Gap filling of one column of the composite section (surface velocities,
// refractor velocities or time-depths at the section's positions).

// Fills the gaps (values of 1.0e10 or more) of values(1..n) at the ascending
// positions(1..n) from the entries that held a value on entry (values filled
// in by this call never serve): choice 1 takes the value of the nearest such
// entry (of two equally near, the later one: the one on the right); any other
// choice interpolates linearly between the entries around the gap. Gaps
// before the first or after the last valid entry are filled only when
// extrapolate is true, with the first or last valid value. A column without
// any value is left as it was.
void INTERPVEL(int choice, bool extrapolate, const float* positions, float* values, int n);
