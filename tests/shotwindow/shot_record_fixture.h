#pragma once
// Shot records made up for the shot window's tests: ntr traces of ns
// samples at dt ms, geophones every `spacing` from 0, trace j a sine burst of
// amplitude j (so the last trace is the loudest), with its extremes filled in.

#include <gtest/gtest.h>

#include <cmath>

#include "storage/shot_record.h"

namespace tv::test {

inline SHOTREC sine_record(int ntr, int ns, float dt = 0.25f, float spacing = 4.0f,
                           float delay = 0.0f) {
    SHOTREC sr;
    sr.SRNAME = "SYNTH";
    sr.NSAMP = ns;
    sr.NTRACE = ntr;
    sr.DT = dt;
    sr.DELAY = delay;
    sr.GEOSPACE = spacing;
    int status = 0;
    ALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    float lo = 0.0f, hi = 0.0f;
    for (int j = 1; j <= ntr; ++j) {
        float peak = 0.0f;
        for (int i = 1; i <= ns; ++i) {
            const float v = static_cast<float>(j) * std::sin(static_cast<float>(i) * 0.15f);
            sr.TRACES(i, j) = v;
            peak = std::max(peak, std::fabs(v));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        sr.GEOLOC[j - 1] = spacing * static_cast<float>(j - 1);
        sr.TRACEMAX[j - 1] = peak;
    }
    sr.AMPMIN = lo;
    sr.AMPMAX = hi;
    sr.LPICKSAVED = true;
    return sr;
}

}  // namespace tv::test
