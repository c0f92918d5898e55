// The MAVREL travel-time reader: round trips, a table of files, and the
// files that yield no shot.
#include <gtest/gtest.h>

#include <new>

#include "reports/mavrel.h"
#include "tests/reports/reports_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace t = tv::testing;
using tv::test::crlf;
using tv::test::make_shot;
using tv::test::make_spread;
using tv::test::mavrel_head;
using tv::test::slurp;
using tv::test::spit;

namespace {

class MavrelRead : public tv::test::ReportsTest {
  protected:
    int read(const std::string& file, std::vector<int> boxes = {}) {
        t::answer_file(file);
        for (int b : boxes) t::answer_message_box(b);
        int status = 99;
        GRMIO(pf, model, "READ      ", status, false);
        return status;
    }
    // A file of the header (name NAME, code "m") and the given lines after it.
    std::string file_of(const std::vector<std::string>& body, const std::string& scale = "     1.000") {
        std::vector<std::string> l = {"     NAME      m   " + scale + "     0.000     0.000     0.000     0.000        ",
                                      "", "", "", "", ""};
        l.insert(l.end(), body.begin(), body.end());
        const std::string f = path("in" + std::to_string(files++) + ".GRM");
        spit(f, crlf(l));
        return f;
    }
    PICKFILE pf;
    LAYERMODEL model;
    int files = 0;
};

const std::string kHeading = "   POSITION      TRAVEL TIME    ELEVATION";

TEST_F(MavrelRead, WrittenFileReadsBack) {
    PICKFILE out = make_spread("LONGNAME99", "(ft)",
                               {make_shot(46.0f, {0.0f, 150.0f, 200.0f, 250.0f}, {10.5f, 1.0e10f, 30.0f, 1.0e10f}),
                                make_shot(210.0f, {200.0f, 220.0f, 240.0f, 260.0f}, {3.0f, 4.0f, 5.0f, 6.0f})});
    out.SHOTS[0].SHOTNO = 101;
    out.SHOTS[0].SHOTDEPTH = 2.0f;
    LAYERMODEL written;
    tv::test::set_topography(written, {0.0f, 100.0f, 300.0f}, {100.0f, 100.0f, 120.0f});
    const std::string f = path("round.GRM");
    t::answer_file(f);
    int status = 9;
    GRMIO(out, written, "Write     ", status, false);
    ASSERT_EQ(status, 0);

    pf.UNITS = "(m)";
    pf.NBH = 1;
    pf.BHPOS = {5.0f};
    pf.BHDEPTH = {1.0f};
    pf.NUMBERBH = {7};
    model.map_coordinates = true;
    ASSERT_EQ(read(f), 0);
    EXPECT_EQ(pf.PFNAME, "LONGNAME");
    EXPECT_EQ(pf.UNITS, "(m)");  // the writer's lower-case code is not recognised
    EXPECT_EQ(pf.NBH, 1);        // boreholes are not the reader's
    ASSERT_EQ(pf.NSHOTS, 2);
    ASSERT_EQ(pf.SHOTS.size(), 2u);
    const SHOTTIMES& a = pf.SHOTS[0];
    EXPECT_EQ(a.SHOTNO, 1);  // the place in the spread
    EXPECT_EQ(a.SHOTDEPTH, 0.0f);
    EXPECT_EQ(a.SHOTX, 46.0f);
    EXPECT_EQ(a.SHOTELEV, 100.0f);
    ASSERT_EQ(a.NGEO, 2);  // geophones without a pick, written with time 0, are dropped
    EXPECT_EQ(a.OFFSETS[0], 0.0f);
    EXPECT_EQ(a.OFFSETS[1], 200.0f);
    EXPECT_EQ(a.TRTIMES[0], 10.5f);
    EXPECT_EQ(a.TRTIMES[1], 30.0f);
    EXPECT_EQ(a.GEOLOCZ[1], 110.0f);
    EXPECT_EQ(a.GEOLOCE[1], 200.0f);
    EXPECT_EQ(a.GEOLOC[1], 200.0f);
    EXPECT_EQ(a.GEOMIN, 0.0f);
    EXPECT_EQ(a.GEOMAX, 200.0f);
    EXPECT_TRUE(a.SRFILE.empty());
    const SHOTTIMES& b = pf.SHOTS[1];
    EXPECT_EQ(b.NGEO, 4);
    EXPECT_EQ(b.SHOTX, 210.0f);
    EXPECT_EQ(b.TRTIMES[3], 6.0f);
    // The topography of the points read, first elevation kept.
    const std::vector<float> x = {0.0f, 46.0f, 200.0f, 210.0f, 220.0f, 240.0f, 260.0f};
    ASSERT_EQ(model.NTOPO, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(model.XTOPO[i], x[i]) << i;
    EXPECT_EQ(model.ZTOPO[2], 110.0f);
    EXPECT_FALSE(model.map_coordinates);
    EXPECT_EQ(model.XEAST[0], 1.0e20f);
    EXPECT_TRUE(tv::test::ModelIsValid(model));
    EXPECT_TRUE(tv::test::message_texts().empty());
}

TEST_F(MavrelRead, TableOfFiles) {
    struct Case {
        const char* what;
        std::vector<std::string> body;
        std::string scale;
        std::vector<int> ngeo;           // per shot read
        std::vector<float> first_xtg;    // shot 1: x, t of geophone 1, x of its last geophone
        int ntopo;
        std::string message;             // "" none
    };
    const std::vector<Case> cases = {
        {"scale 2", {" SHOT:    1 LOCATION:   10.00 ELEVATION:    5.00 DEPTH:", kHeading, "  1.0 2.0 3.0",
                     "  4.0 5.0 6.0", ""}, "     2.000", {2}, {20.0f, 2.0f, 8.0f}, 3, ""},
        {"scale without point", {" SHOT: 1 LOCATION: 10 ELEVATION: 5", kHeading, "1 2 3", ""}, "      2000",
         {1}, {20.0f, 2.0f, 2.0f}, 2, ""},
        {"blank scale", {" SHOT: 1 LOCATION: 10 ELEVATION: 5", kHeading, "1 2 3", ""}, "          ",
         {1}, {10.0f, 2.0f, 1.0f}, 2, ""},
        {"several triples", {" SHOT: 1 LOCATION: 0 ELEVATION: 5", kHeading, "1 2 3 4 5 6 7 8 9", "10 11 12", ""},
         "     1.000", {4}, {0.0f, 2.0f, 10.0f}, 5, ""},
        {"commas and tabs", {" SHOT:,7,LOCATION:\t3,ELEVATION:,1", kHeading, "10.0,15.2,100.0", "11.0\t16\t101", ""},
         "     1.000", {2}, {3.0f, 15.2f, 11.0f}, 3, ""},
        {"zero triples", {" SHOT: 1 LOCATION: 5 ELEVATION: 5", kHeading, "12.5 0 1 20 3 1", "0 15.2 1 0 0 0 30 4 1",
                          "40 5 1", ""}, "     1.000", {3}, {5.0f, 3.0f, 40.0f}, 4, ""},
        {"last block of four rows with its empty line",
         {" SHOT: 1 LOCATION: 5 ELEVATION: 5", kHeading, "1 1 1", "2 2 2", "3 3 3", "4 4 4", ""}, "     1.000", {4},
         {5.0f, 1.0f, 4.0f}, 5, ""},
        {"last block ended by a one-blank line", {" SHOT: 1 LOCATION: 5 ELEVATION: 5", kHeading, "1 1 1", " "},
         "     1.000", {1}, {5.0f, 1.0f, 1.0f}, 2, ""},
        {"lower-case label", {" SHOT: 1 LOCATION: 5 ELEVATION: 5", kHeading, "1 1 1", "", " shot: 2 LOCATION: 6",
                              kHeading, "2 2 2", ""}, "     1.000", {1}, {5.0f, 1.0f, 1.0f}, 2, ""},
        // Numbers that fill their fields follow their labels' colons.
        {"numbers glued to their labels", {" SHOT:10000 LOCATION:12345.50 ELEVATION:-1234.50 DEPTH:-999.00", kHeading,
                                           "1 1 1", ""},
         "     1.000", {1}, {12345.5f, 1.0f, 1.0f}, 2, ""},
        // The pick export's dead-trace text in a row's time: no pick.
        {"dead-trace rows", {" SHOT: 1 LOCATION: 5 ELEVATION: 5", kHeading, "      1.0000     DEAD         1.0000",
                             "2 2 2 3 DEAD 3 4 4 4", ""},
         "     1.000", {2}, {5.0f, 2.0f, 4.0f}, 3, ""},
        {"depth word read", {" SHOT: 3 LOCATION: 5 ELEVATION: 5 DEPTH: 1.5", kHeading, "1 1 1", ""}, "     1.000",
         {1}, {5.0f, 1.0f, 1.0f}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf = PICKFILE();
        model = LAYERMODEL();
        const std::string f = file_of(c.body, c.scale);
        const std::size_t before = tv::test::message_texts().size();
        ASSERT_EQ(read(f, c.message.empty() ? std::vector<int>{} : std::vector<int>{MB_RESULT_OK}), 0);
        const std::vector<std::string> m = tv::test::message_texts();
        if (c.message.empty()) {
            EXPECT_EQ(m.size(), before);
        } else {
            ASSERT_EQ(m.size(), before + 1);
            EXPECT_EQ(m.back().substr(0, c.message.size()), c.message);
        }
        ASSERT_EQ(pf.NSHOTS, static_cast<int>(c.ngeo.size()));
        for (std::size_t s = 0; s < c.ngeo.size(); ++s) EXPECT_EQ(pf.SHOTS[s].NGEO, c.ngeo[s]) << s;
        const SHOTTIMES& a = pf.SHOTS[0];
        EXPECT_FLOAT_EQ(a.SHOTX, c.first_xtg[0]);
        EXPECT_FLOAT_EQ(a.TRTIMES[0], c.first_xtg[1]);
        EXPECT_FLOAT_EQ(a.OFFSETS[a.NGEO - 1], c.first_xtg[2]);
        EXPECT_EQ(model.NTOPO, c.ntopo);
        EXPECT_TRUE(tv::test::ModelIsValid(model));
        EXPECT_EQ(pf.PFNAME, "NAME");
    }
}

TEST_F(MavrelRead, CapacityTopographyGrowthAndNearlyEqualShots) {
    // 5000 blank lines after a block do not raise the capacity.
    std::vector<std::string> body = {" SHOT: 1 LOCATION: 5 ELEVATION: 5", kHeading, "1 1 1", "2 2 2", ""};
    body.insert(body.end(), 5000, "");
    for (const char* s : {" SHOT: 2 LOCATION: 6 ELEVATION: 5", "", "3 3 3", ""}) body.push_back(s);
    ASSERT_EQ(read(file_of(body)), 0);
    EXPECT_EQ(pf.NSHOTS, 2);
    EXPECT_EQ(pf.NGEOMAX, 2);
    EXPECT_LE(tv::shot_capacity(pf.SHOTS[1]), 2);

    // 1500 distinct positions: the topography grows past 1000 points.
    body = {" SHOT: 1 LOCATION: -1 ELEVATION: 5", kHeading};
    for (int i = 1; i <= 1499; ++i) body.push_back(std::to_string(i) + " 1 " + std::to_string(i % 7));
    body.push_back("");
    ASSERT_EQ(read(file_of(body)), 0);
    EXPECT_EQ(model.NTOPO, 1500);
    EXPECT_EQ(model.XTOPO.size(), 2000u);
    EXPECT_TRUE(tv::test::ModelIsValid(model));

    // Two shots 1.0e-6 apart (relative) give one point: the first read stays
    // while reading; a lone point gets a second 5 units to its right.
    body = {" SHOT: 1 LOCATION: 1000.0 ELEVATION: 7", kHeading, "1000.0005 1 9", "",
            " SHOT: 2 LOCATION: 1000.0002 ELEVATION: 8", kHeading, "1000.0 2 3", ""};
    ASSERT_EQ(read(file_of(body)), 0);
    ASSERT_EQ(model.NTOPO, 2);
    EXPECT_EQ(model.ZTOPO[0], 7.0f);
    EXPECT_FLOAT_EQ(model.XTOPO[1], 1005.0f);
    EXPECT_EQ(model.ZTOPO[1], 7.0f);
    EXPECT_TRUE(tv::test::ModelIsValid(model));
}

// A read that fails changes nothing: no file, no shot, or a line that
// cannot be taken wherever it stands (a spread of the shots before it would
// pass for the file's).
TEST_F(MavrelRead, FailedReadsChangeNothing) {
    pf = make_spread("KEEP", "(ft)", {make_shot(1.0f, {2.0f}, {3.0f})});
    tv::test::set_topography(model, {0.0f, 10.0f}, {1.0f, 2.0f});
    model.map_coordinates = true;
    struct Case {
        const char* what;
        std::string content;  // "" with missing: no file
        bool missing;
        std::string message;
    };
    const std::string head = "     NAME      m        1.000     0.000     0.000     0.000     0.000        \r\n";
    // A complete block, lines 2 to 6.
    const std::string block = " SHOT: 1 LOCATION: 1\r\nh\r\n1 2 3\r\n2 2 3\r\n\r\n";
    const std::vector<Case> cases = {
        {"missing file", "", true, "FILE NOT FOUND: "},
        {"empty file", "", false, "NO DATA FOUND"},
        {"no SHOT line", head + "\r\n\r\n 1 2 3\r\n", false, "NO DATA FOUND"},
        {"lower-case only", head + " shot: 1 LOCATION: 1\r\nh\r\n1 2 3\r\n\r\n", false, "NO DATA FOUND"},
        {"unreadable header", "     NAME      m     abc.000\r\n SHOT: 1 LOCATION: 1\r\nh\r\n1 2 3\r\n\r\n", false,
         "READ ERROR AT LINE     1"},
        {"three rows at the end", head + " SHOT: 1 LOCATION: 1\r\nh\r\n1 2 3\r\n2 2 3\r\n3 2 3", false,
         "PREMATURE END OF FILE AT LINE     7"},
        {"SHOT line of asterisks", head + " SHOT:    1 LOCATION:******** ELEVATION:  100.50 DEPTH:\r\nh\r\n1 2 3\r\n\r\n",
         false, "READ ERROR AT LINE     2"},
        {"SHOT line at the end", head + "\r\n SHOT: 1 LOCATION: 1\r\n", false, "NO DATA FOUND"},
        {"SHOT line of asterisks after a shot",
         head + block + " SHOT:    2 LOCATION:******** ELEVATION:  100.50 DEPTH:\r\nh\r\n1 2 3\r\n\r\n", false,
         "READ ERROR AT LINE     7"},
        {"bad row word after a shot", head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 2 3\r\n2 x2 2\r\n\r\n", false,
         " INVALID LINE:    10\nx2"},  // the box log shows the CR LF as a line break
        {"a dead-trace text that is not the run's", head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 NOPICK 2\r\n\r\n",
         false, " INVALID LINE:     9\nNOPICK"},
        {"three rows at the end after a shot", head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 2 3\r\n2 2 3\r\n3 2 3",
         false, "PREMATURE END OF FILE AT LINE    12"},
        // A file that ends before its last block's empty line, or inside a
        // line of the block, has lost what followed, however many rows came.
        {"four rows at the end after a shot",
         head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 2 3\r\n2 2 3\r\n3 2 3\r\n4 2 3\r\n", false,
         "PREMATURE END OF FILE AT LINE    13"},
        {"the last row cut after its time",
         head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 2 3\r\n2 2 3\r\n3 2 3\r\n20 5", false,
         "PREMATURE END OF FILE AT LINE    13"},
        {"the last row cut in its leading blanks", head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 2 3\r\n   ", false,
         "PREMATURE END OF FILE AT LINE    11"},
        {"a row short of its elevation", head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 2 3\r\n20 5\r\n\r\n", false,
         " INVALID LINE:    10\na row lacks its travel time or elevation"},
        {"a row of a triple and a position", head + block + " SHOT: 2 LOCATION: 6\r\nh\r\n1 2 3 4\r\n\r\n", false,
         " INVALID LINE:     9\na row lacks its travel time or elevation"},
        {"SHOT line at the end after a shot", head + block + " SHOT: 2 LOCATION: 6\r\n", false,
         "PREMATURE END OF FILE AT LINE     8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string f = path(std::string("bad") + std::to_string(files++) + ".GRM");
        if (!c.missing) spit(f, c.content);
        ASSERT_EQ(read(f, {MB_RESULT_OK}), -1);
        EXPECT_EQ(tv::test::message_texts().back().substr(0, c.message.size()), c.message);
        EXPECT_EQ(pf.PFNAME, "KEEP");
        EXPECT_EQ(pf.UNITS, "(ft)");
        ASSERT_EQ(pf.NSHOTS, 1);
        EXPECT_EQ(pf.SHOTS[0].TRTIMES[0], 3.0f);
        EXPECT_EQ(model.NTOPO, 2);
        EXPECT_EQ(model.XTOPO[1], 10.0f);
        EXPECT_TRUE(model.map_coordinates);
    }
    t::answer_cancel();
    int status = 0;
    GRMIO(pf, model, "READ      ", status, false);
    EXPECT_EQ(status, 1);
}

TEST_F(MavrelRead, NameFromTheFileWhenTheHeaderHasNone) {
    const std::string body = " SHOT: 1 LOCATION: 1\r\nh\r\n1 2 3\r\n\r\n";
    const std::string blank_head = "               m        1.000\r\n";
    spit(path("LINE7.V2.GRM"), blank_head + body);
    ASSERT_EQ(read(path("LINE7.V2.GRM")), 0);
    EXPECT_EQ(pf.PFNAME, "LINE7");
    spit(path(".GRM"), blank_head + body);
    ASSERT_EQ(read(path(".GRM")), 0);
    EXPECT_EQ(pf.PFNAME, "new *");
    // Upper-case codes set the units; non-printable name characters become blanks.
    spit(path("u.GRM"), "     A\tB       F        1.000\r\n" + body);
    ASSERT_EQ(read(path("u.GRM")), 0);
    EXPECT_EQ(pf.UNITS, "(ft)");
    EXPECT_EQ(pf.PFNAME, "A B");
    spit(path("v.GRM"), "     AB        M        1.000\r\n" + body);
    ASSERT_EQ(read(path("v.GRM")), 0);
    EXPECT_EQ(pf.UNITS, "(m)");
}

TEST_F(MavrelRead, LfLineEndsAndTheOlderRowReader) {
    spit(path("lf.GRM"), "     LF        m        1.000\n\n\n\n\n\n SHOT: 1 LOCATION: 1\n" + kHeading +
                             "\n1 2 3\r\r\n\n");
    ASSERT_EQ(read(path("lf.GRM")), 0);
    EXPECT_EQ(pf.SHOTS[0].NGEO, 1);

    // SHOTIN: three 13-character fields; rows with time 0 are kept; a row of
    // position 0 and time 0 ends the block.
    spit(path("rows.txt"), "      10.0000      -1.0000       5.0000\r\n      20.0000       2.0000       6.0000\r\n\r\n");
    const int h = IOPNRLY(path("rows.txt"));
    ASSERT_GE(h, 0);
    tv::TextLineReader in(h);
    float x[4], tt[4], e[4];
    int count = 4, line = 8;
    SHOTIN(in, x, tt, e, count, line);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(line, 11);
    EXPECT_EQ(tt[0], -1.0f);
    EXPECT_EQ(x[1], 20.0f);
    ICLSFIL(h);
}

TEST_F(MavrelRead, AllocationFailureChangesNothing) {
    // One block of 40'000 rows at distinct positions: its shot arrays come
    // first of the allocations of 150000 bytes or more, then the work array,
    // the topography as it grows and its map coordinates. Each of them in
    // turn fails.
    std::vector<std::string> body = {" SHOT: 1 LOCATION: 0 ELEVATION: 5", kHeading};
    for (int i = 1; i <= 40'000; ++i) body.push_back(std::to_string(i) + " 1 1");
    body.push_back("");
    const std::string f = file_of(body);
    pf = make_spread("KEEP", "(m)", {make_shot(1.0f, {2.0f}, {3.0f})});
    tv::test::set_topography(model, {0.0f, 10.0f}, {1.0f, 2.0f});
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        t::answer_file(f);
        t::answer_message_box(MB_RESULT_OK);
        int status = 0;
        bool fired = false;
        {
            tv::test::FailAllocation fail(k, 150000);
            try {
                GRMIO(pf, model, "READ      ", status, false);
            } catch (const std::bad_alloc&) {
                status = 99;  // escaped the reader
            }
            fired = fail.fired();
        }
        if (!fired) {
            // Past the last large allocation: the read went through.
            ASSERT_GT(k, 1);
            EXPECT_EQ(status, 0);
            t::drop_responders();
            break;
        }
        EXPECT_EQ(status, -1);
        EXPECT_EQ(tv::test::message_texts().back(), "CANNOT ALLOCATE ARRAYS IN GRMIO");
        EXPECT_EQ(pf.PFNAME, "KEEP");
        ASSERT_EQ(pf.NSHOTS, 1);
        EXPECT_EQ(model.NTOPO, 2);
        if (status != -1) t::drop_responders();
    }
    // Without the failure the file reads.
    pf = make_spread("KEEP", "(m)", {make_shot(1.0f, {2.0f}, {3.0f})});
    ASSERT_EQ(read(f), 0);
    EXPECT_EQ(pf.SHOTS[0].NGEO, 40'000);
}

}  // namespace
