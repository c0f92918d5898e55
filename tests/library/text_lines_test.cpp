// The text line reader and writer shared by the text imports and writers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/binary_file.h"
#include "library/text_lines.h"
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
        if (k < r.size()) EXPECT_EQ(line, r[k]);
        ++k;
    }
    EXPECT_EQ(k, r.size());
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string f = dir + "/t.txt";
        spit(f, c.text);
        EXPECT_EQ(lines_of(f), c.lines);
    }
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
