// The band-pass filter window driven through the program: Bandpass Filter on
// a field shot opens the four windows and the corner dialog; typed and
// dragged corners, Filter Traces, OK and Cancel, the floating menus with
// Properties, the readout, a child window closed by the user, and the shot
// window given back as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "library/axis.h"
#include "library/menu_states.h"
#include "library/numeric.h"
#include "library/text_conversion.h"
#include "resources/command_ids.h"
#include "shotwindow/filter_response.h"
#include "shotwindow/filter_window.h"
#include "shotwindow/spectrum.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/shot_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::DialogScript;
using tv::test::ShotWindowTest;

// Copies the samples trace after trace into one flat vector, so a test can hold them while the
// filter window changes the record. Traces count from 1, and NSAMP values are taken from the start
// of each column.
std::vector<float> samples_of(const SHOTREC& sr) {
    std::vector<float> s;
    for (int j = 1; j <= sr.NTRACE; ++j) {
        const float* c = sr.TRACES.column(j);
        s.insert(s.end(), c, c + sr.NSAMP);
    }
    return s;
}

// Compares bit patterns, not values, so even a rounding difference in the last place counts as a
// change. The size test comes first and keeps memcmp from reading past the shorter vector.
bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Reads the text shown in the field and not the stored setting, so a test can tell whether the
// dialog was brought up to date. A text that does not parse is reported without ending the step,
// because the function returns a value and cannot use ASSERT.
float field_value(int field) {
    float v = -1.0f;
    EXPECT_TRUE(IFmtReadF(t::dialog_field(kFilterDialog, field).text, 0, v)) << field;
    return v;
}

// The relative window position of a graph point of an axis record.
void window_point(const AXISREC& a, float x, float y, int& wx, int& wy) {
    // The graph is taken as 10 units wide and 8 high, and the window as 10000 by 10000 with y
    // counted downwards. A point at 5 across and 4 up gives 5 * 1000 = 5000 and 10000 - 4 * 1250 =
    // 5000, the middle. Tests that turn a pointer position back into graph units must use the same
    // 10 and 8.
    const float px = PLOFX(x, a) + a.XORIG;
    const float py = PLOFY(y, a) + a.YORIG;
    wx = static_cast<int>(std::lround(px * 1000.0f));
    wy = static_cast<int>(std::lround(10000.0f - py * 1250.0f));
}

// The corner settings and the filter window's state outlive a single test, so they are reset on
// both sides of each one. Without that, the 50 Hz corner that one test leaves behind after Cancel
// would break another that expects 20 Hz.
class BandpassFilter : public ShotWindowTest {
protected:
    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_filter_settings();
        reset_filter_window();
        reset_filter_response_state();
    }
    void TearDown() override {
        reset_filter_settings();
        reset_filter_window();
        ShotWindowTest::TearDown();
    }
    // Bandpass Filter from the shot window's menu; the script's steps run
    // inside the filter window's loop.
    void run_filter() { ASSERT_TRUE(shot_command(tv::kCmdBandpassFilter)); }
    // The time is given by the test and not read from a clock, so how long a button is held is
    // exact and does not depend on the speed of the machine.
    static void post(int type, int win, int value1, int x, int y, int time) {
        t::post_message(type, win, value1, x, y, time);
    }
};

// Takes a picture of the shot window before the filter opens (title, axes, samples, maxima,
// placement), looks at the four windows from inside the loop, then closes with OK and compares. As
// no pass was run, OK must change nothing.
TEST_F(BandpassFilter, OpensFourWindowsWithTheCornersAndGivesTheShotWindowBack) {
    TV_SHOT_WINDOW_OPEN();
    const int win = shot_window();
    const std::string title = t::window_title(win);
    const AXISREC axes = TRAXES;
    const std::vector<float> before = samples_of(shot_record);
    const std::vector<float> maxima = shot_record.TRACEMAX;
    // WInfoWindow is asked after the shot window is selected, because by the second call the
    // filter has worked with other windows in between.
    auto placement = [&] {
        WindowSelect(win);
        return std::vector<int>{WInfoWindow(1), WInfoWindow(2), WInfoWindow(5), WInfoWindow(6), WInfoWindow(9)};
    };
    const std::vector<int> placed = placement();
    // Samples 0.125 ms apart put the highest frequency at 500 / 0.125 = 4000 Hz. The tests divide
    // by that number to turn a corner in Hz into its stored fraction, so a fixture shot with
    // another interval would upset them all.
    ASSERT_FLOAT_EQ(shot_record.DT, 0.125f);
    DialogScript script;
    script.then(kFilterDialog, [&] {
        const FilterWindowView v = filter_window_view();
        EXPECT_EQ(v.input, win);
        EXPECT_EQ(t::window_title(win), std::string(kFilterInputTitle));
        EXPECT_EQ(t::window_title(v.spectrum), std::string(kFilterSpectrumTitle));
        EXPECT_EQ(t::window_title(v.output), std::string(kFilterOutputTitle));
        EXPECT_EQ(t::window_title(v.impulse), std::string(kFilterImpulseTitle));
        EXPECT_EQ(t::window_menu(win), kFilterMenu);
        EXPECT_EQ(t::window_toolbar(win), 0);
        EXPECT_TRUE(t::menu_item_state(win, tv::kCmdZoom).present);
        EXPECT_TRUE(t::dialog_visible(kFilterDialog));
        // The corners after a reset, in Hz. Stored as fractions of 4000 they are 0.005, 0.01, 0.08
        // and 0.11, which is where the 0.01 and 0.08 in later tests come from.
        const float shown[4] = {20.0f, 40.0f, 320.0f, 440.0f};
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(field_value(kCornerFields[i]), shown[i]);
        for (int i = 4; i < 8; ++i) EXPECT_EQ(t::dialog_field(kFilterDialog, kCornerFields[i]).state, FIELD_HIDDEN);
        // The spectrum of the record's samples: nF the power of two at or
        // above ns, the taper a tenth of the trace.
        int nF = 1;
        while (nF < shot_record.NSAMP) nF *= 2;
        // With 1000 samples the loop above stops at 1024; with exactly 1024 it stops there too and
        // does not go on to 2048.
        EXPECT_EQ(v.nF, nF);
        EXPECT_EQ(v.m, static_cast<int>(std::lround(0.1 * shot_record.NSAMP)));
        t::post_push_button(kFilterDialog, 1);  // OK without a pass
    });
    run_filter();
    EXPECT_TRUE(same_bits(samples_of(shot_record), before));
    EXPECT_EQ(shot_record.TRACEMAX, maxima);
    // Still saved, since nothing was applied. The test that presses OK after a pass expects the
    // opposite.
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(filter_window_view().spectrum, 0);
    EXPECT_EQ(t::window_menu(win), kShotMenu);
    EXPECT_EQ(t::window_toolbar(win), kShotToolbar);
    EXPECT_EQ(t::window_title(win), title);
    // Compares the first 80 bytes of the axis record as raw floats, then NX and NY by name. A
    // member put in front of or among those floats shifts what this line covers.
    EXPECT_EQ(std::memcmp(&TRAXES, &axes, sizeof(float) * 20), 0);
    EXPECT_EQ(TRAXES.NX, axes.NX);
    EXPECT_EQ(TRAXES.NY, axes.NY);
    EXPECT_FALSE(t::dialog_visible(kFilterDialog));
    EXPECT_TRUE(trace_parms.LVERTICAL);
    EXPECT_EQ(placement(), placed);
}

// Typing takes effect when the focus leaves the field, so each edit is followed by a move to
// another field and its result is checked in the next step, after the loop has handled it.
TEST_F(BandpassFilter, TypedCornerRedrawsTheResponseAndStaysAfterCancel) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<float> before = samples_of(shot_record);
    DialogScript script;
    int spectrum_win = 0;
    script.then(kFilterDialog, [&] {
        spectrum_win = filter_window_view().spectrum;
        // The journal starts just before the edit, so that drawing found in it later comes from
        // the new corner and not from the opening of the window.
        t::start_journal(spectrum_win);
        t::type_text(kFilterDialog, 1025, "50");
        t::focus_field(kFilterDialog, 1026);
    });
    script.then(kFilterDialog, [&] {
        EXPECT_FLOAT_EQ(filter_settings.Freq1, 50.0f / 4000.0f);
        EXPECT_FALSE(t::journal(spectrum_win).empty());
        const ResponseCorners& c = response_corners;
        ASSERT_EQ(c.count, 6);
        // Each ramp has three points, its two corners and the middle between them: (50 + 40) / 2 =
        // 45 and (320 + 440) / 2 = 380. The typed 50 lies above the second corner's 40 and is kept
        // as typed, so the x values of the first ramp run downwards.
        const float x[6] = {50.0f, 45.0f, 40.0f, 320.0f, 380.0f, 440.0f};
        const float g[6] = {0.01f, 0.49f, 0.99f, 0.99f, 0.49f, 0.01f};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(c.x[i], x[i], 1.0e-3f) << i;
            EXPECT_FLOAT_EQ(c.y[i], g[i]) << i;
        }
        t::stop_journal(spectrum_win);
        // A half-typed value keeps the stored corner.
        t::type_text(kFilterDialog, 1027, "-");
        t::focus_field(kFilterDialog, 1028);
    });
    script.then(kFilterDialog, [&] {
        // 0.08 is the 320 Hz the field held before the lone minus sign was typed.
        EXPECT_FLOAT_EQ(filter_settings.Freq3, 0.08f);
        t::post_push_button(kFilterDialog, 2);
    });
    run_filter();
    // Cancel gives back the samples but not the corners: the typed 50 Hz stays in the settings for
    // the next time the window is opened.
    EXPECT_FLOAT_EQ(filter_settings.Freq1, 50.0f / 4000.0f);
    EXPECT_TRUE(same_bits(samples_of(shot_record), before));
}

// The wanted samples are made outside the window, by running FILTRACE over a clone with the same
// settings and taper, and the window's result must match them bit for bit. Picks and flags are
// noted beforehand, because OK may replace only samples and the amplitudes that follow from them.
TEST_F(BandpassFilter, FilterTracesThenOkGivesTheFilteredOriginalsAndKeepsPicksAndFlags) {
    TV_SHOT_WINDOW_OPEN();
    // Set to false so that the check at the end shows the flag was carried through OK and not set
    // on the way.
    shot_record.LPICKSAVED = false;
    const std::vector<int> picks = shot_record.IBPICK;
    const auto hicut = shot_record.IHICUT, locut = shot_record.ILOCUT, notch = shot_record.INOTCH;
    SHOTREC expected;
    ASSERT_EQ(CLONESR(expected, shot_record), 0);
    // The same rounding as the window's own taper, a tenth of the trace. Another length here would
    // give other samples and fail the exact comparison.
    const int m = static_cast<int>(std::lround(0.1 * shot_record.NSAMP));
    for (int j = 1; j <= expected.NTRACE; ++j)
        ASSERT_EQ(FILTRACE(shot_record.TRACES.column(j), expected.TRACES.column(j), expected.NSAMP, m), 0);
    const std::vector<float> want = samples_of(expected);
    DialogScript script;
    script.then(kFilterDialog, [&] { t::post_push_button(kFilterDialog, tv::kCmdFilterTraces); });
    script.then(kFilterDialog, [&] {
        EXPECT_TRUE(filter_window_view().passed);
        EXPECT_TRUE(same_bits(samples_of(*filter_window_view().filtered), want));
        // A second pass starts again from the unfiltered samples.
        t::post_push_button(kFilterDialog, tv::kCmdFilterTraces);
    });
    script.then(kFilterDialog, [&] {
        // The result of the first pass again. Filtering the already filtered samples would weaken
        // the ramps a second time and give different bits.
        EXPECT_TRUE(same_bits(samples_of(*filter_window_view().filtered), want));
        t::post_push_button(kFilterDialog, 1);
    });
    run_filter();
    EXPECT_TRUE(same_bits(samples_of(shot_record), want));
    float lo = 1.0e30f, hi = -1.0e30f;
    for (int j = 1; j <= shot_record.NTRACE; ++j) {
        // The limits are found afresh from the filtered samples, trace by trace. A trace running
        // from -3 to 2 must have a TRACEMAX of 3, the larger size without its sign, while AMPMIN
        // and AMPMAX keep the signed limits of the whole record. TRACEMAX counts from 0 and
        // columns from 1, hence j - 1.
        float a = 1.0e30f, b = -1.0e30f;
        FINDNX(shot_record.TRACES.column(j), shot_record.NSAMP, a, b);
        EXPECT_FLOAT_EQ(shot_record.TRACEMAX[j - 1], std::max(std::fabs(a), std::fabs(b)));
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
    EXPECT_FLOAT_EQ(shot_record.AMPMIN, lo);
    EXPECT_FLOAT_EQ(shot_record.AMPMAX, hi);
    EXPECT_EQ(shot_record.IBPICK, picks);
    EXPECT_EQ(shot_record.IHICUT, hicut);
    EXPECT_EQ(shot_record.ILOCUT, locut);
    EXPECT_EQ(shot_record.INOTCH, notch);
    EXPECT_FALSE(shot_record.LPICKSAVED);
    EXPECT_FALSE(pick_file.LSAVED);  // applied: the project has changed
    int ignored = 0;
    // The clone's storage is given back by hand through DEALLOCSR, and the count it hands back is
    // not needed.
    DEALLOCSR(expected, ignored);
}

// Both ways of giving up are tried after a pass, so filtered samples exist and have to be dropped.
// The second round opens the filter again on the same shot and so also shows that the first left
// the window usable.
TEST_F(BandpassFilter, CancelOrTheInputCloseBoxAfterAPassLeavesEverySample) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<float> before = samples_of(shot_record);
    for (const bool close_box : {false, true}) {
        DialogScript script;
        script.then(kFilterDialog,
                    [&] { t::post_push_button(kFilterDialog, tv::kCmdFilterTraces); });
        script.then(kFilterDialog, [&] {
            if (close_box)
                t::press_close_box(shot_window());
            else
                t::post_push_button(kFilterDialog, 2);
        });
        run_filter();
        EXPECT_TRUE(same_bits(samples_of(shot_record), before)) << close_box;
        EXPECT_TRUE(pick_file.LSAVED) << close_box;
        // The close box was pressed on the shot window itself while it served as the filter's
        // input; it must end the filter and leave that window open.
        EXPECT_TRUE(window_open(shot_window()));
    }
}

// Each drag is spread over several steps, because a posted message is handled by the loop only
// after the step that posted it returns. Corners are numbered along the curve: 1 to 3 on the
// low-cut ramp, 4 to 6 on the high-cut one, with 2 and 5 in the middle.
TEST_F(BandpassFilter, DraggedCornersKeepTheirOrder) {
    TV_SHOT_WINDOW_OPEN();
    const float fn = 4000.0f;
    DialogScript script;
    int sw = 0;
    AXISREC a{};
    // Works on the axes held in a by reference, which are filled in by the first step; before that
    // the record is all zeros and no point can be placed.
    auto at = [&](float f, float g, int& x, int& y) { window_point(a, f, g, x, y); };
    int x = 0, y = 0;
    // Corner 3 (Freq2) taken past corner 4 (Freq3): refused; a move short of
    // it is taken and written into its field.
    script.then(kFilterDialog, [&] {
        sw = filter_window_view().spectrum;
        a = *filter_window_view().spectrum_axes;
        at(40.0f, 0.99f, x, y);
        // The pointer is moved onto the corner before the button goes down, as a real hand would
        // do it; the next step finds corner 3 hot.
        post(MSG_MOUSE_MOVE, sw, 0, x, y, 900);
        post(MSG_MOUSE_DOWN, sw, MOUSE_LEFT, x, y, 1000);
    });
    script.then(kFilterDialog, [&] {
        EXPECT_EQ(filter_interaction().hot, 3);
        EXPECT_EQ(t::window_cursor(sw), 8);
        // 400 Hz lies beyond the third corner's 320 Hz, so the move must be refused and Freq2 stay
        // at 40 / 4000 = 0.01.
        at(400.0f, 0.99f, x, y);
        post(MSG_MOUSE_MOVE, sw, 0, x, y, 1100);
    });
    script.then(kFilterDialog, [&] {
        EXPECT_FLOAT_EQ(filter_settings.Freq2, 0.01f);
        at(100.0f, 0.99f, x, y);
        post(MSG_MOUSE_MOVE, sw, 0, x, y, 1200);
    });
    script.then(kFilterDialog, [&] {
        // Window positions are whole numbers, so the corner lands near 100 Hz and not exactly on
        // it. The expected value is worked back from the rounded x, dividing by the 1000 that
        // window_point multiplied by.
        const float c = XOFPL(x * 10.0f / 10000.0f, a) / fn;
        EXPECT_FLOAT_EQ(filter_settings.Freq2, c);
        EXPECT_NEAR(field_value(1026), c * fn, 0.01f);
        post(MSG_MOUSE_UP, sw, MOUSE_LEFT, x, y, 1300);
    });
    // Corner 2, the middle of the low-cut ramp, pulled left: the ramp moves
    // while Freq1 stays above 0, and stops there.
    script.then(kFilterDialog, [&] {
        EXPECT_EQ(filter_interaction().hot, 0);
        const float mid = 0.5f * (filter_settings.Freq1 + filter_settings.Freq2) * fn;
        at(mid, 0.49f, x, y);
        post(MSG_MOUSE_MOVE, sw, 0, x, y, 2000);
        post(MSG_MOUSE_DOWN, sw, MOUSE_LEFT, x, y, 2100);
    });
    float f1 = 0.0f, f2 = 0.0f;
    script.then(kFilterDialog, [&] {
        EXPECT_EQ(filter_interaction().hot, 2);
        f1 = filter_settings.Freq1;
        f2 = filter_settings.Freq2;
        const float mid = 0.5f * (f1 + f2) * fn;
        // With corners near 20 and 100 Hz the middle is near 60. Pulling it to 60 - 20 - 5 = 35
        // would shift the whole ramp by 25 and put Freq1 at -5, so neither corner may move.
        const float too_far = mid - f1 * fn - 5.0f;  // Freq1 would go below 0
        at(too_far, 0.49f, x, y);
        post(MSG_MOUSE_MOVE, sw, 0, x, y, 2200);
    });
    script.then(kFilterDialog, [&] {
        EXPECT_FLOAT_EQ(filter_settings.Freq1, f1);
        EXPECT_FLOAT_EQ(filter_settings.Freq2, f2);
        const float mid = 0.5f * (f1 + f2) * fn;
        // Half of Freq1 is a shift that fits: the middle goes from about 60 to 50, Freq1 from 20
        // to about 10 and Freq2 from 100 to about 90.
        at(mid - 0.5f * f1 * fn, 0.49f, x, y);
        post(MSG_MOUSE_MOVE, sw, 0, x, y, 2300);
    });
    script.then(kFilterDialog, [&] {
        EXPECT_GT(filter_settings.Freq1, 0.0f);
        EXPECT_LT(filter_settings.Freq1, f1);
        // Pulling the middle point slides the ramp without changing its width, here about 80 /
        // 4000 = 0.02.
        EXPECT_NEAR(filter_settings.Freq2 - filter_settings.Freq1, f2 - f1, 1.0e-6f);
        post(MSG_MOUSE_UP, sw, MOUSE_LEFT, x, y, 2400);
        t::post_push_button(kFilterDialog, 2);
    });
    run_filter();
    EXPECT_LT(filter_settings.Freq2, filter_settings.Freq3);
}

// Goes through three right clicks, each as press, release and look at the menu, then opens
// Properties from the trace menu and changes a display setting to see it undone at the close.
TEST_F(BandpassFilter, FloatingMenusAndPropertiesUndoneAtTheClose) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(trace_parms.LVERTICAL);
    DialogScript script;
    int out = 0;
    struct Click {
        int win_of;  // 0 output, 1 spectrum
        int held_ms;
        int menu;
    };
    // Over the traces the length of the press picks the menu: 100 ms brings up the trace menu, 400
    // ms the graph menu. Over the spectrum a short press already gives the graph menu.
    const Click clicks[] = {{0, 100, kFilterTracesPopup}, {0, 400, kFilterGraphPopup}, {1, 100, kFilterGraphPopup}};
    for (const Click& c : clicks) {
        // The steps run later, inside run_filter, when this loop is over, so each keeps its own
        // copy of c. The variable out is shared by reference and still holds the output window
        // when the Properties steps need it.
        script.then(kFilterDialog, [&, c] {
            const FilterWindowView v = filter_window_view();
            out = v.output;
            post(MSG_MOUSE_DOWN, c.win_of == 0 ? v.output : v.spectrum, MOUSE_RIGHT, 5000, 5000, 1000);
        });
        script.then(kFilterDialog, [&, c] {
            const FilterWindowView v = filter_window_view();
            post(MSG_MOUSE_UP, c.win_of == 0 ? v.output : v.spectrum, MOUSE_RIGHT, 5000, 5000, 1000 + c.held_ms);
        });
        script.then(kFilterDialog, [&, c] {
            const t::FloatingMenu f = t::floating_menu();
            EXPECT_TRUE(f.open);
            EXPECT_EQ(f.menu, c.menu);
            // What each item says of itself while highlighted.
            const std::vector<std::string> hints =
                c.menu == kFilterTracesPopup
                    ? std::vector<std::string>{"Print", "Autoscale data in this window",
                                               "Return to last graphic state", "Trace properties",
                                               "Cancel the Arrow Operation"}
                    : std::vector<std::string>{"Print this graph", "Autoscale Graph", "Return to previous zoom"};
            EXPECT_EQ(f.hints, hints);
            t::dismiss_floating_menu();
            // Something for the loop to take: a move over the impulse window.
            post(MSG_MOUSE_MOVE, filter_window_view().impulse, 0, 5000, 5000, 3000);
        });
    }
    // Properties from the trace menu: the vertical display switched off.
    script.then(kFilterDialog, [&] {
        post(MSG_MOUSE_DOWN, out, MOUSE_RIGHT, 5000, 5000, 5000);
    });
    script.then(kFilterDialog, [&] {
        post(MSG_MOUSE_UP, out, MOUSE_RIGHT, 5000, 5000, 5050);
    });
    script.then(kFilterDialog, [&] {
        // The answer is laid ready before the item is chosen, since choosing it brings up dialog
        // 101. The answer clears check box 1001 and closes the dialog with OK.
        t::answer_dialog(101, 1, [] { WDialogPutCheckBox(1001, 0); });
        EXPECT_TRUE(t::choose_floating_item(tv::kCmdProperties));
    });
    script.then(kFilterDialog, [&] {
        // The change holds while the filter window is open; after the Cancel below, the shot
        // window's own setting must be back.
        EXPECT_FALSE(trace_parms.LVERTICAL);
        t::post_push_button(kFilterDialog, 2);
    });
    run_filter();
    EXPECT_TRUE(trace_parms.LVERTICAL);
}

// A closed child has its window number set to 0, and later drawing has to pass over it. The steps
// close the spectrum, then cause the two kinds of drawing that would have used it: a changed
// corner and a filter pass.
TEST_F(BandpassFilter, AChildClosedByItsCloseBoxIsSkippedAfterwards) {
    TV_SHOT_WINDOW_OPEN();
    DialogScript script;
    int spectrum = 0;
    script.then(kFilterDialog, [&] {
        spectrum = filter_window_view().spectrum;
        t::press_close_box(spectrum);
    });
    script.then(kFilterDialog, [&] {
        EXPECT_EQ(filter_window_view().spectrum, 0);
        EXPECT_FALSE(t::window_open(spectrum));
        EXPECT_TRUE(t::window_open(filter_window_view().output));
        EXPECT_TRUE(t::dialog_visible(kFilterDialog));
        // A corner change and a pass draw into the windows left.
        t::type_text(kFilterDialog, 1028, "500");
        t::focus_field(kFilterDialog, 1025);
        // Posted in the same step as the edit, so the loop meets the new corner and the pass one
        // after the other with the spectrum already gone.
        t::post_push_button(kFilterDialog, tv::kCmdFilterTraces);
    });
    script.then(kFilterDialog, [&] {
        EXPECT_FLOAT_EQ(filter_settings.Freq4, 500.0f / 4000.0f);
        EXPECT_TRUE(filter_window_view().passed);
        t::post_push_button(kFilterDialog, 1);
    });
    run_filter();
    EXPECT_FALSE(t::window_open(spectrum));
}

// A pass is run first so that filtered and unfiltered samples differ. The pointer is then over the
// output window, yet the value must come from the shot record, and the texts appear in the input
// window's status bar.
TEST_F(BandpassFilter, ReadoutShowsTheUnfilteredSampleUnderThePointer) {
    TV_SHOT_WINDOW_OPEN();
    const int trace = 3;
    int sample = 200;
    DialogScript script;
    int win = 0;
    script.then(kFilterDialog, [&] { t::post_push_button(kFilterDialog, tv::kCmdFilterTraces); });
    script.then(kFilterDialog, [&] {
        const FilterWindowView v = filter_window_view();
        win = v.input;
        int x = 0, y = 0;
        // Sample 200 at 0.125 ms lies 25 ms after the delay.
        const float time = sample * shot_record.DT + shot_record.DELAY;
        window_point(*v.trace_axes, static_cast<float>(trace), time, x, y);
        // A window unit may span more than one sample: the sample is the one
        // at the pointer's time.
        const float at = YOFPL((10000 - y) * 8.0f / 10000.0f, *v.trace_axes);
        // The pointer's rounded position is turned back into a time and then into the nearest
        // sample, and the next step uses this number in place of 200.
        sample = static_cast<int>(std::lround((at - shot_record.DELAY) / shot_record.DT));
        post(MSG_MOUSE_MOVE, v.output, 0, x, y, 1000);
    });
    script.then(kFilterDialog, [&] {
        const std::vector<std::string> s = t::status_texts(win);
        ASSERT_GE(s.size(), 5u);
        EXPECT_EQ(s[0], "Trace:" + IFmtWriteI(trace, 5));
        EXPECT_EQ(s[2], "Sample:" + IFmtWriteI(sample, 7));
        std::string field;
        int k = 0;
        // FMTFN writes the number into field and its length into k; only those k characters belong
        // in the status text.
        FMTFN(field, shot_record.TRACES(sample, trace), k);
        EXPECT_EQ(s[3], "Value: " + field.substr(0, k));
        // A pick is stored as a sample number, and anything below 1 means none. With a delay of 0,
        // pick 200 would show as 25.00.
        const int pick = shot_record.IBPICK[trace - 1];
        EXPECT_EQ(s[4], pick < 1 ? std::string("No Pick")
                                 : "First Break:" + IFmtWriteF(pick * shot_record.DT + shot_record.DELAY, 8, 2));
        // This position, close to the window's lower right corner, lies off the traces, and the
        // next step expects all parts of the status bar to say so.
        post(MSG_MOUSE_MOVE, filter_window_view().output, 0, 9990, 9990, 1100);
    });
    script.then(kFilterDialog, [&] {
        for (const std::string& s : t::status_texts(win)) EXPECT_EQ(s, "No Trace");
        t::post_push_button(kFilterDialog, 2);
    });
    run_filter();
}

// Zoom is switched on from the menu, then a box is dragged in the output window. The drawing is
// looked for in the input window, which shows that both trace windows follow one set of axes.
TEST_F(BandpassFilter, ZoomInATraceWindowStepsByWholeTracesAndDrawsBoth) {
    TV_SHOT_WINDOW_OPEN();
    // The menu command toggles the flag, so it has to start switched off; it is cleared again at
    // the end to keep zoom mode out of the tests that follow.
    display_flags.LZOOM = false;
    DialogScript script;
    script.then(kFilterDialog,
                [&] { post(MSG_MENU, filter_window_view().input, tv::kCmdZoom, 0, 0, 0); });
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    AXISREC before{};
    script.then(kFilterDialog, [&] {
        EXPECT_TRUE(display_flags.LZOOM);
        EXPECT_TRUE(t::menu_item_state(filter_window_view().input, tv::kCmdZoom).checked);
        const FilterWindowView v = filter_window_view();
        // A copy, because the pointer leads to the axes that the zoom is about to change.
        before = *v.trace_axes;
        window_point(before, 4.0f, 50.0f, x1, y1);
        window_point(before, 6.5f, 150.0f, x2, y2);
        t::start_journal(v.input);
        post(MSG_MOUSE_DOWN, v.output, MOUSE_LEFT, x1, y1, 1000);
    });
    script.then(kFilterDialog, [&] { post(MSG_MOUSE_MOVE, filter_window_view().output, 0, x2, y2, 1400); });
    script.then(kFilterDialog, [&] {
        EXPECT_TRUE(filter_interaction().box_shown);
        post(MSG_MOUSE_UP, filter_window_view().output, MOUSE_LEFT, x2, y2, 1500);
    });
    script.then(kFilterDialog, [&] {
        const AXISREC& a = *filter_window_view().trace_axes;
        // The box reaches to 6.5 across, but a trace axis must start on a whole trace and step by
        // at least one.
        EXPECT_GE(a.XSTEP, 1.0f);
        EXPECT_EQ(a.XSTART, std::trunc(a.XSTART));
        // Step times count is the span of time shown. Sizes are compared without sign, as a time
        // axis may run downwards with a negative step.
        EXPECT_LT(std::fabs(a.YSTEP * a.NY), std::fabs(before.YSTEP * before.NY));
        EXPECT_FALSE(t::journal(filter_window_view().input).empty());
        t::stop_journal(filter_window_view().input);
        t::post_push_button(kFilterDialog, 2);
    });
    run_filter();
    display_flags.LZOOM = false;
}

// Makes the allocation of the filter's work data fail and expects a message and an untouched shot
// window. There is no script, because the dialog must never come up.
TEST_F(BandpassFilter, WorkDataThatCannotBeHadOpensNothingAndGivesTheShotWindowBack) {
    TV_SHOT_WINDOW_OPEN();
    const int win = shot_window();
    const std::string title = t::window_title(win);
    const std::vector<float> before = samples_of(shot_record);
    const std::size_t bytes = shot_record.TRACES.size() * sizeof(float);
    // The message box gets its answer in advance, as it appears while run_filter is still running.
    t::answer_message_box(MB_RESULT_OK);
    {
        // The failure is aimed by the size of the sample matrix and ends with this block, so the
        // checks below can allocate again. fired() proves that the failure really happened;
        // otherwise the test could pass without trying it.
        tv::test::FailAllocation fail(1, bytes);
        run_filter();
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(last_message_text(), std::string(kFilterAllocFailed));
    EXPECT_TRUE(same_bits(samples_of(shot_record), before));
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_FALSE(t::dialog_loaded(kFilterDialog) && t::dialog_visible(kFilterDialog));
    EXPECT_EQ(t::window_menu(win), kShotMenu);
    EXPECT_EQ(t::window_toolbar(win), kShotToolbar);
    EXPECT_EQ(t::window_title(win), title);
}

}  // namespace
