// The pair window's status bar on a 1024 by 768 desktop, through the running
// program: GRM Interpretation from the main window's menu, a click on a GRM
// segment opens the pair window. Its click hint gives way to the segment's
// readouts beside it (segment, layer, X-Y and reciprocal time): at the
// window's start size the hint keeps only its ellipsis, and wider the
// readouts show whole while the hint takes what they leave.

#include <array>
#include <string>
#include <vector>

#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

using GrmPairStatus = GrmProgramTest;

TEST_F(GrmPairStatus, TheClickHintGivesWayToTheReadouts) {
    // The program takes its remembered places from the screen when it
    // starts: they go back as they were for the tests that follow.
    struct Screen {
        std::array<WINDOWGEOM, kRememberedCount> kept;
        Screen() {
            for (int i = 1; i <= kRememberedCount; ++i) kept[i - 1] = remembered_geometry(static_cast<Remembered>(i));
            t::assume_screen_size(1024, 768);
        }
        ~Screen() {
            t::assume_screen_size(0, 0);
            for (int i = 1; i <= kRememberedCount; ++i) remembered_geometry(static_cast<Remembered>(i)) = kept[i - 1];
        }
    } screen;
    // No pair window of a test before, and the pair window's start place.
    reset_grm_state();
    GEOM_PAIRWINDOW = default_geometry(Remembered::PairWindow);
    open_grm_spread("pair_status");
    answer_grm_start();
    struct Case {
        int width;          // the window's whole width; 0 its start size
        bool readouts_fit;  // the readouts fit beside the hint's ellipsis
        bool hint_whole;
    };
    const Case cases[] = {{0, false, false}, {400, true, false}, {600, true, false}, {800, true, true}};
    bool checked = false;
    int step = 0;
    t::set_idle_handler([&] {
        if (step++ == 0) {
            open_pair_window();
            return;
        }
        const int w = grm_state().IPAIRWINDOW;
        // Its own scope, so that a failed assertion still closes the window.
        auto check = [&] {
            checked = true;
            for (const Case& c : cases) {
                SCOPED_TRACE(c.width);
                if (c.width > 0) t::user_resize(w, c.width, 300);
                const std::vector<std::string> texts = t::status_texts(w), shown = t::status_shown(w);
                const std::vector<int> room = t::status_room(w);
                ASSERT_GE(texts.size(), 5u);
                EXPECT_EQ(texts[0].rfind(" Segment:", 0), 0u) << texts[0];
                EXPECT_EQ(texts[4], std::string(kPairClickHint));
                if (c.readouts_fit) {
                    for (int i = 0; i < 4; ++i) {
                        EXPECT_EQ(shown[i], texts[i]);
                        EXPECT_GE(room[i], 0) << texts[i];
                    }
                } else {
                    EXPECT_EQ(shown[4], "\u2026") << "the hint keeps only its ellipsis";
                }
                EXPECT_EQ(shown[4] == texts[4], c.hint_whole) << shown[4];
            }
        };
        if (window_open(w)) check();
        // Close, answering whatever the window asks with its default.
        t::respond([](const t::ModalRequest& r) {
            t::ModalAnswer a;
            a.button = r.kind == t::ModalRequest::Kind::MessageBox ? MB_RESULT_NO : 1;
            return a;
        });
        t::post_message(MSG_MENU, 0, 1);
    });
    choose(kCmdGrmInterpretation);
    t::set_idle_handler({});
    set_dialog_idle_hook({});
    t::drop_responders();
    EXPECT_TRUE(checked) << "the pair window did not open";
    EXPECT_EQ(t::window_menu(0), 30001) << "the GRM window did not close";
}

}  // namespace
}  // namespace tv::test
