// Borehole data files through dialog 209.
#include <gtest/gtest.h>

#include "reports/boreholes.h"
#include "tests/reports/reports_fixture.h"

namespace t = tv::testing;
using tv::test::crlf;
using tv::test::slurp;
using tv::test::spit;

namespace {

class Boreholes : public tv::test::ReportsTest {
  protected:
    void SetUp() override {
        ReportsTest::SetUp();
        pf.NBH = 1;
        pf.BHPOS = {1.0f};
        pf.BHDEPTH = {2.0f};
        pf.NUMBERBH = {3};
    }
    void TearDown() override {
        tv::set_borehole_dialog_shown_hook(nullptr);
        ReportsTest::TearDown();
    }
    // Reads the file with the dialog answered by `drive` (default: OK with
    // the columns shown).
    int read(const std::string& file, std::function<void()> drive = {}, std::vector<int> boxes = {}) {
        t::answer_file(file);
        for (int b : boxes) t::answer_message_box(b);
        tv::set_borehole_dialog_shown_hook(drive ? drive : [] { t::click_button(209, 1); });
        int status = 99;
        BHIO("Read      ", pf, status);
        return status;
    }
    void expect_old() {
        EXPECT_EQ(pf.NBH, 1);
        EXPECT_EQ(pf.BHPOS, std::vector<float>{1.0f});
        EXPECT_EQ(pf.NUMBERBH, std::vector<int>{3});
    }
    PICKFILE pf;
};

TEST_F(Boreholes, LinesOfTheDefaultColumns) {
    const std::string f = path("bh.csv");
    spit(f, crlf({"DISTANCE WELL DEPTH", "120.5,3,14.2", "50 7 3.5", "60 3.0 2", "70 1234567 8",
                  "10 2 1.25 " + std::string(80, 'x') + " 99", "", "20 9 30.5", "20 8 31.5", "5 6",
                  std::string(76, ' ') + "1 2 3"}));
    ASSERT_EQ(read(f), 0);
    // Ascending, equal positions in file order; "3.0" as a well number and a
    // line with too few words are unusable; six digits read from five; the
    // last line's words lie past column 80 except "1 2".
    ASSERT_EQ(pf.NBH, 6);
    EXPECT_EQ(pf.BHPOS, (std::vector<float>{10.0f, 20.0f, 20.0f, 50.0f, 70.0f, 120.5f}));
    EXPECT_EQ(pf.NUMBERBH, (std::vector<int>{2, 9, 8, 7, 12345, 3}));
    EXPECT_EQ(pf.BHDEPTH, (std::vector<float>{1.25f, 30.5f, 31.5f, 3.5f, 8.0f, 14.2f}));
    // The dialog showed the file and the start columns.
    EXPECT_EQ(t::dialog_title(209), "");  // unloaded again
}

TEST_F(Boreholes, ChosenColumnsStayForTheRun) {
    const std::string f = path("cols.txt");
    spit(f, crlf({"A 5.5 12 B 7", "A 1.5 11 B 9"}));
    ASSERT_EQ(read(f, [] {
                  EXPECT_EQ(t::dialog_field(209, 1354).text, "1");
                  EXPECT_EQ(t::dialog_field(209, 1355).text, "3");
                  EXPECT_EQ(t::dialog_field(209, 1194).text, "2");
                  EXPECT_NE(t::dialog_field(209, 1043).text.find("A 5.5 12 B 7"), std::string::npos);
                  WDialogPutInteger(1354, 2);
                  WDialogPutInteger(1355, 2);  // the same column for distance and depth
                  WDialogPutInteger(1194, 5);
                  t::click_button(209, 1);
              }),
              0);
    EXPECT_EQ(pf.BHPOS, (std::vector<float>{1.5f, 5.5f}));
    EXPECT_EQ(pf.BHDEPTH, (std::vector<float>{1.5f, 5.5f}));
    EXPECT_EQ(pf.NUMBERBH, (std::vector<int>{9, 7}));
    const tv::BoreholeColumns c = tv::borehole_columns();
    EXPECT_EQ(c.distance, 2);
    EXPECT_EQ(c.depth, 2);
    EXPECT_EQ(c.well, 5);
    ASSERT_EQ(read(f, [] {
                  EXPECT_EQ(t::dialog_field(209, 1354).text, "2");
                  t::click_button(209, 2);
              }),
              1);
}

TEST_F(Boreholes, PreviewOfALongFileAndAColumnOutOfRange) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += std::to_string(i) + " 1 " + std::to_string(i) + ".5\r\n";
    ASSERT_GT(text.size(), 35767u);
    const std::string f = path("long.txt");
    spit(f, text);
    ASSERT_EQ(read(f,
                   [&] {
                       // The preview holds the file's first 35767 characters.
                       // The field shows each CR LF as one line break, without
                       // the blanks at the end of the text.
                       std::string expected = text.substr(0, 35767);
                       std::erase(expected, '\r');
                       while (expected.back() == ' ') expected.pop_back();
                       const std::string shown = t::dialog_field(209, 1043).text;
                       EXPECT_EQ(shown.size(), expected.size());
                       EXPECT_TRUE(shown == expected);
                       // The kit refuses a column of 41 and keeps the dialog up.
                       EXPECT_TRUE(t::type_text(209, 1354, "41"));
                       t::answer_message_box(MB_RESULT_OK);
                       t::click_button(209, 1);
                       EXPECT_EQ(t::modal_log().back().text, "Value must be between 1 and 40");
                       EXPECT_TRUE(t::dialog_visible(209));
                       EXPECT_TRUE(t::type_text(209, 1354, "1"));
                       t::click_button(209, 1);
                   }),
              0);
    EXPECT_EQ(pf.NBH, 3000);  // read whole
    EXPECT_EQ(pf.BHDEPTH[2999], 2999.5f);
}

TEST_F(Boreholes, FailuresKeepTheOldBoreholes) {
    spit(path("heads.txt"), crlf({"DISTANCE DEPTH WELL", "no numbers here"}));
    EXPECT_EQ(read(path("heads.txt"), {}, {MB_RESULT_OK}), -1);
    EXPECT_EQ(tv::test::message_texts().back(), "No data found");
    expect_old();
    spit(path("empty.txt"), "");
    EXPECT_EQ(read(path("empty.txt"), {}, {MB_RESULT_OK}), -1);
    EXPECT_EQ(tv::test::message_texts().back(), "FILE HAS NO LENGTH:" + path("empty.txt"));
    expect_old();
    EXPECT_EQ(read(path("missing.txt"), {}, {MB_RESULT_OK}), -1);
    EXPECT_EQ(tv::test::message_texts().back(), "FILE NOT FOUND: " + path("missing.txt"));
    expect_old();
    spit(path("good.txt"), "1 2 3\r\n");
    EXPECT_EQ(read(path("good.txt"), [] { t::click_button(209, 2); }), 1);
    expect_old();
    t::answer_cancel();
    int status = 0;
    BHIO("Read      ", pf, status);
    EXPECT_EQ(status, 1);
    expect_old();
}

TEST_F(Boreholes, WriteThenReadBack) {
    pf.NBH = 2;
    pf.BHPOS = {12.5f, -3.0f};
    pf.BHDEPTH = {4.25f, 100.0f};
    pf.NUMBERBH = {7, 12};
    const std::string f = path("out.BHD");
    t::answer_file(f);
    int status = 9;
    BHIO("Write     ", pf, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(slurp(f), crlf({"     DISTANCE    WELL NUMBER    DEPTH", "       12.5    7       4.25",
                              "       -3.0   12     100.00"}));
    PICKFILE back;
    std::swap(back, pf);
    ASSERT_EQ(read(f), 0);
    EXPECT_EQ(pf.BHPOS, (std::vector<float>{-3.0f, 12.5f}));
    EXPECT_EQ(pf.NUMBERBH, (std::vector<int>{12, 7}));
    EXPECT_EQ(pf.BHDEPTH, (std::vector<float>{100.0f, 4.25f}));
    // The overwrite question (after the kit's) declined: the file stays.
    t::answer_file(f);
    t::answer_message_box(MB_RESULT_OK);
    t::answer_message_box(MB_RESULT_NO);
    BHIO("Write     ", back, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(t::modal_log().back().text, "FILE EXISTS - OVERWRITE?");
}

}  // namespace
