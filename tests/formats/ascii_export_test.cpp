// The flat ASCII travel-time export: the file byte for byte, the shot-number
// rule, the read-back through the multiple-shot import, a failed write.
#include <gtest/gtest.h>

#include "formats/ascii_export.h"
#include "formats/ascii_import.h"
#include "tests/formats/flat_fixture.h"

namespace t = tv::testing;
using tv::test::slurp;
using tv::test::spit;

namespace {

// The three vectors must be equally long, since the loop is bounded by the stations alone.
SHOTTIMES shot(int number, float x, const std::vector<float>& stations, const std::vector<float>& times,
               const std::vector<float>& synthetic) {
    SHOTTIMES s;
    int st = 0;
    ALLOCSH(s, static_cast<int>(stations.size()) + 1, st);  // room beyond NGEO is not written
    s.NGEO = static_cast<int>(stations.size());
    s.SHOTNO = number;
    s.SHOTX = x;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        s.OFFSETS[i] = stations[i];
        s.TRTIMES[i] = times[i];
        s.SYNTIMES[i] = synthetic[i];
    }
    // A marker in the spare slot: a writer that followed the array size instead of NGEO would put
    // out a row with station 99.00.
    s.OFFSETS.back() = 99.0f;
    return s;
}

// Needs three numbers, one for each shot. The third shot has no geophones and so adds no row to
// the files.
PICKFILE spread(std::vector<int> numbers) {
    PICKFILE pf;
    pf.PFNAME = "LINE7.SG2";
    // 1.0e7 and 1.0e20 are too wide for a column of ten characters (10000000.00 takes eleven) and
    // come out as asterisks.
    pf.SHOTS.push_back(shot(numbers[0], 10.5f, {0.0f, 5.0f, 1.0e7f}, {12.3456f, 1.0e20f, 7.0f}, {1, 2, 3}));
    pf.SHOTS.push_back(shot(numbers[1], -2.25f, {-100.0f}, {0.0f}, {4}));
    pf.SHOTS.push_back(shot(numbers[2], 3.0f, {}, {}, {}));
    pf.SHOTS[0].LMASK[0] = true;  // masked times are written too
    pf.NSHOTS = 3;
    pf.NGEOMAX = 4;
    return pf;
}

class AsciiExport : public tv::test::FlatFileTest {};

TEST_F(AsciiExport, TheFileByteForByte) {
    const std::string f = path("out.dat");
    t::answer_file(f);
    // The hook acts for the user while dialog 196 waits: it checks that milliseconds (1314) is
    // preset, then presses OK.
    tv::set_dialog_wait_hook(tv::test::steps({[](int dialog) {
        EXPECT_EQ(dialog, 196);
        EXPECT_EQ(t::dialog_field(196, 1314).value, 1);
        t::click_button(196, 1);
    }}));
    ASCIIOUT(spread({101, 102, 103}), true);
    EXPECT_EQ(t::modal_log().front().name, "LINE7");  // the name offered
    EXPECT_EQ(slurp(f),
              "  Shot Nr.;Shot Station;Receiver Station;First Break (millisec)\r\n"
              "       101     10.50      0.00    12.346\r\n"
              "       101     10.50      5.00**********\r\n"
              "       101     10.50**********     7.000\r\n"
              "       102     -2.25   -100.00     0.000\r\n");

    // Seconds and the synthetic times; numbers 5, 5, 7 give the shots' places.
    t::answer_file(f);
    t::answer_message_box(MB_RESULT_OK);  // replace the file
    // 1315 selects seconds, which are written with six decimals instead of three: the synthetic 1
    // ms becomes 0.001000.
    tv::set_dialog_wait_hook(tv::test::steps({[](int) {
        t::click_button(196, 1315);
        t::click_button(196, 1);
    }}));
    ASCIIOUT(spread({5, 5, 7}), false);
    EXPECT_TRUE(tv::ascii_export_seconds);
    EXPECT_EQ(slurp(f),
              "  Shot Nr.;Shot Station;Receiver Station;First Break (seconds)\r\n"
              "         1     10.50      0.00  0.001000\r\n"
              "         1     10.50      5.00  0.002000\r\n"
              "         1     10.50**********  0.003000\r\n"
              "         2     -2.25   -100.00  0.004000\r\n");
}

TEST_F(AsciiExport, ShotNumbersSecondsAndNames) {
    struct Case {
        std::vector<int> numbers;
        std::string first_column;
    };
    // The shots' own numbers are written if they can serve as identifiers. 5, 5, 7 repeats and 0,
    // 1, 2 holds a zero, so both fall back to places counted from 1; 3, 2, 1 keeps its numbers, as
    // they need not rise.
    const Case cases[] = {{{101, 102, 103}, "       101"}, {{5, 5, 7}, "         1"}, {{0, 1, 2}, "         1"},
                          {{3, 2, 1}, "         3"}};
    for (const Case& c : cases) {
        const std::string f = path("n.dat");
        ASSERT_EQ(tv::write_flat_travel_times(spread(c.numbers), true, true, f), 0);
        const std::string text = slurp(f);
        const std::size_t line2 = text.find("\r\n") + 2;
        // The first row starts behind the heading's two-character line end. Three columns of ten
        // precede the time, hence the offset 30 below, and 12 characters take in the time and its
        // line end.
        EXPECT_EQ(text.substr(line2, 10), c.first_column);
        // 12.3456 ms in seconds.
        EXPECT_EQ(text.substr(line2 + 30, 12), "  0.012346\r\n");
    }
    PICKFILE pf;
    // The name is cut at its first dot unless the dot leads, and a blank and asterisk at the end
    // are dropped.
    const std::pair<const char*, const char*> names[] = {
        {"LINE7.SG2", "LINE7"}, {".hidden", ".hidden"}, {"new *", "new"}, {"design *", "design"}, {"A.B.C", "A"}};
    for (const auto& [name, offered] : names) {
        pf.PFNAME = name;
        EXPECT_EQ(tv::flat_export_name(pf), offered);
    }
    // No shot: the heading alone.
    ASSERT_EQ(tv::write_flat_travel_times(PICKFILE{}, true, false, path("none.dat")), 0);
    EXPECT_EQ(slurp(path("none.dat")), "  Shot Nr.;Shot Station;Receiver Station;First Break (millisec)\r\n");
}

TEST_F(AsciiExport, ReadsBackAsTheSameSpread) {
    PICKFILE pf;
    for (int s = 0; s < 3; ++s) {
        std::vector<float> g, tt;
        for (int k = 0; k < 4; ++k) {
            // Multiples of 2.5 print in full with two decimals and are exact as floats, so the
            // stations must come back equal.
            g.push_back(2.5f * static_cast<float>(k + s));
            tt.push_back(1.25f + 3.5f * static_cast<float>(k) + static_cast<float>(s));
        }
        pf.SHOTS.push_back(shot(s + 1, 12.5f * static_cast<float>(s), g, tt, tt));
    }
    pf.NSHOTS = 3;
    for (bool seconds : {false, true}) {
        SCOPED_TRACE(seconds);
        const std::string f = path("back.dat");
        ASSERT_EQ(tv::write_flat_travel_times(pf, true, seconds, f), 0);
        PICKFILE in;
        LAYERMODEL model;
        tv::AsciiTimesChoice choice;
        // The reader scales by this choice, so it has to match the unit just written.
        choice.seconds = seconds;
        // 13 lines: the heading and 3 shots of 4 rows.
        ASSERT_EQ(tv::read_ascii_travel_times(f, choice, 13, {}, in, model), 0);
        ASSERT_EQ(in.NSHOTS, 3);
        for (int s = 0; s < 3; ++s) {
            const SHOTTIMES& a = pf.SHOTS[static_cast<std::size_t>(s)];
            const SHOTTIMES& b = in.SHOTS[static_cast<std::size_t>(s)];
            EXPECT_EQ(b.SHOTNO, a.SHOTNO);
            EXPECT_EQ(b.SHOTX, a.SHOTX);
            ASSERT_EQ(b.NGEO, 4);
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(b.OFFSETS[k], a.OFFSETS[k]);
                // In seconds a time is divided by 1000, printed and multiplied again, so it needs
                // a tolerance.
                EXPECT_NEAR(b.TRTIMES[k], a.TRTIMES[k], 1e-4f);
            }
        }
    }
}

TEST_F(AsciiExport, AFailedWriteKeepsThePreviousFile) {
    const std::string f = path("keep.dat");
    spit(f, "previous contents\r\n");
    t::answer_file(f);
    t::answer_message_box(MB_RESULT_OK);
    tv::set_dialog_wait_hook(tv::test::steps({[](int) { t::click_button(196, 1); }}));
    expect_boxes(1);
    // The write breaks off part-way, and the old contents must survive it. The switch goes back to
    // -1 right after the call, or it would stay on for later writes.
    tv::fail_writes_after(50);
    ASCIIOUT(spread({1, 2, 3}), true);
    tv::fail_writes_after(-1);
    EXPECT_EQ(messages().back(), "Error writing to file " + f);
    EXPECT_EQ(slurp(f), "previous contents\r\n");
    // Cancel in the unit dialog writes nothing.
    t::answer_file(f);
    // Replacing the file is agreed to in advance, so the Cancel (button 2) alone has to keep the
    // contents.
    t::answer_message_box(MB_RESULT_OK);
    tv::set_dialog_wait_hook(tv::test::steps({[](int) { t::click_button(196, 2); }}));
    ASCIIOUT(spread({1, 2, 3}), true);
    EXPECT_EQ(slurp(f), "previous contents\r\n");
}

}  // namespace
