// The ABEM reader on files built here from the layout: the text header with
// its interval codes, pick words and geometry, the trace blocks, progress and
// cancel, and the files that are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/abem.h"
#include "tests/formats/maker_fixture.h"

namespace {

using tv::test::Image;
using tv::test::UiRecorder;

// An ABEM header for ntr channels (code 4) and `blocks` trace blocks whose
// sample k of trace j is j k - 700 (samples past 1000 are 9999).
Image abem(const char* ntr, int blocks) {
    // Positions passed to text() count from 1. The two-character channel count at 621 is the last
    // field of the 622 characters that text_of() hands to ABEMCODE.
    Image f(2048);
    f.text(1, "ABEM").text(16, "   012").text(39, "  -2.5").text(47, "  10.0").text(55, " 125.0");
    f.text(93, "4").text(621, ntr);
    // Each block is 1024 two-byte samples, 2048 bytes, appended at the end of the image. With 24
    // traces the largest value, 24 * 1000 - 700 = 23300, still fits 16 bits.
    for (int j = 1; j <= blocks; ++j)
        for (int k = 1; k <= 1024; ++k) f.i16(f.size() + 1, k <= 1000 ? j * k - 700 : 9999);
    return f;
}

// The flags lie 7 characters apart: channel 1 at 217, channel 3 at 231.
void pick_flag(Image& f, int channel) { f.text(217 + 7 * static_cast<std::size_t>(channel - 1), "1"); }

int read_abem(SHOTREC& sr, const std::string& path) { return ABEMIN(sr, path, false); }

SHOTREC read_ok(const Image& f) { return tv::test::read_ok(read_abem, tv::test::file_of(f)); }

std::string text_of(const Image& h) { return std::string(h.data().begin(), h.data().end()).substr(0, 622); }

TEST(AbemReader, HeaderGeometryPicksAndSamples) {
    Image f = abem("24", 24);
    // Words belong to channels by their order, flagged or not: 45 is channel 2's word and is
    // dropped for want of a flag, and channel 3 still gets 6.
    f.text(501, "123 45   6");
    pick_flag(f, 1);
    pick_flag(f, 3);
    pick_flag(f, 5);  // beyond the last word: 0
    const SHOTREC sr = read_ok(f);
    EXPECT_EQ(sr.NTRACE, 24);
    EXPECT_EQ(sr.NSAMP, 1000);
    EXPECT_EQ(sr.ISHOT, 12);
    EXPECT_FLOAT_EQ(sr.DT, 0.5f);
    EXPECT_EQ(sr.DELAY, 0.0f);
    EXPECT_EQ(sr.SHOTX, -2.5f);
    EXPECT_EQ(sr.UPHOLE, 3.5f);  // not in the file: kept
    // (125 - 10) / 23 intervals = 5. The offsets are geophone minus shot station, 10 - (-2.5) =
    // 12.5 for the first.
    EXPECT_EQ(sr.GEOSPACE, 5.0f);
    for (int i = 1; i <= 24; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        EXPECT_FLOAT_EQ(sr.GEOLOC[k], 10.0f + 5.0f * static_cast<float>(i - 1));
        EXPECT_FLOAT_EQ(sr.GOFF[k], sr.GEOLOC[k] + 2.5f);
    }
    EXPECT_EQ(sr.GEOLOC[23], 125.0f);
    std::vector<int> picks(24, 0);
    picks[0] = 123;
    picks[2] = 6;
    EXPECT_EQ(sr.IBPICK, picks);
    EXPECT_EQ(sr.TRACES(1, 1), -699.0f);
    EXPECT_EQ(sr.TRACES(1000, 24), 23300.0f);
    // Trace 1 runs from -699 to 300, so its largest magnitude is 699; with the samples past 1000
    // it would be 9999.
    EXPECT_EQ(sr.TRACEMAX[0], 699.0f);
    EXPECT_EQ(sr.AMPMIN, -699.0f);
    EXPECT_EQ(sr.AMPMAX, 23300.0f);
}

TEST(AbemReader, SampleIntervalCodes) {
    // Microseconds, indexed by the code; DT is in milliseconds, so code 3 gives 0.2.
    const float micro[] = {24, 48, 100, 200, 500, 1000, 2000, 5000};
    for (int code = 0; code <= 7; ++code) {
        Image f = abem(" 2", 0);
        f.text(93, std::to_string(code));
        SHOTREC sr;
        ASSERT_EQ(ABEMCODE(sr, text_of(f)), 0);
        EXPECT_FLOAT_EQ(sr.DT, micro[code] / 1000.0f) << code;
    }
}

TEST(AbemReader, ShotNumberSkipsThreeCharacters) {
    // The number stands in the last three of six characters. Digits before it must not count, so
    // 99912 and a blank read as 12.
    for (const char* field : {"   012", "ab 012", "99912 "}) {
        Image f = abem(" 1", 0);
        f.text(16, field);
        SHOTREC sr;
        ASSERT_EQ(ABEMCODE(sr, text_of(f)), 0);
        EXPECT_EQ(sr.ISHOT, 12) << field;
    }
}

TEST(AbemReader, PickWords) {
    // Channels without a word get 0. A word that is no number still takes its channel's place, so
    // after x1 the 2 goes to channel 2.
    struct Case {
        const char* words;
        std::vector<int> picks;  // every channel flagged
    } cases[] = {
        {"123 45 6", {123, 45, 6, 0}},
        {"  1234   7", {123, 7, 0, 0}},  // three characters of a word
        {"45,6 8", {45, 8, 0, 0}},       // a comma separates no words
        {"0 999 1000 -5", {0, 999, 100, 0}},  // 0 and below: no pick
        {"x1 2", {0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        Image f = abem(" 4", 0);
        f.text(501, c.words);
        for (int k = 1; k <= 4; ++k) pick_flag(f, k);
        SHOTREC sr;
        ASSERT_EQ(ABEMCODE(sr, text_of(f)), 0);
        EXPECT_EQ(sr.IBPICK, c.picks) << c.words;
        EXPECT_FALSE(sr.LPICKS);
    }
}

TEST(AbemReader, PositionsThatAreNotNumbers) {
    // One end that is no number zeroes the stations, offsets and spacing, so no NaN gets through.
    // A line may run backwards: 10 to 4 over two intervals steps by -3, and the spacing is kept as
    // 3.
    struct Case {
        const char *first, *last;
        int ntr;
        std::vector<float> geoloc, goff;
        float spacing;
    } cases[] = {
        {"   NaN", " 125.0", 3, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {"  10.0", "   nan", 3, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {"  10.0", "   abc", 3, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {"  10.0", "   4.0", 3, {10, 7, 4}, {9, 6, 3}, 3.0f},
        {"  10.0", "  12.0", 1, {12}, {11}, 0.0f},  // one channel: the last position, no interval
    };
    for (const Case& c : cases) {
        Image f = abem(c.ntr == 1 ? " 1" : " 3", 0);
        f.text(47, c.first).text(55, c.last).text(39, "   1.0");
        SHOTREC sr = tv::test::earlier_shot();
        ASSERT_EQ(ABEMCODE(sr, text_of(f)), 0);
        EXPECT_EQ(sr.GEOLOC, c.geoloc) << c.first << c.last;
        EXPECT_EQ(sr.GOFF, c.goff);
        EXPECT_EQ(sr.GEOSPACE, c.spacing);
    }
}

TEST(AbemReader, ProgressAndCancel) {
    const Image f = abem(" 4", 4);
    const std::string path = tv::test::file_of(f);
    for (bool progress : {false, true}) {
        SHOTREC sr;
        UiRecorder ui;
        ASSERT_EQ(ABEMIN(sr, path, progress), 0);
        const std::vector<int> bars = progress ? std::vector<int>{25, 50, 75, 100} : std::vector<int>{};
        EXPECT_EQ(ui.bars, bars);
    }
    // A late cancel counts like an early one: status 1, no message, and no trace read so far
    // reaches the caller's record.
    for (int cancel_at : {1, 4}) {
        SHOTREC sr = tv::test::earlier_shot();
        UiRecorder ui(cancel_at);
        EXPECT_EQ(ABEMIN(sr, path, false), 1);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_GE(ui.resets, 1);
        tv::test::expect_same_record(sr, tv::test::earlier_shot());
    }
}

TEST(AbemReader, FaultyFilesAreRefusedAndTheRecordKept) {
    const std::string not_abem = " not in ABEM format.";
    // A header that breaks the layout gives the format message, a file that ends too early the
    // read error. 1000 bytes stop between the decoded 622 and the full 2048; 2048 + 2048 + 1000
    // stop inside the second trace block.
    struct Case {
        const char* what;
        Image file;
        bool format;  // the format message, else the read error
    } cases[] = {
        {"shorter than the decoded header", Image(600), false},
        {"lower-case signature", Image(abem(" 1", 1)).text(1, "abem"), true},
        {"no channels", abem(" 0", 0), true},
        {"more channels than the header describes", abem("49", 49), true},
        {"channel count no number", abem("x ", 1), true},
        {"interval code 8", Image(abem(" 1", 1)).text(93, "8"), true},
        {"interval code 9", Image(abem(" 1", 1)).text(93, "9"), true},
        {"interval code not a digit", Image(abem(" 1", 1)).text(93, "-"), true},
        {"rest of the header short", Image(abem(" 1", 0)).resize(1000), false},
        {"a trace block short", Image(abem(" 2", 2)).resize(2048 + 2048 + 1000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tv::test::file_of(c.file);
        tv::test::expect_refused(read_abem, path,
                                 c.format ? "ERROR! File " + path + not_abem : "Error reading file " + path);
    }
    const std::string missing = tv::test::missing_file();
    tv::test::expect_refused(read_abem, missing, "Error reading file " + missing);
}

TEST(AbemReader, LineEndsInTheHeaderReadAsBlanks) {
    // The carriage return fills the first character of the channel count and the line feed
    // separates two pick words.
    Image f = abem("\r2", 2);
    f.text(501, "12\n34");
    pick_flag(f, 1);
    pick_flag(f, 2);
    const SHOTREC sr = read_ok(f);
    EXPECT_EQ(sr.NTRACE, 2);
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{12, 34}));
}

}  // namespace
