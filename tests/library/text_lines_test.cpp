// The text line reader and writer shared by the text imports and writers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/text_lines.h"
#include "tests/common/text_encodings.h"
#include "tests/common/testdata.h"

namespace {

std::vector<std::string> lines_of(const std::string& path) {
    const int h = IOPNRLY(path);
    EXPECT_GE(h, 0);
    tv::TextLineReader in(h);
    std::vector<std::string> r;
    std::string line;
    while (in.next(line) == tv::TextLineReader::Result::Line) r.push_back(line);
    // Rewound, the same lines come again.
    EXPECT_TRUE(in.rewind());
    std::size_t k = 0;
    while (in.next(line) == tv::TextLineReader::Result::Line) {
        EXPECT_LT(k, r.size());
        if (k < r.size()) {
            EXPECT_EQ(line, r[k]);
        }
        ++k;
    }
    EXPECT_EQ(k, r.size());
    // At the end the whole file is taken, whatever was dropped or decoded.
    EXPECT_EQ(in.consumed(), IOsFileSize(path));
    ICLSFIL(h);
    return r;
}

void spit(const std::string& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

TEST(TextLines, LineEndsLastLinesAndLongLines) {
    const std::string dir = tv::test::temp_dir();
    const std::string long_line = std::string(256, 'a') + "TAIL";
    // A surrogate pair whose halves fall into two of the reader's chunks.
    std::u16string split_pair;
    std::vector<std::string> split_pair_lines;
    for (int k = 0; k < 327; ++k) {
        split_pair += std::u16string(99, u'f') + u"\n";
        split_pair_lines.push_back(std::string(99, 'f'));
    }
    split_pair += std::u16string(66, u'g') + u"\U0001D11E\n";
    split_pair_lines.push_back(std::string(66, 'g') + "\xF0\x9D\x84\x9E");
    EXPECT_EQ(2 + 2 * split_pair.find(u'\xD834'), 65534u);  // the high half ends the first chunk
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LF and CR LF", "one\ntwo\r\nthree\n", {"one", "two", "three"}},
        {"a last line without its end", "one\r\nlast", {"one", "last"}},
        {"blank lines count", "\n\r\nx\n", {"", "", "x"}},
        {"an empty file", "", {}},
        {"a line is its first 256 bytes", long_line + "\r\nnext\n", {std::string(256, 'a'), "next"}},
        {"a long line across the reader's chunks",
         std::string(70000, 'b') + "\n" + std::string(70000, 'c'), {std::string(256, 'b'), std::string(256, 'c')}},
        // A lone CR (as older systems end lines) once left the whole file one
        // line; CRs before an LF still belong to its end.
        {"lone CRs", "0 100\r10 101\r20 102\r", {"0 100", "10 101", "20 102"}},
        {"CRs before an LF, a lone CR before text, blank lines of lone CRs", "a\r\r\nb\r\rc\r", {"a", "b", "", "c"}},
        {"a CR LF split by the reader's chunks", std::string(65535, 'd') + "\r\nnext\r",
         {std::string(256, 'd'), "next"}},
        {"a lone CR at the end of the reader's chunk", std::string(65535, 'e') + "\rnext",
         {std::string(256, 'e'), "next"}},
        {"a UTF-8 byte-order mark is dropped", "\xEF\xBB\xBF" "0 100\r\n", {"0 100"}},
        // UTF-16 was read byte by byte: "0 100" came as "0", NUL, " ", ...
        {"UTF-16 little-endian", tv::test::utf16(u"0 100\r\nH\u00f6he \U0001D11E\r\n", true),
         {"0 100", "H\xC3\xB6he \xF0\x9D\x84\x9E"}},
        {"UTF-16 big-endian with lone CRs", tv::test::utf16(u"0 100\r10 101", false), {"0 100", "10 101"}},
        {"UTF-16 across the reader's chunks", tv::test::utf16(split_pair, true), split_pair_lines},
        {"UTF-16 units that are no character", tv::test::utf16(u"a", true) + std::string("\x00\xD8" "b\x00" "c", 5),
         {"a\xEF\xBF\xBD" "b\xEF\xBF\xBD"}},
        {"a file of only a mark", "\xFE\xFF", {}},
        // UTF-16 without its mark was read byte by byte, every other byte NUL.
        {"UTF-16 little-endian without its mark", tv::test::utf16(u"0 100\r\n10 101\r\n20 102\r\n", true).substr(2),
         {"0 100", "10 101", "20 102"}},
        {"UTF-16 big-endian without its mark, lone CRs", tv::test::utf16(u"0 100\r10 101\r20 102", false).substr(2),
         {"0 100", "10 101", "20 102"}},
        {"UTF-16 without its mark, shorter than 16 units", tv::test::utf16(u"0 1\n2 3", true).substr(2), {"0 1", "2 3"}},
        {"UTF-16 without its mark, across the reader's chunks", tv::test::utf16(split_pair, true).substr(2),
         split_pair_lines},
        // Bytes that only look like the start of UTF-16 pass as they are.
        {"one unit and a zero byte", std::string("a\0", 2), {std::string("a\0", 2)}},
        {"zero bytes beside no text", std::string("\0\0\0\x01\n", 5), {std::string("\0\0\0\x01", 4)}},
        {"text beside zero bytes after the first units",
         std::string("0 100\r\n") + std::string("1\0" "2\0", 4), {"0 100", std::string("1\0" "2\0", 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string f = dir + "/t.txt";
        spit(f, c.text);
        EXPECT_EQ(lines_of(f), c.lines);
    }
}

// The preview of a column dialog shows the file's start as the reader takes it.
TEST(TextLines, ThePreviewOfAFileStartIsDecodedAsTheReaderReadsIt) {
    EXPECT_EQ(tv::decoded_text("0 100\r10 101", true), "0 100\r10 101");
    EXPECT_EQ(tv::decoded_text("\xEF\xBB\xBF" "0 100", true), "0 100");
    EXPECT_EQ(tv::decoded_text(tv::test::utf16(u"0 100\r\n10 101", false), true), "0 100\r\n10 101");
    // Cut within a unit: the half unit is left out of the preview.
    EXPECT_EQ(tv::decoded_text(tv::test::utf16(u"0 1", true).substr(0, 7), false), "0 ");
    EXPECT_EQ(tv::decoded_text("\xEF\xBB", false), "\xEF\xBB");
    EXPECT_EQ(tv::decoded_text(tv::test::utf16(u"0 100\r\n10 101\r\n20 102", true).substr(2), false),
              "0 100\r\n10 101\r\n20 102");
}

TEST(TextLines, WriterEndsLinesWithCrLfAndKeepsTheOldFileOnFailure) {
    const std::string f = tv::test::temp_dir() + "/w.txt";
    {
        tv::TextLineWriter out(f);
        ASSERT_TRUE(out.is_open());
        out.line("first");
        out.line("");
        out.line("third");
        ASSERT_EQ(out.finish(), 0);
    }
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "first\r\n\r\nthird\r\n");
    tv::fail_writes_after(3);
    {
        tv::TextLineWriter out(f);
        out.line("replacement");
        EXPECT_EQ(out.finish(), -1);
        EXPECT_EQ(out.failed_line(), 1);
    }
    tv::fail_writes_after(-1);
    std::ifstream again(f, std::ios::binary);
    std::stringstream s2;
    s2 << again.rdbuf();
    EXPECT_EQ(s2.str(), "first\r\n\r\nthird\r\n");
}

}  // namespace
