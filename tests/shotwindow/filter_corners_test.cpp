// The corner handles of the band-pass response: the hit test under the
// pointer and the rules that keep dragged corners in order.

#include "shotwindow/filter_corners.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "shotwindow/filter_response.h"

namespace {

// Checks which corner handle is hot under the pointer and which drags are accepted. Corners are
// numbered from 1, six to a band: foot, middle and knee of the low ramp, then knee, middle and
// foot of the high one. The hit test is given no corner positions, so they must be set from the
// global settings before it is asked; the drag rules work on the settings passed to them. That
// global state is reset before and after each test, so none sees another's corners.
class FilterCorners : public ::testing::Test {
protected:
    void SetUp() override {
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
    }
    void TearDown() override {
        tv::reset_filter_settings();
        tv::reset_filter_response_state();
    }
};

TEST_F(FilterCorners, HotCornerIsTheNearestWithinTheRadius) {
    // fN 2000 Hz; corners 0.1, 0.2, 0.4, 0.5 of it.
    tv::FilterSettings& s = tv::filter_settings;
    s.Freq1 = 0.1f, s.Freq2 = 0.2f, s.Freq3 = 0.4f, s.Freq4 = 0.5f;
    const float fn = 2000.0f;
    std::vector<float> spectrum(512, 1.0f);
    AXISREC axes{};
    // With every value at 1 the last one is significant, so the frequency axis reaches at least
    // 512 * 1000 / (2 * 0.25 * 511), about 2004 Hz, and corners 1 to 6 all lie on it.
    SCALE_SPEC(0.25f, spectrum.data(), 512, axes);
    tv::set_response_corners(fn);
    struct Case {
        const char* what;
        float f, g;
        int hot;
    };
    // The corners lie at 200, 300, 400, 800, 900 and 1000 Hz. The offsets bracket the radius:
    // between 0.019 and 0.021 in amplitude, and between 30 and 50 Hz in frequency.
    const Case cases[] = {
        {"on corner 1", 200.0f, 0.01f, 1},
        {"on the low ramp's middle", 300.0f, 0.49f, 2},
        {"just inside the radius above corner 3", 400.0f, 0.99f - 0.019f, 3},
        {"just outside it", 400.0f, 0.99f - 0.021f, 0},
        {"across by frequency, inside", 800.0f + 0.015f * fn, 0.99f, 4},
        {"across by frequency, outside", 800.0f + 0.025f * fn, 0.99f, 0},
        {"nearer corner 6 than 5", 1000.0f - 0.005f * fn, 0.02f, 6},
        {"between the knees", 600.0f, 0.99f, 0},
        {"below the axes", 200.0f, -0.01f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tv::hot_corner(c.f, c.g, axes, fn), c.hot);
    }
    // Without a Nyquist frequency nothing is hot.
    EXPECT_EQ(tv::hot_corner(200.0f, 0.01f, axes, 0.0f), 0);
    // Two corners on one point: the lower number wins.
    s.Freq3 = s.Freq2;
    // The changed Freq3 reaches the hit test only through this call; corners 3 and 4 then both lie
    // at 400 Hz, 0.99.
    tv::set_response_corners(fn);
    EXPECT_EQ(tv::hot_corner(400.0f, 0.99f, axes, fn), 3);
}

TEST_F(FilterCorners, DragKeepsTheCornersInOrder) {
    struct Case {
        const char* what;
        int corner;
        float c;
        bool accepted;
        std::array<float, 8> after;  // Freq1..Freq8 after the drag
    };
    const std::array<float, 8> start{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A knee or foot moves alone and must stay strictly between its neighbours, so landing on one
    // is refused. A ramp's middle moves both ends by the same amount: corner 2 starts at 0.15, so
    // a drag to 0.2 adds 0.05 to Freq1 and Freq2, while a drag to 0.3 would put Freq2 at 0.35,
    // past Freq3.
    const Case cases[] = {
        {"1 inside", 1, 0.05f, true, {0.05f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
        {"1 at zero", 1, 0.0f, false, start},
        {"1 past 2", 1, 0.2f, false, start},
        {"2 shifts its ramp", 2, 0.2f, true, {0.15f, 0.25f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
        {"2 stops with Freq1 above 0", 2, 0.0f, false, start},
        {"2 stops below Freq3", 2, 0.3f, false, start},
        {"3 past 4", 3, 0.35f, false, start},
        {"3 inside", 3, 0.25f, true, {0.1f, 0.25f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
        {"4 past 6", 4, 0.45f, false, start},
        {"4 inside", 4, 0.35f, true, {0.1f, 0.2f, 0.35f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
        {"5 shifts its ramp", 5, 0.3f, true, {0.1f, 0.2f, 0.25f, 0.35f, 0.5f, 0.6f, 0.7f, 0.8f}},
        {"5 stops above Freq2", 5, 0.2f, false, start},
        {"6 has no upper limit", 6, 1.5f, true, {0.1f, 0.2f, 0.3f, 1.5f, 0.5f, 0.6f, 0.7f, 0.8f}},
        {"6 at Freq3", 6, 0.3f, false, start},
        {"7 below band 1's top", 7, 0.35f, false, start},
        {"7 inside", 7, 0.45f, true, {0.1f, 0.2f, 0.3f, 0.4f, 0.45f, 0.6f, 0.7f, 0.8f}},
        {"8 stops above Freq4", 8, 0.4f, false, start},
        {"8 shifts its ramp", 8, 0.6f, true, {0.1f, 0.2f, 0.3f, 0.4f, 0.55f, 0.65f, 0.7f, 0.8f}},
        {"9 past 10", 9, 0.75f, false, start},
        {"10 inside", 10, 0.75f, true, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.75f, 0.8f}},
        {"11 shifted past the Nyquist frequency", 11, 1.0f, false, start},
        {"11 shifts its ramp", 11, 0.8f, true, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.75f, 0.85f}},
        {"12 has no upper limit", 12, 1.2f, true, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 1.2f}},
        {"no such corner", 13, 0.5f, false, start},
        {"not a number", 3, nan, false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh settings for each case, so an accepted drag does not move the next one's start.
        tv::FilterSettings s;
        s.Freq1 = start[0], s.Freq2 = start[1], s.Freq3 = start[2], s.Freq4 = start[3];
        s.Freq5 = start[4], s.Freq6 = start[5], s.Freq7 = start[6], s.Freq8 = start[7];
        EXPECT_EQ(tv::drag_corner(s, c.corner, c.c), c.accepted);
        const std::array<float, 8> got{s.Freq1, s.Freq2, s.Freq3, s.Freq4, s.Freq5, s.Freq6, s.Freq7, s.Freq8};
        // A refused drag must leave all eight frequencies at their start values, not just the
        // dragged one.
        for (int k = 0; k < 8; ++k) EXPECT_NEAR(got[k], c.after[k], 1e-6f) << "Freq" << k + 1;
    }
}

}  // namespace
