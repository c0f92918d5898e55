#pragma once
// Small shot records for the shot-window tests, a message recorder, and the
// round limits an axis is expected to take.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "library/round_limits.h"
#include "shotwindow/message_sink.h"
#include "storage/shot_record.h"

namespace tv::test {

// A record of ntr traces of ns samples at dt ms: sample i of trace j is
// f(i, j) (both from 1), geophone j at 5 (j - 1), no picks, unchanged.
template <typename F>
SHOTREC shot_record(int ns, int ntr, float dt, F f) {
    SHOTREC sr;
    sr.NSAMP = ns;
    sr.NTRACE = ntr;
    sr.DT = dt;
    int status = 0;
    ALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    for (int j = 1; j <= ntr; ++j) {
        for (int i = 1; i <= ns; ++i) sr.TRACES(i, j) = f(i, j);
        sr.GEOLOC[j - 1] = 5.0f * (j - 1);
    }
    sr.LPICKSAVED = true;
    return sr;
}

inline SHOTREC shot_record(int ns, int ntr, float dt = 1.0f) {
    return shot_record(ns, ntr, dt, [](int, int) { return 0.0f; });
}

class Messages : public tv::MessageSink {
public:
    std::vector<std::string> texts;
    void message(std::string_view text) override { texts.emplace_back(text); }
};

// The round limits LINNX gives for lo..hi.
struct Linear {
    float start;
    float step;
    int n;
    int minor;
};

inline Linear linnx(float lo, float hi) {
    Linear l{};
    LINNX(lo, hi, l.start, l.step, l.n, l.minor);
    return l;
}

}  // namespace tv::test
