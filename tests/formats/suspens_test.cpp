// The SUSPENS reader on files built here from the layout: the header fields
// and measurement-items codes, traces longer than any fixed buffer, the
// cancel poll, and the files that are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/suspens.h"
#include "tests/formats/maker_fixture.h"

namespace {

using tv::test::Image;
using tv::test::UiRecorder;

// Offsets in the text count from 0, as the format gives them.
Image& at(Image& f, std::size_t offset, const char* text) { return f.text(offset + 1, text); }

// A SUSPENS file with the code and the sample count; sample k of trace j is
// (k % 50 - 25) j.
Image suspens(char code, int ns, int traces) {
    // The samples start right after these 1024 header bytes, at position 1025 in the count from 1
    // that the image's own calls use.
    Image f(1024);
    at(f, 2, " 42");
    at(f, 5, "SUSPENS");
    at(f, 88, "250");
    at(f, 91, "512");
    at(f, 94, "20");
    char buf[8];
    // Padded to four characters, so 9999 is the largest count that fits the field.
    std::snprintf(buf, sizeof buf, "%4d", ns);
    at(f, 109, buf);
    // Position 114 counted from 1 is text offset 113, the byte the "code 3" case below overwrites
    // through at().
    f.byte(114, static_cast<std::uint8_t>(code));
    // The size is taken anew for each sample, so every value is appended and the traces lie one
    // after another. Trace 1 runs from -24 at sample 1 to 24 at sample 49, then drops to -25 at
    // sample 50.
    for (int j = 1; j <= traces; ++j)
        for (int k = 1; k <= ns; ++k) f.i16(f.size() + 1, (k % 50 - 25) * j);
    return f;
}

SHOTREC read_ok(const Image& f) { return tv::test::read_ok(SUSPENSIN, tv::test::file_of(f)); }

TEST(SuspensReader, CodesGiveTracesAndTheDelay) {
    // Each file holds 20 in its delay field, but only code 0 gives a delay from it, 20 / 1000 =
    // 0.02.
    struct Case {
        char code;
        int traces;
        float delay;
    } cases[] = {{'0', 6, 0.02f}, {'1', 4, 0.0f}, {'2', 2, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const SHOTREC sr = read_ok(suspens(c.code, 100, c.traces));
        EXPECT_EQ(sr.NTRACE, c.traces);
        EXPECT_EQ(sr.NSAMP, 100);
        EXPECT_FLOAT_EQ(sr.DELAY, c.delay);  // the earlier shot's delay is not kept
        // The interval field holds 250, and 250 / 1000 = 0.25.
        EXPECT_FLOAT_EQ(sr.DT, 0.25f);
        EXPECT_EQ(sr.ISHOT, 42);
        EXPECT_EQ(sr.TRACES(1, 1), -24.0f);
        EXPECT_EQ(sr.TRACES(49, c.traces), 24.0f * static_cast<float>(c.traces));
        // The peak is a magnitude: sample 50 of trace 1 is -25, so 25 and not the largest positive
        // value, 24. AMPMIN and AMPMAX keep their signs and span all traces.
        EXPECT_EQ(sr.TRACEMAX[0], 25.0f);
        EXPECT_EQ(sr.AMPMIN, -25.0f * static_cast<float>(c.traces));
        EXPECT_EQ(sr.AMPMAX, 24.0f * static_cast<float>(c.traces));
        EXPECT_EQ(sr.GEOLOC, std::vector<float>(static_cast<std::size_t>(c.traces), 0.0f));
    }
}

TEST(SuspensReader, LongTracesAndZeroTraces) {
    Image f = suspens('2', 9999, 2);
    // Position, counted from 1, of the second trace's first byte: 1024 + 19998 + 1 = 21023.
    const std::size_t second = 1024 + 2 * 9999 + 1;
    for (std::size_t k = 0; k < 9999; ++k) f.i16(second + 2 * k, 0);
    // The last sample of trace 1 gets the lowest 16-bit value, whose magnitude 32768 does not fit
    // in 16 signed bits.
    f.i16(1024 + 2 * 9998 + 1, -32768);
    const SHOTREC sr = read_ok(f);
    EXPECT_EQ(sr.NSAMP, 9999);
    EXPECT_EQ(sr.TRACES(9999, 1), -32768.0f);
    EXPECT_EQ(sr.TRACEMAX[0], 32768.0f);
    EXPECT_EQ(sr.TRACEMAX[1], 0.0f);
}

TEST(SuspensReader, ShotNumbers) {
    // A shot number that cannot be read does not refuse the file: letters give 1, blanks give 0.
    struct Case {
        const char* field;
        int shot;
    } cases[] = {{" 42", 42}, {"000", 0}, {"abc", 1}, {"   ", 0}};
    for (const Case& c : cases) {
        Image f = suspens('2', 4, 2);
        at(f, 2, c.field);
        EXPECT_EQ(read_ok(f).ISHOT, c.shot) << c.field;
    }
}

TEST(SuspensReader, PendingCancelReadsNothing) {
    const std::string path = tv::test::file_of(suspens('1', 10, 4));
    SHOTREC sr = tv::test::earlier_shot();
    UiRecorder ui(1);
    EXPECT_EQ(SUSPENSIN(sr, path), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.polls, 1);
    // A cancelled read must leave the caller's record as it was.
    tv::test::expect_same_record(sr, tv::test::earlier_shot());
}

TEST(SuspensReader, FaultyFilesAreRefusedAndTheRecordKept) {
    // The image is taken by value, so each case alters its own copy and the good file stays
    // intact.
    auto with = [](Image f, std::size_t offset, const char* text) { return at(f, offset, text); };
    const Image good = suspens('0', 10, 6);
    // The cut file keeps 1024 + 40 + 5 bytes: two whole traces of 20 bytes and 5 bytes of the
    // third.
    struct Case {
        const char* what;
        Image file;
        std::string message;
    } cases[] = {
        {"header short", Image(1000), "header"},
        {"interval no number", with(good, 88, "2x0"), "ERROR READING DATA"},
        {"record length no number", with(good, 91, "..."), "ERROR READING DATA"},
        {"delay no number", with(good, 94, "-+"), "ERROR READING DATA"},
        {"sample count no number", with(good, 109, "1O24"), "ERROR READING DATA"},
        {"no samples", with(good, 109, "   0"), "ERROR READING DATA"},
        {"negative samples", with(good, 109, " -10"), "ERROR READING DATA"},
        {"code 3", with(good, 113, "3"), "Invalid code for measurement items (byte 113): \"3\""},
        {"file ends inside the third trace", Image(good).resize(1024 + 2 * 10 * 2 + 5),
         "Cannot read traces from \"SUSPENS\" file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tv::test::file_of(c.file);
        // "header" stands for the message that names the path, which is known only once the file
        // is written.
        tv::test::expect_refused(
            SUSPENSIN, path,
            c.message == "header" ? "Cannot read \"SUSPENS\" header from file: \"" + path + "\"" : c.message);
    }
    const std::string missing = tv::test::missing_file();
    tv::test::expect_refused(SUSPENSIN, missing, "Cannot open file: \"" + missing + "\"");
}

}  // namespace
