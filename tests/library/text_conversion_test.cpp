/*
 * Checks the routines that turn text into numbers and numbers into text fields. The readers come
 * in two kinds: some report whether the text was bad, others whether a keyword was found, and the
 * value comes back through a reference argument. The tests preset that argument, so a value left
 * alone can be told from one written. Other cases cover formatting into a twelve-place field and
 * tidying number texts in place.
 */
#include "library/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string field(std::string text, std::size_t n) {
    // Padding to an exact n puts whatever is appended at place n + 1. With 18 blanks in front,
    // 12345 starts at place 19, and a reader of 20 characters sees just 12.
    text.resize(n, ' ');
    return text;
}

}  // namespace

TEST(NumberWords, RealsAndIntegers) {
    struct RealCase {
        std::string text;
        // True means that the text does not read as a number, and the value then keeps its -7. A
        // blank text is not bad and gives 0.
        bool bad;
        float value;  // after the call, starting from -7
    };
    const RealCase reals[] = {
        {"  1.5E3", false, 1500.0f},
        {"1 5", false, 15.0f},
        {"", false, 0.0f},
        {"          ", false, 0.0f},
        {"-2.5d-1", false, -0.25f},
        {"+.5", false, 0.5f},
        {"12", false, 12.0f},  // no implied decimals
        {"1.2.3", true, -7.0f},
        {"ABC", true, -7.0f},
        {"1.5E", true, -7.0f},
        {"--1", true, -7.0f},
        {"1e39", true, -7.0f},  // beyond a REAL
        {"******", false, 1.0e20f},
        {"12*", false, 1.0e20f},
        {field("", 25) + "*", false, 1.0e20f},  // an asterisk anywhere counts
        {field("", 20) + "1234567890", false, 0.0f},  // only 20 characters are read
        {field("", 18) + "12345", false, 12.0f},
        {"1.0 ABC" + field("", 13) + "junk", true, -7.0f},
    };
    for (const RealCase& c : reals) {
        float v = -7.0f;
        EXPECT_EQ(LBADREAL(c.text, v), c.bad) << "'" << c.text << "'";
        EXPECT_EQ(v, c.value) << "'" << c.text << "'";
    }

    struct IntCase {
        std::string text;
        bool bad;
        int value;
    };
    const IntCase integers[] = {
        {"-42", false, -42},
        {"  1 2 ", false, 12},
        {"", false, 0},
        {"2147483647", false, 2147483647},
        {"-2147483648", false, -2147483647 - 1},
        {"2147483648", true, -7},
        {"4.2", true, -7},
        {"1E3", true, -7},
        {"+", true, -7},
        {"**", false, 9999999},
        {field("7", 20) + "99", false, 7},
    };
    for (const IntCase& c : integers) {
        int v = -7;
        EXPECT_EQ(LBADINT(c.text, v), c.bad) << "'" << c.text << "'";
        EXPECT_EQ(v, c.value) << "'" << c.text << "'";
    }
}

TEST(NumberWords, DisplayFieldAndItsLength) {
    struct Case {
        float x;
        const char* field;
        // k follows the size of the number, not the length of the text: 0.5 gives 10 although
        // 0.50000 has seven characters. Fixed notation stands at the left of the field; exponent
        // notation stands at the right and gives 12.
        int k;
    };
    const Case cases[] = {
        {123.456f, "123.45600   ", 8},
        {1.5f, "1.50000     ", 9},
        {12.5f, "12.50000    ", 9},
        {0.5f, "0.50000     ", 10},
        {0.05f, "0.05000     ", 11},
        {0.005f, "0.00500     ", 12},
        {0.0005f, "   5.000E-04", 12},
        {2.5e7f, "   2.500E+07", 12},
        {-2.5e7f, "  -2.500E+07", 12},
        {-250.0f, "-250.00000  ", 8},
        {-25.0f, "-25.00000   ", 9},
        {-0.05f, "-0.05000    ", 11},
        {0.0f, "0.00000     ", 8},
        {999999.0f, "999999.00000", 8},
        {1.0e6f, "   1.000E+06", 12},
    };
    for (const Case& c : cases) {
        // The two characters must be replaced by a full field of twelve.
        std::string f = "xx";
        int k = -1;
        FMTFN(f, c.x, k);
        EXPECT_EQ(f, c.field) << c.x;
        EXPECT_EQ(k, c.k) << c.x;
    }
}

TEST(NumberWords, NumberAfterKeyword) {
    struct Case {
        const char* text;
        int n;
        const char* keyword;
        int m;
        // 0 also stands for no keyword, no digit directly behind it and a number too large, so it
        // cannot be told from a real zero. The keyword is found in either case, and 12.5 gives 12,
        // as the digits end at the point.
        int value;
    };
    const Case cases[] = {
        {"Shot depth12.5 m", 16, "DEPTH", 5, 12},
        {"DEPTH 12", 8, "DEPTH", 5, 0},  // a blank follows the keyword
        {"NO KEY HERE", 11, "DEPTH", 5, 0},
        {"LINE DEPTH", 10, "DEPTH", 5, 0},  // the keyword ends the text
        {"DEPTH123", 7, "DEPTH", 5, 12},     // digits within n only
        {"SHOT007X", 8, "SHOT", 4, 7},
        {"SHOT99999999999", 15, "SHOT", 4, 0},  // beyond the integer range
        {"SHOT12", 6, "SHOT", 0, 0},
        {"SHOT12", 0, "SHOT", 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NUMAFTER(c.text, c.n, c.keyword, c.m), c.value) << c.text;
}

TEST(NumberWords, ValuesAfterKeywordsInLines) {
    std::string line = "NSHOTS= 987654321012";
    int n = -1;
    // True says that the keyword was found, not that a number was read. The line loses the keyword
    // and is left 80 characters long.
    EXPECT_TRUE(LREADINT("NSHOTS=", line, n));
    EXPECT_EQ(n, -1);  // the first 10 digits exceed the integer range
    EXPECT_EQ(line.substr(0, 13), " 987654321012");
    EXPECT_EQ(line.size(), 80u);

    // The line is set anew because the call above has cut it. Of the thirteen digits the first
    // ten, 1234567890, are read, and they fit an int.
    line = "NSHOTS= 1234567890123";
    EXPECT_TRUE(LREADINT("NSHOTS=", line, n));
    EXPECT_EQ(n, 1234567890);

    line = "NTRACES= 24";
    const std::string before = line;
    n = 5;
    EXPECT_FALSE(LREADINT("NSHOTS=", line, n));
    EXPECT_EQ(line, before);
    EXPECT_EQ(n, 5);

    struct RealCase {
        const char* keyword;
        const char* line;
        bool found;
        float value;
    };
    // The shift removes as many characters as the keyword has, from the start of the line. XDT=1.0
    // is left with =1.0, which is not a number, so v keeps its -7.
    const RealCase reals[] = {
        {"VELOCITY", "VELOCITY 1500.5 m/s", true, 1500.5f},
        {"DT=", "DT=0.25", true, 0.25f},
        {"DT= ", "DT= 2.5E-1 ms", true, 0.25f},  // the keyword's trailing blank counts
        {"DT= ", "DT=0.25", false, -7.0f},
        {"DT=", "DT= abc", true, -7.0f},         // a word that does not read
        {"DT=", "DT=", true, 0.0f},              // no word: a blank field is zero
        {"DT=", "XDT=1.0", true, -7.0f},         // not at the start: the shift cuts "XDT"
    };
    for (const RealCase& c : reals) {
        std::string l = c.line;
        float v = -7.0f;
        EXPECT_EQ(LREADREAL(c.keyword, l, v), c.found) << c.line;
        EXPECT_EQ(v, c.value) << c.line;
    }

    struct LogCase {
        const char* line;
        bool found;
        bool value;  // starting from true
    };
    // F and false give false, but .FALSE. with its leading dot does not, nor does a missing word.
    const LogCase logicals[] = {
        {"FLAG= F", true, false},      {"FLAG= false", true, false}, {"FLAG= t", true, true},
        {"FLAG=TRUE", true, true},     {"FLAG= .FALSE.", true, true}, {"FLAG= X", true, true},
        {"FLAG=", true, true},         {"FLG= F", false, true},
    };
    for (const LogCase& c : logicals) {
        std::string l = c.line;
        bool v = true;
        EXPECT_EQ(LREADLOG("FLAG=", l, v), c.found) << c.line;
        EXPECT_EQ(v, c.value) << c.line;
    }
}

TEST(NumberWords, TidyingNumberTexts) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A missing decimal point is added behind the digits and letters become capitals, at unchanged
    // length. 12 without a spare blank stays as it is, whereas in 1E5 the point goes before the E
    // and pushes the 5 out.
    const Case floats[] = {
        {"12  ", "12. "},  {"12", "12"},      {"1e5   ", "1.E5  "}, {"3.5  ", "3.5  "},
        {"1.5e3 ", "1.5E3 "}, {"    ", "    "}, {"  7 ", "  7."},  {"-4", "-4"},
        {"1E5", "1.E"},     {"abc ", "ABC."},
    };
    for (const Case& c : floats) {
        std::string t = c.text;
        FIXFLOAT(t);
        EXPECT_EQ(t, c.expected) << "'" << c.text << "'";
    }

    struct OnlyCase {
        const char* text;
        int n;
        const char* expected;
    };
    // Characters other than digits and blanks are dropped, the rest closes up and blanks fill the
    // end up to n. AB12 with n = 2 loses AB, but 12 lies behind n and does not move.
    const OnlyCase digits[] = {
        {"A1B2", 4, "12  "},   {"x..7", 4, "7   "},   {"1 2-3", 5, "1 23 "},
        {"AB12", 2, "  12"},   {"123", 3, "123"},    {"A", 0, "A"},
    };
    for (const OnlyCase& c : digits) {
        std::string t = c.text;
        INTNUMONLY(t, c.n);
        EXPECT_EQ(t, c.expected) << c.text;
    }
}
