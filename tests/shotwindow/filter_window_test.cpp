// The band-pass filter window as an operation on a small record: the
// two-band dialog, the graph menu's Unzoom, Last zoom and Print in the
// spectrum window, rubber zooms of the impulse window, and the status and
// record on each way out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/testing.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shotwindow/filter_response.h"
#include "shotwindow/filter_window.h"
#include "shotwindow/spectrum.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shotwindow/shot_fixtures.h"

namespace {

namespace t = tv::testing;
using tv::test::DialogScript;

// Runs the whole band-pass filter window on a small synthetic shot record, driven by scripted user
// input. A test queues its steps first and then starts the filter operation, which works through
// them until one leaves the window by a button or a close box. The steps read the window's state
// through its view, and the test checks the returned status, the settings and the record
// afterwards. Steps run later than the code that queues them, so whatever they capture by
// reference must live until the operation returns.
constexpr int kDialog = tv::kFilterDialog;

float field_value(int field) {
    // No corner in these tests is negative, so a field that cannot be read does not pass for an
    // expected value.
    float v = -1.0f;
    EXPECT_TRUE(IFmtReadF(t::dialog_field(kDialog, field).text, 0, v)) << field;
    return v;
}

class FilterWindowTest : public ::testing::Test {
protected:
    SHOTREC sr;
    TRPARMS tp;
    int win = 0;
    void SetUp() override {
        t::start();
        tv::reset_filter_settings();
        tv::reset_filter_window();
        tv::reset_filter_response_state();
        // One test switches this global flag on for its rubber zoom; it is cleared here and again
        // in TearDown so that the others run without it.
        display_flags.LZOOM = false;
        // 1000 samples at 0.5 ms: fN 1000 Hz, a transform of 1024 points.
        sr = tv::test::shot_record(1000, 6, 0.5f, [](int i, int j) {
            return std::sin(0.2f * i) + 0.5f * std::sin(0.9f * i + j) + (i == 300 ? 5.0f : 0.0f);
        });
        sr.GEOSPACE = 5.0f;
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 900, 700, 0, "Main");
        // The child window needs the main window open first; its number comes back in win, which
        // the filter later gets as its input window.
        WindowOpenChild(win, WIN_FLAGS_CHILD, 10, 10, 400, 500, "Shot");
        ASSERT_GT(win, 0);
    }
    void TearDown() override {
        int ignored = 0;
        DEALLOCSR(sr, ignored);
        tv::reset_filter_settings();
        tv::reset_filter_window();
        display_flags.LZOOM = false;
        WindowClose();
    }
    int run(bool two_bands) {
        // 7 is none of the expected results, so a status that was not set shows up as a failure.
        int status = 7;
        WindowSelect(win);
        FILTER(sr, tp, two_bands, status, win);
        return status;
    }
    // A right click of `held_ms` in window w, then item `id` of its menu.
    static void menu_item(DialogScript& script, std::function<int()> w, int id, int time) {
        // The window is passed as a function because its number is known only once the filter has
        // opened it. The steps copy w, time and id, since this call has returned before they run.
        script.then(kDialog, [w, time] { t::post_message(MSG_MOUSE_DOWN, w(), MOUSE_RIGHT, 5000, 5000, time); });
        script.then(kDialog, [w, time] { t::post_message(MSG_MOUSE_UP, w(), MOUSE_RIGHT, 5000, 5000, time + 50); });
        script.then(kDialog, [id] {
            // Makes sure that the click opened the graph menu before the item is chosen from it.
            EXPECT_EQ(t::floating_menu().menu, tv::kFilterGraphPopup);
            EXPECT_TRUE(t::choose_floating_item(id));
        });
    }
};

// The amplitude axis is left out; two zooms count as the same when start, step and number of
// intervals agree exactly.
bool same_x(const AXISREC& a, const AXISREC& b) {
    return a.XSTART == b.XSTART && a.XSTEP == b.XSTEP && a.NX == b.NX;
}

TEST_F(FilterWindowTest, TwoBandsShowTheSecondRowAndMoveBandTwoAboveBandOne) {
    tv::filter_settings.Freq4 = 0.25f;  // above Freq5 = 0.2
    DialogScript script;
    script.then(kDialog, [&] {
        const tv::FilterWindowView v = tv::filter_window_view();
        EXPECT_EQ(v.nF, 1024);
        EXPECT_EQ(v.m, 100);
        // The settings are fractions of fN = 1000 Hz, so 0.25 shows as 250.
        const float shown[8] = {5.0f, 10.0f, 80.0f, 250.0f, 200.0f, 230.0f, 300.0f, 420.0f};
        for (int i = 0; i < 8; ++i) {
            EXPECT_NE(t::dialog_field(kDialog, tv::kCornerFields[i]).state, FIELD_HIDDEN) << i;
            EXPECT_FLOAT_EQ(field_value(tv::kCornerFields[i]), shown[i]) << i;
        }
        // Band 2 moved up as a whole by Freq4 - Freq5; its fields keep the
        // values shown before the move.
        EXPECT_FLOAT_EQ(tv::filter_settings.Freq5, 0.25f);
        // The shift is 0.25 - 0.2 = 0.05 for the whole band, which keeps its width.
        EXPECT_FLOAT_EQ(tv::filter_settings.Freq8, 0.42f + 0.05f);
        EXPECT_EQ(tv::response_corners.count, 12);
        t::post_push_button(kDialog, 1);
    });
    EXPECT_EQ(run(true), 1);  // OK without a pass
}

TEST_F(FilterWindowTest, SpectrumMenuUnzoomFollowsTheCornersLastZoomGoesBackAndPrintPrints) {
    DialogScript script;
    auto spectrum = [] { return tv::filter_window_view().spectrum; };
    AXISREC opened{};
    script.then(kDialog, [&] {
        // Kept as a copy, since the view points at the live axes that Unzoom is about to change.
        opened = *tv::filter_window_view().spectrum_axes;
        EXPECT_LT(opened.XSTART + opened.NX * opened.XSTEP, 900.0f);
        t::type_text(kDialog, 1028, "900");
        // Moving the focus away ends the entry in field 1028, so the new frequency is in force
        // before the menu is used.
        t::focus_field(kDialog, 1025);
    });
    menu_item(script, spectrum, tv::kCmdUnzoom, 1000);
    script.then(kDialog, [&] {
        const AXISREC& a = *tv::filter_window_view().spectrum_axes;
        EXPECT_GE(a.XSTART + a.NX * a.XSTEP, 900.0f);
        // The answer to the print options has to be waiting before Print is chosen two steps
        // later.
        t::answer_hardcopy_options(1);
        t::post_message(MSG_MOUSE_DOWN, spectrum(), MOUSE_RIGHT, 5000, 5000, 2000);
    });
    script.then(kDialog, [&] { t::post_message(MSG_MOUSE_UP, spectrum(), MOUSE_RIGHT, 5000, 5000, 2050); });
    const std::size_t printed = 0;
    script.then(kDialog, [&] { EXPECT_TRUE(t::choose_floating_item(tv::kCmdPrint)); });
    script.then(kDialog, [&] {
        EXPECT_EQ(t::hardcopy_log().size(), printed + 1);
        t::post_message(MSG_MOUSE_MOVE, spectrum(), 0, 1, 1, 2100);
    });
    menu_item(script, spectrum, tv::kCmdLastZoom, 3000);
    script.then(kDialog, [&] {
        // Printing in between does not count as a zoom: the last zoom is still the range from
        // before Unzoom.
        EXPECT_TRUE(same_x(*tv::filter_window_view().spectrum_axes, opened));
        t::post_push_button(kDialog, 2);
    });
    EXPECT_EQ(run(false), 1);
    // Cancel gives up the filtering but keeps the edited corner: 900 Hz / 1000 Hz = 0.9.
    EXPECT_FLOAT_EQ(tv::filter_settings.Freq4, 0.9f);
}

TEST_F(FilterWindowTest, ImpulseWindowZoomsOnlyWhenReleasedWhereThePressWas) {
    display_flags.LZOOM = true;
    DialogScript script;
    auto impulse = [] { return tv::filter_window_view().impulse; };
    AXISREC opened{};
    struct Drag {
        bool other_window;
        bool zooms;
    };
    // Both drags cover the same box and differ only in the window that gets the release, so that
    // alone must decide whether the axes change.
    for (const Drag d : {Drag{true, false}, Drag{false, true}}) {
        script.then(kDialog, [&] {
            opened = *tv::filter_window_view().impulse_axes;
            t::post_message(MSG_MOUSE_DOWN, impulse(), MOUSE_LEFT, 3000, 2000, 1000);
        });
        script.then(kDialog, [&] { t::post_message(MSG_MOUSE_MOVE, impulse(), 0, 7000, 8000, 1400); });
        // d is copied because the loop variable is gone when the step runs; opened and impulse
        // belong to the test and may be captured by reference.
        script.then(kDialog, [&, d] {
            EXPECT_TRUE(tv::filter_interaction().box_shown);
            const int where = d.other_window ? tv::filter_window_view().spectrum : impulse();
            t::post_message(MSG_MOUSE_UP, where, MOUSE_LEFT, 7000, 8000, 1500);
        });
        script.then(kDialog, [&, d] {
            // The box must vanish in both cases, also when the release in another window gives no
            // zoom.
            EXPECT_FALSE(tv::filter_interaction().box_shown);
            EXPECT_EQ(!same_x(*tv::filter_window_view().impulse_axes, opened), d.zooms);
            t::post_message(MSG_MOUSE_MOVE, impulse(), 0, 1, 1, 1600);
        });
    }
    script.then(kDialog, [&] { t::post_push_button(kDialog, 2); });
    EXPECT_EQ(run(false), 1);
}

// Each way out of the window gives its status: 0 only when OK applies a
// filtered pass, and then the samples are the filtered ones; 1 for every way
// that applies nothing, with every sample, trace maximum and amplitude as
// it was.
TEST_F(FilterWindowTest, StatusAndRecordOnEachWayOut) {
    enum class End { Ok, Cancel, InputCloseBox };
    struct Case {
        const char* name;
        bool pass;
        End end;
        int status;
    } cases[] = {
        {"OK without a pass", false, End::Ok, 1},
        {"Cancel without a pass", false, End::Cancel, 1},
        {"a pass, then Cancel", true, End::Cancel, 1},
        {"a pass, then the input window's close box", true, End::InputCloseBox, 1},
        {"a pass, then OK", true, End::Ok, 0},
    };
    const SHOTREC start = sr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case puts filtered samples into sr, so each case begins again from the
        // untouched record.
        sr = start;
        const SHOTREC before = sr;
        // Declared outside the script's block because a step fills it and the comparison after the
        // block still needs it.
        SHOTREC filtered;
        {
            DialogScript script;
            if (c.pass) {
                script.then(kDialog, [] { t::post_push_button(kDialog, tv::kCmdFilterTraces); });
                script.then(kDialog, [&] {
                    // The output the OK is to take, copied while the window holds it.
                    const tv::FilterWindowView v = tv::filter_window_view();
                    ASSERT_TRUE(v.passed);
                    ASSERT_NE(v.filtered, nullptr);
                    filtered = *v.filtered;
                    switch (c.end) {
                    case End::Ok: t::post_push_button(kDialog, 1); break;
                    case End::Cancel: t::post_push_button(kDialog, 2); break;
                    case End::InputCloseBox: t::press_close_box(win); break;
                    }
                });
            } else {
                script.then(kDialog, [&] { t::post_push_button(kDialog, c.end == End::Ok ? 1 : 2); });
            }
            EXPECT_EQ(run(false), c.status);
        }
        // Applied: the filtered pass; otherwise the record as it was.
        const SHOTREC& want = c.status == 0 ? filtered : before;
        if (c.status == 0) {
            // Without a real change the comparison below could not tell an applied pass from a
            // skipped one.
            EXPECT_FALSE(sr.TRACES == before.TRACES) << "the pass changed nothing";
        }
        EXPECT_TRUE(sr.TRACES == want.TRACES);
        EXPECT_EQ(sr.TRACEMAX, want.TRACEMAX);
        EXPECT_EQ(sr.AMPMIN, want.AMPMIN);
        EXPECT_EQ(sr.AMPMAX, want.AMPMAX);
        // The picks are compared with the original record even after OK: filtering replaces the
        // samples but must not touch them.
        EXPECT_EQ(sr.IBPICK, before.IBPICK);
        EXPECT_EQ(sr.LPICKSAVED, before.LPICKSAVED);
        int ignored = 0;
        DEALLOCSR(filtered, ignored);
    }
}

}  // namespace
