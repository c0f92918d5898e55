// Subtract Two (Shear Wave) Shots from the main window's File menu, with two
// field shots as left and right shot: the window with its dialog, the
// weights' couplings through the dialog's fields, zoom, OK writing a SEG-2
// file of the difference, and the ways the command ends early.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "formats/import.h"
#include "formats/seg2.h"
#include "resources/command_ids.h"
#include "shotwindow/shot_difference.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/shot_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;
using tv::test::trimmed;

class ShotDifferenceCommandTest : public ShotWindowTest {
protected:
    std::deque<std::function<void()>> steps;
    SHOTREC left, right;
    std::string left_path, right_path;

    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_shot_difference();
        set_shot_difference_idle_hook([this] {
            if (steps.empty()) {
                ADD_FAILURE() << "no step left for the difference window";
                t::post_message(MSG_MENU, shot_diff_window, 2);
                return;
            }
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        });
    }
    void TearDown() override {
        set_shot_difference_idle_hook({});
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not used";
        reset_shot_difference();
        int status = 0;
        DEALLOCSR(left, status);
        DEALLOCSR(right, status);
        ShotWindowTest::TearDown();
    }
    bool read_pair() {
        if (tv::test::testdata_dir().empty()) return false;
        left_path = tv::test::testdata_path("field_example_01/data/2001.dat");
        right_path = tv::test::testdata_path("field_example_01/data/2005.dat");
        int record = 0, status = 0;
        IMPORT(left, left_path, record, status, false, false, false);
        if (status != 0) return false;
        IMPORT(right, right_path, record, status, false, false, false);
        return status == 0;
    }
    // The difference shown equals wR right - wL left on every sample.
    void expect_difference(float wr, float wl) const {
        const SHOTREC& d = shot_difference_record();
        ASSERT_EQ(d.NSAMP, left.NSAMP);
        ASSERT_EQ(d.NTRACE, left.NTRACE);
        int wrong = 0;
        for (int j = 1; j <= d.NTRACE; ++j)
            for (int i = 1; i <= d.NSAMP; ++i)
                if (d.TRACES(i, j) != wr * right.TRACES(i, j) - wl * left.TRACES(i, j)) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
    static std::string field_text(int field) {
        return trimmed(t::dialog_field(kShotDiffDialog, field).text);
    }
    static int slider() { return t::dialog_field(kShotDiffDialog, kShotDiffTrackBar).value; }
};

#define TV_SHEAR_PAIR()                                                                  \
    do {                                                                                 \
        if (::tv::test::testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found"; \
        ASSERT_TRUE(read_pair());                                                        \
    } while (0)

// The window opens with its menu, toolbar and dialog at 50; the track bar
// and the two typed weights follow their couplings and the difference is
// formed again after each; Cancel closes without writing anything.
TEST_F(ShotDifferenceCommandTest, WindowWeightsAndCancel) {
    TV_SHEAR_PAIR();
    t::answer_file(left_path);
    t::answer_file(right_path);
    steps.push_back([&] {
        ASSERT_TRUE(window_open(shot_diff_window));
        EXPECT_EQ(t::window_title(shot_diff_window), kShotDiffTitle);
        EXPECT_EQ(t::window_menu(shot_diff_window), kShotDiffMenu);
        EXPECT_EQ(t::window_toolbar(shot_diff_window), kShotDiffToolbar);
        EXPECT_EQ(t::menu_hint(shot_diff_window, 1), "Save results and recalculate segments");
        EXPECT_TRUE(t::dialog_visible(kShotDiffDialog));
        EXPECT_EQ(t::dialog_owner(kShotDiffDialog), shot_diff_window);
        EXPECT_EQ(slider(), 50);
        EXPECT_EQ(field_text(kShotDiffLeftField), "1.00");
        EXPECT_EQ(field_text(kShotDiffRightField), "1.00");
        expect_difference(1.0f, 1.0f);
        t::move_track_bar(kShotDiffDialog, kShotDiffTrackBar, 0);
    });
    steps.push_back([&] {
        EXPECT_EQ(field_text(kShotDiffLeftField), "2.00");
        EXPECT_EQ(field_text(kShotDiffRightField), "0.00");
        expect_difference(0.0f, 2.0f);
        // Into the field first (leaving the track bar is a change of its
        // own), then the typing.
        t::focus_field(kShotDiffDialog, kShotDiffRightField);
    });
    steps.push_back([&] {
        t::type_text(kShotDiffDialog, kShotDiffRightField, "1.3");
        t::focus_field(kShotDiffDialog, kShotDiffLeftField);
    });
    steps.push_back([&] {
        EXPECT_EQ(slider(), 65);
        EXPECT_EQ(field_text(kShotDiffLeftField), "0.70");
        expect_difference(1.3f, 0.7f);
        t::type_text(kShotDiffDialog, kShotDiffLeftField, "0.55");
        t::focus_field(kShotDiffDialog, kShotDiffRightField);
    });
    steps.push_back([&] {
        EXPECT_EQ(slider(), 72);
        EXPECT_EQ(field_text(kShotDiffRightField), "1.44");
        expect_difference(1.44f, 0.55f);
        // A weight beyond the field's range is taken at its limit.
        t::type_text(kShotDiffDialog, kShotDiffRightField, "3");
        t::focus_field(kShotDiffDialog, kShotDiffLeftField);
    });
    steps.push_back([&] {
        EXPECT_EQ(slider(), 100);
        EXPECT_EQ(field_text(kShotDiffRightField), "2.00");
        EXPECT_EQ(field_text(kShotDiffLeftField), "0.00");
        expect_difference(2.0f, 0.0f);
        t::user_resize(shot_diff_window, 520, 410);
    });
    int width = 0, height = 0, dialog_x = 0, dialog_y = 0;
    steps.push_back([&] {
        WindowSelect(shot_diff_window);
        width = WInfoWindow(1);
        height = WInfoWindow(2);
        WDialogSelect(kShotDiffDialog);
        dialog_x = WInfoDialog(6);
        dialog_y = WInfoDialog(7);
        t::click_button(kShotDiffDialog, 2);
    });
    const int files_before = modal_count(t::ModalRequest::Kind::SelectFile);
    ASSERT_TRUE(command(tv::kCmdSubtractShots));
    EXPECT_EQ(modal_count(t::ModalRequest::Kind::SelectFile), files_before + 2);
    EXPECT_EQ(shot_diff_window, -1);
    EXPECT_FALSE(t::dialog_loaded(kShotDiffDialog));
    EXPECT_EQ(shot_diff_position, 100);
    // The window's size and the dialog's position are remembered.
    EXPECT_EQ(GEOM_DIFFWINDOW.W, width);
    EXPECT_EQ(GEOM_DIFFWINDOW.H, height);
    EXPECT_EQ(GEOM_DIFFDIALOG.X, dialog_x);
    EXPECT_EQ(GEOM_DIFFDIALOG.Y, dialog_y);
    // The two file dialogs as the command asks them.
    const auto& log = t::modal_log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].filter, kLeftShearFilter);
    EXPECT_EQ(log[log.size() - 1].filter, kRightShearFilter);
    EXPECT_EQ(log[log.size() - 1].title, kShearShotTitle);
    EXPECT_EQ(log[log.size() - 1].flags, FILE_OPEN);
}

// A box of 15 units does not zoom, one of 40 does, Last Zoom brings the
// axes back, and Unzoom sets the 8 by 3 plot area at (1.25, 4.25).
TEST_F(ShotDifferenceCommandTest, ZoomLastZoomAndUnzoom) {
    TV_SHEAR_PAIR();
    display_flags.LZOOM = false;
    t::answer_file(left_path);
    t::answer_file(right_path);
    AXISREC first{};
    // A press and a move; the release follows in the next step, once the
    // press has switched the release messages on.
    int end_x = 0, end_y = 0;
    auto drag = [&](int x1, int y1, int x2, int y2) {
        t::post_message(MSG_MOUSE_DOWN, shot_diff_window, 1, x1, y1, 1000);
        t::post_message(MSG_MOUSE_MOVE, shot_diff_window, 1, x2, y2, 1300);
        end_x = x2;
        end_y = y2;
    };
    auto release = [&] { t::post_message(MSG_MOUSE_UP, shot_diff_window, 1, end_x, end_y, 1400); };
    steps.push_back([&] {
        first = shot_difference_axes();
        EXPECT_FLOAT_EQ(first.XORIG, 1.75f);
        // The main window's key help shown while the window is up: the
        // window's next menu command hides it.
        loop_state.LKEYHELPSEEN = false;
        show_key_help_once();
        EXPECT_TRUE(t::dialog_visible(kKeyHelpInstance));
        t::post_message(MSG_MENU, shot_diff_window, tv::kCmdZoom);
    });
    steps.push_back([&] {
        EXPECT_FALSE(t::dialog_visible(kKeyHelpInstance));
        EXPECT_TRUE(display_flags.LZOOM);
        EXPECT_TRUE(t::menu_item_state(shot_diff_window, tv::kCmdZoom).checked);
        drag(3000, 3000, 3015, 3015);
    });
    steps.push_back(release);
    steps.push_back([&] {
        EXPECT_EQ(shot_difference_axes().XSTART, first.XSTART);
        EXPECT_EQ(shot_difference_axes().YSTART, first.YSTART);
        drag(3000, 3000, 7000, 7000);
    });
    steps.push_back(release);
    steps.push_back([&] {
        EXPECT_NE(shot_difference_axes().YSTART, first.YSTART);
        t::post_message(MSG_MENU, shot_diff_window, tv::kCmdLastZoom);
    });
    steps.push_back([&] {
        EXPECT_EQ(shot_difference_axes().XSTART, first.XSTART);
        EXPECT_EQ(shot_difference_axes().YSTART, first.YSTART);
        t::post_message(MSG_MENU, shot_diff_window, tv::kCmdUnzoom);
    });
    steps.push_back([&] {
        const AXISREC& a = shot_difference_axes();
        EXPECT_FLOAT_EQ(a.XORIG, 1.25f);
        EXPECT_FLOAT_EQ(a.YORIG, 4.25f);
        EXPECT_FLOAT_EQ(a.XLEN * static_cast<float>(a.NX), 8.0f);
        EXPECT_FLOAT_EQ(std::fabs(a.YLEN) * static_cast<float>(a.NY), 3.0f);
        t::press_close_box(shot_diff_window);
    });
    ASSERT_TRUE(command(tv::kCmdSubtractShots));
    EXPECT_EQ(shot_diff_window, -1);
    display_flags.LZOOM = false;
}

// OK: a target that cannot be written keeps the window with the difference;
// a second OK writes a SEG-2 file that reads back as wR right - wL left,
// proposed under the right shot's name, and closes the window.
TEST_F(ShotDifferenceCommandTest, OkWritesTheDifferenceAndAFailedWriteKeepsTheWindow) {
    TV_SHEAR_PAIR();
    IREMOVEDELAY = 0;
    trace_output_options.format = 1;
    const std::string bad = work + "/no such folder/diff.sg2";
    const std::string out = work + "/diff.sg2";
    t::answer_file(left_path);
    t::answer_file(right_path);
    t::answer_file(bad);
    t::answer_dialog(128, 1);
    t::answer_message_box(MB_RESULT_OK);
    t::answer_file(out);
    t::answer_dialog(128, 1);
    steps.push_back([&] {
        t::move_track_bar(kShotDiffDialog, kShotDiffTrackBar, 60);
    });
    steps.push_back([&] { t::click_button(kShotDiffDialog, 1); });
    steps.push_back([&] {
        EXPECT_TRUE(window_open(shot_diff_window));
        expect_difference(1.2f, 0.8f);
        EXPECT_FALSE(file_exists(bad));
        t::post_message(MSG_MENU, shot_diff_window, 1);
    });
    ASSERT_TRUE(command(tv::kCmdSubtractShots));
    EXPECT_EQ(shot_diff_window, -1);
    std::string proposed;
    for (const auto& r : t::modal_log())
        if (r.kind == t::ModalRequest::Kind::SelectFile && r.title == kShotDiffSaveTitle) {
            proposed = r.name;
            EXPECT_EQ(r.filter, kShotDiffSaveFilter);
        }
    EXPECT_EQ(proposed, "2005");

    SHOTREC back;
    ASSERT_EQ(SEG2IN(back, out), 0);
    ASSERT_EQ(back.NTRACE, left.NTRACE);
    ASSERT_EQ(back.NSAMP, left.NSAMP);
    int wrong = 0;
    for (int j = 1; j <= back.NTRACE; ++j)
        for (int i = 1; i <= back.NSAMP; ++i)
            if (back.TRACES(i, j) != 1.2f * right.TRACES(i, j) - 0.8f * left.TRACES(i, j)) ++wrong;
    EXPECT_EQ(wrong, 0);
    int status = 0;
    DEALLOCSR(back, status);
}

// The status bar's six parts after an expose; Print from the window's menu
// sends the difference to the hardcopy and keeps the window.
TEST_F(ShotDifferenceCommandTest, StatusBarAndPrint) {
    TV_SHEAR_PAIR();
    t::answer_file(left_path);
    t::answer_file(right_path);
    const std::string pdf = work + "/difference.pdf";
    std::size_t outputs = 0;
    steps.push_back([&] {
        // The window's first expose has come: six parts.
        EXPECT_EQ(t::status_widths(shot_diff_window), std::vector<int>(6, 1500));
        outputs = t::hardcopy_log().size();
        t::answer_hardcopy_options(1, pdf);
        t::post_message(MSG_MENU, shot_diff_window, tv::kCmdPrint);
    });
    steps.push_back([&] {
        ASSERT_EQ(t::hardcopy_log().size(), outputs + 1);
        const auto& out = t::hardcopy_log().back();
        ASSERT_FALSE(out.pages.empty());
        int lines = 0;
        for (const auto& p : out.pages.front().primitives)
            if (p.kind == "line") ++lines;
        EXPECT_GE(lines, left.NTRACE);
        EXPECT_TRUE(window_open(shot_diff_window));
        t::post_message(MSG_MENU, shot_diff_window, 2);
    });
    ASSERT_TRUE(command(tv::kCmdSubtractShots));
    EXPECT_EQ(shot_diff_window, -1);
}

// Early ends: Cancel in the right shot's file dialog opens nothing; shots of
// different sizes are refused with a message and open nothing.
TEST_F(ShotDifferenceCommandTest, CancelledSecondFileAndShotsOfDifferentSizes) {
    TV_SHEAR_PAIR();
    const int boxes = modal_count(t::ModalRequest::Kind::MessageBox);
    t::answer_file(left_path);
    t::answer_cancel();
    ASSERT_TRUE(command(tv::kCmdSubtractShots));
    EXPECT_EQ(shot_diff_window, -1);
    EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox), boxes);
    EXPECT_EQ(shot_difference_record().NTRACE, 0);

    // The right shot with one trace fewer.
    const std::string shorter = work + "/short.sg2";
    SHOTREC cut = right;
    cut.NTRACE = right.NTRACE - 1;
    ASSERT_EQ(SEG2OUT(cut, shorter), 0);
    t::answer_file(left_path);
    t::answer_file(shorter);
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(tv::kCmdSubtractShots));
    EXPECT_EQ(shot_diff_window, -1);
    EXPECT_EQ(last_message_text(), kShotsDifferInSize);
    EXPECT_EQ(t::pending_responders(), 0);
}

// No memory for the difference record: the message, no window, and the two
// shots released.
TEST_F(ShotDifferenceCommandTest, NoMemoryForTheDifferenceOpensNothing) {
    TV_SHEAR_PAIR();
    const std::size_t samples_bytes =
        static_cast<std::size_t>(left.NSAMP) * static_cast<std::size_t>(left.NTRACE) * sizeof(float);
    std::unique_ptr<tv::test::FailAllocation> fail;
    t::answer_file(left_path);
    // Armed when the right shot is chosen: its samples are the first large
    // allocation, the difference's the second.
    t::respond([&](const t::ModalRequest&) {
        fail = std::make_unique<tv::test::FailAllocation>(2, samples_bytes);
        t::ModalAnswer a;
        a.button = 1;
        a.names = {right_path};
        return a;
    });
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(command(tv::kCmdSubtractShots));
    ASSERT_TRUE(fail && fail->fired());
    fail.reset();
    EXPECT_EQ(last_message_text(), kShotDiffNoMemory);
    EXPECT_EQ(shot_diff_window, -1);
    EXPECT_EQ(shot_difference_record().NTRACE, 0);
}

}  // namespace
