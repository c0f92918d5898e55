// Windows and dialogs that open at a place the settings file keeps, opened
// through the menus of the running program after a start with a settings
// file whose places lie off the screen or whose sizes are larger than it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dialogs/simple_dialogs.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shotwindow/filter_window.h"
#include "shotwindow/spectrum.h"
#include "shotwindow/shot_difference.h"
#include "shotwindow/shot_window_settings.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// The settings file's prefix of each record, in the records' order.
const char* const kPrefixes[] = {"Dialog",      "Window",       "Ref Window",  "Shot Window",
                                 "WSpect",      "WOutpt",       "WImpls",      "WInput",
                                 "Pair Window", "Port Window",  "Grid",        "XY Window",
                                 "XY Dialog",   "Split Window", "Diff Window", "Diff Dialog"};

const char* prefix_of(Remembered which) { return kPrefixes[static_cast<int>(which) - 1]; }

// A "[Windows]" section with every record at g (the dialogs at its place).
std::vector<std::string> windows_at(const WINDOWGEOM& g) {
    std::vector<std::string> lines{"[Windows]"};
    for (int k = 1; k <= kRememberedCount; ++k) {
        const auto which = static_cast<Remembered>(k);
        const std::string p = prefix_of(which);
        lines.push_back(p + " X=" + IFmtWriteI(g.X, 5));
        lines.push_back(p + " Y=" + IFmtWriteI(g.Y, 5));
        if (position_only(which)) continue;
        lines.push_back(p + " W=" + IFmtWriteI(g.W, 5));
        lines.push_back(p + " H=" + IFmtWriteI(g.H, 5));
        lines.push_back(p + " State=" + IFmtWriteI(g.State, 5));
    }
    lines.push_back(" ");
    return lines;
}

class WindowPlaces : public GrmProgramTest {
protected:
    static constexpr int kScreenWidth = 1024, kScreenHeight = 768;

    void SetUp() override {
        GrmProgramTest::SetUp();
        reset_shot_window();
        reset_shot_window_settings();
        reset_filter_settings();
        reset_filter_window();
        reset_shot_difference();
        shown.clear();
    }
    void TearDown() override {
        set_shot_difference_idle_hook({});
        reset_filter_window();
        reset_shot_difference();
        int status = 0;
        DEALLOCSR(shot_record, status);
        reset_shot_window();
        t::assume_screen_size(0, 0);
        GrmProgramTest::TearDown();
    }

    // What each record's window or dialog showed while it was open.
    std::map<Remembered, WINDOWGEOM> shown;

    static void expect_on_the_screen(const char* what, int x, int y, int w, int h) {
        EXPECT_GE(x, 0) << what;
        EXPECT_GE(y, 0) << what << ": its title bar above the screen";
        EXPECT_LE(x + w, kScreenWidth) << what;
        EXPECT_LE(y + h, kScreenHeight) << what;
    }
    // The place and size of open window `window`, kept for `which`.
    void see_window(Remembered which, int window) {
        ASSERT_TRUE(t::window_open(window)) << prefix_of(which) << " is not open";
        WindowSelect(window);
        const WINDOWGEOM g{WInfoWindow(5), WInfoWindow(6), WInfoWindow(1), WInfoWindow(2), WInfoWindow(9)};
        EXPECT_EQ(g.State, WIN_STATE_NORMAL) << prefix_of(which);
        expect_on_the_screen(prefix_of(which), g.X, g.Y, g.W, g.H);
        shown[which] = g;
    }
    // The place of shown dialog `instance`, kept for `which`.
    void see_dialog(Remembered which, int instance) {
        ASSERT_TRUE(t::dialog_visible(instance)) << prefix_of(which) << " is not shown";
        WDialogSelect(instance);
        const auto [w, h] = t::dialog_size(instance);
        WINDOWGEOM g{WInfoDialog(6), WInfoDialog(7), w, h, WIN_STATE_NORMAL};
        expect_on_the_screen(prefix_of(which), g.X, g.Y, w, h);
        shown[which] = g;
    }

    // Edit > Pick Breaks, the refraction window of its shot, the band-pass
    // filter's four windows and dialog, OK to each.
    void shot_window_family() {
        choose(kCmdPickBreaks);
        const int shot = child_windows.IWINSHOT;
        see_window(Remembered::ShotWindow, shot);
        ASSERT_TRUE(serve(MSG_MENU, shot, kCmdRefractionFlatLayer));
        see_window(Remembered::RefWindow, child_windows.IWINREF);
        ASSERT_TRUE(serve(MSG_MENU, child_windows.IWINREF, kCmdClose));
        {
            DialogScript script;
            script.then(kFilterDialog, [&] {
                const FilterWindowView v = filter_window_view();
                see_window(Remembered::WInput, v.input);
                see_window(Remembered::WSpect, v.spectrum);
                see_window(Remembered::WOutpt, v.output);
                see_window(Remembered::WImpls, v.impulse);
                see_dialog(Remembered::Dialog, kFilterDialog);
                t::post_push_button(kFilterDialog, 1);
            });
            ASSERT_TRUE(serve(MSG_MENU, shot, kCmdBandpassFilter));
        }
        // The shot window is itself again, at its own place.
        see_window(Remembered::ShotWindow, shot);
        answer_ok_until_dropped();  // the note that comes with the picks sent
        ASSERT_TRUE(serve(MSG_MENU, shot, kCmdClose));
        t::drop_responders();
        EXPECT_FALSE(window_open(child_windows.IWINSHOT));
    }

    // GRM Interpretation: a segment's pair window, a pair point's portion
    // window, the X-Y analysis window with its dialog; then Close.
    void grm_family() {
        answer_grm_start();
        GrmState& s = grm_state();
        run_grm_steps({
            [&] { open_pair_window(); },
            [&] { open_portion_window(); },
            [&] {
                see_window(Remembered::PairWindow, s.IPAIRWINDOW);
                see_window(Remembered::PortWindow, s.IPORTWINDOW);
                t::post_message(MSG_MENU, s.IPAIRWINDOW, kCmdXyAnalysis);
            },
            [&] {
                see_window(Remembered::XYWindow, s.IXYWINDOW);
                see_dialog(Remembered::XYDialog, kXyDialog);
                t::answer_dialog(182, 1);  // Close, without a composite section
                t::post_message(MSG_MENU, 0, 1);
            },
        });
        EXPECT_EQ(t::window_menu(0), kMainMenu) << "the GRM window did not close";
    }

    // File > Subtract Two (Shear Wave) Shots of the spread's first two shot
    // files: the window and its dialog, then Cancel.
    void shot_difference_family() {
        t::answer_file(pick_file.SHOTS[0].SRFILE);
        t::answer_file(pick_file.SHOTS[1].SRFILE);
        bool seen = false;
        set_shot_difference_idle_hook([&] {
            if (!seen) {
                seen = true;
                see_window(Remembered::DiffWindow, shot_diff_window);
                see_dialog(Remembered::DiffDialog, kShotDiffDialog);
            }
            t::post_message(MSG_MENU, shot_diff_window, 2);
        });
        choose(kCmdSubtractShots);
        set_shot_difference_idle_hook({});
        EXPECT_TRUE(seen) << "no shot-difference window";
    }
};

// A settings file whose every place lies off a screen of 1024 by 768 (the
// title bars above its top, as a fresh start once stored them, or beyond
// its right and bottom edges), or whose sizes are larger than the screen:
// every window and dialog opens on the screen with its title bar in reach,
// and Exit stores the place each was closed at.
TEST_F(WindowPlaces, EveryRememberedWindowOpensOnTheScreenWhateverTheSettingsHold) {
    struct Stored {
        const char* what;
        WINDOWGEOM g;
    };
    const Stored stored[] = {
        {"above and left of the screen", {-3000, -20, 400, 300, 1}},
        {"below and right of the screen", {5000, 4000, 400, 300, 1}},
        {"larger than the screen", {10, 10, 5000, 4000, 1}},
    };
    for (const Stored& st : stored) {
        SCOPED_TRACE(st.what);
        TearDown();
        SetUp();
        t::assume_screen_size(kScreenWidth, kScreenHeight);
        write_settings(windows_at(st.g));
        open_grm_spread("places");
        see_window(Remembered::Window, 0);
        shot_window_family();
        grm_family();
        shot_difference_family();

        t::answer_dialog(kSaveChangesDialog, kNoButton);
        EXPECT_FALSE(command(kCmdExit));
        for (const auto& [which, g] : shown) {
            SCOPED_TRACE(prefix_of(which));
            const std::string p = prefix_of(which);
            EXPECT_EQ(settings_value(p + " X="), IFmtWriteI(g.X, 5));
            EXPECT_EQ(settings_value(p + " Y="), IFmtWriteI(g.Y, 5));
            if (position_only(which)) continue;
            EXPECT_EQ(settings_value(p + " W="), IFmtWriteI(g.W, 5));
            EXPECT_EQ(settings_value(p + " H="), IFmtWriteI(g.H, 5));
        }
        EXPECT_EQ(shown.size(), 14u) << "every record but the split window's and the time-depth editor's";
    }
}

}  // namespace
}  // namespace tv::test
