// The trace plotting parameters dialog: what it shows for a record, what OK
// stores (the AGC window as a percentage, the trace range rule, the fixed
// maximum), values outside the radio groups, and Cancel.
#include "dialogs/trace_plot_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/dialogs/dialog_script.h"

namespace {

namespace t = tv::testing;
using tv::test::trimmed;

class TracePlotDialog : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
};

TEST_F(TracePlotDialog, ShowsTheRecordAndStoresWhatOkReads) {
    TRPARMS tp;  // the shot window's start values
    int status = 9;
    t::answer_dialog(tv::kTracePlotDialog, 1, [] {
        EXPECT_EQ(t::dialog_title(101), "Trace Plotting Parameters");
        EXPECT_EQ(trimmed(t::dialog_field(101, 1015).text), "2.0");
        EXPECT_EQ(trimmed(t::dialog_field(101, 1016).text), "2.0");
        EXPECT_EQ(trimmed(t::dialog_field(101, 1017).text), "30.");
        EXPECT_EQ(trimmed(t::dialog_field(101, 1161).text), "1.0000000");
        EXPECT_EQ(trimmed(t::dialog_field(101, 1226).text), "1234.");
        for (int f : {1001, 1002, 1003, 1005, 1010, 1023, 1221}) EXPECT_EQ(t::dialog_field(101, f).value, 1) << f;
        EXPECT_EQ(t::dialog_field(101, 1225).value, 0);
        tv::test::grab_dialog(101);
        WDialogPutReal(1015, 4.0f);
        WDialogPutReal(1017, 45.0f);
        WDialogPutRadioButton(1006);
        WDialogPutRadioButton(1011);
        WDialogPutRadioButton(1024);
        WDialogPutCheckBox(1002, 0);
        WDialogPutRadioButton(1222);
        WDialogPutInteger(1223, 5);
        WDialogPutInteger(1224, 20);
    });
    TRACEPLOTDLG(tp, status, 1234.0f);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tp.TRWIDTH, 4.0f);
    EXPECT_EQ(tp.TRCLIP, 2.0f);
    EXPECT_FLOAT_EQ(tp.AGCLEN, 0.45f);
    EXPECT_EQ(tp.IGAIN, 3);
    EXPECT_EQ(tp.ITIMELINES, 3);
    EXPECT_TRUE(tp.LGEOPOS);
    EXPECT_FALSE(tp.LVARAREA);
    EXPECT_EQ(tp.IFIRSTTR, 5);
    EXPECT_EQ(tp.ILASTTR, 20);
    // The record's maximum offered with the box off is no value of the
    // user's: nothing is stored, and the box stays off.
    EXPECT_EQ(tp.FIXMAX, 0.0f);
    EXPECT_FALSE(tp.LFIXMAX);
    EXPECT_FALSE(t::dialog_loaded(101));
}

TEST_F(TracePlotDialog, AgcWindowComesBackAsItWas) {
    TRPARMS tp;
    int status = 9;
    t::answer_dialog(tv::kTracePlotDialog, 1);
    TRACEPLOTDLG(tp, status, 1.0f);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tp.AGCLEN, 0.3f);
}

TEST_F(TracePlotDialog, TraceRangeRule) {
    struct Case {
        int first, last;
        int shown_radio;
        int pick_radio;  // 0: as shown
        int typed_first, typed_last;
        int stored_first, stored_last;
    } cases[] = {
        {0, 0, 1221, 1222, 5, 3, 0, 0},    // first above last: all traces
        {0, 0, 1221, 1222, 7, 7, 7, 7},    // a single trace is kept
        {7, 7, 1221, 0, 7, 7, 0, 0},       // ... but opens as all traces, which clears it
        {2, 9, 1222, 0, 2, 9, 2, 9},
        {2, 9, 1222, 1221, 2, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 100 + c.last);
        TRPARMS tp;
        tp.IFIRSTTR = c.first;
        tp.ILASTTR = c.last;
        int status = 9;
        t::answer_dialog(tv::kTracePlotDialog, 1, [&] {
            EXPECT_EQ(t::dialog_field(101, c.shown_radio).value, 1);
            EXPECT_EQ(trimmed(t::dialog_field(101, 1223).text), std::to_string(c.first));
            if (c.pick_radio) WDialogPutRadioButton(c.pick_radio);
            WDialogPutInteger(1223, c.typed_first);
            WDialogPutInteger(1224, c.typed_last);
        });
        TRACEPLOTDLG(tp, status, 1.0f);
        EXPECT_EQ(tp.IFIRSTTR, c.stored_first);
        EXPECT_EQ(tp.ILASTTR, c.stored_last);
    }
}

TEST_F(TracePlotDialog, OutOfRangeGroupsAndFixedMaximumShown) {
    struct Case {
        int gain, lines;
        int gain_radio, lines_radio;
        int stored_gain, stored_lines;
    } cases[] = {{0, -1, 1004, 1009, 1, 1}, {7, 4, 1006, 1011, 3, 3}};
    for (const Case& c : cases) {
        TRPARMS tp;
        tp.IGAIN = c.gain;
        tp.ITIMELINES = c.lines;
        tp.LFIXMAX = true;
        tp.FIXMAX = 0.5f;
        int status = 9;
        t::answer_dialog(tv::kTracePlotDialog, 1, [&] {
            EXPECT_EQ(t::dialog_field(101, c.gain_radio).value, 1);
            EXPECT_EQ(t::dialog_field(101, c.lines_radio).value, 1);
            EXPECT_EQ(t::dialog_field(101, 1225).value, 1);
            EXPECT_EQ(trimmed(t::dialog_field(101, 1226).text), "0.5000");
        });
        TRACEPLOTDLG(tp, status, 99.0f);
        EXPECT_EQ(tp.IGAIN, c.stored_gain);
        EXPECT_EQ(tp.ITIMELINES, c.stored_lines);
        EXPECT_EQ(tp.FIXMAX, 0.5f);
    }
}

// OK with the reals left alone keeps each with every bit: values the
// patterns round (2.25 as 2.3, the AGC window 0.3125 as 31 %), and values
// inside the fields' ranges that the patterns cannot show there (100.0 and
// 0.03 in F4.1), which show in an exponent form OK passes. A typed field is
// taken and the others kept.
TEST_F(TracePlotDialog, OkKeepsTheRealsLeftAlone) {
    struct Case {
        const char* what;
        float width, clip;
        int field;  // typed into (0: none)
        const char* typed;
        const char* width_shown;
        const char* clip_shown;
    };
    const Case cases[] = {
        {"rounded by the pattern", 2.25f, 1.15f, 0, "", "2.3", "1.1"},
        {"too wide and too small for it", 100.0f, 0.03f, 0, "", "1.00E+02", "3.00E-02"},
        {"the width typed", 100.0f, 0.03f, 1015, "4.5", "1.00E+02", "3.00E-02"},
        {"the AGC window typed", 2.25f, 0.03f, 1017, "45", "2.3", "3.00E-02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRPARMS tp;
        tp.TRWIDTH = c.width;
        tp.TRCLIP = c.clip;
        tp.AGCLEN = 0.3125f;
        tp.PIXSCALE = 0.0012345678f;
        tp.LFIXMAX = true;
        tp.FIXMAX = 1234.5678f;
        const TRPARMS before = tp;
        std::string width, clip, agc;
        t::answer_dialog(tv::kTracePlotDialog, 1, [&] {
            width = trimmed(t::dialog_field(101, 1015).text);
            clip = trimmed(t::dialog_field(101, 1016).text);
            agc = trimmed(t::dialog_field(101, 1017).text);
            if (c.field != 0) {
                EXPECT_TRUE(t::type_text(101, c.field, c.typed));
            }
        });
        int status = 9;
        TRACEPLOTDLG(tp, status, 99.0f);
        EXPECT_EQ(status, 0);  // no field refused
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(width, c.width_shown);
        EXPECT_EQ(clip, c.clip_shown);
        EXPECT_EQ(agc, "31.");
        EXPECT_EQ(tp.TRWIDTH, c.field == 1015 ? 4.5f : before.TRWIDTH);
        EXPECT_EQ(tp.TRCLIP, before.TRCLIP);
        EXPECT_EQ(tp.AGCLEN, c.field == 1017 ? 0.45f : before.AGCLEN);
        EXPECT_EQ(tp.PIXSCALE, before.PIXSCALE);
        EXPECT_EQ(tp.FIXMAX, before.FIXMAX);
        EXPECT_TRUE(tp.LFIXMAX);
    }
}

TEST_F(TracePlotDialog, CancelLeavesTheRecord) {
    TRPARMS tp;
    tp.AGCLEN = 0.123f;
    tp.IFIRSTTR = 3;
    tp.ILASTTR = 1;
    const TRPARMS before = tp;
    int status = 9;
    t::answer_dialog(tv::kTracePlotDialog, 2, [] {
        WDialogPutReal(1015, 9.0f);
        WDialogPutRadioButton(1004);
    });
    TRACEPLOTDLG(tp, status, 1.0f);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(std::memcmp(&tp, &before, sizeof tp), 0);
}

}  // namespace
