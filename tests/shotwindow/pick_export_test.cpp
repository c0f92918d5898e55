// The one-record pick file in its layouts, and the export's block of one
// record and its name line, on a small record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shotwindow/pick_export.h"
#include "tests/common/testdata.h"
#include "tests/shotwindow/shot_fixtures.h"

namespace {

using namespace tv;
using tv::test::Messages;

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Three traces at 10, 20 and 30 m, the shot at 25 m; traces 1 and 3 picked
// at samples 10 and 20 (7 and 12 ms with dt 0.5 and delay 2), trace 2 not.
SHOTREC three_traces() {
    SHOTREC sr = tv::test::shot_record(50, 3, 0.5f);
    sr.SRNAME = "rec";
    sr.DELAY = 2.0f;
    sr.SHOTX = 25.0f;
    sr.ISHOT = 7;
    sr.SHOTELEV = 101.5f;
    sr.SHOTDEPTH = 1.25f;
    for (int j = 1; j <= 3; ++j) {
        sr.GEOLOC[j - 1] = 10.0f * j;
        sr.GEOELE[j - 1] = 100.0f + j;
    }
    sr.IBPICK[0] = 10;
    sr.IBPICK[1] = 0;
    sr.IBPICK[2] = 20;
    return sr;
}

class PickExport : public ::testing::Test {
protected:
    std::string folder = tv::test::temp_dir();
    void TearDown() override { reset_pick_out_options(); }
};

TEST_F(PickExport, PickoutWritesEachLayoutWithAndWithoutCommas) {
    SHOTREC sr = three_traces();
    const std::string name = "rec" + std::string(29, ' ');
    struct Case {
        int columns;
        bool commas;
        int position_kind;
        int dead_traces;
        std::vector<std::string> lines;  // after the name line
    };
    const Case cases[] = {
        {0, false, 1, 0, {"    1     7.000", "    3    12.000"}},
        {1, true, 1, 0, {"    1,     7.000", "    3,    12.000"}},
        {2, false, 1, 0, {"    10.000     7.000", "    30.000    12.000"}},
        {2, true, 2, 0, {"    15.000,     7.000", "     5.000,    12.000"}},
        {3, false, 1, 2, {"    1    10.000     7.000", "    2    20.000      DEAD", "    3    30.000    12.000"}},
        {5, true, 2, 2, {"    1,    15.000,     7.000", "    2,     5.000,      DEAD", "    3,     5.000,    12.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + (c.commas ? " commas " : " ") + std::to_string(c.position_kind));
        pick_out_options.columns = c.columns;
        pick_out_options.commas = c.commas;
        pick_out_options.position_kind = c.position_kind;
        pick_out_options.dead_traces = c.dead_traces;
        const std::string path = folder + "/picks.txt";
        Messages m;
        ASSERT_EQ(PICKOUT(sr, path, m), 0);
        std::vector<std::string> want{name};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(lines_of(path), want);
        EXPECT_TRUE(m.texts.empty());
    }
    Messages m;
    const std::string bad = folder + "/no/such/folder/picks.txt";
    EXPECT_EQ(PICKOUT(sr, bad, m), -1);
    EXPECT_EQ(m.texts, std::vector<std::string>{std::string(kCannotOpenPickFile) + bad});
}

TEST_F(PickExport, ShotBlockHoldsTheShotLineTheHeadingTheTracesAndABlankLine) {
    SHOTREC sr = three_traces();
    struct Case {
        int dead_traces;
        std::vector<std::string> lines;
    };
    const std::string shot = " SHOT:    7 LOCATION:   25.00 ELEVATION:  101.50 DEPTH:    1.25";
    // The GRM layout's column heading, which its readers skip.
    const std::string heading = "   POSITION      TRAVEL TIME    ELEVATION";
    const Case cases[] = {
        {0, {shot, heading, "      10.0000       7.0000     101.0000", "      30.0000      12.0000     103.0000", " "}},
        {1, {shot, heading, "      10.0000       7.0000     101.0000", "      30.0000      12.0000     103.0000", " "}},
        {2, {shot, heading, "      10.0000       7.0000     101.0000", "      20.0000         DEAD     102.0000",
             "      30.0000      12.0000     103.0000", " "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dead_traces);
        pick_out_options.dead_traces = c.dead_traces;
        ExportLines out;
        SHOTOUT(sr, out);
        EXPECT_EQ(out.text, c.lines);
        ASSERT_EQ(out.record.size(), c.lines.size());
        EXPECT_EQ(out.record[1], 0);
        EXPECT_EQ(out.record[2], 1) << "trace lines know their trace";
    }
    // No trace picked: nothing, dead traces or not.
    for (int& p : sr.IBPICK) p = 0;
    ExportLines none;
    SHOTOUT(sr, none);
    EXPECT_TRUE(none.text.empty());
    // A record without arrays (a failed read) gives nothing either.
    SHOTREC empty;
    SHOTOUT(empty, none);
    EXPECT_TRUE(none.text.empty());
}

// Every number of the block against its field, as the GRM reader takes it
// back: the SHOT line's elevation and depth in F8.2, the rows' position,
// time and elevation with a blank before each; a dead trace's row only when
// dead traces are written. A misfit adds no line and names the shot, its
// file and the value.
TEST_F(PickExport, ShotBlockRefusesANumberItsFieldCannotHold) {
    const std::string range8 = " does not fit its field (-9999.99 to 99999.99)";
    const std::string range13 = " does not fit its field (-999999.9999 to 9999999.9999)";
    struct Case {
        const char* what;
        std::function<void(SHOTREC&)> edit;
        int dead_traces;
        std::string refusal;  // after "GRM file not written: shot 7 (rec.sg2), "; "" none
    };
    const Case cases[] = {
        {"elevation -9999.99", [](SHOTREC& sr) { sr.SHOTELEV = -9999.99f; }, 0, ""},
        {"elevation -10000", [](SHOTREC& sr) { sr.SHOTELEV = -10000.0f; }, 0, "elevation -10000.00" + range8},
        {"depth 100000", [](SHOTREC& sr) { sr.SHOTDEPTH = 100000.0f; }, 0, "depth 100000.00" + range8},
        {"a picked trace at 10,000 km", [](SHOTREC& sr) { sr.GEOLOC[2] = 1.0e7f; }, 0,
         "geophone 3 position 10000000.0000" + range13},
        {"a picked trace at -1,000 km", [](SHOTREC& sr) { sr.GEOLOC[0] = -999999.9f; }, 0, ""},
        {"a picked trace's elevation", [](SHOTREC& sr) { sr.GEOELE[0] = -1.0e6f; }, 0,
         "geophone 1 elevation -1000000.0000" + range13},
        {"a dead trace's elevation, left out", [](SHOTREC& sr) { sr.GEOELE[1] = 1.0e8f; }, 1, ""},
        {"a dead trace's elevation, written", [](SHOTREC& sr) { sr.GEOELE[1] = 1.0e8f; }, 2,
         "geophone 2 elevation 100000000.0000" + range13},
        {"a time beyond the field", [](SHOTREC& sr) { sr.DELAY = 1.0e7f; }, 0,
         "geophone 1 travel time 10000005.0000" + range13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = three_traces();
        c.edit(sr);
        pick_out_options.dead_traces = c.dead_traces;
        ExportLines out;
        out.source = "rec.sg2";
        SHOTOUT(sr, out);
        if (c.refusal.empty()) {
            EXPECT_EQ(out.refusal, "");
            EXPECT_FALSE(out.text.empty());
        } else {
            EXPECT_EQ(out.refusal, "GRM file not written: shot 7 (rec.sg2), " + c.refusal);
            EXPECT_TRUE(out.text.empty());
        }
    }
}

TEST_F(PickExport, NameLineTakesTheBaseNameCutAtItsFirstFullStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\DATA\\LINE1.GRM", "     LINE1   "},
        {"/tmp/a folder/longfilename.grm", "     longfile"},
        {"/tmp/x.y.grm", "     x       "},
        {"plain", "     plain   "},
    };
    for (auto [path, want] : cases) EXPECT_EQ(pick_export_name_line(path), want) << path;
}

}  // namespace
