// The printed report through the kit's hardcopy, as the Print command runs it.
#include <gtest/gtest.h>

#include <cmath>

#include "library/plotter.h"
#include "reports/report.h"
#include "tests/reports/reports_fixture.h"

namespace t = tv::testing;
using tv::test::make_shot;
using tv::test::make_spread;

namespace {

// Prints reports through the kit's hardcopy and checks the text recorded on each page. A test
// fills the fixture's records, ticks tables in the global print_select and calls print(), which
// runs PRINTREF and returns the pages of that one output. find looks texts up by content and
// line_at by height, so a test can locate a row by one entry and then check its other columns.
// Heights fall by 0.264 a line, and most expected positions are counted in such steps from the
// start of a section.
struct Text {
    float x, y;
    int halign;
    std::string text;
};

// Keeps the drawing order, which tests rely on when they index into a line. The position is in
// values 0 and 1 and the alignment in value 5.
std::vector<Text> texts(const t::HardcopyPage& page) {
    std::vector<Text> r;
    for (const auto& p : page.primitives)
        if (p.kind == "text") r.push_back({p.values[0], p.values[1], static_cast<int>(p.values[5]), p.text});
    return r;
}

class Report : public tv::test::ReportsTest {
  protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // These settings are globals, so each test starts again from nothing ticked and the start
        // font.
        print_select = PRINTSELECT();
        report_font = REPORTFONT();
        tv::set_report_graphic(nullptr);
        // Flat ground at 100 from station 0 to 1000, which is where the elevation of 100 in the
        // data listing comes from.
        tv::test::set_topography(model, {0.0f, 1000.0f}, {100.0f, 100.0f});
    }
    void TearDown() override {
        tv::set_report_graphic(nullptr);
        ReportsTest::TearDown();
    }
    // Prints as the Print command does; the pages of the one output.
    std::vector<t::HardcopyPage> print(std::vector<int> boxes = {}) {
        // The counter gives each print of a test its own file, so a second print does not
        // overwrite the first.
        pdf = path("report" + std::to_string(prints++) + ".pdf");
        t::answer_hardcopy_options(1, pdf);
        // Message box answers have to be queued before PRINTREF runs, one for each box the test
        // expects.
        for (int b : boxes) t::answer_message_box(b);
        EXPECT_EQ(WHardcopyOptions(), 1);
        // The log also holds earlier outputs. Its size is kept so that a print that opens nothing
        // gives an empty result and not the pages of the print before.
        const std::size_t before = t::hardcopy_log().size();
        PRINTREF(pf, model, td, dd, ax[0], ax[1], ax[2], ax[3], ax[4], ax[5], ax[6]);
        // The output is ended before its pages are taken from the log.
        IGrHardCopy("S");
        IGrInit("P");
        const auto& log = t::hardcopy_log();
        if (log.size() <= before) return {};
        return log.back().pages;
    }
    PICKFILE pf;
    LAYERMODEL model;
    TDRESULTS td;
    DDSECTION dd;
    // Handed to PRINTREF as seven separate arguments; the last one, ax[6], reaches the graphic
    // hook as bdaxes.
    AXISREC ax[7];
    std::string pdf;
    int prints = 0;
};

// Texts of a page whose text is t (trailing blanks ignored).
std::vector<Text> find(const t::HardcopyPage& page, const std::string& text) {
    std::vector<Text> r;
    for (const Text& x : texts(page)) {
        // Only the page's text is trimmed, so a search text must have no trailing blanks. Leading
        // blanks count: "    12.3" matches a right-justified number of that exact width.
        std::string a = x.text;
        while (!a.empty() && a.back() == ' ') a.pop_back();
        if (a == text) r.push_back(x);
    }
    return r;
}

// The texts of the line at height y.
std::vector<Text> line_at(const t::HardcopyPage& page, float y) {
    std::vector<Text> r;
    // The tolerance of 0.001 absorbs float rounding and is far below the line step of 0.264, so
    // neighbouring lines do not mix.
    for (const Text& x : texts(page))
        if (std::fabs(x.y - y) < 1e-3f) r.push_back(x);
    return r;
}

int pdf_pages(const std::string& file) {
    const std::string s = tv::test::slurp(file);
    int n = 0;
    // The search text is also the start of "/Type /Pages", the page tree's own entry, which the
    // comparison of 12 characters keeps out of the count.
    for (std::size_t p = s.find("/Type /Page"); p != std::string::npos; p = s.find("/Type /Page", p + 1))
        if (s.compare(p, 12, "/Type /Pages") != 0) ++n;
    return n;
}

std::vector<SHOTTIMES> shots_at(int n) {
    std::vector<SHOTTIMES> shots;
    for (int i = 0; i < n; ++i) {
        // Shot i stands at 10 * i with picks at stations 0 and 5 and carries the number 100 + i;
        // three shots are at 0, 10 and 20.
        shots.push_back(make_shot(10.0f * static_cast<float>(i), {0.0f, 5.0f}, {1.0f, 2.0f}));
        shots.back().SHOTNO = 100 + i;
    }
    return shots;
}

TEST_F(Report, FirstPageHeadAndTheShotTable) {
    pf = make_spread("SPREAD", "(m)", shots_at(3));
    pf.SHOTS[1] = make_shot(20.0f, {}, {});  // no picks
    pf.SHOTS[2].UPHOLE = 12.25f;
    print_select.LSHOTPARMS = true;
    const auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].orientation, 2);
    const auto& p = pages[0];
    ASSERT_EQ(find(p, "SPREAD").size(), 1u);
    EXPECT_FLOAT_EQ(find(p, "SPREAD")[0].x, 3.5f);
    EXPECT_NEAR(find(p, "SPREAD")[0].y, 11.52f, 1e-4);
    const auto summary = find(p, "    3 Shots,    2 Geophones (Max)");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_NEAR(summary[0].y, 11.04f, 1e-4);
    const auto head = find(p, "REFRACTION SHOT PARAMETERS");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_NEAR(head[0].y, 10.512f - 0.264f, 1e-4);
    EXPECT_FLOAT_EQ(head[0].x, 4.75f);
    // Heading line 3 and the first row one line below it.
    const float row1 = 10.512f - 4 * 0.264f;
    std::vector<std::pair<float, std::string>> expected = {
        {0.5f, "Left End      "}, {1.45f, "  1"}, {2.5f, "  100   "}, {3.5f, "     0.0"}, {4.25f, "     0.0"},
        {5.0f, "     5.0"},       {5.75f, "     0.0"}, {6.5f, "     0.0"}, {7.25f, "  2"}};
    auto l = line_at(p, row1);
    ASSERT_EQ(l.size(), expected.size());
    for (const auto& [x, text] : expected) {
        bool seen = false;
        for (const Text& tx : l) seen = seen || (std::fabs(tx.x - x) < 1e-4f && tx.text == text && tx.halign == 1);
        EXPECT_TRUE(seen) << x << " [" << text << "]";
    }
    // A shot without picks: no type and no range.
    l = line_at(p, row1 - 0.264f);
    // Six of the nine entries remain: the type at 0.5 and both ends of the range at 4.25 and 5.0
    // are left out, not printed as zeros.
    EXPECT_EQ(l.size(), 6u);
    for (const Text& tx : l) EXPECT_TRUE(tx.x != 0.5f && tx.x != 4.25f && tx.x != 5.0f) << tx.text;
    ASSERT_EQ(find(p, "    12.3").size(), 1u);  // the uphole time, 12.25 rounded away from zero
    EXPECT_EQ(find(p, "    12.3")[0].x, 6.5f);
    EXPECT_EQ(line_at(p, row1 - 2 * 0.264f).size(), 9u);
    EXPECT_TRUE(IOsFileExists(pdf));
    EXPECT_EQ(pdf_pages(pdf), 1);
}

TEST_F(Report, PageBreaksAndContinuationHeads) {
    pf = make_spread("A NAME LONGER THAN TWENTY-FOUR", "(m)", shots_at(100));
    print_select.LSHOTPARMS = true;
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    // No row may lie below 0.396, which is 1.5 lines. Page 1 has its first row at 9.456 and its
    // 35th at 0.48. Later pages start at 11.34 - 4 * 0.264 = 10.284, so 38 rows fit, the last at
    // 0.516. That leaves 100 - 73 = 27 rows.
    const int rows[3] = {35, 38, 27};
    for (int i = 0; i < 3; ++i) {
        // Counts rows by the pick count at 7.25, which each of these shots has; the two heading
        // words in that column are skipped.
        int n = 0;
        for (const Text& x : texts(pages[i]))
            if (x.x == 7.25f && x.text != "No." && x.text != "Pts") ++n;
        EXPECT_EQ(n, rows[i]) << "page " << i + 1;
        for (const Text& x : texts(pages[i])) EXPECT_GE(x.y, 0.396f - 1e-4f);
        // Each page repeats the heading.
        EXPECT_EQ(find(pages[i], "REFRACTION SHOT PARAMETERS").size(), 1u);
    }
    // The name is cut to 24 characters both in the first page's head and on the continuation
    // pages.
    EXPECT_EQ(find(pages[0], "A NAME LONGER THAN TWENT").size(), 1u);
    const auto name = find(pages[1], "A NAME LONGER THAN TWENT");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_NEAR(name[0].y, 11.736f, 1e-4);
    EXPECT_EQ(name[0].x, 0.0f);
    EXPECT_EQ(name[0].halign, 0);
    const auto page = find(pages[1], "Page  2");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_NEAR(page[0].y, 11.736f, 1e-4);
    EXPECT_FLOAT_EQ(page[0].x, 7.2f);
    EXPECT_EQ(page[0].halign, 2);
    // The heading's first advance follows the 11.34 that the break left.
    EXPECT_NEAR(find(pages[1], "REFRACTION SHOT PARAMETERS")[0].y, 11.34f - 0.264f, 1e-4);
    EXPECT_EQ(find(pages[2], "Page  3").size(), 1u);
    EXPECT_EQ(pdf_pages(pdf), 3);
}

TEST_F(Report, LineAdvanceByItself) {
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    const float h = 0.264f;
    float y = 5.0f;
    int page = 1;
    bool newpage = true;
    // With room left, the call only lowers y by one line and clears newpage, which was set to true
    // so that the change shows.
    PAGECHECK("T", y, h, page, newpage);
    EXPECT_FLOAT_EQ(y, 5.0f - h);
    EXPECT_FALSE(newpage);
    // 0.66 - 0.264 = 0.396 is exactly the lowest height allowed, so the limit itself still counts
    // as fitting.
    y = 0.66f;  // exactly 2.5 lines: one more fits
    PAGECHECK("T", y, h, page, newpage);
    EXPECT_NEAR(y, 0.396f, 1e-5);
    t::answer_hardcopy_options(1, path("p.pdf"));
    WHardcopyOptions();
    PLOTXY(0.0f, 1.0f, 1);
    // From 0.396 another line would reach 0.132, so the page breaks. The new y is 1.5 lines below
    // the page head: 11.736 - 0.396 = 11.34.
    PAGECHECK("T", y, h, page, newpage);
    EXPECT_NEAR(y, 11.34f, 1e-4);
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(newpage);
    // The break raises the page number to 100, which does not fit the two columns it is printed in
    // and comes out as asterisks.
    page = 99;
    y = 0.0f;
    PAGECHECK("T", y, h, page, newpage);
    IGrHardCopy("S");
    IGrInit("P");
    const auto& pages = t::hardcopy_log().back().pages;
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(find(pages.back(), "Page **").size(), 1u);
}

TEST_F(Report, GraphicFirstThroughTheHook) {
    pf = make_spread("G", "(m)", shots_at(1));
    int drawn = 0;
    tv::set_report_graphic([&](tv::ReportRecords& r) {
        ++drawn;
        // Comparing addresses shows that the hook gets the caller's own records and not copies.
        EXPECT_EQ(&r.pf, &pf);
        EXPECT_EQ(&r.bdaxes, &ax[6]);
        IGrMoveTo(0.1f, 0.1f);
        IGrLineTo(0.5f, 0.5f);
    });
    print_select.LGRAPHIC = true;
    auto pages = print();
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].orientation, 1);
    EXPECT_TRUE(texts(pages[0]).empty());  // no table set-up
    // The hook and the graphic's tick stay in place, so the second print has the graphic on page 1
    // with orientation 1 and the listing on page 2 with orientation 2.
    print_select.LDATALIST = true;
    pages = print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(texts(pages[0]).empty());
    EXPECT_EQ(pages[1].orientation, 2);
    EXPECT_EQ(find(pages[1], "Observed Travel Times (msec)").size(), 1u);
    // Nothing ticked: nothing is opened.
    print_select = PRINTSELECT();
    EXPECT_TRUE(print().empty());
}

// The stations of the listing: 10.05 lies within the look-up's tolerance
// of 10 (at most 0.09 units, a quarter of the 10 m spacing) and shares its
// row; 20.095 lies beyond it and has a row of its own, with its time.
TEST_F(Report, DataListingStationsAndCells) {
    // Shot 11 stands at 0 and shot 12 at 30. Both positions get a row, and 30 is also a geophone
    // of shot 11, so one row can hold a time and a shot mark.
    std::vector<SHOTTIMES> shots = {make_shot(0.0f, {10.0f, 10.05f, 20.0f, 30.0f}, {5.0f, 6.0f, 7.0f, 8.0f}),
                                    make_shot(30.0f, {20.095f, 40.0f}, {9.0f, 10.0f})};
    shots[0].SHOTNO = 11;
    shots[1].SHOTNO = 12;
    pf = make_spread("D", "(m)", shots);
    print_select.LDATALIST = true;
    auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    const auto& p = pages[0];
    EXPECT_EQ(find(p, "SHOT   1")[0].x, 2.8f);
    EXPECT_FLOAT_EQ(find(p, "SHOT   2")[0].x, 3.8f);
    EXPECT_EQ(find(p, "     11").size(), 1u);
    EXPECT_EQ(find(p, "(m)").size(), 2u);
    // Rows: the stations with their cells (x of the cell, text).
    struct Row {
        std::string station;
        std::vector<std::pair<float, std::string>> cells;
    };
    // The 10.00 row shows 5.00, and the 6.00 picked at 10.05 appears nowhere. 20.095 prints as
    // 20.09 because the nearest float lies just below it.
    const std::vector<Row> rows = {
        {"    0.00", {{2.8f, "    SHOT"}}},
        {"   10.00", {{2.8f, "    5.00"}}},
        {"   20.00", {{2.8f, "    7.00"}}},
        {"   20.09", {{3.8f, "    9.00"}}},
        {"   30.00", {{2.8f, "    8.00"}, {3.8f, "    SHOT"}}},
        {"   40.00", {{3.8f, "   10.00"}}},
    };
    // Station numbers are the texts of 8 characters at 0.5; the length keeps out the heading words
    // of that column.
    std::vector<Text> stations;
    for (const Text& x : texts(p))
        if (x.x == 0.5f && x.text.size() == 8 && x.text != "STATION") stations.push_back(x);
    ASSERT_EQ(stations.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(stations[i].text, rows[i].station);
        const auto l = line_at(p, stations[i].y);
        // The two further texts are the station and its elevation. Checking the total proves that
        // a shot without a time at this station leaves its cell empty.
        ASSERT_EQ(l.size(), 2 + rows[i].cells.size()) << rows[i].station;
        for (const auto& [x, text] : rows[i].cells) {
            bool seen = false;
            for (const Text& tx : l) seen = seen || (std::fabs(tx.x - x) < 1e-4f && tx.text == text);
            EXPECT_TRUE(seen) << rows[i].station << " " << text;
        }
        bool elevation = false;
        for (const Text& tx : l) elevation = elevation || (tx.x == 1.55f && tx.text == "  100.00");
        EXPECT_TRUE(elevation);
    }
    // The block starts one line below the section start; the first row follows the heading.
    EXPECT_NEAR(find(p, "Observed Travel Times (msec)")[0].y, 10.512f - 0.264f, 1e-4);
    EXPECT_NEAR(stations[0].y, 10.512f - 4 * 0.264f, 1e-4);

    // Feet: elevations with one decimal.
    pf.UNITS = "(ft)";
    pages = print();
    EXPECT_EQ(find(pages[0], "   100.0").size(), 6u);
}

TEST_F(Report, DataListingBlocksOfFive) {
    // Seven shots make a block of five and a block of two, both on one page. Columns start again
    // in each block, so shot 7 stands in the second one, at 3.8.
    pf = make_spread("D", "(m)", shots_at(7));
    print_select.LDATALIST = true;
    const auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(find(pages[0], "Observed Travel Times (msec)").size(), 2u);
    for (const char* s : {"SHOT   1", "SHOT   5", "SHOT   6", "SHOT   7"}) EXPECT_EQ(find(pages[0], s).size(), 1u) << s;
    EXPECT_FLOAT_EQ(find(pages[0], "SHOT   7")[0].x, 3.8f);
    EXPECT_EQ(find(pages[0], "SHOT   8").size(), 0u);
}

TEST_F(Report, TimeInterceptTable) {
    td.LTDVALID = true;
    td.NLTD = 1;
    td.MAXFLAT = 3;
    // 1.0e20 marks a missing value. Entries not set below, such as the whole third flat, must not
    // show up in the table.
    for (Array2<float>* a : {&td.POSFLAT, &td.VELFLAT, &td.TDEPTH, &td.DEPTH}) a->resize(3, 2, 1.0e20f);
    // Layer 1 at 100 and 103; layer 2 at 101 (exactly X + 1) and 103 without a depth.
    td.POSFLAT(1, 1) = 100.0f;
    td.VELFLAT(1, 1) = 1000.0f;
    td.POSFLAT(2, 1) = 103.0f;
    td.VELFLAT(2, 1) = 3000.0f;
    td.POSFLAT(1, 2) = 101.0f;
    td.VELFLAT(1, 2) = 2000.0f;
    td.DEPTH(1, 2) = 5.0f;
    td.TDEPTH(1, 2) = 2.0f;
    td.POSFLAT(2, 2) = 103.0f;
    td.VELFLAT(2, 2) = 2500.0f;
    pf = make_spread("T", "(m)", {});
    print_select.LTIDEPTHS = true;
    auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    const auto& p = pages[0];
    EXPECT_EQ(find(p, "VELOCITY AND DEPTHS FROM TIME/INTERCEPT ANALYSIS").size(), 1u);
    for (const char* h : {"STATION", "V1", "V2", "V3", "V4", "D1", "D2", "D3"}) EXPECT_EQ(find(p, h).size(), 1u) << h;
    const auto r1 = find(p, "   100.0");
    ASSERT_EQ(r1.size(), 1u);
    // Layer 2's position 101 joins the row of 100, since a difference of exactly 1 still counts as
    // the same row. The four texts are the position, V1, V2 and D1.
    auto l = line_at(p, r1[0].y);
    EXPECT_EQ(l.size(), 4u);
    EXPECT_EQ(find(p, "  2000.0")[0].x, 2.2f);
    EXPECT_FLOAT_EQ(find(p, "     5.0")[0].x, 4.5f);
    const auto r2 = find(p, "   103.0");
    ASSERT_EQ(r2.size(), 1u);
    EXPECT_NEAR(r2[0].y, r1[0].y - 0.264f, 1e-4);
    EXPECT_EQ(line_at(p, r2[0].y).size(), 3u);  // the missing depth is left out
    // The average one empty line below: harmonic velocities, the depth of the one entry.
    const auto avg = find(p, "AVERAGE");
    ASSERT_EQ(avg.size(), 1u);
    EXPECT_NEAR(avg[0].y, r2[0].y - 2 * 0.264f, 1e-4);
    l = line_at(p, avg[0].y);
    std::vector<std::string> got;
    for (const Text& x : l) got.push_back(x.text);
    // The velocity averages are 2 / (1/1000 + 1/3000) = 1500 and 2 / (1/2000 + 1/2500) = 2222.2;
    // plain means would give 2000 and 2250. The single depth is its own average.
    EXPECT_EQ(got, (std::vector<std::string>{"AVERAGE", "  1500.0", "  2222.2", "     5.0"}));

    // Time-depths, and no position at all: no heading, "AVERAGE" alone.
    print_select.LTITDEPTHS = true;
    print_select.LTIDEPTHS = false;
    pages = print();
    EXPECT_EQ(find(pages[0], "VELOCITY AND TIME-DEPTHS FROM TIME/INTERCEPT ANALYSIS").size(), 1u);
    EXPECT_EQ(find(pages[0], "T-D1").size(), 1u);
    EXPECT_EQ(find(pages[0], "     2.0").size(), 2u);  // the row and the average
    // Clears the positions only. Velocities and time-depths are still there, yet without a
    // position none of them is printed or averaged.
    td.POSFLAT.resize(3, 2, 1.0e20f);
    pages = print();
    EXPECT_EQ(find(pages[0], "STATION").size(), 0u);
    ASSERT_EQ(find(pages[0], "AVERAGE").size(), 1u);
    EXPECT_EQ(line_at(pages[0], find(pages[0], "AVERAGE")[0].y).size(), 1u);
}

TEST_F(Report, MissingResultsAreNamedOnce) {
    pf = make_spread("M", "(m)", {});
    // Four tables are ticked but only two messages are expected: the depth and time-depth tables
    // of one method share a message.
    print_select.LTITDEPTHS = print_select.LTIDEPTHS = true;
    print_select.LGRMTDEPTHS = print_select.LGRMDEPTHS = true;
    const auto pages = print({MB_RESULT_OK, MB_RESULT_OK});
    const auto m = tv::test::message_texts();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Time/Intercept interpretation not avaialable.");
    EXPECT_EQ(m[1], "(Time-) Depth section not avaialable.");
    // The first page's head alone.
    ASSERT_EQ(pages.size(), 1u);
    // The two texts are the spread's name and the line with the shot and geophone counts.
    EXPECT_EQ(texts(pages[0]).size(), 2u);
}

TEST_F(Report, GrmSectionTable) {
    pf = make_spread("G", "(m)", {});
    dd.LPRESENT = true;
    dd.NR = 3;
    dd.NP = 2;
    // NR and NP have to be set first, because the arrays are sized from them. With NR refractors
    // there are NR + 1 velocities and NR depths at a position.
    tv::allocate_section_arrays(dd);
    dd.DDPOS = {10.0f, 20.0f};
    for (int i = 1; i <= 2; ++i) {
        for (int k = 1; k <= 4; ++k) dd.DDVEL(i, k) = 1000.0f * static_cast<float>(k);
        for (int k = 1; k <= 3; ++k) {
            dd.DDDPTH(i, k) = 10.0f * static_cast<float>(k);
            dd.DDTD(i, k) = static_cast<float>(k);
        }
    }
    // This table prints a missing depth as a field of asterisks, unlike the time/intercept table,
    // which leaves the entry out.
    dd.DDDPTH(2, 2) = 1.0e20f;
    print_select.LGRMDEPTHS = true;
    auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    const auto& p = pages[0];
    EXPECT_EQ(find(p, "GRM DEPTH SECTION VELOCITY ANALYSIS").size(), 1u);
    EXPECT_FLOAT_EQ(find(p, "GRM DEPTH SECTION VELOCITY ANALYSIS")[0].x, 4.75f);
    // The depth of 20 in the first row prints the same text, so only the match in the station
    // column at 0.5 tells where the second row is.
    std::vector<Text> r2;
    for (const Text& x : find(p, "    20.0"))
        if (x.x == 0.5f) r2.push_back(x);
    ASSERT_EQ(r2.size(), 1u);
    auto l = line_at(p, r2[0].y);
    // One position, four velocities and three depths; l[6] is therefore the second depth.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[6].text, "********");
    EXPECT_FLOAT_EQ(l[6].x, 5.25f);
    EXPECT_FLOAT_EQ(l[7].x, 6.0f);

    // Four refractors: velocities then depths 0.75 apart from 1.45, eight to
    // a line; no two texts of a line overlap.
    dd.NR = 4;
    dd.NP = 1;
    // Raising NR to 4 needs a new allocation before the section can hold five velocities and four
    // time-depths.
    tv::allocate_section_arrays(dd);
    dd.DDPOS = {5.0f};
    print_select.LGRMDEPTHS = false;
    print_select.LGRMTDEPTHS = true;
    pages = print();
    const auto& q = pages[0];
    EXPECT_EQ(find(q, "V5").size(), 1u);
    EXPECT_EQ(find(q, "T-D4").size(), 1u);
    // Five velocities and three time-depths fill the eight columns, so T-D3 stands in the last one
    // and T-D4 goes back to the first, one line down.
    EXPECT_FLOAT_EQ(find(q, "T-D3")[0].x, 1.45f + 0.75f * 7);
    EXPECT_FLOAT_EQ(find(q, "T-D4")[0].x, 1.45f);
    EXPECT_NEAR(find(q, "T-D4")[0].y, find(q, "T-D3")[0].y - 0.264f, 1e-4);
    std::vector<float> ys;
    for (const Text& x : texts(q)) ys.push_back(x.y);
    for (float y : ys) {
        auto line = line_at(q, y);
        // Sorting by x puts neighbours side by side, so comparing each text with the one before it
        // is enough to find an overlap.
        std::sort(line.begin(), line.end(), [](const Text& a, const Text& b) { return a.x < b.x; });
        const float w = report_font.WIDTH * 0.55f * 7.5f;  // one character
        for (std::size_t i = 1; i < line.size(); ++i) {
            // A centred text reaches half its length to each side of x, and blanks count as
            // characters. Texts with another alignment are passed over, since this reckoning does
            // not hold for them.
            const float right = line[i - 1].x + 0.5f * w * static_cast<float>(line[i - 1].text.size());
            const float left = line[i].x - 0.5f * w * static_cast<float>(line[i].text.size());
            if (line[i - 1].halign == 1 && line[i].halign == 1) {
                EXPECT_LE(right, left) << line[i].text;
            }
        }
    }
    // The row: the position, five velocities and three depths on line 1, the fourth depth on line 2.
    const auto row = find(q, "     5.0");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(line_at(q, row[0].y).size(), 9u);
    EXPECT_EQ(line_at(q, row[0].y - 0.264f).size(), 1u);
}

TEST_F(Report, SectionStartNeedsFiveLines) {
    // 34 rows leave the first page at 0.48: less than five lines for the next table.
    pf = make_spread("S", "(m)", shots_at(34));
    print_select.LSHOTPARMS = print_select.LDATALIST = true;
    const auto pages = print();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(find(pages[0], "Observed Travel Times (msec)").size(), 0u);
    EXPECT_EQ(find(pages[1], "Page  2").size(), 1u);
    const auto title = find(pages[1], "Observed Travel Times (msec)");
    ASSERT_FALSE(title.empty());
    // The listing has several blocks that repeat this title; the first match is the one drawn at
    // the top of the page.
    EXPECT_NEAR(title[0].y, 11.34f - 0.264f, 1e-4);
}

TEST_F(Report, DialogResourcesOfTheFiles) {
    for (int d : {209, 223}) EXPECT_TRUE(t::dialog_exists(d)) << d;
    // The range dialog shows its resource texts; nothing is put before it is shown.
    t::answer_dialog(223, 2, [] {
        EXPECT_EQ(t::dialog_title(223), "Trim Parameters");
        EXPECT_EQ(t::dialog_field(223, 1378).text, "0.0000");
        EXPECT_EQ(t::dialog_field(223, 1377).text, "0.0000");
        EXPECT_EQ(t::dialog_field(223, 1378).label, "Trim Geophones before distance:");
    });
    // Starting from 0 proves that the 1 is set by the call.
    int status = 0;
    TRIMGRMOUT(pf, model, status);
    EXPECT_EQ(status, 1);
}

TEST_F(Report, DataBlockAfterAPageBreak) {
    // Five shots of 35 stations fill page 1 exactly; the last row's advance
    // breaks the page, so the next block's heading is followed by one more advance.
    std::vector<float> x, tt;
    // Stations 1 to 34 and the shot position 0 make 35 rows, the last at 9.456 - 34 * 0.264 =
    // 0.48. Each time equals its station, so one search text finds a whole row.
    for (int i = 1; i <= 34; ++i) {
        x.push_back(static_cast<float>(i));
        tt.push_back(static_cast<float>(i));
    }
    std::vector<SHOTTIMES> shots(5, make_shot(0.0f, x, tt));
    // The sixth shot opens a second block, whose stations are only its own 100 and 101.
    shots.push_back(make_shot(100.0f, {101.0f}, {5.0f}));
    pf = make_spread("B", "(m)", shots);
    print_select.LDATALIST = true;
    const auto pages = print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(find(pages[0], "SHOT   6").size(), 0u);
    const auto last = find(pages[0], "   34.00");  // the station and the five times
    ASSERT_EQ(last.size(), 6u);
    EXPECT_EQ(last[0].x, 0.5f);
    EXPECT_NEAR(last[0].y, 9.456f - 34 * 0.264f, 1e-3);
    const auto title = find(pages[1], "Observed Travel Times (msec)");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].y, 11.34f - 0.264f, 1e-4);
    // The elevation prints the same text as the station, so the check of x = 0.5 makes sure that
    // the match is the station.
    const auto first = find(pages[1], "  100.00");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].x, 0.5f);
    // Five lines below 11.34 and not the usual four, because of the extra advance after the
    // heading.
    EXPECT_NEAR(first[0].y, 11.34f - 5 * 0.264f, 1e-4);
}

TEST_F(Report, GrmSectionOfOneRefractor) {
    pf = make_spread("G", "(m)", {});
    dd.LPRESENT = true;
    dd.NR = 1;
    dd.NP = 1;
    tv::allocate_section_arrays(dd);
    dd.DDPOS = {10.0f};
    dd.DDVEL(1, 1) = 800.0f;
    dd.DDVEL(1, 2) = 2500.0f;
    dd.DDTD(1, 1) = 7.5f;
    // The depth is set although only time-depths are ticked; the exact comparison of the row below
    // shows that 12.0 is not printed.
    dd.DDDPTH(1, 1) = 12.0f;
    print_select.LGRMTDEPTHS = true;
    const auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(find(pages[0], "GRM TIME-DEPTH SECTION VELOCITY ANALYSIS").size(), 1u);
    // The heading names four velocities and three time-depths whatever L is.
    for (const char* h : {"V1", "V4", "T-D1", "T-D3"}) EXPECT_EQ(find(pages[0], h).size(), 1u) << h;
    const auto row = find(pages[0], "    10.0");
    ASSERT_EQ(row.size(), 1u);
    std::vector<std::pair<float, std::string>> got;
    for (const Text& x : line_at(pages[0], row[0].y)) got.emplace_back(x.x, x.text);
    // The time-depth stays in its fixed column at 4.5 although only two of the four velocity
    // columns are filled; entries do not move left to close the gap.
    EXPECT_EQ(got, (std::vector<std::pair<float, std::string>>{
                       {0.5f, "    10.0"}, {1.45f, "   800.0"}, {2.2f, "  2500.0"}, {4.5f, "     7.5"}}));
}

}  // namespace
