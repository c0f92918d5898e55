// What the GRM window showed in the main window's status bar goes with the
// window: the pointer over the GRM window's velocity panel writes its
// "Dist:" and "Vel:" readout, and after File > Close the status bar holds the
// main window's own texts (the spread's counts and the misfit).

#include <string>
#include <vector>

#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

using GrmWindowClose = GrmProgramTest;

TEST_F(GrmWindowClose, TheMainStatusBarKeepsNothingOfTheGrmWindow) {
    open_grm_spread("close");
    answer_grm_start();
    int step = 0;
    std::vector<std::string> in_grm;
    t::set_idle_handler([&] {
        switch (step++) {
            case 0: {
                // The middle of the velocity panel.
                const AXISREC& a = TVAXES;
                const float x = a.XSTART + 0.5f * static_cast<float>(a.NX) * a.XSTEP;
                const float v = a.YSTART + 0.5f * static_cast<float>(a.NY) * a.YSTEP;
                const auto p = at(x, v, a);
                t::post_message(MSG_MOUSE_MOVE, 0, 0, p.first, p.second, clock_ += 1000);
                return;
            }
            case 1:
                in_grm = t::status_texts(0);
                // Close, answering whatever the window asks with its default.
                t::respond([](const t::ModalRequest& r) {
                    t::ModalAnswer a;
                    a.button = r.kind == t::ModalRequest::Kind::MessageBox ? MB_RESULT_NO : 1;
                    return a;
                });
                t::post_message(MSG_MENU, 0, 1);
                return;
            default:
                ADD_FAILURE() << "the GRM window still waits at step " << step;
                t::post_message(MSG_MENU, 0, 1);
                return;
        }
    });
    choose(kCmdGrmInterpretation);
    t::set_idle_handler({});
    set_dialog_idle_hook({});
    t::drop_responders();
    ASSERT_EQ(t::window_menu(0), 30001) << "the GRM window did not close";

    ASSERT_GE(in_grm.size(), 4u);
    ASSERT_EQ(in_grm[2].rfind("Dist:", 0), 0u) << in_grm[2];
    ASSERT_EQ(in_grm[3].rfind("Vel:", 0), 0u) << in_grm[3];
    const std::vector<std::string> after = t::status_texts(0);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_NE(after[0].find(" Shots"), std::string::npos) << after[0];
    EXPECT_NE(after[1].find(" Receivers"), std::string::npos) << after[1];
    EXPECT_EQ(after[2].rfind("RMS:", 0), 0u) << after[2];
    EXPECT_EQ(after[3].rfind("AVG:", 0), 0u) << after[3];
    EXPECT_EQ(after[4], "");
}

}  // namespace
}  // namespace tv::test
