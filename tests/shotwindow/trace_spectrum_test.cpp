// The spectrum of the visible part of a record, and its text file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "library/binary_file.h"
#include "shotwindow/spectrum.h"
#include "shotwindow/trace_spectrum.h"
#include "tests/common/testdata.h"
#include "tests/shotwindow/shot_fixtures.h"

namespace {

using tv::test::Messages;
using tv::test::shot_record;

// The filter settings and the write failure outlive a single test, so they are reset around each
// one. TearDown also runs after a failed ASSERT, which keeps an armed write failure from reaching
// the next test.
class TraceSpectrumTest : public ::testing::Test {
protected:
    void SetUp() override { tv::reset_filter_settings(); }
    void TearDown() override {
        tv::reset_filter_settings();
        tv::fail_writes_after(-1);
    }
};

// The values vary with both indices, so a stack over the wrong traces or samples gives other sums.
// The record lasts 500 * 0.5 = 250.
SHOTREC record() {
    return shot_record(500, 8, 0.5f, [](int i, int j) { return std::sin(0.07f * i * j) + j; });
}

// A vertical display showing traces x0..x1 and times y1 (top) .. y0 (bottom).
AXISREC view(float x0, float x1, float y_top, float y_bottom) {
    AXISREC a;
    a.XSTART = x0;
    // With a single division the step is the whole range. For times 50.6 to 177.9 YSTART is 177.9
    // and YSTEP is -127.3, negative as on a scaled vertical display.
    a.XSTEP = x1 - x0;
    a.NX = 1;
    a.YSTART = y_bottom;
    a.YSTEP = y_top - y_bottom;
    a.NY = 1;
    return a;
}

// Times are rounded to samples: 50.6 / 0.5 = 101.2 gives 101 and 177.9 / 0.5 = 355.8 gives 356,
// together 256 samples. Trace numbers are cut off instead, so 5.7 ends at trace 5, not 6.
TEST_F(TraceSpectrumTest, StacksTheVisibleTracesOverTheVisibleSamples) {
    // Traces 3 to 5, times that round to samples 101 to 356.
    const SHOTREC sr = record();
    TRPARMS tp;
    const AXISREC axes = view(3.2f, 5.7f, 50.6f, 177.9f);
    tv::TraceSpectrum ts;
    Messages m;
    ASSERT_EQ(tv::visible_trace_spectrum(sr, tp, axes, ts, m), 0);
    EXPECT_EQ(ts.s1, 101);
    EXPECT_EQ(ts.s2, 356);
    EXPECT_EQ(ts.first, 3);
    EXPECT_EQ(ts.last, 5);
    ASSERT_EQ(ts.stacked.size(), 256u);
    EXPECT_EQ(ts.spectrum.size(), 128u);
    for (int k = 1; k <= 256; ++k)
        EXPECT_FLOAT_EQ(ts.stacked[k - 1], sr.TRACES(100 + k, 3) + sr.TRACES(100 + k, 4) +
                                               sr.TRACES(100 + k, 5));
    EXPECT_EQ(ts.m, 26);  // NINT(25.6)
    std::vector<float> want(128);
    ASSERT_EQ(SPECTRUM(ts.stacked.data(), want.data(), 256, 26), 0);
    // Exact equality is fair here, since the same routine runs on the same stacked values with the
    // same arguments.
    EXPECT_EQ(ts.spectrum, want);
    EXPECT_TRUE(m.texts.empty());
}

TEST_F(TraceSpectrumTest, VisibleRanges) {
    const SHOTREC sr = record();  // geophones at 0, 5, ..., 35
    struct Case {
        const char* name;
        bool vertical, geopos;
        AXISREC axes;
        int s1, s2, first, last;
    };
    AXISREC horizontal;  // time along x, traces down the page
    horizontal.XSTART = 50.6f;
    horizontal.XSTEP = 127.3f;
    horizontal.NX = 1;
    horizontal.YSTART = 6.9f;
    horizontal.YSTEP = -5.0f;
    horizontal.NY = 1;
    // By position, 12 to 27 takes in the geophones at 15, 20 and 25, which are traces 4 to 6. The
    // horizontal view runs from 6.9 down to 1.9, cut off to traces 6 and 1. Ranges beyond the
    // record are held to its 500 samples and 8 traces.
    const Case cases[] = {
        {"by position", true, true, view(12.0f, 27.0f, 0.0f, 500.0f), 1, 500, 4, 6},
        {"horizontal", false, false, horizontal, 101, 356, 1, 6},
        {"beyond the record", true, false, view(-20.0f, 90.0f, -40.0f, 9000.0f), 1, 500, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRPARMS tp;
        tp.LVERTICAL = c.vertical;
        tp.LGEOPOS = c.geopos;
        tv::TraceSpectrum ts;
        Messages m;
        ASSERT_EQ(tv::visible_trace_spectrum(sr, tp, c.axes, ts, m), 0);
        EXPECT_EQ(ts.s1, c.s1);
        EXPECT_EQ(ts.s2, c.s2);
        EXPECT_EQ(ts.first, c.first);
        EXPECT_EQ(ts.last, c.last);
    }
}

// An empty view is no error: the result is 0 and no message appears. The same result object serves
// all three calls, so the last one must also clear the zeros left by the second.
TEST_F(TraceSpectrumTest, NothingVisible) {
    const SHOTREC sr = record();
    TRPARMS tp;
    tv::TraceSpectrum ts;
    Messages m;
    // Times after the record: no samples, no spectrum.
    ASSERT_EQ(tv::visible_trace_spectrum(sr, tp, view(1.0f, 8.0f, 400.0f, 600.0f), ts, m), 0);
    EXPECT_TRUE(ts.stacked.empty());
    EXPECT_TRUE(ts.spectrum.empty());
    // Traces off to the side: a spectrum of zeros.
    ASSERT_EQ(tv::visible_trace_spectrum(sr, tp, view(20.0f, 30.0f, 0.0f, 100.0f), ts, m), 0);
    EXPECT_GT(ts.first, ts.last);
    ASSERT_FALSE(ts.spectrum.empty());
    for (float v : ts.spectrum) EXPECT_EQ(v, 0.0f);
    // No sample interval.
    SHOTREC flat = record();
    flat.DT = 0.0f;
    ASSERT_EQ(tv::visible_trace_spectrum(flat, tp, view(1.0f, 8.0f, 0.0f, 100.0f), ts, m), 0);
    EXPECT_TRUE(ts.spectrum.empty());
    EXPECT_TRUE(m.texts.empty());
}

// The name is cut at its first dot, not its last, so "a.b.c" becomes "a". A dot in first place
// does not count, as nothing would remain before it.
TEST_F(TraceSpectrumTest, ExportName) {
    struct Case {
        const char* name;
        const char* proposed;
    };
    for (const Case c : {Case{"SHOT01.SG2", "SHOT01"}, Case{"a.b.c", "a"},
                         Case{".hidden", ".hidden"}, Case{"plain", "plain"}, Case{"", ""}})
        EXPECT_EQ(tv::spectrum_export_name(c.name), c.proposed) << c.name;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(TraceSpectrumTest, ExportFile) {
    const std::string path = tv::test::temp_dir() + "/spectrum.dat";
    std::vector<float> spectrum(128, 0.0f);
    // Only the two ends are nonzero, which ties the first and last values to their lines.
    spectrum[0] = 1.0f;
    spectrum[127] = 0.125f;
    Messages m;
    ASSERT_EQ(tv::write_spectrum_file(path, spectrum.data(), 128, 0.5f, m), 0);
    const std::string text = read_file(path);
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Every line, the last included, must end in CR LF; a lone line feed would stay inside a line
    // and spoil the comparisons below.
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines.front(), "0.00000E+00,  1.00000E+00");
    EXPECT_EQ(lines[1], "7.87402E+00,  0.00000E+00");  // 1000 / 127 Hz
    EXPECT_EQ(lines.back(), "1.00000E+03,  1.25000E-01");  // 1000 / (2 dt)
    EXPECT_TRUE(m.texts.empty());
}

TEST_F(TraceSpectrumTest, ExportFailuresAreReportedAndKeepTheOldFile) {
    const std::string dir = tv::test::temp_dir();
    const std::string path = dir + "/old.csv";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the export starts.
    std::ofstream(path) << "previous";
    std::vector<float> spectrum(16, 0.5f);

    // A write that fails part way.
    tv::fail_writes_after(10);
    Messages m;
    EXPECT_EQ(tv::write_spectrum_file(path, spectrum.data(), 16, 1.0f, m), -1);
    tv::fail_writes_after(-1);
    EXPECT_EQ(m.texts, std::vector<std::string>{"CANNOT OPEN FILE: " + path});
    // The old content survives a write that had already begun, so the new text must not go
    // straight over the existing file.
    EXPECT_EQ(read_file(path), "previous");

    // A read-only file, and a folder.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    for (const std::string& target : {path, dir}) {
        Messages r;
        EXPECT_EQ(tv::write_spectrum_file(target, spectrum.data(), 16, 1.0f, r), -1);
        EXPECT_EQ(r.texts, std::vector<std::string>{"CANNOT OPEN FILE: " + target});
    }
    EXPECT_EQ(read_file(path), "previous");
}

}  // namespace
