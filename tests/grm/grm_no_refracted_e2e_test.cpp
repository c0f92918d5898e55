// GRM Interpretation from the main window's menu on a run that keeps no
// refracted segment: before the GRM window waits with nothing but the
// direct arrivals, a message says so and what to change.

#include <string>
#include <vector>

#include "grm/interpretation.h"
#include "library/display_flags.h"
#include "model/grm_parms.h"
#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// The parameters the dialog sets, and the window places the program's runs
// remember, stay with the program's globals after the test: they are put
// back as they were, for the tests of this program that follow.
class GrmNoRefracted : public GrmProgramTest {
  protected:
    void SetUp() override {
        GrmProgramTest::SetUp();
        kept_ = grm_parms;
        for (int k = 1; k <= kRememberedCount; ++k) places_.push_back(remembered_geometry(static_cast<Remembered>(k)));
    }
    void TearDown() override {
        GrmProgramTest::TearDown();
        grm_parms = kept_;
        for (int k = 1; k <= kRememberedCount; ++k)
            remembered_geometry(static_cast<Remembered>(k)) = places_[static_cast<std::size_t>(k - 1)];
    }
    GRMPARMS kept_;
    std::vector<WINDOWGEOM> places_;
};

constexpr int kAnalysisDialog = 204, kParameterDialog = 155, kFitDialog = 153;
constexpr int kReviewField = 1039, kReviewTimeField = 1040, kWaitField = 1042;
constexpr int kIgnoreVelocityField = 1373, kVelocityLimitField = 1374;

// The velocity limit of the parameters decides: at 100 m/s every refracted
// segment (velocity analysis and time-intercept) is ignored for its
// velocity and the run keeps only the direct arrivals; without the limit, or
// at one above the refractor's velocity, the run keeps refracted segments
// and says nothing.
TEST_F(GrmNoRefracted, ARunWithoutARefractedSegmentSaysSoBeforeTheWindowWaits) {
    struct Case {
        const char* what;
        bool ignore;
        const char* limit;  // m/s, as typed
        bool said;
    };
    const Case cases[] = {
        {"no velocity limit", false, "5000", false},
        {"a limit of 100000 m/s", true, "100000", false},
        {"a limit of 100 m/s", true, "100", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_grm_spread("norefr");
        t::answer_dialog(kParameterDialog, 1, [&c] {
            WDialogPutCheckBox(kReviewField, 0);
            WDialogPutCheckBox(kWaitField, 0);
            WDialogPutReal(kReviewTimeField, 0.0f);
            WDialogPutCheckBox(kIgnoreVelocityField, c.ignore ? 1 : 0);
            WDialogPutString(kVelocityLimitField, c.limit);
        });
        set_dialog_idle_hook([](int dialog) {
            t::post_push_button(dialog, dialog == kAnalysisDialog || dialog == kFitDialog ? 1 : 0);
        });
        if (c.said) t::answer_message_box(MB_RESULT_OK);
        const std::size_t m0 = mark();
        std::vector<std::string> before_waiting;
        bool waited = false;
        run_grm_steps({[&] {
            waited = true;
            before_waiting = messages_since(m0);
            t::respond([](const t::ModalRequest& r) {
                t::ModalAnswer a;
                a.button = r.kind == t::ModalRequest::Kind::MessageBox ? MB_RESULT_NO : 1;
                return a;
            });
            t::post_message(MSG_MENU, 0, 1);
        }});
        ASSERT_TRUE(waited) << "the GRM window never waited";
        EXPECT_EQ(t::window_menu(0), 30001) << "the GRM window did not close";
        const std::vector<std::string> none;
        const std::vector<std::string> said = {std::string(kNoRefractedSegmentUsed)};
        EXPECT_EQ(before_waiting, c.said ? said : none);
        EXPECT_EQ(has_refracted_result(td_results), !c.said);
        EXPECT_EQ(grm_parms.LIGNV, c.ignore);
    }
}

}  // namespace
}  // namespace tv::test
