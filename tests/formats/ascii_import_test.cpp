// The multiple-shot ASCII travel-time import: the field survey's hand picks
// through the dialogs, and a table of small files through the passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "formats/ascii_import.h"
#include "library/arrays.h"
#include "model/layer_model.h"
#include "tests/formats/flat_fixture.h"
#include "tests/common/numbers.h"
#include "tests/common/text_encodings.h"

namespace t = tv::testing;
using tv::test::slurp;
using tv::test::spit;

namespace {

std::string num(float v) { return tv::test::general_text(v); }

// One line per shot: "id@x: station/time ..." with "m" after a masked time.
std::string summary(const PICKFILE& pf) {
    // The loops stop at NSHOTS and NGEO, so spare array entries do not show. Shot 1 at 10 with a
    // masked 0 and a good 3 gives "1@10: 0/0m 8/3".
    std::string s;
    for (int i = 0; i < pf.NSHOTS; ++i) {
        const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(i)];
        s += std::to_string(shot.SHOTNO) + "@" + num(shot.SHOTX) + ":";
        for (int g = 0; g < shot.NGEO; ++g) {
            const auto k = static_cast<std::size_t>(g);
            s += " " + num(shot.OFFSETS[k]) + "/" + num(shot.TRTIMES[k]) + (shot.LMASK[k] ? "m" : "");
        }
        s += "\n";
    }
    return s;
}

// A spread and model that an import must leave alone when it fails.
void old_records(PICKFILE& pf, LAYERMODEL& model) {
    pf.PFNAME = "old spread";
    pf.NSHOTS = 1;
    pf.NGEOMAX = 2;
    int st = 0;
    ALLOCPF(pf, 1, st);
    ALLOCSH(pf.SHOTS[0], 2, st);
    pf.SHOTS[0].NGEO = 2;
    pf.SHOTS[0].SHOTNO = 77;
    pf.SHOTS[0].OFFSETS = {3.0f, 4.0f};
    pf.SHOTS[0].TRTIMES = {5.0f, 6.0f};
    // A successful import clears this flag, so finding it still set is a sign that the spread was
    // not replaced.
    pf.LSAVED = true;
    model.NTOPO = 2;
    // Two surface points, then four that close the outline far out: right at the last height,
    // down, across to the left, and up to the first height, 1.
    model.XTOPO = {0, 50, 1e11f, 1e11f, -1e11f, -1e11f};
    model.ZTOPO = {1, 2, 2, -1e11f, -1e11f, 1};
    model.XEAST = model.YNORTH = std::vector<float>(6, 1e20f);
}

class AsciiImport : public tv::test::FlatFileTest {
  protected:
    // Runs the passes without dialogs on a file made from the text, filling the fixture's pf and
    // model. The line count passed on is the number of line feeds. It does not limit the reading:
    // a last line without one is read too, and so is a file of lone CRs, where the count is 0.
    int import(const std::string& text, const tv::AsciiTimesChoice& choice, const tv::AsciiImportMonitor& monitor = {}) {
        const std::string f = path("times.csv");
        spit(f, text);
        int lf = 0;
        for (char c : text) lf += c == '\n';
        return tv::read_ascii_travel_times(f, choice, lf, monitor, pf, model);
    }
    // Compares with the values set by old_records(), which has to be called first.
    void expect_unchanged() {
        EXPECT_EQ(pf.PFNAME, "old spread");
        EXPECT_EQ(summary(pf), "77@0: 3/5 4/6\n");
        EXPECT_TRUE(pf.LSAVED);
        EXPECT_EQ(model.XTOPO[1], 50.0f);
        EXPECT_EQ(model.ZTOPO[0], 1.0f);
    }
    PICKFILE pf;
    LAYERMODEL model;
};

TEST_F(AsciiImport, HandPicksOfTheFieldSurveyThroughTheDialogs) {
    TV_REQUIRE_TESTDATA();
    // The hand picks in file order as a multiple-shot file: a heading, then
    // shot index, shot station, geophone station, seconds, comma-separated.
    std::ifstream in(tv::test::testdata_path("field_example_01/picks/field_example_01.sgt"));
    ASSERT_TRUE(in.good());
    std::string line;
    std::getline(in, line);
    // The source file gives a count, a heading line and then that many rows, first for the points
    // and then for the measurements.
    const int npoints = std::stoi(line);
    std::getline(in, line);
    std::vector<float> pos;
    for (int i = 0; i < npoints; ++i) {
        std::getline(in, line);
        pos.push_back(tv::test::leading_float(line));
    }
    std::getline(in, line);
    const int nmeas = std::stoi(line);
    std::getline(in, line);
    std::string text = "Shot,Shot Station,Geophone Station,Time (s)\r\n";
    std::map<int, int> index;
    struct Pick { int shot; float x, g, t; };
    std::vector<Pick> picks;
    for (int i = 0; i < nmeas; ++i) {
        std::getline(in, line);
        std::istringstream w(line);
        int s = 0, g = 0;
        std::string tt;
        w >> s >> g >> tt;
        // Shots are numbered from 1 in order of appearance. For a point already known emplace
        // keeps the old number and returns its entry.
        const int shot = index.emplace(s, static_cast<int>(index.size()) + 1).first->second;
        // Shot and geophone are point numbers from 1, hence the - 1. The time is passed on as the
        // word read, so no reformatting changes its digits.
        text += std::to_string(shot) + "," + num(pos[s - 1]) + "," + num(pos[g - 1]) + "," + tt + "\r\n";
        picks.push_back({shot, pos[s - 1], pos[g - 1], tv::test::leading_float(tt)});
    }
    ASSERT_EQ(picks.size(), 120u);
    const std::string f = path("field_example_01.picks.csv");
    spit(f, text);

    t::answer_file(f);
    // The presets are checked before a button is pressed: shot in column 1, time in column 4,
    // masking on, milliseconds. The times here are in seconds, so 1315 has to be pressed before
    // OK.
    tv::set_dialog_wait_hook(tv::test::steps({[&](int dialog) {
        ASSERT_EQ(dialog, 134);
        EXPECT_EQ(t::dialog_field(134, 1194).text, "1");
        EXPECT_EQ(t::dialog_field(134, 1199).text, "4");
        EXPECT_EQ(t::dialog_field(134, 1200).value, 1);  // Mask
        EXPECT_EQ(t::dialog_field(134, 1314).value, 1);  // milliseconds
        EXPECT_EQ(t::dialog_field(134, 1043).text.substr(0, 10), "Shot,Shot ");
        EXPECT_TRUE(t::click_button(134, 1315));
        EXPECT_TRUE(t::click_button(134, 1));
    }}));
    // 9 is none of the results these tests expect (0, 1 and -1), so a status left unset would be
    // noticed.
    int status = 9;
    ASCIIIN(pf, model, status);
    ASSERT_EQ(status, 0);
    // The name ends at the first dot of the file name, so .picks goes as well as .csv.
    EXPECT_EQ(pf.PFNAME, "field_example_01");
    ASSERT_EQ(pf.NSHOTS, 5);
    const float shot_x[] = {-20, -4, 46, 96, 112};
    // Rows met so far for each shot: the next index while the picks are compared, and the expected
    // NGEO afterwards.
    std::vector<int> rows(5, 0);
    for (const Pick& p : picks) {
        SHOTTIMES& s = pf.SHOTS[static_cast<std::size_t>(p.shot - 1)];
        const auto k = static_cast<std::size_t>(rows[static_cast<std::size_t>(p.shot - 1)]++);
        EXPECT_EQ(s.OFFSETS[k], p.g);
        EXPECT_EQ(s.TRTIMES[k], 1000.0f * p.t);
        EXPECT_EQ(s.GEOLOC[k], p.g);
        EXPECT_EQ(s.GEOLOCE[k], p.g);
    }
    int widest = 0;
    for (int i = 0; i < 5; ++i) {
        const SHOTTIMES& s = pf.SHOTS[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.SHOTNO, i + 1);
        EXPECT_EQ(s.SHOTX, shot_x[i]);
        EXPECT_EQ(s.NGEO, rows[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(s.SRFILE.empty());
        EXPECT_FALSE(pf.CALCFLAG[static_cast<std::size_t>(i)]);
        widest = std::max(widest, s.NGEO);
    }
    EXPECT_EQ(pf.NGEOMAX, widest);
    // Arrays are sized to each shot's own rows, so this holds because the five shots are equally
    // long, 120 / 5 = 24.
    for (const SHOTTIMES& s : pf.SHOTS) EXPECT_EQ(tv::shot_capacity(s), widest);
    // The flat surface under the stations, closed.
    EXPECT_EQ(model.NTOPO, 2);
    // The arrays have room for 1000 points. The surface runs from the smallest to the largest
    // station, shots included, and the four entries behind it close the outline at 1e11.
    EXPECT_EQ(model.XTOPO.size(), 1000u);
    EXPECT_EQ(model.XTOPO[0], -20.0f);
    EXPECT_EQ(model.XTOPO[1], 112.0f);
    EXPECT_EQ(model.XTOPO[2], 1e11f);
    EXPECT_EQ(model.ZTOPO[3], -1e11f);
    EXPECT_EQ(model.XTOPO[5], -1e11f);
    EXPECT_TRUE(tv::model_violations(model).empty());
    // The progress went up to 100 in dialog 135, and the choice is kept.
    ASSERT_FALSE(t::progress_log().empty());
    EXPECT_EQ(t::progress_log().back().dialog, 135);
    EXPECT_EQ(t::progress_log().back().field, 1201);
    EXPECT_EQ(t::progress_log().back().value, 100);
    EXPECT_TRUE(tv::ascii_shot_seconds);
    EXPECT_FALSE(t::dialog_loaded(134));
    EXPECT_FALSE(t::dialog_loaded(135));
}

TEST_F(AsciiImport, SmallFiles) {
    // Each case gives the text, a change to the default choice, the spread expected in summary()'s
    // form and the message boxes. By default the shot, shot station, geophone station and time are
    // in columns 1 to 4.
    struct Case {
        const char* what;
        std::string text;
        std::function<void(tv::AsciiTimesChoice&)> choose;
        std::string expected;
        std::vector<std::string> boxes;
    };
    // Keeps the default choice, under which times of 0 and below are masked, not dropped.
    const auto none = [](tv::AsciiTimesChoice&) {};
    // Without an identifier column the identifier is 100 times the station: 10.004 gives 1000 like
    // 10.0, hence the message, and -2.5 gives -250, which is kept although a negative identifier
    // read from a column drops its row. A missing time becomes 1e20. Where two columns are equal
    // the shot takes the word, so "4 1 9" is left without a time. The text with the NUL needs its
    // length, 23, or the string would end at the NUL.
    const Case cases[] = {
        {"separators, quotes and tabs; a heading", "Shot;Pos;GP;Time\n1,10,0,5.5\r\n1;10;4;\"6.5\"\n\"1\"\t10\t8\t7.5\n",
         none, "1@10: 0/5.5 4/6.5 8/7.5\n", {}},
        {"mask", "1 10 0 0\n1 10 4 -1\n1 10 8 3\n", none, "1@10: 0/0m 4/-1m 8/3\n", {}},
        {"exclude drops the rows and a shot left without one",
         "2 20 0 -2\n1 10 0 0\n1 10 4 -1\n1 10 8 3\n",
         [](tv::AsciiTimesChoice& c) { c.columns.LExclude = true; }, "1@10: 8/3\n", {}},
        {"start and stop rows count blank lines", "1 0 0 1\n\n1 0 1 2\n1 0 2 3\n\n1 0 3 4\n",
         [](tv::AsciiTimesChoice& c) {
             // Rows 3 to 5 inclusive, with the blank row 2 counted, leave stations 1 and 2.
             c.start_row = 3;
             c.stop_row = 5;
         },
         "1@0: 1/2 2/3\n", {}},
        {"rows switched off read the whole file", "1 0 0 1\n\n1 0 1 2\n1 0 2 3\n\n1 0 3 4",
         [](tv::AsciiTimesChoice& c) {
             // A minus sign switches a row limit off while keeping its number.
             c.start_row = -3;
             c.stop_row = -5;
         },
         "1@0: 0/1 1/2 2/3 3/4\n", {}},
        {"interleaved shots in order of their first row", "5 50 1 1\n3 30 1 2\n5 50 2 3\n3 30 2 4\n",
         none, "5@50: 1/1 2/3\n3@30: 1/2 2/4\n", {}},
        {"an inconsistent station keeps the first", "7 10 1 1\n7 12.5 2 2\n7 10.000001 3 3\n", none,
         "7@10: 1/1 2/2 3/3\n", {"Inconsistent positions for shot            7:        10.00,        12.50"}},
        {"no identifier column: the station tells the shots", "x 10.0 1 1\nx 10.004 2 2\nx -2.5 3 3\n",
         [](tv::AsciiTimesChoice& c) { c.columns.Shot = 0; }, "1000@10: 1/1 2/2\n-250@-2.5: 3/3\n",
         {"Inconsistent positions for shot         1000:        10.00,        10.00"}},
        {"a negative identifier drops the row", "-1 10 1 1\n2 20 1 1\n", none, "2@20: 1/1\n", {}},
        {"rows without a station are skipped, a missing time is kept", "1 10\n1\n1 10 5\n1 10 6 2\n", none,
         "1@10: 5/1e+20 6/2\n", {}},
        {"seconds", "1 0 1 0.0123\n", [](tv::AsciiTimesChoice& c) { c.seconds = true; },
         "1@0: 1/" + num(1000.0f * 0.0123f) + "\n", {}},
        {"equal columns: the first value takes the word", "4 1 9\n",
         [](tv::AsciiTimesChoice& c) { c.columns.Time = 1; }, "4@1: 9/1e+20\n", {}},
        {"a word longer than 20 characters is cut", "1 10 1 1.00000000000000000009\n", none, "1@10: 1/1\n", {}},
        // Lone CRs made one row of the file, UTF-16 was read byte by byte and
        // a NUL inside a time split it (5 of "5<NUL>.5").
        {"lone CRs end lines", "1 10 0 5.5\r1 10 4 6.5\r", none, "1@10: 0/5.5 4/6.5\n", {}},
        {"UTF-16 with its byte-order mark", tv::test::utf16(u"1 10 0 5.5\r\n1 10 4 6.5\r\n", true), none,
         "1@10: 0/5.5 4/6.5\n", {}},
        {"a NUL inside a time drops the row", std::string("1 10 0 5\0.5\n1 10 4 6.5\n", 23), none, "1@10: 4/6.5\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's records, so each one starts from empty ones.
        pf = PICKFILE{};
        model = LAYERMODEL{};
        tv::AsciiTimesChoice choice;
        c.choose(choice);
        expect_boxes(static_cast<int>(c.boxes.size()));
        // The log grows from case to case; messages(from) returns the boxes of this case alone.
        const std::size_t from = t::modal_log().size();
        ASSERT_EQ(import(c.text, choice), 0);
        EXPECT_EQ(summary(pf), c.expected);
        EXPECT_EQ(messages(from), c.boxes);
        EXPECT_EQ(pf.PFNAME, "times");
        EXPECT_FALSE(pf.LSAVED);
        EXPECT_TRUE(tv::model_violations(model).empty());
        // Each shot's arrays hold its own rows.
        for (const SHOTTIMES& s : pf.SHOTS) EXPECT_EQ(tv::shot_capacity(s), s.NGEO);
    }
}

TEST_F(AsciiImport, TopographyEndsAndShotRanges) {
    // The shots at 30 and -8 lie outside the geophones and so set the ends of the surface. GEOMIN
    // and GEOMAX span the geophones of a shot without its own station: -5 to 10 for shot 1, not
    // 30.
    ASSERT_EQ(import("1 30 10 1\n1 30 -5 2\n2 -8 0 3\n", {}), 0);
    EXPECT_EQ(model.XTOPO[0], -8.0f);
    EXPECT_EQ(model.XTOPO[1], 30.0f);
    EXPECT_EQ(pf.SHOTS[0].GEOMIN, -5.0f);
    EXPECT_EQ(pf.SHOTS[0].GEOMAX, 10.0f);
    EXPECT_EQ(model.ZTOPO[2], 0.0f);
    EXPECT_EQ(model.ZTOPO[5], 0.0f);
}

TEST_F(AsciiImport, MoreThanTenThousandShots) {
    std::string text;
    for (int i = 1; i <= 12000; ++i) text += std::to_string(i) + " " + std::to_string(i) + " 0 1\n";
    ASSERT_EQ(import(text, {}), 0);
    ASSERT_EQ(pf.NSHOTS, 12000);
    EXPECT_EQ(pf.SHOTS[11999].SHOTNO, 12000);
    EXPECT_EQ(pf.SHOTS[11999].SHOTX, 12000.0f);
    EXPECT_EQ(model.XTOPO[1], 12000.0f);
}

TEST_F(AsciiImport, FailuresAndCancelsKeepTheOldSpread) {
    old_records(pf, model);
    expect_boxes(1);
    EXPECT_EQ(import("Shot Pos GP Time\nno numbers here\n\n", {}), -1);
    EXPECT_EQ(messages().back(), "No travel times found");
    expect_unchanged();
    // A cancel in the second pass: polls of the first pass let through.
    const std::string text = "1 0 0 1\n1 0 1 2\n2 5 0 3\n";
    int polls = 0;
    tv::AsciiImportMonitor count;
    // Counts the polls and lets them all through: polls is at least 1 here, so the comparison is
    // false.
    count.cancelled = [&] { return ++polls < 0; };
    {
        // The counting run succeeds and fills its records, so it gets its own and leaves the old
        // spread for the cancelled run.
        PICKFILE p2;
        LAYERMODEL m2;
        spit(path("c.txt"), text);
        ASSERT_EQ(tv::read_ascii_travel_times(path("c.txt"), {}, 3, count, p2, m2), 0);
    }
    // Takes it that both passes poll equally often. With 8 polls in all, per_pass would be 4 and
    // the cancel would come at poll 7, the third of the second pass.
    const int per_pass = polls / 2;
    int seen = 0;
    tv::AsciiImportMonitor cancel;
    cancel.cancelled = [&] { return ++seen > per_pass + 2; };
    EXPECT_EQ(import(text, {}, cancel), 1);
    expect_unchanged();
}

// Each shot's arrays hold the rows the file gives it: one long shot among
// many short ones costs its own rows, not as many shots as long as it. A
// file whose rows need more than the machine has is refused with the
// allocation message before anything is allocated (the machine here
// pretends to have 2 MiB).
TEST_F(AsciiImport, ShotsHoldTheirOwnRowsAndMoreThanTheMachineHoldsIsRefused) {
    // The destructor puts the setting back with -1, also when an ASSERT leaves the test early;
    // otherwise later tests would run with 2 MiB.
    struct Memory {
        Memory() { tv::assume_memory_for_tests(2.0 * 1024 * 1024); }
        ~Memory() { tv::assume_memory_for_tests(-1.0); }
    } memory;
    // Shot 1 with 1,500 geophones, then 1,500 shots of one: about 1.2 MB, where
    // 1,501 shots of 1,500 entries would be 100 MB.
    std::string text;
    for (int g = 0; g < 1500; ++g) text += "1 0 " + std::to_string(g) + " 5\n";
    for (int s = 2; s <= 1501; ++s) text += std::to_string(s) + " " + std::to_string(s) + " 0 5\n";
    ASSERT_EQ(import(text, {}), 0);
    ASSERT_EQ(pf.NSHOTS, 1501);
    EXPECT_EQ(pf.NGEOMAX, 1500);
    EXPECT_EQ(pf.SHOTS[0].NGEO, 1500);
    EXPECT_EQ(pf.SHOTS[0].OFFSETS[1499], 1499.0f);
    EXPECT_EQ(pf.SHOTS[1500].NGEO, 1);
    EXPECT_EQ(tv::shot_capacity(pf.SHOTS[1500]), 1);

    // One shot of 50,000 rows needs more than the machine has.
    text.clear();
    // 2 MiB over 50,000 rows is about 42 bytes a row, less than the arrays of a shot take.
    for (int g = 0; g < 50000; ++g) text += "1 0 " + std::to_string(g) + " 5\n";
    // The import above has replaced the records, so they are set anew for the check after the
    // refusal.
    old_records(pf, model);
    const std::size_t from = t::modal_log().size();
    expect_boxes(1);
    EXPECT_EQ(import(text, {}), -1);
    EXPECT_EQ(messages(from), std::vector<std::string>{std::string(tv::kAsciiNoArrays)});
    expect_unchanged();
}

TEST_F(AsciiImport, DialogRefusalsEmptyFilesAndCancels) {
    old_records(pf, model);
    int status = 0;
    // An empty file stops at the column dialog.
    spit(path("empty.txt"), "");
    t::answer_file(path("empty.txt"));
    expect_boxes(1);
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages().back(), "FILE HAS NO LENGTH:" + path("empty.txt"));
    // A missing file.
    t::answer_file(path("gone.txt"));
    expect_boxes(1);
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages().back(), "FILE NOT FOUND: " + path("gone.txt"));
    // Cancel in the file dialog.
    t::answer_cancel();
    // Status 1 tells a cancel from a failure, which gives -1 and a message.
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, 1);
    expect_unchanged();

    // OK is refused without a geophone-station column, and without both the
    // identifier and the shot station; Cancel then keeps the settings.
    spit(path("t.txt"), "1 0 1 2\n");
    t::answer_file(path("t.txt"));
    tv::set_dialog_wait_hook(tv::test::steps({[](int) {
        // 0 stands for no column. The answer to the refusal is queued before OK is pressed,
        // because the box comes up during the click.
        WDialogPutInteger(1198, 0);
        t::answer_message_box(MB_RESULT_OK);
        t::click_button(134, 1);
        // The geophone column is put back first, so the second refusal is due to the missing
        // identifier and shot station alone.
        WDialogPutInteger(1198, 3);
        WDialogPutInteger(1194, 0);
        WDialogPutInteger(1195, 0);
        t::answer_message_box(MB_RESULT_OK);
        t::click_button(134, 1);
        EXPECT_TRUE(t::dialog_visible(134));
        t::click_button(134, 2);
    }}));
    const std::size_t from = t::modal_log().size();
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, 1);
    const std::vector<std::string> refusal(2, std::string(tv::kAsciiColumnChoice));
    EXPECT_EQ(messages(from), refusal);
    // The zeros entered before the Cancel have not reached the kept columns.
    EXPECT_EQ(tv::ascii_shot_columns.Shot, 1);
    EXPECT_EQ(tv::ascii_shot_columns.GP, 3);
    expect_unchanged();

    // The rows chosen are offered again, with their switches.
    t::answer_file(path("t.txt"));
    tv::set_dialog_wait_hook(tv::test::steps({[](int) {
        // 1046 switches the start row on. The stop row gets 9 but its switch, 1048, stays off, so
        // it is kept as -9.
        t::click_button(134, 1046);
        WDialogPutInteger(1047, 4);
        WDialogPutInteger(1049, 9);
        t::click_button(134, 1202);
        t::click_button(134, 1);
    }}));
    expect_boxes(1);
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, -1);  // row 1 lies before row 4: nothing read
    // An accepted OK keeps the choice even though the import then fails, and the next dialog is
    // filled from it.
    EXPECT_EQ(tv::ascii_shot_rows.start, 4);
    EXPECT_EQ(tv::ascii_shot_rows.stop, -9);
    EXPECT_TRUE(tv::ascii_shot_columns.LExclude);
    t::answer_file(path("t.txt"));
    tv::set_dialog_wait_hook(tv::test::steps({[](int) {
        EXPECT_EQ(t::dialog_field(134, 1047).text, "4");
        EXPECT_EQ(t::dialog_field(134, 1046).value, 1);
        EXPECT_EQ(t::dialog_field(134, 1048).value, 0);
        EXPECT_EQ(t::dialog_field(134, 1202).value, 1);
        t::click_button(134, 2);
    }}));
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, 1);
}

}  // namespace

namespace {

TEST_F(AsciiImport, ReadOnlyFilesImport) {
    const std::string f = path("locked.txt");
    spit(f, "1 0 1 2\n1 0 2 3\n");
    // With read permission alone, an import that also asked for write access could be refused.
    std::filesystem::permissions(f, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    t::answer_file(f);
    tv::set_dialog_wait_hook(tv::test::steps({[](int) { t::click_button(134, 1); }}));
    int status = 9;
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(summary(pf), "1@0: 1/2 2/3\n");
    EXPECT_EQ(pf.PFNAME, "locked");
}

}  // namespace

namespace {

TEST_F(AsciiImport, PreviewLinesAndTheProgressDialogsCancel) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "1 0 " + std::to_string(i) + " 2.5\r\n";
    text += "1 0 3000 2.5";  // no line end
    // The text has 40,902 characters. It must exceed the 35,767 that the preview shows, or the cut
    // would go untested.
    ASSERT_GT(text.size(), 35767u);
    const std::string f = path("long.txt");
    spit(f, text);
    int sc = 1, pc = 2, gc = 3, tc = 4, start = 0, stop = 0, lines = 0, status = 9;
    bool exclude = false, seconds = false;
    tv::set_dialog_wait_hook(tv::test::steps({[&](int) {
        // The order matters: the limit counts the carriage returns, which are taken out after the
        // cut, and blanks at the end go last.
        std::string expected = text.substr(0, 35767);
        std::erase(expected, '\r');
        while (expected.back() == ' ') expected.pop_back();
        EXPECT_TRUE(t::dialog_field(134, 1043).text == expected);
        t::click_button(134, 1);
    }}));
    GTCOLSFAF(sc, pc, gc, tc, start, stop, exclude, seconds, f, lines, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, 3001);  // the last line, without its end, too

    // Cancel in the progress dialog: the spread stays as it was.
    old_records(pf, model);
    t::answer_file(f);
    tv::set_dialog_wait_hook(tv::test::steps({[](int) {
        t::click_button(134, 1);
        // Posted to the progress dialog while dialog 134 is still being answered, so the cancel is
        // waiting when the import begins.
        t::post_push_button(135, 2);
    }}));
    ASCIIIN(pf, model, status);
    EXPECT_EQ(status, 1);
    expect_unchanged();
    EXPECT_FALSE(t::dialog_loaded(135));
}

}  // namespace
