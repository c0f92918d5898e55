// The topography import: ordering and duplicates, growth, the vertex shift,
// the map switch, and failures that keep the old topography.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "formats/topography_import.h"
#include "tests/formats/flat_fixture.h"

namespace t = tv::testing;
using tv::test::spit;

namespace {

std::vector<float> head(const std::vector<float>& v, int n) { return {v.begin(), v.begin() + n}; }

// A model whose single body has vertices at x 0, 10, 20, 30, all at -5, over
// the surface given (none when x is empty).
LAYERMODEL model_over(const std::vector<float>& x, const std::vector<float>& z) {
    LAYERMODEL m;
    m.NBOD = 1;
    m.IV1 = {1};
    m.IV2 = {4};
    m.XVRT = {0, 10, 20, 30};
    m.ZVRT = {-5, -5, -5, -5};
    m.NTOPO = static_cast<int>(x.size());
    m.XTOPO = x;
    m.ZTOPO = z;
    if (!x.empty()) {
        m.XTOPO.insert(m.XTOPO.end(), {1e11f, 1e11f, -1e11f, -1e11f});
        m.ZTOPO.insert(m.ZTOPO.end(), {z.back(), -1e11f, -1e11f, z.front()});
    }
    m.XEAST = m.YNORTH = std::vector<float>(m.XTOPO.size(), 1e20f);
    return m;
}

class TopographyImport : public tv::test::FlatFileTest {
  protected:
    int read(const std::string& text, bool replace, LAYERMODEL& m, tv::TopographyChoice c = {1, 0, 0, 2, 0, 0}) {
        const std::string f = path("topo.txt");
        spit(f, text);
        return tv::read_topography(f, c, replace, m);
    }
};

// Every line of data not taken is counted in one message after the import;
// a heading above the data and a blank line are passed over without a word.
TEST_F(TopographyImport, PointsSortedAndWhatIsNotTakenIsTold) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<float> x, z;
        std::string message;  // "" for none
        int stop_row = 0;
    };
    const std::string taken = " topography points were taken from the file. Not taken:\n";
    const Case cases[] = {
        {"any order comes out sorted; of two rows at one position the first is kept, distinct ones all",
         "10 1\n0 2\n5 3\n5 9\n5.000001 7\n4.999999 8\n", {0, 4.999999f, 5, 5.000001f, 10}, {2, 8, 3, 7, 1},
         "5" + taken + "1 line at a position already taken, where the first point is kept (line 4)"},
        {"a heading is passed over, text among the data counted, text after the data ends it",
         "Inline,Elevation\n1,1\nbad\n2,2\n3,3\nNotes follow\n4,4\n", {1, 2, 3}, {1, 2, 3},
         "3" + taken +
             "1 line with no number in the columns chosen (line 3)\n"
             "Reading ended at line 6, which holds no number in the columns chosen: 1 line after it was not read"},
        {"a note closing the file is passed over", "x z\n1 1\n2 2\n\nend of file\n", {1, 2}, {1, 2}, ""},
        {"the lines left unread count up to the stop row", "1 1\n2 2\nnotes\n3 3\n\n4 4\n5 5\n", {1, 2}, {1, 2},
         "2" + taken +
             "Reading ended at line 3, which holds no number in the columns chosen: 2 lines after it were not read",
         6},
        {"rows with a value above 1.0e10", "1 1\n2 2e11\n3e11 3\n4 4\n", {1, 4}, {1, 4},
         "2" + taken + "2 lines whose position or elevation is no value, above 1.0E+10 (the first is line 2)"},
        {"only commas separate: a quoted word is no number", "1;1\n\"2\" 2\n3 3\n", {3}, {3},
         "1 topography point was taken from the file. Not taken:\n"
         "1 line with a word that is not a number in a column chosen (line 2)"},
        // A row of NaN, one short of a column and one of decimal commas were
        // dropped without a word, and a NaN after two points ended the file.
        {"rows of data that lack a value, after two points",
         "0 1\n10 2\n20 nan\n30 3\n30 4\n40\n45 1,5\n50 NaN\n60 6\n", {0, 10, 30, 60}, {1, 2, 3, 6},
         "4" + taken +
             "2 lines with a word that is not a number in a column chosen (the first is line 3)\n"
             "1 line at a position already taken, where the first point is kept (line 5)\n"
             "1 line with fewer words than the columns chosen (line 6)\n"
             "1 line written with decimal commas, where the point is the decimal sign (line 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LAYERMODEL m;
        const std::size_t from = tv::testing::modal_log().size();
        if (!c.message.empty()) expect_boxes(1);
        ASSERT_EQ(read(c.text, true, m, {1, 0, 0, 2, 0, c.stop_row}), 0);
        EXPECT_EQ(messages(from), c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
        ASSERT_EQ(m.NTOPO, static_cast<int>(c.x.size()));
        EXPECT_EQ(head(m.XTOPO, m.NTOPO), c.x);
        EXPECT_EQ(head(m.ZTOPO, m.NTOPO), c.z);
        EXPECT_TRUE(tv::model_violations(m).empty());
        EXPECT_FALSE(m.map_coordinates);
    }
}

// Points a hundredth of a metre apart are distinct as reals well beyond
// 9,765.6 m, where every other one was once merged as nearly equal.
TEST_F(TopographyImport, DistinctPointsAreAllKept) {
    std::string text;
    char row[40];
    for (int i = 0; i < 2000; ++i) {
        std::snprintf(row, sizeof row, "%.2f %d\n", 10000.0 + 0.01 * i, i % 5);
        text += row;
    }
    LAYERMODEL m;
    ASSERT_EQ(read(text, true, m), 0);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(m.NTOPO, 2000);
    EXPECT_EQ(m.XTOPO[1999], 10019.99f);
    EXPECT_TRUE(tv::model_violations(m).empty());
}

// A number beyond the reals refuses the file with its line, the model as it
// was (1e39 once ended the reading there as a bad row, or was skipped).
TEST_F(TopographyImport, ANumberBeyondTheRealsRefusesTheFile) {
    struct Case {
        const char* text;
        const char* refusal;
    };
    const Case cases[] = {
        {"0 1\n10 1e39\n20 3\n", "Line 2: 1e39 is too large for a real number (at most 3.4E+38). Nothing was imported"},
        {"x z\n1e39 1\n0 1\n", "Line 2: 1e39 is too large for a real number (at most 3.4E+38). Nothing was imported"},
        {"0 1\n10 2\n20 -4.5E+40\n",
         "Line 3: -4.5E+40 is too large for a real number (at most 3.4E+38). Nothing was imported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LAYERMODEL m = model_over({0, 20}, {1, 2});
        const LAYERMODEL before = m;
        expect_boxes(1);
        EXPECT_EQ(read(c.text, true, m), -1);
        EXPECT_EQ(messages().back(), c.refusal);
        EXPECT_EQ(m.XTOPO, before.XTOPO);
        EXPECT_EQ(m.ZVRT, before.ZVRT);
    }
}

TEST_F(TopographyImport, ArraysGrowWhenFewerThanFivePlacesAreFree) {
    for (const auto& [points, size] : std::vector<std::pair<int, std::size_t>>{{996, 1000}, {997, 2000}, {1500, 2000}}) {
        std::string text;
        for (int i = points; i >= 1; --i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
        LAYERMODEL m;
        ASSERT_EQ(read(text, true, m), 0);
        EXPECT_EQ(m.NTOPO, points);
        EXPECT_EQ(m.XTOPO.size(), size);
        EXPECT_EQ(m.XTOPO[static_cast<std::size_t>(points - 1)], static_cast<float>(points));
        EXPECT_EQ(m.XTOPO[static_cast<std::size_t>(points)], 1e11f);
        EXPECT_EQ(m.ZTOPO[static_cast<std::size_t>(points + 3)], m.ZTOPO[0]);
        EXPECT_TRUE(tv::model_violations(m).empty());
    }
}

TEST_F(TopographyImport, VerticesFollowTheSurface) {
    struct Case {
        const char* what;
        std::vector<float> old_x, old_z;
        std::string text;
        bool replace;
        std::vector<float> zvrt;
    };
    const Case cases[] = {
        {"no old surface: every vertex rises by the new elevation", {}, {}, "0 10\n30 40\n", true, {5, 15, 25, 35}},
        {"the same surface again: nothing moves", {0, 30}, {10, 40}, "0 10\n30 40\n", true, {-5, -5, -5, -5}},
        {"an appended point beyond the old end moves only the vertices there", {0, 20}, {0, 0}, "30 10\n", false,
         {-5, -5, -5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LAYERMODEL m = model_over(c.old_x, c.old_z);
        ASSERT_EQ(read(c.text, c.replace, m), 0);
        EXPECT_EQ(m.ZVRT, c.zvrt);
    }
    // Append keeps the old points and their coordinates.
    LAYERMODEL m = model_over({0, 20}, {1, 2});
    m.XEAST[0] = 500.0f;
    ASSERT_EQ(read("10 5 700 900\n", false, m, {1, 3, 4, 2, 0, 0}), 0);
    EXPECT_EQ(head(m.XTOPO, 3), (std::vector<float>{0, 10, 20}));
    EXPECT_EQ(head(m.XEAST, 3), (std::vector<float>{500, 700, 1e20f}));
    EXPECT_EQ(head(m.YNORTH, 3), (std::vector<float>{1e20f, 900, 1e20f}));
    EXPECT_TRUE(m.map_coordinates);
    ASSERT_EQ(read("10 5 700 900\n", true, m, {1, 0, 4, 2, 0, 0}), 0);
    EXPECT_FALSE(m.map_coordinates);
    // Appended to two or more points, a heading ends the reading at once,
    // unless the start row skips it.
    LAYERMODEL two = model_over({0, 20}, {1, 2});
    expect_boxes(1);
    EXPECT_EQ(read("Inline Elevation\n5 5\n", false, two), -1);
    EXPECT_EQ(messages().back(), "No topography values found\nReading ended at line 1, which holds no number in "
                                 "the columns chosen: 1 line after it was not read");
    EXPECT_EQ(two.NTOPO, 2);
    ASSERT_EQ(read("Inline Elevation\n5 5\n", false, two, {1, 0, 0, 2, 2, 0}), 0);
    EXPECT_EQ(head(two.XTOPO, 3), (std::vector<float>{0, 5, 20}));
}

TEST_F(TopographyImport, ThroughTheDialogAndFailuresKeepTheOldSurface) {
    const LAYERMODEL before = model_over({0, 20}, {1, 2});
    LAYERMODEL m = before;
    auto expect_old = [&] {
        EXPECT_EQ(m.NTOPO, 2);
        EXPECT_EQ(m.XTOPO, before.XTOPO);
        EXPECT_EQ(m.ZTOPO, before.ZTOPO);
        EXPECT_EQ(m.ZVRT, before.ZVRT);
    };
    const std::string f = path("t.csv");
    spit(f, "x,z,e,n\n5,3,100,200\n15,4,110,210\n");
    int status = 9;
    // Without a settings file the columns are 0: nothing is read.
    t::answer_file(f);
    t::answer_dialog(167, 1, [] {
        EXPECT_EQ(t::dialog_field(167, 1240).text, "0");
        EXPECT_EQ(t::dialog_field(167, 1046).value, 0);
    });
    expect_boxes(1);
    IMPORTTOPO(m, true, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages().back(), "No topography values found\n3 lines whose position or elevation is no value, "
                                 "above 1.0E+10 (the first is line 1)");
    expect_old();
    // Cancel in the file dialog and in the column dialog, a missing file.
    t::answer_cancel();
    IMPORTTOPO(m, true, status);
    EXPECT_EQ(status, 1);
    t::answer_file(f);
    t::answer_dialog(167, 2, [] { WDialogPutInteger(1240, 1); });
    IMPORTTOPO(m, true, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(tv::topography_columns.XTopo, 0);
    t::answer_file(path("none.csv"));
    expect_boxes(1);
    IMPORTTOPO(m, true, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages().back(), "FILE NOT FOUND: " + path("none.csv"));
    expect_old();
    // The columns chosen, with the start row, replace the surface.
    t::answer_file(f);
    t::answer_dialog(167, 1, [] {
        WDialogPutInteger(1240, 1);
        WDialogPutInteger(1239, 2);
        WDialogPutInteger(1334, 3);
        WDialogPutInteger(1335, 4);
        WDialogPutCheckBox(1046, 1);
        WDialogPutInteger(1047, 3);
    });
    IMPORTTOPO(m, true, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m.NTOPO, 1);
    EXPECT_EQ(m.XTOPO[0], 15.0f);
    EXPECT_EQ(m.XEAST[0], 110.0f);
    EXPECT_TRUE(m.map_coordinates);
    EXPECT_EQ(tv::topography_columns.ETopo, 3);
    EXPECT_EQ(tv::topography_rows.start, 3);
    EXPECT_EQ(tv::topography_rows.stop, 0);
    // Vertices moved by the new surface (flat at 4) minus the old one.
    EXPECT_EQ(m.ZVRT[3], -5.0f + 4.0f - 2.0f);
    // The file was read under the progress dialog, to its end.
    ASSERT_FALSE(t::progress_log().empty());
    EXPECT_EQ(t::progress_log().back().dialog, tv::kTextImportProgressDialog);
    EXPECT_EQ(t::progress_log().back().value, 100);
    EXPECT_FALSE(t::dialog_loaded(tv::kTextImportProgressDialog));
    // Cancel in the progress dialog: the surface stays as it was.
    const LAYERMODEL kept = m;
    t::answer_file(f);
    t::answer_dialog(167, 1, [] { t::post_push_button(tv::kTextImportProgressDialog, 2); });
    IMPORTTOPO(m, true, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(m.XTOPO, kept.XTOPO);
    EXPECT_EQ(m.ZVRT, kept.ZVRT);
    EXPECT_FALSE(t::dialog_loaded(tv::kTextImportProgressDialog));
}

// The row fields as the user leaves them: a negative number typed is no row
// (it once turned an unticked box on at its magnitude, so -3 unticked read
// from row 3, and the negative of the smallest integer overflowed), and what
// is kept shows again with its box.
TEST_F(TopographyImport, RowFieldsKeepToRowsWithTheirBoxes) {
    const std::string f = path("rows.csv");
    spit(f, "1,1\n2,2\n3,3\n4,4\n");
    struct Case {
        int typed;
        bool on;
        int kept;    // tv::topography_rows.start afterwards
        int points;  // read from the four rows
    };
    const Case cases[] = {
        {3, true, 3, 2},   {3, false, -3, 4},       {-3, false, 0, 4},
        {-3, true, 0, 4},  {INT_MIN, false, 0, 4},  {INT_MAX, false, -INT_MAX, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed) + (c.on ? " ticked" : " unticked"));
        LAYERMODEL m = model_over({0, 20}, {1, 2});
        int status = 9;
        t::answer_file(f);
        t::answer_dialog(167, 1, [&c] {
            WDialogPutInteger(1240, 1);
            WDialogPutInteger(1239, 2);
            WDialogPutInteger(1334, 0);
            WDialogPutInteger(1335, 0);
            WDialogPutCheckBox(1046, c.on ? 1 : 0);
            WDialogPutInteger(1047, c.typed);
        });
        IMPORTTOPO(m, true, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(m.NTOPO, c.points);
        EXPECT_EQ(tv::topography_rows.start, c.kept);
        // Shown again: the number without its sign, the box as it was kept.
        t::answer_file(f);
        t::answer_dialog(167, 2, [&c] {
            EXPECT_EQ(t::dialog_field(167, 1047).text, std::to_string(c.kept < 0 ? -c.kept : c.kept));
            EXPECT_EQ(t::dialog_field(167, 1046).value, c.kept > 0 ? 1 : 0);
        });
        IMPORTTOPO(m, true, status);
        EXPECT_EQ(status, 1);
    }
}

}  // namespace

// A column number typed far beyond the line (the dialog's column fields have
// no upper bound) reads no word and sizes nothing by that number: 99,999,999
// words were once allocated for every line.
TEST(FlatRows, AColumnFarBeyondTheLineSizesNothingByIt) {
    std::vector<std::string> words;
    EXPECT_EQ(tv::split_row("1 2 3", 99999999, words), 3);
    EXPECT_LE(words.size(), 4u);
    EXPECT_EQ(words[2], "3");
    EXPECT_EQ(tv::split_row("", 99999999, words), 0);
    EXPECT_LE(words.size(), 1u);
    EXPECT_EQ(tv::split_row("7 8", 1, words), 1);
    EXPECT_EQ(words[0], "7");
}
