// The pickers' parameter dialog and the guided pick's dialog driven through
// scripted answers: what the pages show, what OK, Repick Now and Cancel give
// back, the remembered page, and the guided pick's window in milliseconds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/pick_parameter_dialogs.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "shotwindow/guided_pick.h"
#include "shotwindow/pick_wavelet.h"

namespace {
namespace t = tv::testing;
using namespace tv;

class PickParameterDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        reset_pick_parms();
        reset_pick_parameters_page();
        reset_guided_pick_settings();
        reset_pick_wavelet();
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
        reset_pick_wavelet();
        reset_guided_pick_settings();
    }

    // PARMPK on the run's sets; `fill` runs while the dialog is up.
    void run(int button, std::function<void()> fill, int& method, int& status) {
        t::answer_dialog(kPickParametersDialog, button, std::move(fill));
        PARMPK(pick_parms.simple, pick_parms.hatherly, pick_parms.box, pick_parms.wavelet, method,
               status);
    }
    static std::string text_of(int field, int page) {
        return t::dialog_field(kPickParametersDialog, field, page).text;
    }
};

// The pages show percentages with the routine's patterns and the other
// values unchanged; OK without an edit keeps every value as it was, not the
// rounded digits shown.
TEST_F(PickParameterDialogsTest, PagesShowPercentAndOkWithoutAnEditKeepsTheValues) {
    pick_parms.simple.min_increase = 0.04333f;
    std::string shown[6];
    int page = 0;
    int method = -5, status = -5;
    run(1,
        [&] {
            shown[0] = text_of(1025, kSimplePickPage);
            shown[1] = text_of(1026, kSimplePickPage);
            shown[2] = text_of(1028, kHatherlyPickPage);
            shown[3] = text_of(1029, kBoxPickPage);
            shown[4] = text_of(1059, kWaveletPickPage);
            shown[5] = text_of(1033, kBoxPickPage);
            page = t::dialog_field(kPickParametersDialog, kPickParametersTab).value;
        },
        method, status);
    EXPECT_EQ(page, kSimplePickPage);
    EXPECT_EQ(shown[0], "4.33");
    EXPECT_EQ(shown[1], "3.30");
    EXPECT_EQ(shown[2], "1.9100");
    EXPECT_EQ(shown[3], "7.0000000");
    EXPECT_EQ(shown[4], "10.0000000");
    EXPECT_EQ(shown[5], "10");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(method, 0);
    EXPECT_EQ(pick_parms.simple.min_increase, 0.04333f);
    EXPECT_EQ(pick_parms.hatherly.noise, 0.0191f);
    EXPECT_EQ(pick_parms.wavelet.amp_threshold, 0.1f);
    EXPECT_EQ(pick_parms.box.min_period, 7.0f);
    EXPECT_EQ(pick_parms.box.period_steps, 10);
    EXPECT_TRUE(pick_parms.box.use_power);
}

// Trained values with more digits than the pages show: OK with nothing
// typed keeps every one bit for bit, on every page; a field typed on one
// page is taken (a percentage as its fraction) and the rest kept.
TEST_F(PickParameterDialogsTest, OkKeepsTrainedValuesLeftAlone) {
    struct Case {
        const char* what;
        int page, field;  // typed into (field 0: none)
        const char* typed;
    };
    const Case cases[] = {
        {"nothing typed", kSimplePickPage, 0, ""},
        {"simple threshold typed", kSimplePickPage, 1026, "5"},
        {"box period typed", kBoxPickPage, 1030, "20"},
        {"wavelet factor typed", kWaveletPickPage, 1060, "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_pick_parms();
        PICKPARMS& p = pick_parms;
        p.simple.min_increase = 0.0123456f;
        p.simple.spike_threshold = 0.0345678f;
        p.simple.pulse_width = 5.123456f;
        p.hatherly.noise = 0.0123456f;
        p.box.min_period = 7.123456789f;
        p.box.max_period = 15.00000123f;
        p.box.tolerance = 0.00001234f;
        p.box.pct_of_max = 5.5555555f;
        p.box.pct_of_average = 33.333333f;
        p.wavelet.later_factor = 4.1234567f;
        p.wavelet.amp_threshold = 0.0123456789f;
        p.wavelet.sidelobe_tol = 0.000123456f;
        const PICKPARMS before = p;
        std::string noise;
        int method = -5, status = -5;
        run(1,
            [&] {
                noise = text_of(1028, kHatherlyPickPage);
                if (c.field == 0) return;
                ASSERT_TRUE(t::choose_tab(kPickParametersDialog, kPickParametersTab, c.page));
                ASSERT_TRUE(t::type_text(kPickParametersDialog, c.field, c.typed));
            },
            method, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(noise, "1.2346");
        EXPECT_EQ(p.simple.min_increase, before.simple.min_increase);
        EXPECT_EQ(p.simple.spike_threshold, c.field == 1026 ? 5.0f * 0.01f : before.simple.spike_threshold);
        EXPECT_EQ(p.simple.pulse_width, before.simple.pulse_width);
        EXPECT_EQ(p.hatherly.noise, before.hatherly.noise);
        EXPECT_EQ(p.box.min_period, before.box.min_period);
        EXPECT_EQ(p.box.max_period, c.field == 1030 ? 20.0f : before.box.max_period);
        EXPECT_EQ(p.box.tolerance, before.box.tolerance);
        EXPECT_EQ(p.box.pct_of_max, before.box.pct_of_max);
        EXPECT_EQ(p.box.pct_of_average, before.box.pct_of_average);
        EXPECT_EQ(p.box.period_steps, before.box.period_steps);
        EXPECT_EQ(p.box.max_maxima, before.box.max_maxima);
        EXPECT_EQ(p.box.cycles_back, before.box.cycles_back);
        EXPECT_EQ(p.wavelet.later_factor, c.field == 1060 ? 250.0f * 0.01f : before.wavelet.later_factor);
        EXPECT_EQ(p.wavelet.amp_threshold, before.wavelet.amp_threshold);
        EXPECT_EQ(p.wavelet.sidelobe_tol, before.wavelet.sidelobe_tol);
    }
}

// Repick Now gives the method of the page shown and stores every page; the
// next call opens on that page; Cancel after edits keeps every set and the
// remembered page.
TEST_F(PickParameterDialogsTest, RepickNowByPageAndCancelKeepsEverything) {
    const struct {
        int page;
        int method;
    } cases[] = {{kHatherlyPickPage, 2}, {kBoxPickPage, 3}, {kWaveletPickPage, 4},
                 {kSimplePickPage, 1}};
    int previous = kSimplePickPage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        int opened = 0, method = -5, status = -5;
        run(kRepickNowButton,
            [&] {
                opened = t::dialog_field(kPickParametersDialog, kPickParametersTab).value;
                ASSERT_TRUE(t::choose_tab(kPickParametersDialog, kPickParametersTab, c.page));
                ASSERT_TRUE(t::type_text(kPickParametersDialog, 1039, "6.5"));
            },
            method, status);
        EXPECT_EQ(opened, previous);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(method, c.method);
        EXPECT_EQ(pick_parameters_page(), c.page);
        EXPECT_FLOAT_EQ(pick_parms.box.tolerance, 6.5f);
        previous = c.page;
    }

    const PICKPARMS before = pick_parms;
    int method = -5, status = -5;
    run(2,
        [&] {
            ASSERT_TRUE(t::choose_tab(kPickParametersDialog, kPickParametersTab, kBoxPickPage));
            ASSERT_TRUE(t::type_text(kPickParametersDialog, 1025, "9"));
            ASSERT_TRUE(t::type_text(kPickParametersDialog, 1029, "2"));
            ASSERT_TRUE(t::click_button(kPickParametersDialog, 1034));
        },
        method, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(method, 0);
    EXPECT_EQ(pick_parameters_page(), kSimplePickPage);
    EXPECT_EQ(pick_parms.simple.min_increase, before.simple.min_increase);
    EXPECT_EQ(pick_parms.box.min_period, before.box.min_period);
    EXPECT_EQ(pick_parms.box.use_power, before.box.use_power);
}

// The guided pick's window in ms of the trace length and back; the wavelet
// method without a wavelet, also on Cancel; a trace length of 0 keeps the
// fractions.
TEST_F(PickParameterDialogsTest, GuidedPickWindowInMillisecondsAndTheWaveletMethod) {
    TBefore = 0.1f;
    TAfter = 0.2f;
    std::string before_text;
    int state = -1, method_checked = 0;
    t::answer_dialog(kGuidedPickDialog, 1, [&] {
        before_text = t::dialog_field(kGuidedPickDialog, 1331).text;
        ASSERT_TRUE(t::type_text(kGuidedPickDialog, 1331, "50"));
        ASSERT_TRUE(t::type_text(kGuidedPickDialog, 1332, "2500"));
        ASSERT_TRUE(t::click_button(kGuidedPickDialog, 1333));
        ASSERT_TRUE(t::click_button(kGuidedPickDialog, 1329));
    });
    int status = -5;
    GUIDEDPICKDLG(1000.0f, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(before_text.find("100"), std::string::npos) << before_text;
    EXPECT_FLOAT_EQ(TBefore, 0.05f);
    EXPECT_FLOAT_EQ(TAfter, 1.0f) << "a window beyond the trace is limited to it";
    EXPECT_TRUE(LClearBreaks);
    EXPECT_EQ(IGuidePick, 3);

    IGuidePick = 4;
    t::answer_dialog(kGuidedPickDialog, 2, [&] {
        state = t::dialog_field(kGuidedPickDialog, 1330).state;
        method_checked = t::dialog_field(kGuidedPickDialog, 1327).value;
    });
    GUIDEDPICKDLG(1000.0f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(state, FIELD_DISABLED);
    EXPECT_EQ(method_checked, 1);
    EXPECT_EQ(IGuidePick, 1);

    t::answer_dialog(kGuidedPickDialog, 1, [&] {
        ASSERT_TRUE(t::type_text(kGuidedPickDialog, 1331, "40"));
    });
    GUIDEDPICKDLG(0.0f, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(TBefore, 0.05f);
    EXPECT_FLOAT_EQ(TAfter, 1.0f);

    // A time too long to show ("Unknown"), and one that shows rounded, left
    // alone keep their fractions bit for bit.
    TBefore = 0.1f;
    TAfter = 1.0e-4f / 3.0f;
    std::string unknown_text;
    t::answer_dialog(kGuidedPickDialog, 1,
                     [&] { unknown_text = t::dialog_field(kGuidedPickDialog, 1331).text; });
    GUIDEDPICKDLG(2.0e11f, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(unknown_text, "Unknown");
    EXPECT_EQ(TBefore, 0.1f);
    EXPECT_EQ(TAfter, 1.0e-4f / 3.0f);
}

}  // namespace
