// The example project turned into feet as a user does it (View >
// Slope/Intercept Fits with Feet chosen in its Number of Layers dialog):
// the velocity captions of the main window's colour bar and of the GRM
// window then read "(ft/sec)" in their DXF exports and on the
// printed pages (read with poppler's pdftotext, when installed), and no
// caption says metres.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/model_dialogs.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "tests/common/graphics_readers.h"
#include "tests/common/testdata.h"
#include "tools/harness_session.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
using tv::tools::Session;

const fs::path kProject = fs::path(TARNOVAL_EXAMPLES_DIR) / "field_line.TVL";
constexpr int kFeetButton = 1128;  // of the Number of Layers dialog

bool any_holds(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& s : texts)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

// The texts of a DXF file and the words of the first page of a PDF.
std::vector<std::string> dxf_file_texts(const std::string& path) {
    Dxf dxf;
    EXPECT_TRUE(read_dxf(graphics_file_bytes(path), dxf)) << path;
    return dxf_texts(dxf);
}
std::vector<std::string> pdf_first_page_words(const std::string& path) {
    std::vector<std::string> words;
    const std::vector<PdfWordPage> pages = pdf_words(path);
    if (!pages.empty())
        for (const PdfWord& w : pages.front().words) words.push_back(w.text);
    return words;
}

void expect_feet(const std::vector<std::string>& texts, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_TRUE(any_holds(texts, "(ft/sec)"));
    EXPECT_FALSE(any_holds(texts, "(m/sec)"));
    EXPECT_FALSE(any_holds(texts, "(m)"));
}

TEST(ExampleInFeet, VelocityCaptionsOfTheMainAndGrmWindowsSayFeet) {
    if (!fs::is_regular_file(kProject)) GTEST_SKIP() << "no example project";
    const std::string folder = temp_dir();
    const std::string main_dxf = folder + "/main.dxf", grm_dxf = folder + "/grm.dxf";
    const std::string main_pdf = folder + "/main.pdf", grm_pdf = folder + "/grm.pdf";
    Session session("tarnoval_feet_captions_test");
    ASSERT_TRUE(session.start(kProject.string()));
    ASSERT_TRUE(loop_state.LLOADED);
    session.fill_dialog(kNumberOfLayersDialog, [] { WDialogPutRadioButton(kFeetButton); });
    ASSERT_TRUE(session.menu(kCmdSlopeInterceptFits));
    ASSERT_EQ(tv::plot_units, "(ft)");

    session.choose_files({main_dxf});
    ASSERT_TRUE(session.menu(kCmdExportDxf));
    expect_feet(dxf_file_texts(main_dxf), "main window DXF");
    ASSERT_TRUE(session.print_report(main_pdf));

    session.choose_files({grm_dxf});
    session.print_into(grm_pdf);
    ASSERT_TRUE(session.grm_interpretation(kCmdGrmInterpretation, {}, {kCmdExportDxf, kCmdPrint}));
    session.print_into("");
    expect_feet(dxf_file_texts(grm_dxf), "GRM window DXF");
    session.quit_without_saving();

    if (!pdftotext_installed()) GTEST_SKIP() << "pdftotext not installed: the printed pages were not read";
    expect_feet(pdf_first_page_words(main_pdf), "printed report");
    expect_feet(pdf_first_page_words(grm_pdf), "printed GRM window");
}

}  // namespace
}  // namespace tv::test
