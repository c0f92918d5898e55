// The words and lines of the column imports: a number too large for its
// field told from a word that is no number, and lines of decimal commas told
// from comma-separated ones.
#include <gtest/gtest.h>

#include <string>

#include "library/import_rows.h"

namespace {

using tv::WordRead;

TEST(ImportRows, WordsReadIntoTheirFields) {
    struct Real {
        const char* word;
        WordRead read;
        float value;
    };
    const Real reals[] = {
        {"12.5", WordRead::Number, 12.5f},   {"-3.2E1", WordRead::Number, -32.0f},
        {"1.5+3", WordRead::Number, 1500.0f}, {"3.4E38", WordRead::Number, 3.4e38f},
        {"1e-50", WordRead::Number, 0.0f},   {"1e39", WordRead::TooLarge, 0.0f},
        {"-4.5D+40", WordRead::TooLarge, 0.0f}, {"nan", WordRead::NotNumber, 0.0f},
        {"inf", WordRead::NotNumber, 0.0f},  {"1,5", WordRead::NotNumber, 0.0f},
        {"1.2.3", WordRead::NotNumber, 0.0f}, {"", WordRead::NotNumber, 0.0f},
        {"E5", WordRead::NotNumber, 0.0f},   {"5E", WordRead::NotNumber, 0.0f},
    };
    for (const Real& c : reals) {
        SCOPED_TRACE(c.word);
        float v = -7.0f;
        EXPECT_EQ(tv::read_real_word(c.word, v), c.read);
        EXPECT_EQ(v, c.read == WordRead::Number ? c.value : -7.0f);
    }
    struct Whole {
        const char* word;
        WordRead read;
        int value;
    };
    const Whole wholes[] = {
        {"2147483647", WordRead::Number, 2147483647}, {"-2147483648", WordRead::Number, -2147483647 - 1},
        {"1234567", WordRead::Number, 1234567},       {"2147483648", WordRead::TooLarge, 0},
        {"-99999999999", WordRead::TooLarge, 0},      {"3.0", WordRead::NotNumber, 0},
        {"nan", WordRead::NotNumber, 0},              {"+", WordRead::NotNumber, 0},
    };
    for (const Whole& c : wholes) {
        SCOPED_TRACE(c.word);
        int v = -7;
        EXPECT_EQ(tv::read_integer_word(c.word, v), c.read);
        EXPECT_EQ(v, c.read == WordRead::Number ? c.value : -7);
    }
}

// A control character inside a word keeps the word whole, so that it reads
// as no number ("20 1<NUL>02" was the elevation 1); blank space, the
// separators and a control character at a word's edge part words.
TEST(ImportRows, LinesCleanedIntoWords) {
    using namespace std::string_literals;
    struct Case {
        std::string line;
        std::string separators;
        std::string cleaned;
    };
    const Case cases[] = {
        {"20 1\0" "02"s, "", "20 1\0" "02"s},
        {"20\t1\v2\f3\r4\n5", "", "20 1 2 3 4 5"},
        {"1,5;2", ",;", "1 5 2"},
        {"7\b8", "\b", "7 8"},
        {"20 102\0\0"s, "", "20 102  "},
        {"\x1A" "20 102\x1A", "", " 20 102 "},
        {"1\x01\x7F" "2 \x02" "3", "", "1\x01\x7F" "2  3"},
        {"1\0,2"s, ",", "1  2"},
        {"5\xBB" "6 \xE9t\xE9", "", "5 6 \xE9t\xE9"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        tv::clean_words(line, c.separators);
        EXPECT_EQ(line, c.cleaned) << c.line;
    }
    float v = 0.0f;
    EXPECT_EQ(tv::read_real_word("1\0" "02"s, v), WordRead::NotNumber);
}

TEST(ImportRows, LinesOfDecimalCommas) {
    struct Case {
        const char* line;
        bool decimal;
    };
    const Case cases[] = {
        {"8,5 1 2,5", true},
        {"8,5\t1\t2,5", true},
        {"  20 101,3  ", true},
        {"120.5,3,14.2", false},
        {"120.5, 3, 14.2", false},
        {"120.5 ,3 ,14.2", false},
        {"Distance, Depth, Well", false},
        {"20 101.3", false},
        {"1,5", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::has_decimal_commas(c.line), c.decimal) << c.line;
}

TEST(ImportRows, SkippedLinesAreToldByReasonWithTheirFirstLine) {
    tv::SkippedLines s{"with one thing", "with another", "with a third"};
    EXPECT_EQ(s.text(), "");
    s.count(1, 9);
    s.count(0, 7);
    s.count(1, 4);
    s.count(1, 12);
    EXPECT_EQ(s.total(), 4);
    EXPECT_EQ(s.text(), "3 lines with another (the first is line 4)\n1 line with one thing (line 7)");
}

}  // namespace
