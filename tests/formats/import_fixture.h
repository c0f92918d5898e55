#pragma once
// Shared pieces of the import tests: small shot records written as SEG-2 or
// SEG-Y files, and a recorder of the message boxes shown through the harness.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/seg2.h"
#include "formats/segy.h"
#include "kit/testing.h"
#include "storage/shot_record.h"

namespace tv::test {

// A record of n traces of ns samples at dt ms, geophones from x0 by dx, a
// spike at sample 20 + trace so a picker finds something.
inline SHOTREC import_record(int n, int ns, float dt, float x0, float dx) {
    SHOTREC sr;
    sr.NTRACE = n;
    sr.NSAMP = ns;
    int status = 0;
    ALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    sr.DT = dt;
    sr.UNITS = "m";
    for (int j = 1; j <= n; ++j) {
        sr.GEOLOC[j - 1] = x0 + dx * static_cast<float>(j - 1);
        for (int s = 1; s <= ns; ++s) sr.TRACES(s, j) = s >= 20 + j ? 100.0f : 0.0f;
        sr.TRACEMAX[j - 1] = 100.0f;
    }
    sr.AMPMIN = 0.0f;
    sr.AMPMAX = 100.0f;
    return sr;
}

// The shot position of the record and of each of its traces (the SEG-2
// writer stores it per trace).
inline void place_shot(SHOTREC& sr, float x) {
    sr.SHOTX = x;
    for (float& v : sr.SHOTLOCX) v = x;
}

// A message text as the harness logs it: line breaks as LF alone.
inline std::string lf(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

inline void write_seg2(const SHOTREC& sr, const std::string& path) {
    ASSERT_EQ(SEG2OUT(sr, path), 0) << path;
}

inline void write_segy(SHOTREC sr, const std::string& path) {
    int status = 0;
    SEGYOUT(sr, path, status, {.format = 5, .ebcdic = false, .big_endian = false});
    ASSERT_EQ(status, 0) << path;
}

// Answers every message box with OK and keeps its text; call arm(n) with the
// number of boxes a step may show (unused answers are dropped by disarm()).
class BoxRecorder {
  public:
    std::vector<std::string> texts;
    void arm(int n) {
        for (int i = 0; i < n; ++i)
            tv::testing::respond([this](const tv::testing::ModalRequest& r) {
                texts.push_back(r.text);
                tv::testing::ModalAnswer a;
                a.button = 1;
                return a;
            });
    }
};

}  // namespace tv::test
