// Message boxes: the buttons of each button type and the results they give
// in WInfoDialog(4), the default button, the text as shown, a box that cannot
// be shown, and the current dialog and window left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/kit/dialog_test_support.h"

namespace {
namespace t = tv::testing;

// Puts up message boxes and answers them from within the call that shows them. A responder or a
// fixed answer is installed first, since WMessageBox returns only once the box has been answered.
// Labels, default button, width and picture are therefore read inside the responder, while the box
// is up. Afterwards WInfoDialog(4) holds the result and modal_log() the request as it was made.
// The title constant has no trailing blanks, so it also serves as the expected form of a padded
// title.
constexpr const char* kTitle = "Kestrane Library Message";

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        // The request log has to be empty after this; the failure test relies on it when it checks
        // that no box was asked for.
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override { WindowClose(); }
};

// Each button of each type, pressed on the box itself, gives its result.
TEST_F(MessageBoxes, EveryButtonOfEveryTypeGivesItsResult) {
    // The two lists run in parallel, in the order in which the buttons stand on the box.
    struct Case {
        int type;
        std::vector<std::string> buttons;
        std::vector<int> results;
    };
    // Results follow the button's meaning, not its position. OK, Yes and Retry give 1, No gives 2
    // and Cancel 0; Abort shares the 2 and Ignore the 0, so the last row reads 2, 1, 0 from left
    // to right.
    const Case cases[] = {
        {MB_OK, {"OK"}, {1}},
        {MB_OK_CANCEL, {"OK", "Cancel"}, {1, 0}},
        {MB_RETRY_CANCEL, {"Retry", "Cancel"}, {1, 0}},
        {MB_YES_NO, {"Yes", "No"}, {1, 2}},
        {MB_YES_NO_CANCEL, {"Yes", "No", "Cancel"}, {1, 2, 0}},
        {MB_ABORT_RETRY_IGNORE, {"Abort", "Retry", "Ignore"}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            // Buttons are pressed by position counted from 1.
            const int position = static_cast<int>(i) + 1;
            std::vector<std::string> shown;
            // Capturing locals by reference works because the responder runs inside the
            // WMessageBox call below. The labels are copied out here, as the box is gone once that
            // call returns.
            t::respond([&](const t::ModalRequest& r) {
                EXPECT_EQ(r.kind, t::ModalRequest::Kind::MessageBox);
                shown = t::message_box_buttons();
                EXPECT_TRUE(t::press_message_box_button(position));
                // The answer is left at its defaults, so the result comes from the button pressed.
                return t::ModalAnswer{};
            });
            WMessageBox(c.type, MB_ICON_QUESTION, 1, "Question?", kTitle);
            EXPECT_EQ(WInfoDialog(4), c.results[i]) << "type " << c.type << " button " << position;
            // Stops before the loop below could index past the expected labels.
            ASSERT_EQ(shown.size(), c.buttons.size());
            for (std::size_t k = 0; k < shown.size(); ++k) {
                std::string plain;
                // Labels may carry an access key mark, so that "&Yes" compares equal to "Yes".
                for (char ch : shown[k])
                    if (ch != '&') plain += ch;
                EXPECT_EQ(plain, c.buttons[k]);
            }
        }
    }
}

TEST_F(MessageBoxes, DefaultButtonAndIcon) {
    struct Case {
        int type, default_button, expected;
    };
    // A default outside the type's buttons falls back to the first: 3 on a box with two buttons, 0
    // and -4 all end as 1.
    const Case cases[] = {
        {MB_YES_NO, 1, 1}, {MB_YES_NO, 2, 2}, {MB_YES_NO_CANCEL, 3, 3},
        {MB_YES_NO, 3, 1},  // no third button: the first
        {MB_OK, 0, 1},      {MB_OK_CANCEL, -4, 1},
    };
    for (const Case& c : cases) {
        int shown_default = 0;
        t::respond([&](const t::ModalRequest& r) {
            // The request already carries the corrected number; message_box_default() then reads
            // the box itself, so both are checked.
            EXPECT_EQ(r.default_button, c.expected);
            EXPECT_EQ(r.icon, MB_ICON_EXCLAMATION);
            EXPECT_EQ(r.buttons, c.type);
            shown_default = t::message_box_default();
            t::ModalAnswer a;
            // Answers by result code without pressing a button. The code comes back unchanged for
            // the Yes/No types as well.
            a.button = MB_RESULT_OK;
            return a;
        });
        WMessageBox(c.type, MB_ICON_EXCLAMATION, c.default_button, "Save changes to break picks?", kTitle);
        EXPECT_EQ(shown_default, c.expected) << c.type << " " << c.default_button;
        EXPECT_EQ(WInfoDialog(4), MB_RESULT_OK);
    }
}

TEST_F(MessageBoxes, TextShowsAsGivenWithLineBreaks) {
    // The path has 17 characters, so 239 blanks fill it up to 256, like a fixed-length text field.
    const std::string padded = "C:\\DATA\\LINE1.SG2" + std::string(239, ' ');
    struct Case {
        std::string text, shown;
    };
    // CR LF, a lone CR and a lone LF each count as one line break, and an empty line survives.
    // Blanks before a break and at the end are dropped. Semicolons and markup characters stay
    // literal, and 600 characters are not cut.
    const Case cases[] = {
        {"FILE EXISTS - OVERWRITE?", "FILE EXISTS - OVERWRITE?"},
        {"first\r\nsecond", "first\nsecond"},
        {"first\rsecond\nthird", "first\nsecond\nthird"},
        {"paragraph\r\n\r\nnext", "paragraph\n\nnext"},
        {"TVL FILE; VERSION 3; CONTINUE", "TVL FILE; VERSION 3; CONTINUE"},
        {"<b>not markup</b> & more", "<b>not markup</b> & more"},
        {"File not found: " + padded + "\r\nCheck the path   ", "File not found: C:\\DATA\\LINE1.SG2\nCheck the path"},
        {std::string(600, 'x'), std::string(600, 'x')},
    };
    for (const Case& c : cases) {
        t::answer_message_box(MB_RESULT_OK);
        // The two blanks after the title must be gone in the logged request.
        WMessageBox(MB_OK, MB_ICON_INFORMATION, 1, c.text, "Kestrane Library Message  ");
        EXPECT_EQ(t::modal_log().back().text, c.shown);
        EXPECT_EQ(t::modal_log().back().title, kTitle);
    }
}

TEST_F(MessageBoxes, FailureAndWhatTheBoxLeavesAlone) {
    // An unknown button type cannot be shown: -1, and no box is asked for.
    WMessageBox(9, MB_ICON_INFORMATION, 1, "x", kTitle);
    EXPECT_EQ(WInfoDialog(4), MB_RESULT_FAILED);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(t::modal_log().empty());
    // A responder may report a box that could not be shown.
    t::answer_message_box(MB_RESULT_FAILED);
    WMessageBox(MB_YES_NO, MB_ICON_EXCLAMATION, 1, "Save?", kTitle);
    EXPECT_EQ(WInfoDialog(4), MB_RESULT_FAILED);

    int child = -1;
    WindowOpenChild(child, WIN_FLAGS_CHILD, -1, -1, 300, 200, "Child");
    // Makes 901 the current dialog, which the box must not replace.
    WDialogLoad(901);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    t::answer_message_box(MB_RESULT_NO);
    WMessageBox(MB_YES_NO, MB_ICON_QUESTION, 2, "Delete all labels - are you sure?", kTitle);
    EXPECT_EQ(WInfoDialog(4), MB_RESULT_NO);
    EXPECT_EQ(t::current_dialog(), 901);
    // WindowTitle names no window and so acts on the current one. The child's title changing shows
    // that the child is still current.
    WindowTitle("Still the child");
    EXPECT_EQ(t::window_title(child), "Still the child");
    // No error is pending, although a responder reported a failed box further up.
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

// The box as a user sees it.
// A short text under a long title: the box is as wide as the title needs, so
// its title bar shows the title whole; a box whose text is the wider keeps
// the text's width.
TEST_F(MessageBoxes, BoxIsWideEnoughForItsTitle) {
    const std::string long_title = "Shot files of the spread that could not be read in full";
    struct Case {
        const char* text;
        std::string title;
    } cases[] = {{"12 shot files read.", long_title},
                 {"OK", long_title},
                 {"A text much longer than its title, which gives the box its width on its own line",
                  "Note"}};
    for (const Case& c : cases) {
        int width = 0;
        t::respond([&](const t::ModalRequest&) {
            // The width can only be measured while the box is up.
            width = t::message_box_width();
            t::ModalAnswer a;
            a.button = MB_RESULT_OK;
            return a;
        });
        WMessageBox(MB_OK, MB_ICON_INFORMATION, 1, c.text, c.title);
        EXPECT_GE(width, t::message_box_title_width(c.title)) << c.text;
    }
}

TEST_F(MessageBoxes, Screenshot) {
    const std::string path = tv::test::screenshot_path("message_box.png");
    bool grabbed = false;
    t::respond([&](const t::ModalRequest&) {
        // The picture has to be taken before the answer is returned, because the answer closes the
        // box.
        grabbed = t::grab_message_box_png(path);
        t::ModalAnswer a;
        a.button = MB_RESULT_OK;
        return a;
    });
    WMessageBox(MB_YES_NO, MB_ICON_QUESTION, 2,
                "FILE EXISTS - OVERWRITE?\r\n\r\nC:\\DATA\\LINE1.GRM", kTitle);
    EXPECT_TRUE(grabbed);
    EXPECT_FALSE(t::grab_message_box_png(path)) << "no box is up any more";
}

}  // namespace
