// The example project of examples/ as a new user opens it: named on the
// command line from the repository's root and from another folder, it loads
// with the picks of all five shots, a valid inverted model, the GRM results
// and the composite section, and Pick Breaks reads the first shot from the
// trace file beside the project.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/missing.h"
#include "resources/command_ids.h"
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

}  // namespace
}  // namespace tv::test
