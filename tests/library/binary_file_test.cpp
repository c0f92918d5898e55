/*
 * Checks file access by integer handle, byte swapping, and writes that reach their target at a
 * commit. Each test lays out real files in a temporary folder with the small helpers, runs the
 * calls, then reads the bytes and the folder's names back, so stray or changed files show up as
 * well as wrong return values. Read and write calls share one result rule: 0 when all went
 * through, the number of missing bytes on a short read, and n + 1 on failure. The safe-write tests
 * follow a handle from creation through writing to commit or abandon, and look at the target
 * before and after. The injected write failure is state outside the tests' own objects, so it has
 * to be switched off again.
 */
#include "library/binary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/common/other_user.h"
#include "tests/common/testdata.h"

namespace {

namespace fs = std::filesystem;

// Hands the path back so that a test can create a file and name it in one statement. The length is
// passed on its own, so zero bytes inside the text are written too, and the stream is closed
// before the caller goes on.
std::string write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Stream-buffer iterators take the bytes as they are, blanks and line ends included. A file that
// cannot be opened gives an empty string as well, so an empty result alone does not prove that the
// file exists.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes away the three write bits and leaves the others, so the file stays as readable as it was.
void make_read_only(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no set order; sorting lets a test compare them with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// The number of files the process has open.
int open_descriptors() {
    // Walking the folder opens a descriptor of its own, which is counted too. The number is
    // therefore good for comparing two calls, not as an exact count. It needs Linux's /proc.
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Switches the injected write failure off when the test is left, also when an ASSERT returns
// early; otherwise the writes of later tests in the same process would fail.
struct WriteFailureOff {
    ~WriteFailureOff() { tv::fail_writes_after(-1); }
};

}  // namespace

// A short read gives what is missing: 8 bytes asked with 5 left gives 3. Nothing left gives n
// itself, so failure needs the separate value n + 1. A negative count gives 1, the failure value
// for a count of 0.
TEST(BinaryFile, ReadsGiveTheShortfall) {
    std::string path = write_bytes(tv::test::temp_dir() + "/five.bin", "ABCDE");
    int h = IOPNRLY(path);
    ASSERT_GE(h, 0);
    char buf[16];
    struct Case {
        const char* what;
        int position;
        int n;
        int want;
    };
    const Case cases[] = {
        {"all bytes present", 0, 5, 0},     {"5 of 8 bytes remain", 0, 8, 3},
        {"nothing left", 5, 8, 8},          {"zero bytes", 2, 0, 0},
        {"zero bytes at the end", 5, 0, 0}, {"negative count", 0, -1, 1},
    };
    for (const Case& c : cases) {
        // Each case sets its own position, so it does not depend on how far the read before it
        // moved the handle.
        ASSERT_EQ(ISETFIL(h, c.position), 0);
        EXPECT_EQ(JREDFIL(h, buf, c.n), c.want) << c.what;
    }
    // The variable h keeps its old number after the close; the IREDFIL check below depends on that
    // to show that a closed handle is refused with 4 + 1 = 5.
    ICLSFIL(h);
    EXPECT_EQ(JREDFIL(-1, buf, 8), 9) << "a failed kit read gives n + 1";
    EXPECT_EQ(IREDFIL(h, buf, 4), 5) << "a closed handle fails";
    EXPECT_EQ(JRITFIL(-1, buf, 0), 1) << "even 0 bytes on no file fail";
}

TEST(BinaryFile, ReadOnlyFileClosesOnEveryWayOut) {
    const std::string dir = tv::test::temp_dir();
    const std::string path = write_bytes(dir + "/held.bin", "ABCDE");
    const std::string locked = write_bytes(dir + "/held_locked.bin", "keep me");
    make_read_only(locked);
    // The baseline for the later counts; it is taken with no file of this test open.
    const int before = open_descriptors();
    char buf[8];

    // Open and read; a read-only file opens too, and no write goes through.
    int held = -1;
    {
        tv::ReadOnlyFile file(path);
        ASSERT_TRUE(file.is_open());
        // Kept outside the scope so that the number can be tried again once the object is gone.
        held = file.handle();
        EXPECT_EQ(IREDFIL(held, buf, 5), 0);
        EXPECT_EQ(std::string(buf, 5), "ABCDE");
        tv::ReadOnlyFile second(locked);
        ASSERT_TRUE(second.is_open());
        EXPECT_EQ(JRITFIL(second.handle(), buf, 3), 4) << "a read-only handle takes no write";
        // Both objects are alive here, and each holds one descriptor.
        EXPECT_EQ(open_descriptors(), before + 2);
    }
    // One byte asked and 2 returned is the failure value n + 1. A handle still open at the end of
    // the file would give 1, so the two cases cannot be confused.
    EXPECT_EQ(IREDFIL(held, buf, 1), 2) << "closed at the end of its scope";
    EXPECT_EQ(open_descriptors(), before);

    // A missing file, a folder and a blank name open nothing and close
    // nothing: the failed open stays the kit's last error.
    for (const std::string& name : {dir + "/missing.bin", dir, std::string("   ")}) {
        // The result is dropped on purpose: the call is there so that an error left by an earlier
        // step is not taken for this open's.
        InfoError(1);
        {
            tv::ReadOnlyFile file(name);
            EXPECT_FALSE(file.is_open()) << name;
            EXPECT_EQ(file.handle(), -1) << name;
        }
        // Asked after the inner scope has ended, so the destructor has already run. Had it tried
        // to close handle -1 and failed, another routine's name could stand here.
        EXPECT_EQ(InfoErrorRoutine(), "IFileOpen") << name;
        EXPECT_NE(InfoError(1), KIT_ERR_NONE) << name;
    }

    // Every way out of a reader: its end, an early return, an exception.
    const auto reader = [&](int way) {
        // The object is local to the lambda while held belongs to the test, so the handle number
        // outlives each way out: 0 reads to the end, 1 returns early, 2 throws.
        tv::ReadOnlyFile file(path);
        held = file.handle();
        if (way == 1) return false;
        if (way == 2) throw std::bad_alloc();
        return IREDFIL(file.handle(), buf, 5) == 0;
    };
    for (int way : {0, 1, 2}) {
        try {
            reader(way);
        } catch (const std::bad_alloc&) {
        }
        // Makes sure that the file did open. With held at -1 the read below would fail as well and
        // would prove nothing about closing.
        EXPECT_GE(held, 0) << way;
        EXPECT_EQ(IREDFIL(held, buf, 1), 2) << "way out " << way;
        EXPECT_EQ(open_descriptors(), before) << "way out " << way;
    }
}

// Writes values of several types one after another, checks the raw bytes on disk, then reads them
// back in the same order. No length or type marker lies between the items, so the reader has to
// ask for the same sizes.
TEST(BinaryFile, TypedEntriesMoveBytesVerbatim) {
    std::string path = tv::test::temp_dir() + "/typed.bin";
    int h = MAKEFIL(path);
    ASSERT_GE(h, 0);
    const std::int16_t i2[2] = {0x0102, -2};
    const float f4 = 1.0f;
    const double f8 = -2.5;
    // Two 4-byte members leave no padding, so the struct takes 8 bytes in the file.
    struct Pair {
        std::int32_t a;
        float b;
    } pair{7, 0.5f};
    EXPECT_EQ(JRITFIL(h, i2, 4), 0);
    EXPECT_EQ(JRITFIL(h, &f4, 4), 0);
    EXPECT_EQ(JRITFIL(h, &f8, 8), 0);
    EXPECT_EQ(JRITFIL(h, &pair, 8), 0);
    EXPECT_EQ(IRITFIL(h, "AB", 4), 0) << "a short text is made up with blanks";
    EXPECT_EQ(IRITFIL(h, "LONGER", 3), 0) << "a long text is cut";
    ICLSFIL(h);

    std::string bytes = read_all(path);
    // 4 + 4 + 8 + 8 bytes of numbers make 24, and the texts add 4 and 3, giving 31. The texts
    // therefore start at offset 24.
    ASSERT_EQ(bytes.size(), 31u);
    // The low byte comes first: 0x0102 is stored as 02 01, and -2 (0xFFFE) as FE FF.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x01\xfe\xff", 4));
    // 1.0f is 0x3F800000, stored low byte first. The length 4 is needed because the literal begins
    // with zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x00\x00\x80\x3f", 4));
    EXPECT_EQ(bytes.substr(24), "AB  LON");

    h = IOPNRLY(path);
    ASSERT_GE(h, 0);
    std::int16_t r2[2];
    float r4;
    double r8;
    Pair rp{};
    EXPECT_EQ(JREDFIL(h, r2, 4), 0);
    EXPECT_EQ(JREDFIL(h, &r4, 4), 0);
    EXPECT_EQ(JREDFIL(h, &r8, 8), 0);
    EXPECT_EQ(JREDFIL(h, &rp, 8), 0);
    EXPECT_EQ(r2[0], 0x0102);
    EXPECT_EQ(r2[1], -2);
    EXPECT_EQ(r4, 1.0f);
    EXPECT_EQ(r8, -2.5);
    EXPECT_EQ(rp.a, 7);
    EXPECT_EQ(rp.b, 0.5f);
    std::string text;
    EXPECT_EQ(ICREDFIL(h, text, 4), 0);
    EXPECT_EQ(text, "AB  ");
    // The text comes out at the length asked for even when the file runs short: three bytes read,
    // three blanks added, and the 3 missing ones reported. A negative count gives an empty text,
    // and a closed handle gives blanks along with n + 1.
    EXPECT_EQ(ICREDFIL(h, text, 6), 3) << "3 of 6 bytes remain";
    EXPECT_EQ(text, "LON   ") << "the missing bytes are blanks";
    EXPECT_EQ(ICREDFIL(h, text, -3), 1);
    EXPECT_EQ(text, "");
    ICLSFIL(h);
    EXPECT_EQ(ICREDFIL(h, text, 2), 3);
    EXPECT_EQ(text, "  ");
}

// Compares the three ways to open: IOPNRLY for reading, IOPNFIL for reading and writing in place,
// and MAKEFIL for a file started empty. A refused open gives -1 and must leave the file's contents
// alone.
TEST(BinaryFile, OpenModesAndReadOnlyFiles) {
    std::string dir = tv::test::temp_dir();
    std::string writable = write_bytes(dir + "/w.bin", "old contents");
    std::string locked = write_bytes(dir + "/r.bin", "keep me");
    make_read_only(locked);

    EXPECT_EQ(IOPNFIL(dir + "/missing.bin"), -1);
    EXPECT_EQ(IOPNRLY(dir + "/missing.bin"), -1);
    EXPECT_EQ(IOPNFIL("   "), -1) << "a blank name fails";

    // A read-only file opens for reading, not for writing.
    EXPECT_EQ(IOPNFIL(locked), -1);
    int h = IOPNRLY("  " + locked + "   ");
    ASSERT_GE(h, 0) << "blanks around the name are dropped";
    char buf[7];
    EXPECT_EQ(IREDFIL(h, buf, 7), 0);
    EXPECT_EQ(std::string(buf, 7), "keep me");
    EXPECT_EQ(JRITFIL(h, buf, 3), 4) << "writing on a read-only handle fails";
    ICLSFIL(h);

    // MAKEFIL empties a writable file and refuses a read-only one.
    h = MAKEFIL(writable);
    ASSERT_GE(h, 0);
    ICLSFIL(h);
    EXPECT_EQ(read_all(writable), "");
    EXPECT_EQ(MAKEFIL(locked), -1);
    // Checked after the refusal, because a call that emptied the file first and failed later would
    // also return -1.
    EXPECT_EQ(read_all(locked), "keep me");
    EXPECT_EQ(MAKEFIL(dir), -1) << "a folder is no file";

    // IOPNFIL reads and writes in place.
    write_bytes(writable, "abcdef");
    // Opening this way keeps the contents: two bytes written at position 2 replace "cd", and the
    // bytes on both sides stay.
    h = IOPNFIL(writable);
    ASSERT_GE(h, 0);
    EXPECT_EQ(ISETFIL(h, 2), 0);
    EXPECT_EQ(IRITFIL(h, "XY", 2), 0);
    ICLSFIL(h);
    EXPECT_EQ(read_all(writable), "abXYef");
}

// ISETFIL takes a position from the start and returns 0 or -1. IADVFIL moves relative to the
// handle, returns the same codes and gives the new position through its last argument, or -1 there
// when it fails.
TEST(BinaryFile, SeeksAndPositions) {
    std::string path = write_bytes(tv::test::temp_dir() + "/seek.bin", "0123456789");
    int h = IOPNRLY(path);
    ASSERT_GE(h, 0);
    char c;
    // A value that none of the calls below should give, so the 0 expected next shows that the
    // argument was really written.
    std::int64_t pos = -5;
    EXPECT_EQ(IADVFIL(h, 0, pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(IADVFIL(h, 4, pos), 0);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(IREDFIL(h, &c, 1), 0);
    EXPECT_EQ(c, '4');
    EXPECT_EQ(IADVFIL(h, 0, pos), 0);
    EXPECT_EQ(pos, 5) << "n = 0 asks where the handle is";
    // From 5 back 2 gives 3. The next move, back 4, would end at -1, so it is refused and the
    // handle stays at 3.
    EXPECT_EQ(IADVFIL(h, -2, pos), 0);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(IADVFIL(h, -4, pos), -1) << "before the start";
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(IADVFIL(h, 0, pos), 0);
    EXPECT_EQ(pos, 3) << "a failed move leaves the position";
    EXPECT_EQ(ISETFIL(h, 0), 0);
    EXPECT_EQ(IREDFIL(h, &c, 1), 0);
    EXPECT_EQ(c, '0') << "ISETFIL to 0 rewinds";
    EXPECT_EQ(ISETFIL(h, -1), -1);
    // The position lies far beyond the ten bytes, which a seek allows; nothing is written, so the
    // file does not grow. The low 32 bits of 5 << 32 are all zero, so a position cut to 32 bits
    // would come back as 0 below.
    EXPECT_EQ(ISETFIL(h, std::int64_t{5} << 32), 0) << "64-bit positions";
    EXPECT_EQ(IADVFIL(h, 0, pos), 0);
    EXPECT_EQ(pos, std::int64_t{5} << 32);
    ICLSFIL(h);
    EXPECT_EQ(ISETFIL(h, 0), -1);
    EXPECT_EQ(IADVFIL(h, 0, pos), -1);
    EXPECT_EQ(pos, -1);
}

// The next n bytes, item after item, from where the handle stood: items
// within a block, across blocks, larger than a block, of no bytes; an item
// that the file ends in gives null, and a shorter one after it what is left.
TEST(BinaryFile, BlockReaderHandsOutTheFileItemByItem) {
    std::string bytes(5000, '\0');
    // Multiplying by 7 alone would repeat every 256 bytes, which would hide data taken from a
    // wrong block. The second term shifts the pattern: byte 0 is 0, while byte 256 is 1792 + 1,
    // which is 1 modulo 256.
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 + k / 251);
    const std::string path = write_bytes(tv::test::temp_dir() + "/blocks.bin", bytes);
    struct Case {
        const char* what;
        std::size_t block;
        std::vector<std::size_t> items;
    };
    // In the first case the sizes add up to exactly 64, 128 and 192, so items end right on a
    // block's edge; then 65 bytes exceed a block. In the last case 40 + 4000 + 900 is 4940: 200
    // more would pass 5000 and give null, yet the single byte at 4940 is still handed out.
    const Case cases[] = {
        {"items within and across blocks", 64, {10, 20, 30, 4, 64, 1, 63, 65, 0, 2}},
        {"items larger than the block", 16, {100, 3, 1000, 17}},
        {"one block holds them all", 1 << 20, {240, 4000, 700}},
        {"items up to the end and beyond it", 512, {4000, 900, 200, 1}},
    };
    for (const Case& c : cases) {
        const tv::ReadOnlyFile file(path);
        ASSERT_TRUE(file.is_open());
        // Starting at 40 rather than 0 shows that the reader goes on from the handle's position.
        ASSERT_EQ(ISETFIL(file.handle(), 40), 0);
        tv::BlockReader in(file.handle(), c.block);
        std::size_t at = 40;
        for (std::size_t n : c.items) {
            const std::uint8_t* got = in.next(n);
            if (at + n > bytes.size()) {
                EXPECT_EQ(got, nullptr) << c.what << " at " << at;
                // The expected position stays where it is after an item that does not fit, so the
                // next item is looked for at the same place.
                continue;
            }
            // Holds for the item of 0 bytes too: null means that the file ended, not that the item
            // is empty.
            ASSERT_NE(got, nullptr) << c.what << " at " << at;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(got), n), bytes.substr(at, n)) << c.what << " at " << at;
            at += n;
        }
    }
}

// The count is in words, not bytes, and a count of 0 or below changes nothing. The case with one
// of two words checks that bytes after the counted ones stay as they were.
TEST(ByteOrder, SwapsReverseWordsInPlace) {
    auto bytes = [](std::initializer_list<int> v) {
        std::vector<std::uint8_t> b;
        for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
        return b;
    };
    struct Case {
        const char* what;
        int width;
        int n;
        std::vector<std::uint8_t> in, want;
    };
    const Case cases[] = {
        {"F4SWAP one word", 4, 1, bytes({1, 2, 3, 4}), bytes({4, 3, 2, 1})},
        {"F8SWAP one word", 8, 1, bytes({1, 2, 3, 4, 5, 6, 7, 8}), bytes({8, 7, 6, 5, 4, 3, 2, 1})},
        {"I2SWAP two words", 2, 2, bytes({1, 2, 3, 4}), bytes({2, 1, 4, 3})},
        {"I2SWAP one of two words", 2, 1, bytes({1, 2, 3, 4}), bytes({2, 1, 3, 4})},
        {"F4SWAP two words", 4, 2, bytes({1, 2, 3, 4, 5, 6, 7, 8}),
         bytes({4, 3, 2, 1, 8, 7, 6, 5})},
        {"count 0", 4, 0, bytes({1, 2, 3, 4}), bytes({1, 2, 3, 4})},
        {"count -1", 8, -1, bytes({1, 2, 3, 4, 5, 6, 7, 8}), bytes({1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> b = c.in;
        if (c.width == 2) I2SWAP(b.data(), c.n);
        if (c.width == 4) F4SWAP(b.data(), c.n);
        if (c.width == 8) F8SWAP(b.data(), c.n);
        EXPECT_EQ(b, c.want) << c.what;
        // Reversing a word twice gives the word back, so the same routine converts in either
        // direction.
        if (c.width == 2) I2SWAP(b.data(), c.n);
        if (c.width == 4) F4SWAP(b.data(), c.n);
        if (c.width == 8) F8SWAP(b.data(), c.n);
        EXPECT_EQ(b, c.in) << c.what << ": swapping twice restores";
    }
}

// Copies big-endian bytes into typed variables, swaps them in place and reads the values, which
// come out right on a little-endian machine. F4SWAP serves 4-byte integers as well as floats,
// since it reorders bytes without looking at the value.
TEST(ByteOrder, TypedBuffersConvertBigEndianValues) {
    // Big-endian file words as they arrive from a trace file.
    std::int16_t i2[2];
    std::memcpy(i2, "\x01\x02\xff\xfe", 4);
    I2SWAP(i2, 2);
    EXPECT_EQ(i2[0], 0x0102);
    EXPECT_EQ(i2[1], -2);
    float f4[1];
    std::memcpy(f4, "\x3f\x80\x00\x00", 4);
    F4SWAP(f4, 1);
    EXPECT_EQ(f4[0], 1.0f);
    std::int32_t i4[1];
    // Big-endian 00 00 01 00 is 0x100, that is 256.
    std::memcpy(i4, "\x00\x00\x01\x00", 4);
    F4SWAP(i4, 1);
    EXPECT_EQ(i4[0], 256);
    double f8[1];
    std::memcpy(f8, "\xc0\x04\x00\x00\x00\x00\x00\x00", 8);
    F8SWAP(f8, 1);
    EXPECT_EQ(f8[0], -2.5);
}

// Within each byte the low nibble comes first, and a nibble of 8 or more stands for itself minus
// 16. So 0x9F gives 15 - 16 = -1 and then 9 - 16 = -7, and 0x70 gives 0 and 7.
TEST(ByteOrder, SplexpGivesFourSignedNibbles) {
    struct Case {
        std::uint8_t b1, b2;
        int e1, e2, e3, e4;
    };
    const Case cases[] = {
        {0x9F, 0x70, -1, -7, 0, 7},
        {0x00, 0xFF, 0, 0, -1, -1},
        {0x88, 0x77, -8, -8, 7, 7},
        {0x21, 0x43, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        // 99 lies outside the nibble range of -8 to 7, so an output that was not written is
        // noticed.
        int e1 = 99, e2 = 99, e3 = 99, e4 = 99;
        SPLEXP(c.b1, c.b2, e1, e2, e3, e4);
        // The casts make the message show the bytes as numbers; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(e1, c.e1) << int(c.b1) << " " << int(c.b2);
        EXPECT_EQ(e2, c.e2) << int(c.b1) << " " << int(c.b2);
        EXPECT_EQ(e3, c.e3) << int(c.b1) << " " << int(c.b2);
        EXPECT_EQ(e4, c.e4) << int(c.b1) << " " << int(c.b2);
    }
}

TEST(SafeWrite, CommitReplacesTheTargetAndLeavesNoTemporaryFile) {
    std::string dir = tv::test::temp_dir();
    std::string target = write_bytes(dir + "/project.tvl", "previous copy");
    // Starts at a failure value, so the None expected below must have been set by the call.
    tv::CreateFailure why = tv::CreateFailure::Failed;
    int h = tv::create_file_safely(" " + target + "  ", &why);
    ASSERT_GE(h, 0);
    EXPECT_EQ(why, tv::CreateFailure::None);
    EXPECT_EQ(IRITFIL(h, "new copy", 8), 0);
    EXPECT_EQ(read_all(target), "previous copy") << "the target is untouched while writing";
    EXPECT_EQ(folder_names(dir).size(), 2u) << "the temporary file lies beside the target";
    EXPECT_EQ(tv::commit_file(h), 0);
    EXPECT_EQ(read_all(target), "new copy");
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"project.tvl"});

    // A target that does not exist yet appears at the commit.
    std::string fresh = dir + "/fresh.sdv";
    // The class runs the same steps as the functions above: it holds the handle, and the name
    // appears when commit succeeds.
    tv::SafeFile file(fresh);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(IRITFIL(file.handle(), "x", 1), 0);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(file.commit(), 0);
    EXPECT_EQ(read_all(fresh), "x");
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"fresh.sdv", "project.tvl"}));
}

TEST(SafeWrite, FailedOrAbandonedWriteKeepsTheOriginal) {
    WriteFailureOff off;
    std::string dir = tv::test::temp_dir();
    std::string target = write_bytes(dir + "/shot.sdv", "the user's data");

    // A write that fails part way (a full disk): the writer gives up.
    tv::fail_writes_after(10);
    {
        // The inner scope matters: the object is left without a commit, and its destructor has to
        // remove the temporary file before the folder is checked.
        tv::SafeFile file(target);
        ASSERT_TRUE(file.is_open());
        std::vector<char> block(8, 'z');
        // The limit is 10 bytes. The first 8 fit and the next 8 would make 16, so that write fails
        // with 8 + 1. The single byte after it would fit within 10 but fails too, because a
        // failure once met stays in force.
        EXPECT_EQ(JRITFIL(file.handle(), block.data(), 8), 0);
        EXPECT_EQ(JRITFIL(file.handle(), block.data(), 8), 9) << "the injected failure";
        EXPECT_EQ(JRITFIL(file.handle(), block.data(), 1), 2) << "later writes fail too";
    }
    // Switched off before the second half, whose own write has to succeed.
    tv::fail_writes_after(-1);
    EXPECT_EQ(read_all(target), "the user's data");
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"shot.sdv"});

    // An explicit abandon (a cancelled write) does the same.
    int h = tv::create_file_safely(target);
    ASSERT_GE(h, 0);
    EXPECT_EQ(IRITFIL(h, "half", 4), 0);
    tv::abandon_file(h);
    EXPECT_EQ(read_all(target), "the user's data");
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"shot.sdv"});
    EXPECT_EQ(tv::commit_file(h), -1) << "an abandoned handle cannot be committed";
}

TEST(SafeWrite, RefusesReadOnlyTargetsAndFolders) {
    std::string dir = tv::test::temp_dir();
    std::string locked = write_bytes(dir + "/locked.tvl", "read-only data");
    make_read_only(locked);
    const std::string pipe = dir + "/pipe.tvl";
    // A pipe exists under its name but is no regular file, so replacing it at a commit would
    // destroy it. The name list at the end shows that it is still there.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    struct Case {
        const char* what;
        std::string target;
        tv::CreateFailure want;
        std::string reason;  // create_failure_reason's line
    };
    // An empty reason means that create_failure_reason has no line of its own for that failure.
    // The folder cases name the folder rather than the file. The name of 256 letters is one byte
    // over the usual Linux limit of 255.
    const Case cases[] = {
        {"read-only file", locked, tv::CreateFailure::ReadOnly, ""},
        {"a folder", dir, tv::CreateFailure::Failed, ""},
        {"a named pipe", pipe, tv::CreateFailure::Failed, ""},
        {"a missing folder", dir + "/no/such/file.tvl", tv::CreateFailure::NoFolder,
         "The folder does not exist: " + dir + "/no/such"},
        {"a file in its folder's place", locked + "/file.tvl", tv::CreateFailure::NoFolder,
         "In the folder's place there is a file: " + locked},
        {"a name longer than its folder allows", dir + "/" + std::string(256, 'n'),
         tv::CreateFailure::NameTooLong, "The file name is too long for its folder"},
        {"a blank name", "    ", tv::CreateFailure::Failed, ""},
    };
    for (const Case& c : cases) {
        tv::CreateFailure why = tv::CreateFailure::None;
        EXPECT_EQ(tv::create_file_safely(c.target, &why), -1) << c.what;
        EXPECT_EQ(why, c.want) << c.what;
        EXPECT_EQ(tv::create_failure_reason(why, c.target), c.reason) << c.what;
        // The class has to report the same failure as the function, and commit on an object that
        // did not open gives -1.
        tv::SafeFile file(c.target);
        EXPECT_FALSE(file.is_open()) << c.what;
        EXPECT_EQ(file.failure(), c.want) << c.what;
        EXPECT_EQ(file.commit(), -1) << c.what;
    }
    EXPECT_EQ(read_all(locked), "read-only data");
    // Checked after all the cases, so a temporary file left by any refused one would appear here.
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"locked.tvl", "pipe.tvl"}));
}

// A target of any name its folder holds is written: the temporary file
// beside it has a short name of its own.
TEST(SafeWrite, TheLongestNamesAreWritten) {
    // 255 bytes is the usual limit for a name, so a temporary name made by adding to the target's
    // would not fit. At 246 the same happens once ten or more characters are added.
    for (std::size_t length : {std::size_t{246}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string dir = tv::test::temp_dir();
        const std::string target = write_bytes(dir + "/" + std::string(length, 'p'), "previous");
        tv::SafeFile file(target);
        ASSERT_TRUE(file.is_open());
        EXPECT_EQ(IRITFIL(file.handle(), "new copy", 8), 0);
        EXPECT_EQ(file.commit(), 0);
        EXPECT_EQ(read_all(target), "new copy");
        EXPECT_EQ(folder_names(dir), std::vector<std::string>{std::string(length, 'p')});
    }
}

// A folder that may not be written is told apart from a read-only file, and
// the reason names the folder.
TEST(SafeWrite, AFolderThatMayNotBeWrittenIsTheReason) {
    const std::string dir = tv::test::temp_dir();
    const std::string target = write_bytes(dir + "/project.tvl", "the user's data");
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);  // the file itself may be written
    // Replacing a file by a rename needs write permission on the folder, not on the file. With the
    // file at 0666 and the folder at 0555, only the folder can be the cause.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    tv::CreateFailure why = tv::CreateFailure::None;
    int handle = 0;
    {
        // The permission bits do not hold back the superuser, so the call runs under another
        // identity. The block keeps that to this one call; setting the folder's mode back
        // afterwards takes its owner's rights.
        tv::test::AsOtherUser user;
        if (!user.active()) {
            ::chmod(dir.c_str(), 0755);
            // GTEST_SKIP returns from the test, which is why the folder's mode is put back before
            // it.
            GTEST_SKIP() << "the file-system identity cannot be changed";
        }
        handle = tv::create_file_safely(target, &why);
    }
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(why, tv::CreateFailure::FolderNotWritable);
    EXPECT_EQ(tv::create_failure_reason(why, target), "The folder cannot be written: " + dir);
    EXPECT_EQ(read_all(target), "the user's data");
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"project.tvl"});
}

TEST(SafeWrite, FailedRenameRemovesTheTemporaryFile) {
    std::string dir = tv::test::temp_dir();
    std::string target = dir + "/result.xyz";
    int h = tv::create_file_safely(target);
    ASSERT_GE(h, 0);
    EXPECT_EQ(IRITFIL(h, "data", 4), 0);
    // Something else takes the name meanwhile: a folder that a file cannot replace.
    fs::create_directory(target);
    // With a file inside, the folder cannot be removed as an empty one could, so nothing can clear
    // the name for the rename.
    write_bytes(target + "/inside", "x");
    EXPECT_EQ(tv::commit_file(h), -1);
    EXPECT_TRUE(fs::is_directory(target));
    // The folder is the one name left, so the failed commit has also deleted its temporary file.
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"result.xyz"});
}

// A project reached through a link, or shared with a group, is the same file
// after a save: the link still names it, the file it names holds the new
// contents, and its owner, group and permission bits are as they were.
TEST(SafeWrite, KeepsLinksAndTheFilesOwnerGroupAndPermissions) {
    // Each value is one way in which the name given to SafeFile reaches the real file. The real
    // file lies in data and the links in work, so a temporary file or a replaced link in the wrong
    // folder can be told by its place.
    enum class Link { None, Absolute, Relative, Chain, Dangling };
    struct Case {
        const char* what;
        Link link;
        fs::perms mode;
    };
    const fs::perms rw_rw_r = fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::group_write |
                              fs::perms::others_read;
    const fs::perms rw_r = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        {"a plain file shared with its group (0664)", Link::None, rw_rw_r},
        {"a plain file of the owner alone (0600)", Link::None, rw},
        {"an absolute link to a file in another folder", Link::Absolute, rw_r},
        {"a relative link", Link::Relative, rw_rw_r},
        {"a link to a link", Link::Chain, rw_rw_r},
        {"a link to a file not made yet", Link::Dangling, rw_rw_r},
    };
    // Only the superuser may give a file another owner; otherwise the file
    // keeps the user's own.
    const bool may_chown = ::geteuid() == 0;
    // As superuser the file gets an owner other than the process itself, so a new file simply left
    // with the writer's ids would fail the check at the end.
    const uid_t owner = may_chown ? 4321 : ::geteuid();
    const gid_t group = may_chown ? 4322 : ::getegid();
    for (const Case& c : cases) {
        const std::string dir = tv::test::temp_dir();
        const std::string data_dir = dir + "/data";
        const std::string work_dir = dir + "/work";
        fs::create_directory(data_dir);
        fs::create_directory(work_dir);
        const std::string real = data_dir + "/line.tvl";
        // For the dangling link the real file is left out, so the link names a file that the
        // commit has to create.
        if (c.link != Link::Dangling) {
            write_bytes(real, "previous copy");
            fs::permissions(real, c.mode);
            ASSERT_EQ(::chown(real.c_str(), owner, group), 0) << c.what;
        }
        std::string named = real;
        switch (c.link) {
            case Link::None: break;
            case Link::Absolute:
            case Link::Dangling:
                named = work_dir + "/line.tvl";
                fs::create_symlink(real, named);
                break;
            case Link::Relative:
                named = work_dir + "/line.tvl";
                // A relative target is resolved from the link's own folder, not from the process's
                // working folder: from work, it leads up and into data.
                fs::create_symlink("../data/line.tvl", named);
                break;
            case Link::Chain:
                fs::create_symlink(real, work_dir + "/first.tvl");
                named = work_dir + "/line.tvl";
                fs::create_symlink("first.tvl", named);
                break;
        }
        const std::vector<std::string> work_before = folder_names(work_dir);

        tv::SafeFile file(named);
        ASSERT_TRUE(file.is_open()) << c.what;
        // The old file and the temporary one make two; behind a dangling link there is just the
        // temporary one.
        EXPECT_EQ(folder_names(data_dir).size(), c.link == Link::Dangling ? 1u : 2u)
            << c.what << ": the temporary file lies beside the file the name reaches";
        EXPECT_EQ(IRITFIL(file.handle(), "new copy", 8), 0) << c.what;
        ASSERT_EQ(file.commit(), 0) << c.what;

        EXPECT_EQ(read_all(real), "new copy") << c.what;
        EXPECT_EQ(read_all(named), "new copy") << c.what;
        // Reading through the name does not prove this: a rename onto the link itself would leave
        // a plain file there with the new contents. is_symlink looks at the name without following
        // it.
        EXPECT_EQ(fs::is_symlink(named), c.link != Link::None) << c.what << ": the link stays a link";
        EXPECT_EQ(folder_names(work_dir), work_before) << c.what;
        EXPECT_EQ(folder_names(data_dir), std::vector<std::string>{"line.tvl"}) << c.what;
        // There was no earlier file, so there is no owner, group or mode to compare with.
        if (c.link == Link::Dangling) continue;
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0) << c.what;
        // st_mode also carries the file type; the mask leaves the permission bits together with
        // set-user, set-group and sticky.
        EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.mode)) << c.what;
        EXPECT_EQ(st.st_uid, owner) << c.what;
        EXPECT_EQ(st.st_gid, group) << c.what;
    }
}
