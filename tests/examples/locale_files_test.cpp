// The files a user writes from the example project are the same, byte for
// byte, where the desktop's locale writes 1,5 (de_DE.UTF-8) as under the C
// locale: the project file, the interpretation and data exports, the
// graphics files, the shot window's ASCII traces, the printed report's texts
// and the settings file written at the exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/import.h"
#include "formats/seg2.h"
#include "resources/command_ids.h"
#include "shell/settings.h"
#include "shotwindow/shot_window.h"
#include "tests/common/decimal_comma.h"
#include "tests/common/graphics_readers.h"
#include "tests/common/testdata.h"
#include "tools/harness_session.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;
using tv::tools::Session;

const fs::path kProject = fs::path(TARNOVAL_EXAMPLES_DIR) / "field_line.TVL";

std::string bytes_of(const fs::path& path) { return graphics_file_bytes(path.string()); }

// The words of the PDF's pages as poppler's pdftotext reads them ("" when
// it is not installed).
std::string pdf_text(const fs::path& pdf) {
    std::string text;
    for (const PdfWordPage& page : pdf_words(pdf.string())) {
        for (const PdfWord& w : page.words) text += w.text + " ";
        text += "\f";
    }
    return text;
}

// A file a main-window command writes, with the name the file dialog takes.
struct Export {
    const char* what;
    int command;
    const char* file;
};
const Export kExports[] = {
    {"results as XYZ", kCmdExportResultsXyz, "results.xyz"},
    {"results as AutoCAD SCR", kCmdExportResultsScr, "results.scr"},
    {"data as GRM", kCmdExportDataGrm, "data.grm"},
    {"synthetics as GRM", kCmdExportSyntheticsGrm, "synthetics.grm"},
    {"picks of the shot files as GRM", kCmdExportShotPicksGrm, "picks.grm"},
    {"data as flat ASCII", kCmdExportDataFlat, "data.txt"},
    {"synthetics as flat ASCII", kCmdExportSyntheticsFlat, "synthetics.txt"},
    {"DXF graphics", kCmdExportDxf, "plot.dxf"},
    {"CGM graphics", kCmdExportCgm, "plot.cgm"},
    {"WMF graphics", kCmdExportWmf, "plot.wmf"},
    {"project (Save As)", kCmdSaveAs, "saved.TVL"},
};

// The example's shot files, in order.
std::vector<std::string> shot_files() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kProject.parent_path()))
        if (e.path().extension() == ".dat") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The example's shots with picks on every trace (its own files hold none:
// the picks are the project's), written as SEG-2 into `folder` once for
// both runs, for the export of the shot files' picks.
std::vector<std::string> picked_shot_files(const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::string> out;
    for (const std::string& file : shot_files()) {
        SHOTREC sr;
        int record = 0, status = 0;
        IMPORT(sr, file, record, status, false, false, false);
        EXPECT_EQ(status, 0) << file;
        if (status != 0) continue;
        for (int j = 1; j <= sr.NTRACE; ++j) sr.IBPICK[static_cast<std::size_t>(j - 1)] = 100 + 7 * j;
        sr.LPICKS = true;
        out.push_back((folder / fs::path(file).filename()).string());
        EXPECT_EQ(SEG2OUT(sr, out.back()), 0);
        DEALLOCSR(sr, status);
    }
    return out;
}

// Everything one run writes, by what it is. The files go to `out`, which
// both runs share, so that paths written into them are the same.
std::map<std::string, std::string> written_files(const fs::path& out, const std::vector<std::string>& picked) {
    fs::remove_all(out);
    fs::create_directories(out);
    std::map<std::string, std::string> files;
    Session session("tarnoval_locale_files");
    EXPECT_TRUE(session.start(kProject.string()));
    EXPECT_TRUE(loop_state.LLOADED);

    // The printed report (the texts drawn on its pages, and the PDF's text).
    const fs::path pdf = out / "report.pdf";
    EXPECT_TRUE(session.print_report(pdf.string()));
    std::string drawn;
    if (!t::hardcopy_log().empty())
        for (const t::HardcopyPage& page : t::hardcopy_log().back().pages)
            for (const t::DrawPrimitive& p : page.primitives)
                if (p.kind == "text") drawn += p.text + "\n";
    files["printed report, texts drawn"] = drawn;
    files["printed report, PDF text"] = pdf_text(pdf);

    // A dialog that waits with a loop of its own (the flat files'
    // parameters) takes its OK.
    t::set_idle_handler([] {
        if (t::current_dialog() > 0) t::post_push_button(t::current_dialog(), 1);
    });
    for (const Export& e : kExports) {
        const fs::path file = out / e.file;
        EXPECT_TRUE(t::menu_item_state(0, e.command).enabled) << e.what;
        // The shot files whose picks are exported: the project's own, picked.
        if (e.command == kCmdExportShotPicksGrm) session.choose_files(picked);
        session.choose_files({file.string()});
        EXPECT_TRUE(session.menu(e.command)) << e.what;
        files[e.what] = bytes_of(file);
    }
    t::set_idle_handler({});

    // The first shot in the shot window, its traces as ASCII.
    EXPECT_TRUE(session.menu(kCmdPickBreaks));
    const fs::path traces = out / "traces.txt";
    session.choose_files({traces.string()});
    EXPECT_TRUE(session.menu(kCmdExportAscii, child_windows.IWINSHOT));
    files["shot window, ASCII traces"] = bytes_of(traces);

    // The settings file the exit writes (the session's home goes with it).
    std::string settings;
    OPENUSERINI(settings, false);
    session.quit_without_saving();
    files["settings file"] = bytes_of(settings);
    return files;
}

TEST(LocaleFiles, EveryFileIsWrittenTheSameWhereTheLocaleWritesADecimalComma) {
    if (!fs::is_regular_file(kProject)) GTEST_SKIP() << "no example project";
    const fs::path out = fs::path(temp_dir()) / "written";
    ASSERT_TRUE(t::use_locale("C"));
    const std::vector<std::string> picked = picked_shot_files(fs::path(temp_dir()) / "picked");
    const std::map<std::string, std::string> c_files = written_files(out, picked);
    t::restore_locale();
    for (const auto& [what, bytes] : c_files)
        if (what != "printed report, PDF text" || pdftotext_installed()) {
            EXPECT_FALSE(bytes.empty()) << what << " wrote nothing";
        }

    DecimalCommaLocale comma;
    TV_SKIP_WITHOUT_DECIMAL_COMMA(comma);
    const std::map<std::string, std::string> files = written_files(out, picked);
    for (const auto& [what, bytes] : c_files) EXPECT_TRUE(files.at(what) == bytes) << what << " differs";
}

}  // namespace
}  // namespace tv::test
