/*
 * Turns field texts into numbers and back through the kit's readers and writers, with the search,
 * shift and word routines of the strings library around them. The three LREAD functions share
 * word_after_keyword, which alters the line and delivers the word each then converts. The two LBAD
 * functions report failure as true, the reverse of the readers they call.
 */
#include "library/text_conversion.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "library/missing.h"
#include "library/strings.h"

namespace {

constexpr int kNumberField = 20;        // the width every number word is read over
constexpr int kIntegerOverflow = 9999999;  // an integer field of asterisks
constexpr int kLine = 80;               // the lines of LREADREAL, LREADINT, LREADLOG
constexpr int kIntegerDigits = 10;      // LREADINT reads this much of its word
constexpr int kDisplayField = 12;       // the field of FMTFN

std::string_view first(std::string_view text, std::size_t n) {
    return text.substr(0, std::min(text.size(), n));
}

// Finds the keyword in the line; when found, shifts the line left by the
// keyword's length and takes its first word into a number field.
bool word_after_keyword(std::string_view keyword, std::string& line, std::string& word) {
    const int m = static_cast<int>(keyword.size());
    if (IFNDPT(line, kLine, keyword, m) == 0) return false;
    // The line must begin with the keyword, since its first m characters are dropped wherever the
    // match was. 'DEPTH 12.5' leaves ' 12.5', and NXTWRD skips the blank.
    SHFSTR(line, kLine, -m);
    int p = 1;
    NXTWRD(line, kLine, p, word, kNumberField);
    return true;
}

}  // namespace

bool LBADREAL(std::string_view text, float& value) {
    // Asterisks are handled before the reader is called, and the whole text is searched, not just
    // the part that is read.
    if (text.find('*') != std::string_view::npos) {
        value = tv::kTableEnd;
        return false;
    }
    return !IFmtReadF(first(text, kNumberField), 0, value);
}

bool LBADINT(std::string_view text, int& value) {
    if (text.find('*') != std::string_view::npos) {
        value = kIntegerOverflow;
        return false;
    }
    return !IFmtReadI(first(text, kNumberField), value);
}

void FMTFN(std::string& field, float x, int& k) {
    field = IFmtWriteF(x, kDisplayField, 5);
    auto exponent_form = [&] {
        field = IFmtWriteE(x, kDisplayField, 3, 1);
        k = kDisplayField;
    };
    if (field.find('*') != std::string::npos) {
        exponent_form();
        return;
    }
    const int b = IBGSTR(field, kDisplayField);
    // Moves the first non-blank, at b, to position 1.
    SHFSTR(field, kDisplayField, 1 - b);
    // With five decimals, 123.45600 takes 9 of 12 characters and starts at b = 4; a minus sign
    // makes that 3. These are the limits tested below for three digits before the point.
    k = 8;
    if (x == 0.0f) return;
    // three or more digits before the point: the integer part and what fits
    if (b <= (x < 0.0f ? 3 : 4)) return;
    const float a = std::fabs(x);
    if (a >= 1.0f) {
        k = 9;
    } else if (a >= 0.1f) {
        k = 10;
    } else if (a >= 0.01f) {
        k = 11;
    } else if (a >= 0.001f) {
        k = 12;
    } else {  // below 0.001, and NaN
        exponent_form();
    }
}

int NUMAFTER(std::string_view text, int n, std::string_view keyword, int m) {
    if (n < 1 || m < 1) return 0;
    std::string upper(first(text, n));
    // This also pads the copy to n, so the loop below may index every position up to n.
    LCTOUC(upper, n);
    const int p = IFNDPT(upper, n, keyword, m);
    if (p == 0) return 0;
    std::string digits;
    for (int q = p + m; q <= n && digits.size() < kNumberField; ++q) {
        const char c = upper[q - 1];
        if (c < '0' || c > '9') break;
        digits += c;
    }
    int value = 0;
    if (digits.empty() || !IFmtReadI(digits, value)) return 0;
    return value;
}

bool LREADREAL(std::string_view keyword, std::string& line, float& value) {
    std::string word;
    if (!word_after_keyword(keyword, line, word)) return false;
    // The reader's result is not passed on: true means that the keyword was found, not that a
    // number was read.
    IFmtReadF(word, 0, value);
    return true;
}

bool LREADINT(std::string_view keyword, std::string& line, int& value) {
    std::string word;
    if (!word_after_keyword(keyword, line, word)) return false;
    IFmtReadI(first(word, kIntegerDigits), value);
    return true;
}

bool LREADLOG(std::string_view keyword, std::string& line, bool& value) {
    std::string word;
    if (!word_after_keyword(keyword, line, word)) return false;
    IFmtReadL(first(word, 1), value);
    return true;
}

void FIXFLOAT(std::string& text) {
    const int length = static_cast<int>(text.size());
    LCTOUC(text, length);
    const bool point = text.find('.') != std::string::npos;
    if (text.find('E') != std::string::npos) {
        // The field keeps its length, so the added point needs a spare blank at the end: '1E5 '
        // becomes '1.E5'.
        if (!point) IRPLPT(text, length, "E", 1, ".E", 2);
        return;
    }
    if (point) return;
    const int last = INDSTR(text, length);
    // Index last is the position after the last character, because indices start at 0.
    if (last >= 1 && last < length) text[last] = '.';
}

void INTNUMONLY(std::string& text, int n) {
    if (n < 1) return;
    if (text.size() < static_cast<std::size_t>(n)) text.resize(n, ' ');
    const auto end = std::remove_if(text.begin(), text.begin() + n,
                                    [](char c) { return c != ' ' && (c < '0' || c > '9'); });
    // remove_if only moves the kept characters forward and leaves the tail unspecified, so it must
    // be blanked.
    std::fill(end, text.begin() + n, ' ');
}
