// The example project's printed report as a user prints it: File > Print...
// into a PDF file with every item ticked, after the main window's views a
// user may have chosen. The recorded pages and the PDF's own text (read with
// poppler's pdftotext -layout, when installed) must read as tables: one shot
// per row with its values apart, the rows of every table in order, no
// numbers run together.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "reports/shot_type.h"
#include "resources/command_ids.h"
#include "tests/common/graphics_readers.h"
#include "tests/common/testdata.h"
#include "tools/harness_session.h"
#include "tests/common/numbers.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;
using tv::tools::Session;

const fs::path kProject = fs::path(TARNOVAL_EXAMPLES_DIR) / "field_line.TVL";

// The words of a text line.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string joined(const std::vector<std::string>& w) {
    std::string out;
    for (const std::string& s : w) out += (out.empty() ? "" : " ") + s;
    return out;
}

// The PDF's text laid out as on the page, one string per page ("" when
// pdftotext is not installed).
std::vector<std::string> pdf_text_pages(const std::string& pdf) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return {};
    FILE* pipe = ::popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(text.substr(from, ff - from));
    return pages;
}

// The shot parameter rows as the table lays them out: type, sequence and
// shot number, position, first and last geophone, depth, uphole time, picks.
std::vector<std::string> shot_parameter_rows() {
    std::vector<std::string> rows;
    for (int i = 1; i <= pick_file.NSHOTS; ++i) {
        const SHOTTIMES& s = pick_file.SHOTS[static_cast<std::size_t>(i - 1)];
        const float g1 = s.OFFSETS.front(), gn = s.OFFSETS[static_cast<std::size_t>(s.NGEO - 1)];
        const std::string row = CSHOTTYPE(s.SHOTX, g1, gn) + " " + std::to_string(i) + " " +
                                std::to_string(s.SHOTNO) + " " + IFmtWriteF(s.SHOTX, 8, 1) + " " +
                                IFmtWriteF(std::min(g1, gn), 8, 1) + " " + IFmtWriteF(std::max(g1, gn), 8, 1) +
                                " " + IFmtWriteF(s.SHOTDEPTH, 8, 1) + " " + IFmtWriteF(s.UPHOLE, 8, 1) + " " +
                                std::to_string(s.NGEO);
        rows.push_back(joined(words(row)));
    }
    return rows;
}

// A line whose first word is a number: a table row keyed by its station.
bool station_row(const std::vector<std::string>& w, double& station) {
    static const std::regex number(R"(-?[0-9]+\.[0-9]+)");
    if (w.empty() || !std::regex_match(w[0], number)) return false;
    station = leading_number(w[0]);
    return true;
}

TEST(ExampleReport, EveryTablePageReadsInRowsAndColumnsWhateverViewThePlotShows) {
    if (!fs::is_regular_file(kProject)) GTEST_SKIP() << "no example project";
    struct Case {
        const char* view;
        int command;  // a View command before the print, 0 none
    } cases[] = {
        {"the project's own view", 0},
        // Its plot ends with the velocity scale's upright caption.
        {"GRM Interpreted Depth", kCmdGrmInterpretedDepth},
    };
    bool read_pdf = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const std::string pdf = temp_dir() + "/report.pdf";
        std::vector<std::string> rows;
        std::size_t logged_pages = 0;
        {
            Session session("tarnoval_report_test");
            ASSERT_TRUE(session.start(kProject.string()));
            ASSERT_TRUE(loop_state.LLOADED);
            if (c.command != 0) {
                ASSERT_TRUE(session.menu(c.command));
            }
            ASSERT_TRUE(session.print_report(pdf));
            rows = shot_parameter_rows();
            // The graphic on a landscape page, then the tables on portrait
            // pages with every text horizontal.
            ASSERT_FALSE(t::hardcopy_log().empty());
            const auto& pages = t::hardcopy_log().back().pages;
            logged_pages = pages.size();
            ASSERT_GE(pages.size(), 3u);
            EXPECT_EQ(pages[0].orientation, 1);
            for (std::size_t p = 1; p < pages.size(); ++p) {
                EXPECT_EQ(pages[p].orientation, 2) << "page " << p + 1;
                int upright = 0;
                for (const t::DrawPrimitive& prim : pages[p].primitives)
                    if (prim.kind == "text" && prim.values[4] != 0.0f) ++upright;
                EXPECT_EQ(upright, 0) << "texts not horizontal on page " << p + 1;
            }
            session.quit_without_saving();
        }
        EXPECT_EQ(pdf_pages(graphics_file_bytes(pdf)), static_cast<int>(logged_pages));

        const std::vector<std::string> text = pdf_text_pages(pdf);
        if (text.empty()) {
            read_pdf = false;
            continue;
        }
        ASSERT_EQ(text.size(), logged_pages);
        // Each shot's row of the shot parameters reads as one line, its
        // values apart and in the columns' order.
        std::vector<std::string> lines;
        for (std::size_t p = 1; p < text.size(); ++p) {
            std::istringstream in(text[p]);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        for (const std::string& row : rows) {
            bool found = false;
            for (const std::string& line : lines) found = found || joined(words(line)) == row;
            EXPECT_TRUE(found) << "no line reads \"" << row << "\"";
        }
        // No numbers run together, and the rows of every table (observed
        // times, time-depths, depths) go up the line station by station
        // until the next heading.
        static const std::regex run_together(R"([0-9]\.[0-9]+\.[0-9])");
        for (std::size_t p = 0; p < text.size(); ++p)
            EXPECT_FALSE(std::regex_search(text[p], run_together)) << "page " << p + 1 << ":\n" << text[p];
        int table_rows = 0;
        bool in_table = false;
        double last = 0;
        std::string out_of_order;
        for (const std::string& line : lines) {
            const std::vector<std::string> w = words(line);
            double station = 0;
            if (station_row(w, station)) {
                if (in_table && station < last) out_of_order += line + "\n";
                in_table = true;
                last = station;
                ++table_rows;
            } else if (!w.empty()) {
                in_table = false;
            }
        }
        EXPECT_EQ(out_of_order, "") << "rows after a row of a later station";
        EXPECT_GT(table_rows, 5 * static_cast<int>(rows.size()));
    }
    if (!read_pdf) GTEST_SKIP() << "pdftotext not installed: the PDF's text was not read";
}

}  // namespace
}  // namespace tv::test
