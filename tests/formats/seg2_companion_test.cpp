// Companion pick files of SEG-2 records: their names, the VS and PIK forms,
// and how the reader chooses them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/seg2.h"
#include "library/binary_file.h"
#include "tests/common/testdata.h"
#include "tests/formats/seg2_fixture.h"

namespace {

using namespace tv::test;

TEST(Seg2Companion, NamesReplaceTheExtensionOfTheFileNameOnly) {
    struct Case {
        std::string seg2, vs_upper, vs_lower;
    };
    const Case cases[] = {
        {"C:\\DATA\\SHOT12.SG2", "C:\\DATA\\SHOT12.VS", "C:\\DATA\\SHOT12.vs"},
        {"C:\\DATA\\SHOT12", "C:\\DATA\\SHOT12.VS", "C:\\DATA\\SHOT12.vs"},
        {"/home/me/survey.2013/line.a/2001.dat   ", "/home/me/survey.2013/line.a/2001.VS",
         "/home/me/survey.2013/line.a/2001.vs"},
        {"/data.d/shot", "/data.d/shot.VS", "/data.d/shot.vs"},
        {"shot.v2.sg2", "shot.v2.VS", "shot.v2.vs"},
    };
    for (const Case& c : cases) {
        const auto names = tv::seg2_companion_names(c.seg2, "VS");
        EXPECT_EQ(names[0], c.vs_upper);
        EXPECT_EQ(names[1], c.vs_lower);
    }
    EXPECT_EQ(tv::seg2_companion_names("a/b.sg2", "PIK")[1], "a/b.pik");
}

// A record of 24 geophones at 0, 5, ..., 115 m, delay 0, interval 0.25 ms.
SHOTREC spread() {
    SHOTREC sr = record_with_arrays(24, 10);
    for (int j = 0; j < 24; ++j)
        sr.GEOLOC[static_cast<std::size_t>(j)] = 5.0f * static_cast<float>(j);
    sr.DT = 0.25f;
    return sr;
}

void read_with(void (*reader)(SHOTREC&, int), SHOTREC& sr, const std::string& text) {
    const std::string path = tv::test::temp_dir() + "/picks.txt";
    write_text(path, text);
    const int h = IOPNRLY(path);
    ASSERT_GE(h, 0);
    reader(sr, h);
    ICLSFIL(h);
}

TEST(Seg2Companion, VsLinesSetThePickOfTheNearestTrace) {
    SHOTREC sr = spread();
    read_with(VSFILEIN, sr, "head 1\nhead 2\nhead 3\n25.0 17.5\n12.5 5\r\n 113.0 2.5\n");
    EXPECT_EQ(sr.IBPICK[5], 70);  // 25 m
    EXPECT_EQ(sr.IBPICK[2], 20);  // 12.5 m lies between 10 and 15: the lower trace
    EXPECT_EQ(sr.IBPICK[3], 0);
    EXPECT_EQ(sr.IBPICK[23], 10);  // 115 m is nearest to 113
    EXPECT_TRUE(sr.LPICKS);
}

TEST(Seg2Companion, PikLinesCarryTheirPositionInTheSecondWord) {
    SHOTREC sr = spread();
    sr.DELAY = -5.0f;
    read_with(PIKFILEIN, sr, "heading\n1 25.0 17.5\n2 30 abc\n3 35 10\n");
    EXPECT_EQ(sr.IBPICK[5], 90);  // (17.5 + 5) / 0.25
    EXPECT_EQ(sr.IBPICK[7], 0);   // reading ended at the time "abc"
}

TEST(Seg2Companion, LinesAreReadAsFarAsTheTraceCountAndBadLinesAreSkipped) {
    SHOTREC sr = record_with_arrays(3, 10);
    sr.GEOLOC = {0, 10, 20};
    sr.DT = 1.0f;
    // A line whose position is not a number, and a blank line, hold no pick
    // (and do not move the previous pick); the fourth pick line is past the
    // three traces.
    read_with(VSFILEIN, sr, "h\nh\nh\n0 5\nxx 6\n\n20 7\n");
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{5, 0, 0}));
    read_with(VSFILEIN, sr, "h\nh\nh\n0 1\n10 2\n20 3\n20 9\n");
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{1, 2, 3}));
}

TEST(Seg2Companion, NoPickWithoutASampleIntervalOrHeadings) {
    SHOTREC sr = spread();
    sr.DT = 0.0f;
    read_with(VSFILEIN, sr, "h\nh\nh\n25 17.5\n");
    EXPECT_EQ(sr.IBPICK[5], 0);
    EXPECT_FALSE(sr.LPICKS);
    sr.DT = 0.25f;
    read_with(VSFILEIN, sr, "h\nh\n");
    EXPECT_FALSE(sr.LPICKS);
}

std::string seg2_without_picks(const std::string& folder, const std::string& name,
                               bool with_picks = false) {
    Seg2Plan s;
    for (int j = 0; j < 3; ++j) {
        Seg2Trace t;
        t.ns = 2;
        t.data = float_block({0, 0}, false);
        t.strings = {"SAMPLE_INTERVAL 0.0005", "RECEIVER_LOCATION " + std::to_string(10 * j)};
        if (with_picks) t.strings.push_back("FIRST_BREAK 0.001");
        s.traces.push_back(t);
    }
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    write_bytes(path, build_seg2(s).bytes);
    return path;
}

TEST(Seg2Companion, TheReaderTakesTheVsFileBeforeThePikFile) {
    UiRecorder ui;
    const std::string dir = tv::test::temp_dir() + "/survey.2013";
    const std::string path = seg2_without_picks(dir, "2001.dat");
    write_text(dir + "/2001.PIK", "h\n1 20 2\n");
    SHOTREC sr;
    ASSERT_EQ(SEG2IN(sr, path), 0);
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{0, 0, 4}));  // only the PIK file is there

    write_text(dir + "/2001.vs", "h\nh\nh\n10 1.5\n");
    ASSERT_EQ(SEG2IN(sr, path), 0);
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{0, 3, 0}));  // a VS file, lower case, wins
    EXPECT_TRUE(sr.LPICKS);
}

TEST(Seg2Companion, RecordsWithFirstBreaksReadNoCompanion) {
    UiRecorder ui;
    const std::string dir = tv::test::temp_dir();
    const std::string path = seg2_without_picks(dir, "shot.sg2", true);
    write_text(dir + "/shot.VS", "h\nh\nh\n10 9\n");
    SHOTREC sr;
    ASSERT_EQ(SEG2IN(sr, path), 0);
    EXPECT_EQ(sr.IBPICK, (std::vector<int>{2, 2, 2}));
}

}  // namespace
