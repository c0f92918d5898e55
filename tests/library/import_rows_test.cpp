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
