/*
 * Works on fields whose positions count from 1, mostly changing them in place. Reads that may run
 * past the string's end go through at, which answers a blank there; the writers lengthen the
 * string with pad_to first and then index it directly. The larger operations rest on the small
 * ones: IRPLPT searches with find_from and moves the rest with SHIFTC, SQZBLK repeats IRPLPT,
 * UNQ10 measures shared beginnings with IDNTCL, and FNAMEONLY starts with STRIPDIR. Nothing is
 * remembered between calls; the one shared object is the constant EBCDIC table.
 */
#include "library/strings.h"

#include <algorithm>
#include <cstddef>

#include "library/arrays.h"

namespace {

// Position i (1-based) of a field; past the string's end a field holds blanks.
char at(std::string_view t, int i) {
    // Position 0 would pass the size comparison and read t[-1], so the lower bound needs its own
    // test.
    return i >= 1 && static_cast<std::size_t>(i) <= t.size() ? t[i - 1] : ' ';
}

// Makes a field that is about to change in positions 1..n that long.
void pad_to(std::string& t, int n) {
    // The test for n > 0 comes first because a negative n would become a huge size_t and ask for
    // an impossible length.
    if (n > 0 && t.size() < static_cast<std::size_t>(n)) t.resize(n, ' ');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

char upper(char c) {
    return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Does pattern(1..m) stand at position p of the field t?
bool matches_at(std::string_view t, int p, std::string_view pattern, int m) {
    // With m below 1 the loop does not run and the answer is true, so IFNDPT and IRPLPT reject
    // such an m beforehand.
    for (int i = 1; i <= m; ++i)
        if (at(t, p + i - 1) != at(pattern, i)) return false;
    return true;
}

// IFNDPT on text(from..n), the result a position in the whole field.
int find_from(std::string_view t, int from, int n, std::string_view pattern, int m) {
    // The bound keeps the whole pattern inside 1..n: with n = 5 and m = 2 the last start tried is
    // 4.
    for (int p = std::max(from, 1); p + m - 1 <= n; ++p)
        if (matches_at(t, p, pattern, m)) return p;
    return 0;
}

// Blanks positions i..j of a field already padded to j.
void blank(std::string& t, int i, int j) {
    for (int p = i; p <= j; ++p) t[p - 1] = ' ';
}

}  // namespace

int IFNDPT(std::string_view text, int n, std::string_view pattern, int m) {
    if (n < 1 || m < 1) return 0;
    return find_from(text, 1, n, pattern, m);
}

int INDSTR(std::string_view text, int n) {
    // Positions past the string's end are blanks and cannot be the answer, so the scan is limited
    // to stored characters and may index them directly.
    for (int p = std::min<int>(n, static_cast<int>(text.size())); p >= 1; --p)
        if (text[p - 1] != ' ') return p;
    return 0;
}

int IBGSTR(std::string_view text, int n) {
    int last = std::min<int>(n, static_cast<int>(text.size()));
    for (int p = 1; p <= last; ++p)
        if (text[p - 1] != ' ') return p;
    return 0;
}

int IWDSTR(std::string_view text, int n, char c) {
    // Unlike INDSTR, this does not stop at the stored length, because c may itself be a blank:
    // 'AB' over 5 positions gives 5 for a blank.
    for (int p = n; p >= 1; --p)
        if (at(text, p) == c) return p;
    return 0;
}

int KNTCHR(std::string_view text, int n, char c) {
    int count = 0;
    for (int p = 1; p <= n; ++p)
        if (at(text, p) == c) ++count;
    return count;
}

int LASTDIGITS(std::string_view text, int n) {
    int start = 0;
    // Scanning backwards, start follows the digits down and the first other character after them
    // ends the loop. In 'SHOT12A34' it becomes 9, then 8, and the A stops it.
    for (int p = n; p >= 1; --p) {
        if (is_digit(at(text, p))) {
            start = p;
        } else if (start != 0) {
            break;
        }
    }
    return start;
}

int ENDDIGITS(std::string_view text, int n, int s) {
    if (s < 1 || s > n || !is_digit(at(text, s))) return 0;
    int p = s;
    while (p < n && is_digit(at(text, p + 1))) ++p;
    return p;
}

void COPSTR(std::string& destination, std::string_view source, int n) {
    if (n < 1) return;
    if (destination.size() < static_cast<std::size_t>(n)) {
        // Growing may move the destination, and the source may lie inside it.
        std::string copy(source.substr(0, std::min<std::size_t>(source.size(), n)));
        pad_to(destination, n);
        for (int p = 1; p <= n; ++p) destination[p - 1] = at(copy, p);
        return;
    }
    // The string does not grow here, so a source view into it stays valid. The rising order reads
    // each later position before it is overwritten.
    for (int p = 1; p <= n; ++p) destination[p - 1] = at(source, p);
}

void COPCHR(std::string& destination, int n, char c) {
    if (n < 1) return;
    pad_to(destination, n);
    std::fill_n(destination.begin(), n, c);
}

void SHFSTR(std::string& text, int n, int k) {
    // SHIFTC is reached only with a shift shorter than the field. A longer one is ignored here,
    // whereas IRPLPT blanks the rest in that case.
    if (n < 1 || k == 0 || k >= n || -k >= n) return;
    pad_to(text, n);
    SHIFTC(text.data(), n, k);
}

void RPLCHR(std::string& text, int n, char old_char, char new_char) {
    if (n < 1) return;
    pad_to(text, n);
    std::replace(text.begin(), text.begin() + n, old_char, new_char);
}

int IRPLPT(std::string& text, int n, std::string_view pattern, int m,
           std::string_view replacement, int r) {
    if (n < 1 || m < 1) return 0;
    pad_to(text, n);
    const int rr = std::max(r, 0);
    // The pattern is judged over m positions, so an empty string with m = 2 also counts as blank.
    const bool blank_pattern = INDSTR(pattern, m) == 0;
    int count = 0;
    int i = 1;
    while (i <= n) {
        const int j = find_from(text, i, n, pattern, m);
        if (j == 0) break;
        // Deleting blanks from a rest that is all blank changes nothing and
        // would find the same occurrence for ever.
        if (rr == 0 && blank_pattern && INDSTR(std::string_view(text).substr(j - 1), n - j + 1) == 0)
            break;
        ++count;
        const int rest = n - j + 1;
        // Positive when the replacement is longer. Replacing 'AB' by 'X' in '1AB2' finds j = 2,
        // rest = 3 and shift = -1: the tail becomes 'B2 ', then X overwrites the B, giving '1X2 '.
        const int shift = rr - m;
        if (shift != 0) {
            // Nothing of the old rest survives such a shift: either the replacement reaches n, or
            // a pattern standing at the very end is deleted.
            if (shift >= rest || -shift >= rest) {
                blank(text, j, n);
            } else {
                SHIFTC(text.data() + j - 1, rest, shift);
            }
        }
        const int k = std::min(rr, rest);
        for (int q = 0; q < k; ++q) text[j - 1 + q] = at(replacement, q + 1);
        // Resuming after the replacement keeps it from being matched again. For a deletion k is 0
        // and the scan stays at j, so a match formed across the gap is missed: removing 'AB' from
        // 'AABB' leaves 'AB'.
        i = j + k;
    }
    return count;
}

void RPL_PAT(std::string& text, int n, std::string_view pattern, int m,
             std::string_view replacement, int r) {
    IRPLPT(text, n, pattern, m, replacement, r);
}

void NTRAIL(std::string& text, int& n, char c) {
    if (n < 1) return;
    pad_to(text, n);
    int last = n;
    while (last >= 1 && text[last - 1] == c) --last;
    blank(text, last + 1, n);
    if (last >= 1) n = last;
}

// One pass turns each pair of blanks into one without looking back, so passes repeat until none is
// found: five blanks become three, two, then one. The length is measured again each time because
// trailing blanks inside n would be replaced by blanks for ever.
void SQZBLK(std::string& text) {
    const int field = static_cast<int>(text.size());
    int n = INDSTR(text, field);
    while (n >= 1 && IRPLPT(text, n, "  ", 2, " ", 1) > 0) n = INDSTR(text, field);
}

bool tv::printable_char(char ch) {
    // Where char is signed, codes above 127 are negative and would fail the upper ranges without
    // this cast.
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 32 && c <= 126) || (c >= 128 && c <= 168) || (c >= 224 && c <= 252);
}

int NCHRCK(std::string& text, int n) {
    if (n < 1) return 0;
    pad_to(text, n);
    int count = 0;
    for (int p = 0; p < n; ++p) {
        if (!tv::printable_char(text[p])) {
            text[p] = ' ';
            ++count;
        }
    }
    return count;
}

void CHR_CHK(std::string& text, int n) {
    NCHRCK(text, n);
}

void FNMCHR(std::string& text, int n, char c) {
    if (n < 1) return;
    pad_to(text, n);
    constexpr std::string_view kNotInNames = "<>\\/|:\"?*";
    for (int p = 0; p < n; ++p) {
        // The cast keeps codes above 127 from looking negative, and so below 32, where char is
        // signed.
        const unsigned char ch = static_cast<unsigned char>(text[p]);
        if (ch < 32 || kNotInNames.find(text[p]) != std::string_view::npos) text[p] = c;
    }
}

namespace {

// EBCDIC code to ASCII; 0 marks a code without a counterpart (a blank).
struct EbcdicTable {
    char to_ascii[256] = {};
    constexpr EbcdicTable() {
        // Maps consecutive codes to consecutive characters: in the run from 0x91 with 'j', code
        // 0x99 gives 'j' + 8 = 'r'.
        auto run = [this](int first, int last, char c) {
            for (int b = first; b <= last; ++b) to_ascii[b] = static_cast<char>(c + (b - first));
        };
        run(0x81, 0x89, 'a');
        run(0x91, 0x99, 'j');
        run(0xA2, 0xA9, 's');
        run(0xC1, 0xC9, 'A');
        run(0xD1, 0xD9, 'J');
        run(0xE2, 0xE9, 'S');
        run(0xF0, 0xF9, '0');
        auto row = [this](int first, std::string_view chars) {
            for (std::size_t q = 0; q < chars.size(); ++q) to_ascii[first + q] = chars[q];
        };
        row(0x40, " ");
        row(0x4A, "[.<(+!");
        row(0x5A, "]$*);^");
        row(0x60, "-/");
        row(0x6A, "|,%_>?");
        row(0x79, "':#@'=\"");
        row(0xC0, "{");
        row(0xD0, "}");
        row(0xE0, "\\");
    }
};
constexpr EbcdicTable kEbcdic;

}  // namespace

void ECD2ASC(std::string& text, int n) {
    if (n < 1) return;
    pad_to(text, n);
    for (int p = 0; p < n; ++p) {
        // The unsigned cast keeps the index within 0..255 for bytes that a signed char holds as
        // negative.
        const char c = kEbcdic.to_ascii[static_cast<unsigned char>(text[p])];
        text[p] = c != 0 ? c : ' ';
    }
}

void LCTOUC(std::string& text, int n) {
    if (n < 1) return;
    pad_to(text, n);
    std::transform(text.begin(), text.begin() + n, text.begin(), upper);
}

void UCTOLC(std::string& text, int i, int j) {
    // Raising i to 1 before the comparison means that j is at least 1 whenever the field is
    // padded.
    i = std::max(i, 1);
    if (i > j) return;
    pad_to(text, j);
    std::transform(text.begin() + i - 1, text.begin() + j, text.begin() + i - 1, lower);
}

// Only b is upper-cased, so the order of the arguments matters: a lower-case letter in a never
// matches.
int IDNTCL(std::string_view a, std::string_view b, int n) {
    int k = 0;
    while (k < n && at(a, k + 1) == upper(at(b, k + 1))) ++k;
    return k;
}

bool LCUQEQ(std::string_view a, std::string_view b, int n) {
    for (int i = 1; i <= n; ++i) {
        const char bi = at(b, i);
        const char ai = at(a, i);
        // The blank is tested before the letters are compared, and it ends everything: for
        // 'Reload', 'Re' succeeds at the l and later characters of a are not looked at. 'Reloaded'
        // fails at position 7, where the keyword requires a blank.
        if (is_lower(bi)) {
            if (ai == ' ') return true;
            if (lower(ai) != bi) return false;
        } else if (ai != bi) {
            return false;
        }
    }
    return true;
}

void UNQ10(std::string* names, int count) {
    constexpr int kNameLength = 10;
    for (int i = 0; i < count; ++i) {
        // Becomes one more than the longest beginning shared with another name. 'PRINT' and 'PLOT'
        // share 1 character, so u = 2 and lower-casing starts at position 3. Names already handled
        // are partly lower-case, which is harmless because they are passed as IDNTCL's second
        // argument.
        int u = 0;
        for (int j = 0; j < count; ++j)
            if (j != i) u = std::max(u, IDNTCL(names[i], names[j], kNameLength) + 1);
        if (u < kNameLength) UCTOLC(names[i], u + 1, kNameLength);
    }
}

void NXTWRD(std::string_view text, int n, int& p, std::string& word, int w) {
    // The word is blanked before p is checked, so a caller gets a blank word whenever none is
    // found.
    if (w >= 1) {
        pad_to(word, w);
        blank(word, 1, w);
    }
    if (n < 1 || p < 1 || p > n) return;
    int s = p;
    while (s <= n && at(text, s) == ' ') ++s;
    if (s > n) return;
    int e = s;
    while (e < n && at(text, e + 1) != ' ') ++e;
    for (int q = 0; q < std::min(e - s + 1, w); ++q) word[q] = at(text, s + q);
    // Only one delimiting blank is passed over; the next call skips others. In 'AB CD' with n = 5,
    // p goes from 1 to 4 and then to 6, where further calls find nothing.
    p = e < n ? e + 2 : n + 1;
}

void ADDWRD(std::string& text, int n, int& p, std::string_view word, int w) {
    if (p < 1) return;
    const int length = INDSTR(word, w);
    // A word that does not fit is cut to end at n - 1. With n = 10, p = 8 and five letters, two
    // are written at 8 and 9 and p becomes 11, so the next call adds nothing.
    const int count = p + length <= n ? length : n - p;
    if (count <= 0) return;
    pad_to(text, p + count - 1);
    for (int q = 0; q < count; ++q) text[p - 1 + q] = at(word, q + 1);
    p += count + 1;
}

void STRIPDIR(std::string& path) {
    const auto last = std::find_if(path.rbegin(), path.rend(), is_separator);
    if (last == path.rend()) return;
    // The distance from the reverse end is the separator's position counted from 1: 2 for 'A/B.C',
    // which becomes 'B.C  '.
    const std::size_t cut = path.rend() - last;  // characters up to the separator
    // The ranges may overlap, which std::copy allows because the target starts before the source.
    std::copy(path.begin() + cut, path.end(), path.begin());
    std::fill(path.end() - cut, path.end(), ' ');
}

void FNAMEONLY(std::string& path) {
    // Folders go first, so that a point in a folder name does not cut the path there.
    STRIPDIR(path);
    const std::size_t point = path.find('.');
    if (point != std::string::npos) std::fill(path.begin() + point, path.end(), ' ');
}
