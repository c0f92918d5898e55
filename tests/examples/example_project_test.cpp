// The example project of examples/ as a new user opens it: named on the
// command line from the repository's root and from another folder, it loads
// with the picks of all five shots, a valid inverted model, the GRM results
// and the composite section, and Pick Breaks reads the first shot from the
// trace file beside the project.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "library/axis.h"
#include "library/display_flags.h"
#include "library/interpolation.h"
#include "library/missing.h"
#include "resources/command_ids.h"
#include "shell/labels.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/shot_window_settings.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "tests/model/model_fixtures.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;

const fs::path kExamples = TARNOVAL_EXAMPLES_DIR;
const char* const kProject = "field_line.TVL";

class ExampleProject : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        reset_shot_window();
        reset_shot_window_settings();
    }
    void TearDown() override {
        int status = 0;
        DEALLOCSR(shot_record, status);
        reset_shot_window();
        ProgramTest::TearDown();
    }
};

TEST_F(ExampleProject, OpensWithPicksModelAndGrmResultsAndFindsItsShots) {
    if (!fs::is_regular_file(kExamples / kProject)) GTEST_SKIP() << "no example project";
    struct Case {
        const char* name;
        fs::path folder;    // the current folder at start-up
        std::string given;  // the project as named on the command line
    } cases[] = {
        {"from the repository root", kExamples.parent_path(), "examples/" + std::string(kProject)},
        {"from elsewhere", fs::path(work), (kExamples / kProject).string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::current_path(c.folder);
        t::start();
        ASSERT_EQ(start_program_with(c.given), 0);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(loop_state.LLOADED);
        EXPECT_TRUE(pick_file.LSAVED);

        // Five shots of 24 geophones, most traces picked.
        ASSERT_EQ(pick_file.NSHOTS, 5);
        for (int s = 0; s < pick_file.NSHOTS; ++s) {
            const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(s)];
            ASSERT_EQ(shot.NGEO, 24) << "shot " << s + 1;
            int picked = 0;
            for (int g = 0; g < shot.NGEO; ++g)
                picked += isMissingLib(shot.TRTIMES[static_cast<std::size_t>(g)]) ? 0 : 1;
            EXPECT_GE(picked, 20) << "shot " << s + 1;
        }
        EXPECT_TRUE(pick_file.LASSIGNED);

        // The inverted model: slow cover over a faster refractor.
        const LAYERMODEL& m = tv::layer_model;
        ASSERT_GE(m.NBOD, 1);
        EXPECT_TRUE(ModelIsValid(m));
        EXPECT_GT(m.VBOD[0], m.VBKG);

        // The GRM results and the composite section of one refractor.
        EXPECT_TRUE(td_results.LTDVALID);
        ASSERT_TRUE(dd_section.LPRESENT);
        EXPECT_EQ(dd_section.NR, 1);
        EXPECT_GT(dd_section.NP, 1);
        // Made from the survey's hand picks, the section has the refractor a
        // few metres down along the whole line.
        int deep = 0;
        for (int i = 1; i <= dd_section.NP; ++i) {
            const float d = dd_section.DDDPTH(i, 1);
            if (d > 2.0f && d < 20.0f) ++deep;
        }
        EXPECT_GE(deep, dd_section.NP / 2);

        // The first shot's traces, read from the file beside the project.
        ASSERT_TRUE(command(kCmdPickBreaks));
        ASSERT_TRUE(window_open(child_windows.IWINSHOT));
        EXPECT_EQ(shot_record.NTRACE, 24);
        EXPECT_GT(shot_record.NSAMP, 0);
        ASSERT_TRUE(serve(MSG_MENU, child_windows.IWINSHOT, kCmdCancel));
        EXPECT_FALSE(window_open(child_windows.IWINSHOT));

        // Nothing changed: the program ends without a question.
        const std::size_t asked = t::modal_log().size();
        command(kCmdExit);
        EXPECT_TRUE(loop_state.finished);
        EXPECT_EQ(t::modal_log().size(), asked);
        int status = 0;
        DEALLOCSR(shot_record, status);
        reset_shot_window();
    }
}

// The example's top layer, in the ground above the first boundary and in no
// body, takes a velocity label of the background velocity through the model
// graph's pop-up.
TEST_F(ExampleProject, TheTopLayerTakesAVelocityLabel) {
    if (!fs::is_regular_file(kExamples / kProject)) GTEST_SKIP() << "no example project";
    ASSERT_EQ(start_program_with((kExamples / kProject).string()), 0);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(loop_state.LLOADED);
    display_flags.IDataDisplay = 3;
    display_flags.IModelDisplay = 3;
    display_flags.LSplitWindow = false;
    ASSERT_TRUE(command(kCmdUnzoom));
    const LAYERMODEL& m = tv::layer_model;
    ASSERT_GE(m.NBOD, 1);
    ASSERT_GT(m.NTOPO, 0);
    // Half way down from the ground to the first boundary, mid-line.
    const float x = 0.5f * (pick_file.XFIRST + pick_file.XLAST);
    const int first = m.IV1[0] - 1, points = m.IV2[0] - m.IV1[0] - 3;
    const float boundary = TERPOL(&m.XVRT[static_cast<std::size_t>(first)], &m.ZVRT[static_cast<std::size_t>(first)],
                                  points, x);
    const float ground = TERPOL(m.XTOPO.data(), m.ZTOPO.data(), m.NTOPO, x);
    ASSERT_GT(ground, boundary);
    const float z = 0.5f * (ground + boundary);
    const int px = static_cast<int>(std::lround(1000.0f * (PLOFX(x, BDAXES) + BDAXES.XORIG)));
    const int py = 10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(z, BDAXES) + BDAXES.YORIG)));
    int clock = 100000;
    for (const auto& [type, button, after] : {std::tuple{MSG_MOUSE_MOVE, 0, 10}, std::tuple{MSG_MOUSE_DOWN, 3, 10},
                                              std::tuple{MSG_MOUSE_UP, 3, 50}}) {
        ASSERT_TRUE(settle());
        clock += after;
        t::post_message(type, 0, button, px, py, clock);
        ASSERT_TRUE(serve_message());
    }
    ASSERT_EQ(t::floating_menu().menu, 30017);
    const int before = label_list.NLABELS;
    // A refusal would take this answer.
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(t::choose_floating_item(kCmdLabelVelocity));
    ASSERT_TRUE(settle());
    EXPECT_EQ(t::drop_responders(), 1);
    ASSERT_EQ(label_list.NLABELS, before + 1);
    const std::string text = label_list.CMODL[static_cast<std::size_t>(before)];
    EXPECT_NE(text.find(std::to_string(static_cast<int>(std::lround(m.VBKG)))), std::string::npos) << text;
}

}  // namespace
}  // namespace tv::test
