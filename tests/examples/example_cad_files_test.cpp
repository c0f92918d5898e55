// The example project's drawings as a CAD program reads them: the DXF files
// of the main window and of the GRM window's six views, written through
// File > Export, read by Debian's python3-ezdxf (tests/common/ezdxf_check.py):
// recovered and audited without errors, no white fill under the drawing, and
// everything inside the extents the header gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "tests/common/ezdxf_reader.h"
#include "tests/common/testdata.h"
#include "tools/harness_session.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
using tv::tools::Session;

const fs::path kProject = fs::path(TARNOVAL_EXAMPLES_DIR) / "field_line.TVL";

TEST(ExampleCadFiles, DxfOfTheMainAndGrmWindowsReadsCleanInEzdxf) {
    if (!fs::is_regular_file(kProject)) GTEST_SKIP() << "no example project";
    const std::string folder = temp_dir();
    std::vector<std::string> files{folder + "/main.dxf"};
    Session session("tarnoval_cad_files_test");
    ASSERT_TRUE(session.start(kProject.string()));
    ASSERT_TRUE(loop_state.LLOADED);
    session.choose_files({files[0]});
    ASSERT_TRUE(session.menu(kCmdExportDxf));

    // Each view of the GRM window, exported as it is shown.
    const struct {
        int command;
        const char* file;
    } views[] = {{kCmdGrmTimeDepth, "timedepth.dxf"},
                 {kCmdGrmDepth, "depth.dxf"},
                 {kCmdGrmElevation, "elevation.dxf"},
                 {kCmdGrmTimeDepthComposite, "timedepth_composite.dxf"},
                 {kCmdGrmDepthComposite, "depth_composite.dxf"},
                 {kCmdGrmElevationComposite, "elevation_composite.dxf"}};
    // The composite views once the composite section is made.
    std::vector<int> single, composite;
    for (const auto& v : views) {
        files.push_back(folder + "/" + v.file);
        session.choose_files({files.back()});
        const bool is_composite = &v - views >= 3;
        (is_composite ? composite : single).push_back(v.command);
        (is_composite ? composite : single).push_back(kCmdExportDxf);
    }
    ASSERT_TRUE(session.grm_interpretation(kCmdGrmInterpretation, {}, single, composite));
    session.quit_without_saving();
    for (const std::string& f : files) ASSERT_TRUE(fs::is_regular_file(f)) << f << " was not written";

    const EzdxfVerdict verdict = ezdxf_check(files);
    EXPECT_TRUE(verdict.clean) << verdict.report;
}

}  // namespace
}  // namespace tv::test
