// The colour bar's velocity caption as every output of the main window
// writes it: on screen, on the printed page and in the DXF, CGM and WMF
// files, read back with the tests' own readers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/print_tie_dialogs.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "reports/report.h"
#include "resources/command_ids.h"
#include "shell/program.h"
#include "tests/common/graphics_readers.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

class ColourBarCaptionTest : public ProgramTest {
protected:
    void TearDown() override {
        print_select = PRINTSELECT{};
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        ProgramTest::TearDown();
    }
};

// The texts that hold `part`.
std::vector<std::string> holding(const std::vector<std::string>& texts, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& s : texts)
        if (s.find(part) != std::string::npos) found.push_back(s);
    return found;
}

std::vector<std::string> texts_of(const std::vector<t::DrawPrimitive>& primitives) {
    std::vector<std::string> texts;
    for (const t::DrawPrimitive& p : primitives)
        if (p.kind == "text") texts.push_back(p.text);
    return texts;
}

// The caption is its text alone, without the blanks of its 40-character
// field (they were written into every output), in the spread's unit.
TEST_F(ColourBarCaptionTest, EveryOutputWritesTheBareCaption) {
    ASSERT_EQ(start_program_with(write_full_project(work, "line.TVL")), 0);
    ASSERT_TRUE(settle());
    display_flags.IModelDisplay = 3;
    if (!display_flags.LCFill) {
        ASSERT_TRUE(command(kCmdColorFillVelocity));
    }
    ASSERT_TRUE(display_flags.LCFill);
    const std::string caption = "Velocity (ft/sec)";  // the project's spread is in feet

    struct Output {
        const char* what;
        std::vector<std::string> texts;
    };
    std::vector<Output> outputs;

    t::start_journal(0);
    ASSERT_TRUE(serve(MSG_EXPOSE, 0));
    outputs.push_back({"screen", texts_of(t::journal(0))});
    t::stop_journal(0);

    const std::string pdf = work + "/report.pdf";
    t::answer_hardcopy_options(1, pdf);
    print_select = PRINTSELECT{};
    t::answer_dialog(kPrintSelectionDialog, 1, [] { t::click_button(kPrintSelectionDialog, 1058); });  // the graphic
    ASSERT_TRUE(command(kCmdPrint));
    ASSERT_FALSE(t::hardcopy_log().empty());
    ASSERT_FALSE(t::hardcopy_log().back().pages.empty());
    outputs.push_back({"print", texts_of(t::hardcopy_log().back().pages[0].primitives)});

    struct File {
        int id;
        const char* name;
    };
    for (const File f : {File{kCmdExportDxf, "view.dxf"}, File{kCmdExportCgm, "view.cgm"},
                         File{kCmdExportWmf, "view.wmf"}}) {
        const std::string path = work + "/" + f.name;
        t::answer_file(path);
        ASSERT_TRUE(command(f.id));
        const std::string bytes = graphics_file_bytes(path);
        Output out{f.name, {}};
        if (f.id == kCmdExportDxf) {
            Dxf dxf;
            ASSERT_TRUE(read_dxf(bytes, dxf));
            out.texts = dxf_texts(dxf);
        } else if (f.id == kCmdExportCgm) {
            std::vector<CgmElement> elements;
            ASSERT_TRUE(read_cgm(bytes, elements));
            out.texts = cgm_texts(elements);
        } else {
            std::vector<WmfRecord> records;
            ASSERT_TRUE(read_wmf(bytes, records));
            out.texts = wmf_texts(bytes, records);
        }
        outputs.push_back(out);
    }
    EXPECT_EQ(t::pending_responders(), 0);

    for (const Output& o : outputs) {
        SCOPED_TRACE(o.what);
        EXPECT_EQ(holding(o.texts, caption), std::vector<std::string>{caption}) << ::testing::PrintToString(o.texts);
    }
}

}  // namespace
}  // namespace tv::test
