/*
 * Checks the keyed record format by writing files, reading them back and comparing bytes, results
 * and message texts. A file is an 8-byte signature, then records of a 20-byte header (key,
 * version, item, byte count) and their data, closed by an ENDFILE record. Files come from
 * ContainerWriter or are assembled byte by byte where damage is wanted; read_file then passes them
 * through RecordReader and read_records into a Loaded, while Boxes collects the messages. Write
 * failures are injected through a byte budget that stays in force across calls, so tests that set
 * one must switch it off again.
 */
#include "library/record_header.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/testdata.h"

namespace {

namespace fs = std::filesystem;

// Exactly 8 characters, so it fills the signature field without padding.
constexpr std::string_view kSignature = "TESTFILE";

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The four bytes in the machine's own order, to match integers written straight from memory.
std::string word(std::int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// Builds the 20 header bytes without the writer, so a test can state a byte count that does not
// match the data.
std::string raw_header(std::string_view key, int version, int item, int n) {
    return tv::record_key(key) + word(version) + word(item) + word(n);
}

// Lifts the write budget even when an ASSERT leaves the test early; otherwise later tests would
// fail on their own writes.
struct WriteFailureOff {
    ~WriteFailureOff() { tv::fail_writes_after(-1); }
};

// Records what the boxes showed, "info: ..." and "warn: ...".
struct Boxes {
    std::vector<std::string> log;
    // The callbacks hold a pointer to this object, so it must outlive the returned messages.
    tv::ContainerMessages texts() {
        tv::ContainerMessages m;
        m.read_error = "READ ERROR AT ";
        m.read_error_key = " WHILE READING ";
        m.unknown_key = "UNKNOWN ";
        m.unknown_key_last = ". LAST ";
        m.new_version = "NEW VERSION: ";
        m.message = [this](std::string_view s) { log.push_back("info: " + std::string(s)); };
        m.warning = [this](std::string_view s) { log.push_back("warn: " + std::string(s)); };
        return m;
    }
};

// What the test file kind reads.
struct Loaded {
    // Starts at 9 so that words a short record did not fill can be told from words that were read.
    std::array<std::int32_t, 3> alpha{9, 9, 9};
    int alpha_reads = 0;
    int empty_reads = 0;
    std::array<float, 2> beta{0, 0};
    int beta_version = 0, beta_item = 0;
};

// The readers keep a reference to d, which must outlive the returned list. Keys are given padded
// to 8 characters, as they are compared. ALPHA and EMPTY accept version 1 alone, BETA accepts
// whatever version the header carries.
std::vector<tv::RecordKind> kinds(Loaded& d) {
    return {
        {"ALPHA   ", 1,
         [&d](tv::RecordReader& r) {
             ++d.alpha_reads;
             return r.data(d.alpha.data(), 3);
         }},
        {"EMPTY   ", 1,
         [&d](tv::RecordReader& r) {
             ++d.empty_reads;
             return r.remaining() == 0;
         }},
        {"BETA    ", tv::kAnyVersion,
         [&d](tv::RecordReader& r) {
             d.beta_version = r.header().IVERSION;
             d.beta_item = r.header().ITEM;
             return r.data(d.beta.data(), 2);
         }},
    };
}

// Both a failed open and a failed record come back as ReadError; pass opened to tell them apart. A
// failed open returns before read_records, so no message is shown for it.
tv::ContainerEnd read_file(const std::string& path, Loaded& d, Boxes& boxes,
                           tv::RecordReader::Opened* opened = nullptr) {
    tv::RecordReader reader;
    tv::RecordReader::Opened o = reader.open(path, kSignature);
    if (opened) *opened = o;
    if (o != tv::RecordReader::Opened::Ok) return tv::ContainerEnd::ReadError;
    auto k = kinds(d);
    return tv::read_records(reader, k, boxes.texts());
}

// signature, ALPHA (12 bytes), BETA (8 bytes), ENDFILE: 88 bytes.
std::string write_small_file(const std::string& path) {
    // The tests below rely on these offsets: ALPHA's header at 8 and data at 28, BETA's header at
    // 40 and data at 60, the end record at 68.
    tv::ContainerWriter w(path, kSignature);
    const std::int32_t a[3] = {1, 2, 3};
    const float b[2] = {0.5f, -4.0f};
    w.record("ALPHA", 1, 0, a, 3);
    w.record("BETA", 1, 2, b, 2);
    EXPECT_TRUE(w.finish());
    return path;
}

}  // namespace

TEST(RecordHeader, IritheadWritesTwentyBytesAndStopsAtTheFirstShortfall) {
    WriteFailureOff off;
    std::string path = tv::test::temp_dir() + "/head.bin";
    int h = MAKEFIL(path);
    ASSERT_GE(h, 0);
    EXPECT_EQ(IRITHEAD(h, "GOFF", 1, 3, 16), 0);
    // A key longer than 8 characters is cut to "TOOLONGK", and a negative version is stored
    // unchanged.
    EXPECT_EQ(IRITHEAD(h, "TOOLONGKEY", -2, 0, 0), 0);
    ICLSFIL(h);
    EXPECT_EQ(read_all(path), std::string("GOFF    ") + word(1) + word(3) + word(16) + "TOOLONGK" +
                                  word(-2) + word(0) + word(0));

    struct Case {
        int budget;
        int want;
        std::size_t written;
    };
    // A field goes out whole or not at all, and the result is its size plus 1: 9 for the key, 5
    // for a word. With a budget of 7 the 8-byte key does not fit, so nothing is written; with 12
    // the key and version are out and the item fails.
    const Case cases[] = {{0, 9, 0}, {7, 9, 0}, {8, 5, 8}, {12, 5, 12}, {16, 5, 16}, {20, 0, 20}};
    for (const Case& c : cases) {
        h = MAKEFIL(path);
        ASSERT_GE(h, 0);
        // Set after the file is created, so the budget covers the header bytes alone.
        tv::fail_writes_after(c.budget);
        EXPECT_EQ(IRITHEAD(h, "IBPICK", 1, 0, 40), c.want) << "budget " << c.budget;
        tv::fail_writes_after(-1);
        ICLSFIL(h);
        EXPECT_EQ(read_all(path).size(), c.written) << "budget " << c.budget;
    }
}

// Even a file without records carries the end record, which is what lets the reader report
// Complete: 8 + 20 = 28 bytes.
TEST(Container, EmptyFileIsSignatureAndEndRecord) {
    std::string path = tv::test::temp_dir() + "/empty.bin";
    tv::ContainerWriter w(path, kSignature);
    ASSERT_TRUE(w.is_open());
    EXPECT_TRUE(w.finish());
    EXPECT_EQ(read_all(path), std::string(kSignature) + raw_header("ENDFILE ", 1, 0, 0));
    Loaded d;
    Boxes boxes;
    EXPECT_EQ(read_file(path, d, boxes), tv::ContainerEnd::Complete);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(d.alpha_reads + d.empty_reads, 0);
}

TEST(Container, SkipsUnknownKeysAndVersionsByTheirByteCount) {
    std::string path = tv::test::temp_dir() + "/mixed.bin";
    tv::ContainerWriter w(path, kSignature);
    const std::int32_t a[3] = {1, 2, 3};
    const std::int32_t other[2] = {77, 78};
    const float b[2] = {0.5f, -4.0f};
    EXPECT_TRUE(w.record("ALPHA", 1, 0, a, 3));
    EXPECT_TRUE(w.record("MYSTERY", 1, 0, other, 1));
    EXPECT_TRUE(w.record("ALPHA", 2, 0, other, 2));  // a layout this reader does not know
    EXPECT_TRUE(w.record("alpha", 1, 0, other, 1));  // keys compare case and all
    // The explicit length keeps the embedded zero byte in the key. It does not match ALPHA,
    // although the message shows its control characters as blanks.
    EXPECT_TRUE(w.record(std::string_view("ALPHA\0\x01\t", 8), 1, 0, other, 1));
    EXPECT_TRUE(w.record("EMPTY", 1, 0, other, 0));
    EXPECT_TRUE(w.record("BETA", 7, 5, b, 2));
    EXPECT_TRUE(w.finish());
    // 8 for the signature, 7 * 20 for the record headers, 12 + 4 + 8 + 4 + 4 + 0 + 8 = 40 for the
    // data, and 20 for the end record.
    EXPECT_EQ(read_all(path).size(), 208u);

    Loaded d;
    Boxes boxes;
    tv::RecordReader reader;
    ASSERT_EQ(reader.open(path, kSignature), tv::RecordReader::Opened::Ok);
    auto k = kinds(d);
    EXPECT_EQ(tv::read_records(reader, k, boxes.texts()), tv::ContainerEnd::Complete);
    EXPECT_EQ(d.alpha, (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(d.alpha_reads, 1);
    EXPECT_EQ(d.empty_reads, 1);
    EXPECT_EQ(d.beta, (std::array<float, 2>{0.5f, -4.0f}));
    EXPECT_EQ(d.beta_version, 7);
    EXPECT_EQ(d.beta_item, 5);
    // Neither skipped records nor the end record count as read, which is also why the warnings
    // below go on naming ALPHA.
    EXPECT_EQ(reader.last_read_key(), "BETA    ");
    const std::vector<std::string> want = {
        "warn: UNKNOWN MYSTERY . LAST ALPHA   ",
        "info: NEW VERSION: ALPHA   ",
        "warn: UNKNOWN alpha   . LAST ALPHA   ",
        "warn: UNKNOWN ALPHA   . LAST ALPHA   ",
    };
    EXPECT_EQ(boxes.log, want);
    // Three unknown keys and one unknown version of ALPHA.
    EXPECT_EQ(reader.skipped_records(), 4) << "the reading lacks what they hold";
    // Opening the file again starts the count afresh.
    ASSERT_EQ(reader.open(path, kSignature), tv::RecordReader::Opened::Ok);
    EXPECT_EQ(reader.skipped_records(), 0);
}

// The header's byte count, not the size of the target, decides where the next record starts. ALPHA
// holds 20 bytes here and its reader takes 12, so the loop must step over the other 8 before BETA.
// A record shorter than the target is no error: the reader fills what it can and succeeds.
TEST(Container, ReadsAtMostTheTargetAndSkipsTheRest) {
    std::string path = tv::test::temp_dir() + "/sizes.bin";
    tv::ContainerWriter w(path, kSignature);
    const std::int32_t longer[5] = {1, 2, 3, 4, 5};
    const std::int32_t shorter[1] = {6};
    const float b[2] = {1.5f, 2.5f};
    w.record("ALPHA", 1, 0, longer, 5);
    w.record("BETA", 1, 0, b, 2);
    EXPECT_TRUE(w.finish());

    Loaded d;
    Boxes boxes;
    EXPECT_EQ(read_file(path, d, boxes), tv::ContainerEnd::Complete);
    EXPECT_EQ(d.alpha, (std::array<std::int32_t, 3>{1, 2, 3})) << "the extra words are skipped";
    EXPECT_EQ(d.beta, (std::array<float, 2>{1.5f, 2.5f})) << "the next record is read in step";

    tv::ContainerWriter w2(path, kSignature);
    w2.record("ALPHA", 1, 0, shorter, 1);
    EXPECT_TRUE(w2.finish());
    Loaded d2;
    EXPECT_EQ(read_file(path, d2, boxes), tv::ContainerEnd::Complete);
    EXPECT_EQ(d2.alpha, (std::array<std::int32_t, 3>{6, 9, 9})) << "a short record fills the start";
    EXPECT_TRUE(boxes.log.empty());
}

TEST(Container, TruncatedFileIsARefusedReadWithPositionAndKey) {
    std::string dir = tv::test::temp_dir();
    const std::string whole = read_all(write_small_file(dir + "/whole.bin"));
    ASSERT_EQ(whole.size(), 88u);
    struct Case {
        std::size_t length;
        std::string message;  // "" when the signature itself is cut
        bool alpha_read;
    };
    // The position is where reading stopped and the key is the last one taken from the file, blank
    // when there was none. At 18 the key is in but the version is cut. At 30 the header is whole,
    // but 12 data bytes are announced and 2 remain, so the record is refused at 28 before its
    // reader runs. At 40 the next key is missing, so ALPHA is still named.
    const Case cases[] = {
        {4, "", false},
        {8, "info: READ ERROR AT        8 WHILE READING         ", false},
        {18, "info: READ ERROR AT       18 WHILE READING ALPHA   ", false},
        {30, "info: READ ERROR AT       28 WHILE READING ALPHA   ", false},
        {40, "info: READ ERROR AT       40 WHILE READING ALPHA   ", true},
        {68, "info: READ ERROR AT       68 WHILE READING BETA    ", true},
        {78, "info: READ ERROR AT       78 WHILE READING ENDFILE ", true},
        {87, "info: READ ERROR AT       87 WHILE READING ENDFILE ", true},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/cut.bin";
        write_all(path, whole.substr(0, c.length));
        Loaded d;
        Boxes boxes;
        tv::RecordReader::Opened opened;
        EXPECT_EQ(read_file(path, d, boxes, &opened), tv::ContainerEnd::ReadError) << c.length;
        if (c.message.empty()) {
            EXPECT_EQ(opened, tv::RecordReader::Opened::ReadError) << c.length;
            continue;
        }
        EXPECT_EQ(boxes.log, std::vector<std::string>{c.message}) << c.length;
        EXPECT_EQ(d.alpha_reads == 1, c.alpha_read) << c.length;
    }
}

TEST(Container, RefusesNegativeAndAbsurdByteCounts) {
    std::string path = tv::test::temp_dir() + "/counts.bin";
    struct Case {
        std::string key;
        int n;
    };
    // The file is 60 bytes long and 32 remain after the first header, so 33 is the smallest count
    // that must fail. Unknown keys are checked as well, since skipping by a bad count would leave
    // the file. The lowest int is written as a subtraction because its digits alone do not fit an
    // int.
    const Case cases[] = {
        {"ALPHA   ", -1},         {"ALPHA   ", 2147483647}, {"BETA    ", -2147483647 - 1},
        {"UNKNOWN ", 1000000000}, {"ALPHA   ", 33},  // one byte more than the file holds
    };
    for (const Case& c : cases) {
        // 12 data bytes and the end record follow the header: counts up to 32 fit.
        write_all(path, std::string(kSignature) + raw_header(c.key, 1, 0, c.n) +
                            std::string(12, 'x') + raw_header("ENDFILE ", 1, 0, 0));
        Loaded d;
        Boxes boxes;
        EXPECT_EQ(read_file(path, d, boxes), tv::ContainerEnd::ReadError) << c.key << c.n;
        EXPECT_EQ(d.alpha_reads + d.empty_reads, 0) << "no reader sees the count";
        // 8 + 20 = 28 is the start of the data: the count is refused before anything behind the
        // header is consumed.
        EXPECT_EQ(boxes.log,
                  std::vector<std::string>{"info: READ ERROR AT       28 WHILE READING " + c.key})
            << c.n;
    }
}

TEST(Container, OpeningOutcomes) {
    std::string dir = tv::test::temp_dir();
    std::string path = write_small_file(dir + "/small.bin");
    tv::RecordReader reader;
    EXPECT_EQ(reader.open(dir + "/missing.bin", kSignature), tv::RecordReader::Opened::CannotOpen);
    EXPECT_FALSE(reader.is_open());
    // Signatures compare case and all, as keys do.
    EXPECT_EQ(reader.open(path, "testfile"), tv::RecordReader::Opened::WrongSignature);
    EXPECT_EQ(reader.open(path, "TESTFIL"), tv::RecordReader::Opened::WrongSignature)
        << "a signature padded with a blank differs";
    reader.close();

    // A read-only file reads as any other.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Loaded d;
    Boxes boxes;
    EXPECT_EQ(read_file(path, d, boxes), tv::ContainerEnd::Complete);
    EXPECT_EQ(d.alpha, (std::array<std::int32_t, 3>{1, 2, 3}));
}

// A reader that returns false while its data is intact ends the loop as Stopped: no message, no
// further records, and its own record does not count as read, so the last key keeps its starting
// value "NOTHING ".
TEST(Container, ReaderThatStopsEndsTheLoopWithoutAReadError) {
    std::string path = write_small_file(tv::test::temp_dir() + "/stop.bin");
    tv::RecordReader reader;
    ASSERT_EQ(reader.open(path, kSignature), tv::RecordReader::Opened::Ok);
    int betas = 0;
    const tv::RecordKind k[] = {
        {"ALPHA   ", 1, [](tv::RecordReader&) { return false; }},  // its own failure, shown by it
        {"BETA    ", 1, [&](tv::RecordReader&) { return ++betas, true; }},
    };
    Boxes boxes;
    EXPECT_EQ(tv::read_records(reader, k, boxes.texts()), tv::ContainerEnd::Stopped);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(betas, 0);
    EXPECT_EQ(reader.last_read_key(), "NOTHING ");
}

TEST(Container, FailedWriteKeepsThePreviousFile) {
    WriteFailureOff off;
    std::string dir = tv::test::temp_dir();
    std::string target = dir + "/keep.bin";
    write_all(target, "previous project");
    struct Case {
        int budget;
        std::string key;
        std::int64_t position;
        int shortfall;
    };
    // The budget counts from the first byte of the file, and the failure is placed at the start of
    // the piece that did not fit. With 33, ALPHA's 12 data bytes would run from 28 to 40, so the
    // position is 28 and the shortfall 12 + 1 = 13.
    const Case cases[] = {
        {3, "TESTFILE", 0, 9},     // the signature
        {33, "ALPHA   ", 28, 13},  // ALPHA's data
        {45, "BETA    ", 40, 9},   // BETA's key
        {70, "ENDFILE ", 68, 9},   // the end record
    };
    for (const Case& c : cases) {
        // Set before the writer is built, because the signature counts against the budget too. The
        // writer still opens with a budget of 3.
        tv::fail_writes_after(c.budget);
        tv::ContainerWriter w(target, kSignature);
        ASSERT_TRUE(w.is_open());
        const std::int32_t a[3] = {1, 2, 3};
        const float b[2] = {0.5f, -4.0f};
        // The results are ignored on purpose: later calls must not replace the first failure,
        // which is what the checks below expect to find.
        w.record("ALPHA", 1, 0, a, 3);
        w.record("BETA", 1, 2, b, 2);
        EXPECT_FALSE(w.finish()) << c.budget;
        tv::fail_writes_after(-1);
        EXPECT_TRUE(w.failed());
        EXPECT_EQ(w.failure_key(), c.key) << c.budget;
        EXPECT_EQ(w.failure_position(), c.position) << c.budget;
        EXPECT_EQ(w.failure_shortfall(), c.shortfall) << c.budget;
        EXPECT_EQ(read_all(target), "previous project") << c.budget;
        // The writer is still alive here, so the clean-up has to come from the failed finish and
        // not from the destructor. The one entry left is the target.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
            << "no temporary file is left";
    }

    // A writer dropped half way (a cancel) leaves the previous file too.
    {
        // Goes out of scope without finish, so the destructor has to discard what was written.
        tv::ContainerWriter w(target, kSignature);
        const std::int32_t a[3] = {1, 2, 3};
        w.record("ALPHA", 1, 0, a, 3);
    }
    EXPECT_EQ(read_all(target), "previous project");

    // A read-only target is refused before anything is written.
    fs::permissions(target,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    tv::ContainerWriter w(target, kSignature);
    EXPECT_FALSE(w.is_open());
    EXPECT_EQ(w.failure_reason(), tv::CreateFailure::ReadOnly);
    // Calling finish on a writer that did not open reports failure and leaves the target as it
    // was.
    EXPECT_FALSE(w.finish());
    EXPECT_EQ(read_all(target), "previous project");
}

// Positions are padded on the left to 8 characters, which gives the blanks in the read error
// messages above; longer numbers are not cut.
TEST(Container, PositionText) {
    EXPECT_EQ(tv::position_text(0), "       0");
    EXPECT_EQ(tv::position_text(99999999), "99999999");
    EXPECT_EQ(tv::position_text(123456789012), "123456789012") << "wider than 8 when needed";
}
