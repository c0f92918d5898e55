// Byte-level file access: open modes, short reads, seeks beyond the end,
// read-only files, failures as -1 with the error state.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/common/testdata.h"

namespace {

class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tv::test::temp_dir();
        InfoError(1);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    static void put(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int open(const std::string& file, int mode) {
        int h = 0;
        IFileOpen(file, h, mode);
        return h;
    }
    static int write(int h, const std::string& bytes) {
        int count = 0;
        IFileWrite(h, bytes.data(), static_cast<int>(bytes.size()), count);
        return count;
    }
    static std::string read(int h, int n, int& count) {
        std::string buf(static_cast<std::size_t>(n > 0 ? n : 0), '?');
        IFileRead(h, buf.data(), n, count);
        buf.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return buf;
    }
    static std::int64_t seek(int h, std::int64_t offset, int origin) {
        std::int64_t pos = 0;
        IFileSeek(h, offset, origin, pos);
        return pos;
    }
    std::string dir_;
};

TEST_F(Files, ModesOpenWhatTheyShould) {
    const std::string f = path("data.bin");
    // Modes 0 and 2 need an existing file.
    EXPECT_EQ(open(f, FILE_READ), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    EXPECT_EQ(InfoErrorRoutine(), "IFileOpen");
    EXPECT_EQ(open(f, FILE_READWRITE), -1);

    // Mode 1 creates, and empties a file that exists.
    int h = open(f, FILE_CREATE);
    ASSERT_GE(h, 1);
    EXPECT_EQ(write(h, "abcdef"), 6);
    int count = 0;
    read(h, 2, count);
    EXPECT_EQ(count, -1);  // written only
    EXPECT_EQ(IFileClose(h), 0);
    EXPECT_EQ(get(f), "abcdef");
    h = open(f, FILE_CREATE);
    ASSERT_GE(h, 1);
    IFileClose(h);
    EXPECT_EQ(get(f), "");

    // Mode 0 reads and refuses writes; mode 2 does both.
    put(f, "abcdef");
    h = open(f, FILE_READ);
    ASSERT_GE(h, 1);
    EXPECT_EQ(read(h, 3, count), "abc");
    EXPECT_EQ(write(h, "x"), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    IFileClose(h);
    h = open(f, FILE_READWRITE);
    ASSERT_GE(h, 1);
    EXPECT_EQ(read(h, 2, count), "ab");
    EXPECT_EQ(write(h, "XY"), 2);
    EXPECT_EQ(read(h, 10, count), "ef");
    IFileClose(h);
    EXPECT_EQ(get(f), "abXYef");

    EXPECT_EQ(open(f, 3), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
}

TEST_F(Files, NamesLoseTheirBlanks) {
    put(path("padded"), "1");
    int h = open("  " + path("padded") + "    ", FILE_READ);
    EXPECT_GE(h, 1);
    IFileClose(h);
    EXPECT_EQ(open("    ", FILE_CREATE), -1);
    EXPECT_EQ(open(std::string(path("padded")) + std::string(1, '\0') + "x", FILE_CREATE), -1);
    EXPECT_EQ(get(path("padded")), "1");
    EXPECT_EQ(open(dir_, FILE_READ), -1);  // a folder is not a file
    EXPECT_EQ(open(dir_, FILE_CREATE), -1);
}

// Only a regular file opens, in every mode: a named pipe (whose open would
// wait for a writer or a reader for ever), a folder, a device and a socket
// are refused at once with their reason, also behind a link, and a link to
// a regular file opens.
TEST_F(Files, OnlyRegularFilesOpen) {
    const std::string fifo = path("last.TVL");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string socket_name = path("sock");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_name.size(), sizeof(address.sun_path));
    socket_name.copy(address.sun_path, socket_name.size());
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const std::string regular = path("regular.bin");
    put(regular, "abc");
    std::filesystem::create_symlink(fifo, path("to pipe"));
    std::filesystem::create_symlink(regular, path("to file"));
    struct Case {
        const char* what;
        std::string name;
        bool opens;
    };
    const Case cases[] = {
        {"a named pipe", fifo, false},     {"a link to a named pipe", path("to pipe"), false},
        {"a folder", dir_, false},         {"a device", "/dev/null", false},
        {"a socket", socket_name, false},  {"a link to a regular file", path("to file"), true},
    };
    for (const Case& c : cases)
        for (int mode : {FILE_READ, FILE_READWRITE, FILE_CREATE}) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
            InfoError(1);
            InfoError(2);
            const int h = open(c.name, mode);
            if (c.opens) {
                EXPECT_GE(h, 1);
                IFileClose(h);
                continue;
            }
            EXPECT_EQ(h, -1);
            EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
            EXPECT_EQ(InfoError(2), FILE_REASON_NOT_A_FILE);
        }
    ::close(s);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";
}

TEST_F(Files, ReadOnlyFilesAreNeitherReplacedNorWritten) {
    const std::string f = path("locked.tvl");
    put(f, "keep me");
    ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    EXPECT_EQ(open(f, FILE_CREATE), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    EXPECT_EQ(open(f, FILE_READWRITE), -1);
    int h = open(f, FILE_READ);
    EXPECT_GE(h, 1);
    IFileClose(h);
    EXPECT_EQ(get(f), "keep me");
    ::chmod(f.c_str(), 0644);
}

TEST_F(Files, ShortReadsAtTheEnd) {
    const std::string f = path("five");
    put(f, "12345");
    int h = open(f, FILE_READ);
    ASSERT_GE(h, 1);
    int count = 0;
    EXPECT_EQ(read(h, 8, count), "12345");
    EXPECT_EQ(count, 5);
    read(h, 8, count);
    EXPECT_EQ(count, 0);
    read(h, 0, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);  // the end of a file is no failure
    read(h, -1, count);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    IFileClose(h);
}

TEST_F(Files, SeeksTellAndRefuseNegativePositions) {
    const std::string f = path("seek");
    put(f, "0123456789");
    int h = open(f, FILE_READ);
    ASSERT_GE(h, 1);
    int count = 0;
    EXPECT_EQ(seek(h, 0, SEEK_FROM_CURRENT), 0);
    EXPECT_EQ(seek(h, 7, SEEK_FROM_START), 7);
    EXPECT_EQ(read(h, 2, count), "78");
    EXPECT_EQ(seek(h, 0, SEEK_FROM_CURRENT), 9);
    EXPECT_EQ(seek(h, -5, SEEK_FROM_CURRENT), 4);
    EXPECT_EQ(read(h, 1, count), "4");
    EXPECT_EQ(seek(h, -6, SEEK_FROM_CURRENT), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    EXPECT_EQ(seek(h, 0, SEEK_FROM_CURRENT), 5);  // unchanged by the failed seek
    EXPECT_EQ(seek(h, 0, 2), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(seek(h, 0, SEEK_FROM_START), 0);
    EXPECT_EQ(read(h, 3, count), "012");
    // Beyond the end: allowed, and reading there finds nothing.
    EXPECT_EQ(seek(h, 5000000000LL, SEEK_FROM_START), 5000000000LL);
    read(h, 4, count);
    EXPECT_EQ(count, 0);
    IFileClose(h);
}

TEST_F(Files, WritingBeyondTheEndFillsTheGapWithZeros) {
    for (int mode : {FILE_CREATE, FILE_READWRITE}) {
        const std::string f = path("gap" + std::to_string(mode));
        put(f, "abc");
        int h = open(f, mode);
        ASSERT_GE(h, 1);
        if (mode == FILE_CREATE) {
            EXPECT_EQ(write(h, "abc"), 3);
        }
        EXPECT_EQ(seek(h, 10, SEEK_FROM_START), 10);
        EXPECT_EQ(write(h, "Z"), 1);
        // Back-patch a count at the start, then carry on at the end.
        EXPECT_EQ(seek(h, 1, SEEK_FROM_START), 1);
        EXPECT_EQ(write(h, "B"), 1);
        EXPECT_EQ(seek(h, 11, SEEK_FROM_START), 11);
        EXPECT_EQ(write(h, "!"), 1);
        IFileClose(h);
        EXPECT_EQ(get(f), std::string("aBc") + std::string(7, '\0') + "Z!") << mode;
    }
}

TEST_F(Files, ReadsOfEverySizeGiveTheFileBytes) {
    // Mixed small and large reads across the read-ahead boundaries, going
    // on, moving back and moving on.
    std::mt19937 rng(7);
    std::string bytes(700000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    const std::string f = path("big");
    put(f, bytes);
    int h = open(f, FILE_READ);
    ASSERT_GE(h, 1);
    const int sizes[] = {4, 240, 3, 65536, 1, 100000, 65535, 2, 131072, 7, 4096};
    std::size_t at = 0;
    for (int round = 0; at < bytes.size(); ++round) {
        int n = sizes[round % std::size(sizes)];
        int count = 0;
        std::string got = read(h, n, count);
        std::size_t expected =
            std::min<std::size_t>(static_cast<std::size_t>(n), bytes.size() - at);
        ASSERT_EQ(static_cast<std::size_t>(count), expected);
        ASSERT_EQ(got, bytes.substr(at, expected)) << "at " << at;
        at += expected;
        if (round % 5 == 4) {  // skip about
            std::int64_t pos = seek(h, -1000, SEEK_FROM_CURRENT);
            at -= 1000;
            ASSERT_EQ(pos, static_cast<std::int64_t>(at));
        }
    }
    // A walker from header to header: a move forward, a small read, then
    // reads that go on from where it stopped, past what the read after the
    // move took in, up to the file's end and over it.
    const int strides[] = {16240, 3, 70000, 600, 65536, 1};
    const int follow[] = {116, 400, 700, 2, 70000};
    at = 0;
    for (int round = 0; at < bytes.size(); ++round) {
        at = std::min(bytes.size(), at + static_cast<std::size_t>(strides[round % std::size(strides)]));
        ASSERT_EQ(seek(h, static_cast<std::int64_t>(at), SEEK_FROM_START), static_cast<std::int64_t>(at));
        for (int k = 0; k <= round % 4; ++k) {
            const int n = follow[(round + k) % std::size(follow)];
            int count = 0;
            const std::string got = read(h, n, count);
            const std::size_t expected = std::min<std::size_t>(static_cast<std::size_t>(n), bytes.size() - at);
            ASSERT_EQ(static_cast<std::size_t>(count), expected) << "at " << at;
            ASSERT_EQ(got, bytes.substr(at, expected)) << "at " << at;
            at += expected;
        }
    }
    IFileClose(h);
}

// A read into several pieces fills them in turn with the file's bytes from
// the position on, empty pieces and more pieces than one system call takes
// among them, up to the file's end; the position moves on by what came, and
// a small read after it (through the read-ahead) goes on from there.
TEST_F(Files, ReadsIntoPiecesFillThemInTurn) {
    std::mt19937 rng(11);
    std::string bytes(300000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    const std::string f = path("pieces");
    put(f, bytes);
    struct Case {
        std::int64_t from;
        std::vector<std::size_t> sizes;
    };
    std::vector<std::size_t> many(3000, 7);  // more than IOV_MAX pieces
    many[5] = 0;
    const Case cases[] = {
        {0, {32}},
        {100, {0, 492, 64000, 0, 4, 492, 64000}},
        {1, many},
        {299000, {600, 600, 600}},  // past the end: 1000 bytes come
        {300000, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << ", " << c.sizes.size() << " pieces");
        const int h = open(f, FILE_READ);
        ASSERT_GE(h, 1);
        ASSERT_EQ(seek(h, c.from, SEEK_FROM_START), c.from);
        std::vector<std::string> room;
        for (std::size_t n : c.sizes) room.emplace_back(n, '?');
        std::vector<FilePiece> pieces;
        for (std::string& r : room) pieces.push_back({r.data(), r.size()});
        std::int64_t count = -1;
        IFileReadPieces(h, pieces.data(), pieces.size(), count);
        std::size_t at = static_cast<std::size_t>(c.from), total = 0;
        for (std::size_t n : c.sizes) total += n;
        const std::size_t expected = std::min(total, bytes.size() - at);
        ASSERT_EQ(count, static_cast<std::int64_t>(expected));
        for (const std::string& r : room) {
            const std::size_t got = std::min(r.size(), bytes.size() - std::min(at, bytes.size()));
            ASSERT_EQ(r.substr(0, got), bytes.substr(std::min(at, bytes.size()), got)) << "at " << at;
            ASSERT_EQ(r.substr(got), std::string(r.size() - got, '?')) << "at " << at;
            at += r.size();
        }
        EXPECT_EQ(seek(h, 0, SEEK_FROM_CURRENT), c.from + static_cast<std::int64_t>(expected));
        int n = 0;
        const std::string next = read(h, 5, n);
        EXPECT_EQ(next, bytes.substr(std::min(bytes.size(), static_cast<std::size_t>(c.from) + expected), 5));
        IFileClose(h);
    }
    std::int64_t count = 0;
    IFileReadPieces(987654, nullptr, 0, count);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
}

TEST_F(Files, ReadsSeeWritesMadeSince) {
    const std::string f = path("shared");
    put(f, "aaaaaaaa");
    int h = open(f, FILE_READWRITE);
    int other = open(f, FILE_READ);
    ASSERT_GE(h, 1);
    ASSERT_GE(other, 1);
    int count = 0;
    EXPECT_EQ(read(h, 2, count), "aa");
    EXPECT_EQ(read(other, 2, count), "aa");
    EXPECT_EQ(write(h, "bb"), 2);  // bytes 2-3 through the first handle
    seek(h, 0, SEEK_FROM_START);
    EXPECT_EQ(read(h, 8, count), "aabbaaaa");
    EXPECT_EQ(read(other, 6, count), "bbaaaa");
    IFileClose(h);
    IFileClose(other);
}

TEST_F(Files, CharacterFormsAndStaleHandles) {
    const std::string f = path("chars");
    int h = open(f, FILE_CREATE);
    ASSERT_GE(h, 1);
    int count = 0;
    IFileWriteChar(h, "AB", 5, count);  // made up with blanks
    EXPECT_EQ(count, 5);
    IFileWriteChar(h, "CDEFG", 2, count);
    EXPECT_EQ(count, 2);
    IFileClose(h);
    EXPECT_EQ(get(f), "AB   CD");

    h = open(f, FILE_READ);
    std::string text = "old contents";
    IFileReadChar(h, text, 4, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(text, "AB  ");
    IFileReadChar(h, text, 10, count);
    EXPECT_EQ(text, " CD");
    EXPECT_EQ(IFileClose(h), 0);

    // A closed handle is never handed out again and fails everywhere.
    int again = open(f, FILE_READ);
    EXPECT_NE(again, h);
    IFileReadChar(h, text, 4, count);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    EXPECT_EQ(InfoErrorRoutine(), "IFileReadChar");
    IFileWrite(-1, "x", 1, count);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(seek(h, 0, SEEK_FROM_START), -1);
    EXPECT_EQ(IFileClose(h), 0);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    IFileClose(again);
}

}  // namespace
