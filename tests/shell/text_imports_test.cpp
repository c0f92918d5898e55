// Import Topography, Append Topography and Import Borehole Data through the
// menus, with files as surveys bring them: appends that share positions with
// the surface, the line ends and encodings of other systems, and rows given
// twice or without a value, which both imports treat by one rule.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/import_settings.h"
#include "formats/topography_import.h"
#include "kit/testing.h"
#include "library/import_rows.h"
#include "model/layer_model.h"
#include "reports/boreholes.h"
#include "resources/command_ids.h"
#include "tests/common/text_encodings.h"
#include "tests/common/watchdog.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

class TextImportsTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        reset_borehole_state();
        project = write_full_project(work, "line.TVL");
        ASSERT_EQ(start_program_with(project), 0);
        ASSERT_TRUE(loop_state.LLOADED);
        ASSERT_TRUE(settle());
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        set_borehole_dialog_shown_hook({});
        reset_borehole_state();
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        tv::topography_columns = tv::TopographyColumns{};
        tv::topography_rows = tv::ImportRows{};
        ProgramTest::TearDown();
    }

    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string path = work + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The message boxes shown since modal request `from`.
    static std::vector<std::string> messages_since(std::size_t from) {
        std::vector<std::string> texts;
        const auto& log = t::modal_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == t::ModalRequest::Kind::MessageBox) texts.push_back(log[i].text);
        return texts;
    }
    static std::vector<std::string> expected(const std::string& message) {
        return message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message};
    }

    // File > Import > Import or Append Topography of `path` with the
    // position in column 1 and the elevation in column 2: the message boxes
    // it shows are `message` alone ("" for none). A command that does not
    // return fails the run instead of hanging it.
    void topography(int id, const std::string& path, const std::string& message) {
        t::answer_file(path);
        t::answer_dialog(kTopoColumnsDialog, 1, [this] {
            preview = t::dialog_field(kTopoColumnsDialog, 1043).text;
            WDialogPutInteger(1240, 1);
            WDialogPutInteger(1239, 2);
            WDialogPutInteger(1334, 0);
            WDialogPutInteger(1335, 0);
        });
        const std::size_t from = t::modal_log().size();
        answer_ok_until_dropped();
        {
            const Watchdog guard(id == kCmdAppendTopography ? "Append Topography" : "Import Topography");
            ASSERT_TRUE(command(id));
        }
        t::drop_responders();
        EXPECT_EQ(messages_since(from), expected(message));
        // The surface ascending and closed as the model record describes it.
        for (const ModelViolation& v : model_violations(tv::layer_model))
            if (v.invariant == 9) ADD_FAILURE() << v.what;
    }

    // File > Import > Import Borehole Data of `path` with the columns shown
    // (distance 1, well 2, depth 3): the message boxes it shows are `message`.
    void boreholes(const std::string& path, const std::string& message) {
        set_borehole_dialog_shown_hook([this] {
            preview = t::dialog_field(kBoreholeColumnsDialog, 1043).text;
            t::click_button(kBoreholeColumnsDialog, 1);
        });
        t::answer_file(path);
        const std::size_t from = t::modal_log().size();
        answer_ok_until_dropped();
        ASSERT_TRUE(command(kCmdImportBoreholes));
        t::drop_responders();
        EXPECT_EQ(messages_since(from), expected(message));
    }

    static std::vector<float> surface_x() {
        return {tv::layer_model.XTOPO.begin(), tv::layer_model.XTOPO.begin() + tv::layer_model.NTOPO};
    }
    static std::vector<float> surface_z() {
        return {tv::layer_model.ZTOPO.begin(), tv::layer_model.ZTOPO.begin() + tv::layer_model.NTOPO};
    }

    std::string project;
    std::string preview;  // what the column dialog showed of the file
};

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

const std::string kPointsTaken = " topography points were taken from the file. Not taken:\n";

// An append whose file has a point where the surface has one never returned
// (a file of the line "0 100" over a surface with a point at 0); the point is
// counted as one at a position taken, as Import Topography counts it, and the
// surface's own point stays.
TEST_F(TextImportsTest, AppendTopographyCountsPointsAtPositionsTaken) {
    const std::string surface = file("surface.txt", "0 100\r\n20 102\r\n40 104\r\n");
    struct Case {
        const char* what;
        std::string text;
        std::vector<float> x, z;
        std::string message;
    };
    const std::string taken = " line at a position already taken, where the first point is kept (line ";
    const std::string many = " lines at a position already taken, where the first point is kept (the first is line ";
    const Case cases[] = {
        {"one shared position", "0 100\n", {0, 20, 40}, {100, 102, 104}, "0" + kPointsTaken + "1" + taken + "1)"},
        {"shared ends", "0 99\r\n40 105\r\n60 106\r\n", {0, 20, 40, 60}, {100, 102, 104, 106},
         "1 topography point was taken from the file. Not taken:\n2" + many + "1)"},
        {"the same file twice", "0 100\r\n20 102\r\n40 104\r\n", {0, 20, 40}, {100, 102, 104},
         "0" + kPointsTaken + "3" + many + "1)"},
        {"three points, two shared", "0 100\r\n10 101\r\n20 102\r\n", {0, 10, 20, 40}, {100, 101, 102, 104},
         "1 topography point was taken from the file. Not taken:\n2" + many + "1)"},
        {"interleaved positions", "10 101\r\n20 150\r\n30 103\r\n50 105\r\n", {0, 10, 20, 30, 40, 50},
         {100, 101, 102, 103, 104, 105}, "3" + kPointsTaken + "1" + taken + "2)"},
        {"a file entirely inside the surface", "5 100.5\r\n35 103.5\r\n", {0, 5, 20, 35, 40},
         {100, 100.5f, 102, 103.5f, 104}, ""},
        {"a position twice in the file and once in the surface", "20 1\r\n20 2\r\n30 3\r\n30 4\r\n",
         {0, 20, 30, 40}, {100, 102, 3, 104}, "1 topography point was taken from the file. Not taken:\n3" + many + "1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        topography(kCmdImportTopography, surface, "");
        ASSERT_EQ(surface_x(), (std::vector<float>{0, 20, 40}));
        const std::vector<float> vertices = tv::layer_model.ZVRT;
        topography(kCmdAppendTopography, file("append.txt", c.text), c.message);
        EXPECT_EQ(surface_x(), c.x);
        EXPECT_EQ(surface_z(), c.z);
        // The surface unchanged where the file had nothing new: no vertex moved.
        if (c.x.size() == 3) {
            EXPECT_EQ(tv::layer_model.ZVRT, vertices);
        }
    }
}

// Line ends and encodings of other systems, the same for both imports: a
// lone CR left the file one line (1 point of 4 replaced the surface, 1
// borehole of 3 the spread's), UTF-16 was read byte by byte (points (0, 1),
// (1, 0), (2, 0)), a UTF-8 mark spoiled the first row, and a NUL inside a
// number split it (elevation 1). The previews show the file as text.
TEST_F(TextImportsTest, LineEndsAndEncodingsReadAlikeInBothImports) {
    const std::vector<std::string> points = {"0 100", "10 101", "20 102", "30 103"};
    const std::vector<std::string> holes = {"0 1 5.5", "10 2 6.5", "20 3 7.5"};
    const std::string heading = "Station H\xC3\xB6he";
    const std::u16string heading16 = u"Station H\u00f6he";
    auto u16 = [](const std::vector<std::string>& lines) {
        std::u16string text;
        for (const std::string& line : lines) text += std::u16string(line.begin(), line.end()) + u"\r\n";
        return text;
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::vector<std::string>&)> bytes;
        bool nul = false;     // the third row's number holds a NUL
        bool headed = true;   // a heading line stands above the rows
    };
    const Case cases[] = {
        {"LF", [&](const auto& lines) { return heading + "\n" + joined(lines, "\n"); }},
        {"CR LF", [&](const auto& lines) { return heading + "\r\n" + joined(lines, "\r\n"); }},
        {"lone CR", [&](const auto& lines) { return heading + "\r" + joined(lines, "\r"); }},
        {"UTF-8 byte-order mark before the first row",
         [&](const auto& lines) { return "\xEF\xBB\xBF" + joined(lines, "\r\n"); }, false, false},
        {"UTF-16 little-endian",
         [&](const auto& lines) { return utf16(heading16 + u"\r\n" + u16(lines), true); }},
        {"UTF-16 big-endian", [&](const auto& lines) { return utf16(heading16 + u"\r\n" + u16(lines), false); }},
        {"a NUL inside a number", [&](const auto& lines) { return heading + "\n" + joined(lines, "\n"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows = points;
        if (c.nul) rows[2] = std::string("20 1\0" "02", 6);
        const std::string nul_line = c.headed ? "4" : "3";  // the third row's line
        topography(kCmdImportTopography, file("surface.txt", c.bytes(rows)),
                   c.nul ? "3" + kPointsTaken + "1 line with a word that is not a number in a column chosen (line " + nul_line + ")"
                         : "");
        using V = std::vector<float>;
        EXPECT_EQ(surface_x(), c.nul ? V({0, 10, 30}) : V({0, 10, 20, 30}));
        EXPECT_EQ(surface_z(), c.nul ? V({100, 101, 103}) : V({100, 101, 102, 103}));
        EXPECT_NE(preview.find("10 101"), std::string::npos) << preview;
        if (c.headed && !c.nul) {
            EXPECT_NE(preview.find(heading), std::string::npos) << preview;
        }

        rows = holes;
        if (c.nul) rows[2] = std::string("20 3 7\0.5", 9);
        const int held = pick_file.NBH;
        boreholes(file("holes.txt", c.bytes(rows)),
                  c.nul ? boreholes_taken_text(2, held, true) +
                              "\n1 line with a word that is not a number in a column chosen (line " + nul_line + ")"
                        : boreholes_taken_text(3, held, false));
        EXPECT_EQ(pick_file.BHPOS, c.nul ? V({0, 10}) : V({0, 10, 20}));
        EXPECT_EQ(pick_file.BHDEPTH, c.nul ? V({5.5f, 6.5f}) : V({5.5f, 6.5f, 7.5f}));
        EXPECT_NE(preview.find("10 2 6.5"), std::string::npos) << preview;
    }
}

// One rule for the rows of both imports: a row at a place already taken (a
// position in the surface, a position and well number among the boreholes)
// keeps the first and is counted, and a value above 1.0E+10 is no value.
// Import Borehole Data took 1,000,000 identical rows as as many boreholes and
// a depth of 1e38 as a depth.
TEST_F(TextImportsTest, RowsTakenTwiceOrWithoutAValueFollowOneRule) {
    struct Row {
        const char* position;
        const char* value;  // the elevation, or the depth of well 7
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<float> positions, values;
        int reason_count, first_line;
        bool repeated;  // else: no value
    };
    const Case cases[] = {
        {"identical rows", {{"5", "2.5"}, {"5", "2.5"}, {"5", "2.5"}, {"15", "3.5"}}, {5, 15}, {2.5f, 3.5f}, 2, 2, true},
        {"the same place with another value", {{"5", "2.5"}, {"15", "3.5"}, {"5", "9.5"}}, {5, 15}, {2.5f, 3.5f}, 1, 3,
         true},
        {"no values", {{"1e38", "2.5"}, {"5", "1e38"}, {"15", "3.5"}, {"25", "2e10"}}, {15}, {3.5f}, 3, 1,
         false},
    };
    auto lines = [](const std::vector<Row>& rows, bool borehole) {
        std::string text;
        for (const Row& r : rows)
            text += std::string(r.position) + (borehole ? " 7 " : " ") + r.value + "\r\n";
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = static_cast<int>(c.positions.size());
        const std::string count = std::to_string(c.reason_count);
        const std::string lines_word = c.reason_count == 1 ? " line " : " lines ";
        const std::string where = c.reason_count == 1 ? " (line " : " (the first is line ";
        const std::string tail = where + std::to_string(c.first_line) + ")";
        topography(kCmdImportTopography, file("surface.txt", lines(c.rows, false)),
                   topography_taken_text(n) + "\n" + count + lines_word +
                       std::string(c.repeated ? kTopoSamePosition : kTopoNoValue) + tail);
        EXPECT_EQ(surface_x(), c.positions);
        EXPECT_EQ(surface_z(), c.values);
        const int held = pick_file.NBH;
        boreholes(file("holes.txt", lines(c.rows, true)),
                  boreholes_taken_text(n, held, true) + "\n" + count + lines_word +
                      std::string(c.repeated ? kBoreholeTaken : kBoreholeNoValue) + tail);
        EXPECT_EQ(pick_file.BHPOS, c.positions);
        EXPECT_EQ(pick_file.BHDEPTH, c.values);
        EXPECT_EQ(pick_file.NUMBERBH, std::vector<int>(c.positions.size(), 7));
    }
    // Other wells at one position are boreholes of their own, in the file's
    // order; a depth of 1.0E+10 itself is a value, as an elevation is.
    boreholes(file("holes.txt", "5 2 3.5\r\n5 1 2.5\r\n8 3 1e10\r\n"), boreholes_taken_text(3, pick_file.NBH, false));
    EXPECT_EQ(pick_file.BHPOS, (std::vector<float>{5, 5, 8}));
    EXPECT_EQ(pick_file.NUMBERBH, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(pick_file.BHDEPTH[2], 1e10f);
    // A file of nothing but rows without a value keeps the spread's boreholes.
    pick_file.LSAVED = true;
    boreholes(file("holes.txt", "1e38 1 2.5\r\n"),
              std::string(kBoreholeNoData) + "\n1 line " + std::string(kBoreholeNoValue) + " (line 1)");
    EXPECT_EQ(pick_file.BHPOS, (std::vector<float>{5, 5, 8}));
    EXPECT_TRUE(pick_file.LSAVED);
}

}  // namespace
}  // namespace tv::test
