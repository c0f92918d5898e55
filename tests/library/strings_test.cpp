/*
 * Checks the fixed-field string routines: searching, copying, replacing, case folding, keyword
 * matching, word walking and file name trimming. Positions count from 1, a search returns 0 when
 * it finds nothing, and a string counts as blank past its end. Most tests are tables of cases run
 * through one loop. Routines that edit in place get a fresh copy of the text for each case, and
 * the expected strings include the padding, because a field keeps its length when its content
 * shrinks.
 */
#include "library/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A blank-padded field of length n holding text.
std::string field(std::string text, std::size_t n) {
    // Resizing also cuts: a text longer than n loses its end.
    text.resize(n, ' ');
    return text;
}

}  // namespace

TEST(StringSearch, PositionsAndCounts) {
    struct Case {
        const char* what;
        // The calls run while the table is being built, so the loop below merely compares stored
        // results. A match has to end within n: AB in XXAB is found at 3 with n = 4, but with n =
        // 3 it would end at 4, and the result is 0.
        int got;
        int expected;
    };
    // Six letters and two blanks, so the length without trailing blanks is 6 while n is 8.
    const std::string a = "ABCABC  ";
    const Case cases[] = {
        {"pattern at the start", IFNDPT(a, 8, "ABC", 3), 1},
        {"pattern later", IFNDPT(a, 8, "CA", 2), 3},
        {"pattern ending at n", IFNDPT("XXAB", 4, "AB", 2), 3},
        {"pattern past n", IFNDPT("XXAB", 3, "AB", 2), 0},
        {"pattern longer than n", IFNDPT("AB", 2, "ABC", 3), 0},
        {"empty pattern", IFNDPT(a, 8, "ABC", 0), 0},
        {"case counts", IFNDPT(a, 8, "abc", 3), 0},
        {"blank pattern in the padding", IFNDPT("AB", 6, "  ", 2), 3},
        {"n < 1", IFNDPT(a, 0, "A", 1), 0},
        {"trimmed length", INDSTR(a, 8), 6},
        {"trimmed length within n", INDSTR(a, 4), 4},
        {"trimmed length of blanks", INDSTR("    ", 4), 0},
        {"a tab is not a blank", INDSTR("A\t  ", 4), 2},
        {"first non-blank", IBGSTR("  X ", 4), 3},
        {"first non-blank of blanks", IBGSTR("   ", 3), 0},
        {"last C", IWDSTR(a, 8, 'C'), 6},
        {"last blank in the padding", IWDSTR("AB", 5, ' '), 5},
        {"no such character", IWDSTR(a, 8, 'Z'), 0},
        {"count B", KNTCHR(a, 8, 'B'), 2},
        {"count blanks past the string", KNTCHR("A", 4, ' '), 3},
        {"count within n", KNTCHR(a, 4, 'A'), 2},
        {"last digits", LASTDIGITS("SHOT12A34", 9), 8},
        {"last digits within n", LASTDIGITS("SHOT12A34", 7), 5},
        {"digits at the start", LASTDIGITS("123", 3), 1},
        {"no digits", LASTDIGITS("ABC", 3), 0},
        {"end of digits", ENDDIGITS("A123B", 5, 2), 4},
        {"end of digits, no digit at s", ENDDIGITS("A123B", 5, 1), 0},
        {"end of digits at n", ENDDIGITS("A123", 3, 2), 3},
        {"end of digits, s > n", ENDDIGITS("A123", 3, 4), 0},
        {"end of digits, s < 1", ENDDIGITS("123", 3, 0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(StringCopy, CopyFillAndShift) {
    std::string d = "..........";
    COPSTR(d, "ABC", 5);  // the source is blank past its end
    EXPECT_EQ(d, "ABC  .....");
    COPSTR(d, "ZZZ", 0);
    EXPECT_EQ(d, "ABC  .....");

    std::string s = "0123456789";
    // Source and destination overlap. Characters 3456789 move to the first seven places and the
    // last three, 789, stay, giving 3456789789. A copy that read places it had already overwritten
    // would not give this.
    COPSTR(s, std::string_view(s).substr(3), 7);  // towards the start of the same field
    EXPECT_EQ(s, "3456789789");

    std::string short_dest = "XY";
    COPSTR(short_dest, "ABCD", 4);  // grows to n
    EXPECT_EQ(short_dest, "ABCD");
    std::string grows = "ABCDEF";
    grows.shrink_to_fit();
    // The source is a view into the string that has to grow from 6 to 8, and growth may invalidate
    // such a view, so the source must be taken before the string is resized. CDEF fills four
    // places and blanks the other four.
    COPSTR(grows, std::string_view(grows).substr(2), 8);
    EXPECT_EQ(grows, "CDEF    ");

    std::string f = "abcdef";
    COPCHR(f, 3, '*');
    EXPECT_EQ(f, "***def");

    struct Case {
        const char* text;
        // A positive k shifts right, a negative one left, and the places left free become blanks.
        // A shift of n or more in either direction leaves the text as it was instead of blanking
        // it.
        int n, k;
        const char* expected;
    };
    // Only the first n places move: ABCDE with n = 3 and k = 1 turns ABC into a blank and AB,
    // while DE stays. With n = 4 the two-character AB grows to four places.
    const Case shifts[] = {
        {"ABCDE", 5, 2, "  ABC"},  {"ABCDE", 5, -2, "CDE  "},  {"ABCDE", 5, 0, "ABCDE"},
        {"ABCDE", 5, 5, "ABCDE"},  {"ABCDE", 5, -5, "ABCDE"},  {"ABCDE", 5, 7, "ABCDE"},
        {"ABCDE", 5, 4, "    A"},  {"ABCDE", 5, -4, "E    "},  {"ABCDE", 3, 1, " ABDE"},
        {"AB", 4, 1, " AB "},      {"ABCDE", 0, 1, "ABCDE"},
    };
    for (const Case& c : shifts) {
        std::string t = c.text;
        SHFSTR(t, c.n, c.k);
        EXPECT_EQ(t, c.expected) << c.text << " n=" << c.n << " k=" << c.k;
    }
}

// The field stays n long: a shorter replacement pulls the rest left and blanks the end, a longer
// one pushes characters out past n. The search goes on behind each replacement. In AAAA with A ->
// AA the first hit fills places 1 and 2, the second, at 3, fills 3 and 4, and the count is 2.
TEST(StringReplace, ShiftAndCutRules) {
    struct Case {
        std::string text;
        int n;
        const char* pattern;
        int m;
        const char* replacement;
        int r;
        const char* expected;
        // Replacements made, which can be above 0 though the text looks unchanged, as for AAAA.
        int count;
    };
    const Case cases[] = {
        {"DEPTH (m)", 9, "(m)", 3, "(ft)", 4, "DEPTH (ft", 1},  // cut at n
        {field("DEPTH (m)", 12), 12, "(m)", 3, "(ft)", 4, "DEPTH (ft)  ", 1},
        {"A?B?", 4, "?", 1, "", 0, "AB  ", 2},                  // deletions close the gaps
        {"A?B?", 4, "?", 1, "", -3, "AB  ", 2},                 // r < 0 counts as 0
        {field("1E5", 10), 10, "E", 1, ".E", 2, "1.E5      ", 1},
        {"1E5", 3, "E", 1, ".E", 2, "1.E", 1},                  // the 5 is pushed out
        {"AAAA", 4, "A", 1, "AA", 2, "AAAA", 2},                // the replacement is not searched
        {"XAXA", 4, "XA", 2, "Y", 1, "YY  ", 2},
        {"ABAB", 4, "AB", 2, "", 0, "    ", 2},                 // the rest moves onto the gap
        {"ABCXY", 5, "XY", 2, "", 0, "ABC  ", 1},              // ends at n: blanked
        {"ABCXY", 5, "XY", 2, "Z", 1, "ABCZ ", 1},
        {"ABC", 3, "XY", 2, "Z", 1, "ABC", 0},
        {"ABC", 0, "A", 1, "Z", 1, "ABC", 0},
        {"ABC", 3, "A", 0, "Z", 1, "ABC", 0},
        {"ABC", 3, "C", 1, "123", 3, "AB1", 1},                  // cut at the end of the field
        {"A  B    ", 8, "  ", 2, "", 0, "AB      ", 1},         // stops at the blank end
        {"ABCDEFGH", 8, "CDEFGH", 6, "", 0, "AB      ", 1},
    };
    for (const Case& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(IRPLPT(t, c.n, c.pattern, c.m, c.replacement, c.r), c.count)
            << "'" << c.text << "' " << c.pattern << " -> " << c.replacement;
        EXPECT_EQ(t, c.expected) << "'" << c.text << "' " << c.pattern << " -> " << c.replacement;
        // RPL_PAT returns no count here but must leave the same text as IRPLPT, so it starts from
        // its own untouched copy.
        std::string u = c.text;
        RPL_PAT(u, c.n, c.pattern, c.m, c.replacement, c.r);
        EXPECT_EQ(u, t);
    }
}

TEST(StringReplace, CharactersTrailsAndBlanks) {
    std::string t = "A.B.C";
    RPLCHR(t, 4, '.', ',');
    EXPECT_EQ(t, "A,B,C");

    struct Trail {
        const char* text;
        // n goes in as the length to look at and comes back as the length without the trailing
        // characters. For 12.500 with n = 5 just the fifth place is blanked, the sixth keeps its
        // 0, and n becomes 4.
        int n;
        char c;
        const char* expected;
        int n_after;
    };
    const Trail trails[] = {
        {"12.500", 6, '0', "12.5  ", 4},
        {"000", 3, '0', "   ", 3},  // all of it: blanked, n kept
        {"12.5", 4, '0', "12.5", 4},
        {"12.500", 5, '0', "12.5 0", 4},
        {"AB  ", 4, ' ', "AB  ", 2},
    };
    for (const Trail& c : trails) {
        std::string s = c.text;
        int n = c.n;
        NTRAIL(s, n, c.c);
        EXPECT_EQ(s, c.expected) << c.text;
        EXPECT_EQ(n, c.n_after) << c.text;
    }

    struct Squeeze {
        const char* text;
        const char* expected;
    };
    // Each run of blanks shrinks to one, including a leading run, and the string keeps its length:
    // the ten characters of the first case become six and four blanks. Tabs are not blanks here.
    const Squeeze squeezes[] = {
        {"  A   B  C", " A B C    "},
        {"A B", "A B"},
        {"A     B   ", "A B       "},
        {"      ", "      "},
        {"", ""},
        {"A\t\tB", "A\t\tB"},
    };
    for (const Squeeze& c : squeezes) {
        std::string s = c.text;
        SQZBLK(s);
        EXPECT_EQ(s, c.expected) << "'" << c.text << "'";
    }
}

TEST(StringReplace, PrintableAndFileNameCharacters) {
    std::string t;
    // Each character's index equals its code, so kept[c] below shows what became of code c.
    for (int c = 0; c < 256; ++c) t += static_cast<char>(c);
    std::string kept = t;
    // The return value counts the replaced characters: 0 to 31 are 32, 127 is 1, 169 to 223 are 55
    // and 253 to 255 are 3, together 91 of 256.
    EXPECT_EQ(NCHRCK(kept, 256), 32 + 1 + 55 + 3);
    for (int c = 0; c < 256; ++c) {
        const bool keep = (c >= 32 && c <= 126) || (c >= 128 && c <= 168) || (c >= 224 && c <= 252);
        EXPECT_EQ(kept[c], keep ? static_cast<char>(c) : ' ') << c;
    }
    // The tab and code 200 fall outside the kept ranges and become blanks; 130 and 230 lie inside
    // them and stay.
    std::string s = "A\tB";
    s += static_cast<char>(200);
    s += static_cast<char>(130);
    s += static_cast<char>(230);
    CHR_CHK(s, 6);
    EXPECT_EQ(s, std::string("A B ") + static_cast<char>(130) + static_cast<char>(230));
    std::string within = "\t\t";
    CHR_CHK(within, 1);
    EXPECT_EQ(within, " \t");

    // The escape \x01 ends before the k, which is not a hexadecimal digit, so one control
    // character stands there. It is replaced like the reserved characters, while the dot before
    // the extension stays.
    std::string name = "a<b>c\\d/e|f:g\"h?i*j\x01k.l";
    FNMCHR(name, static_cast<int>(name.size()), '_');
    EXPECT_EQ(name, "a_b_c_d_e_f_g_h_i_j_k.l");
}

TEST(StringReplace, EbcdicToAscii) {
    std::string hello = "\xC8\xC5\xD3\xD3\xD6\x40\xF1";
    ECD2ASC(hello, 7);
    EXPECT_EQ(hello, "HELLO 1");

    struct Case {
        unsigned char ebcdic;
        char ascii;
    };
    // The lower-case letters come in three separate runs of codes, so both ends of each run are
    // checked. Codes just outside a run, such as 0x8A and 0xA1, must give a blank and not a
    // neighbouring letter.
    const Case cases[] = {
        {0x81, 'a'}, {0x89, 'i'}, {0x91, 'j'}, {0x99, 'r'}, {0xA2, 's'}, {0xA9, 'z'},
        {0xC1, 'A'}, {0xD1, 'J'}, {0xE2, 'S'}, {0xE9, 'Z'}, {0xF0, '0'}, {0xF9, '9'},
        {0x4A, '['}, {0x4B, '.'}, {0x4C, '<'}, {0x4D, '('}, {0x4E, '+'}, {0x4F, '!'},
        {0x5A, ']'}, {0x5B, '$'}, {0x5C, '*'}, {0x5D, ')'}, {0x5E, ';'}, {0x5F, '^'},
        {0x60, '-'}, {0x61, '/'}, {0x6A, '|'}, {0x6B, ','}, {0x6C, '%'}, {0x6D, '_'},
        {0x6E, '>'}, {0x6F, '?'}, {0x79, '\''}, {0x7A, ':'}, {0x7B, '#'}, {0x7C, '@'},
        {0x7D, '\''}, {0x7E, '='}, {0x7F, '"'}, {0xC0, '{'}, {0xD0, '}'}, {0xE0, '\\'},
        // without a counterpart in the table
        {0xCA, ' '}, {0xE1, ' '}, {0x50, ' '}, {0xA1, ' '}, {0x00, ' '},
        {0x8A, ' '}, {0xFA, ' '}, {0xFF, ' '}, {0x20, ' '}, {0x41, ' '},
    };
    for (const Case& c : cases) {
        std::string s(1, static_cast<char>(c.ebcdic));
        ECD2ASC(s, 1);
        // The cast to int makes a failure print the code as a hexadecimal number; an unsigned char
        // would print as a character.
        EXPECT_EQ(s[0], c.ascii) << std::hex << int(c.ebcdic);
    }
    // With n = 1 the second byte must stay unconverted.
    std::string within = "\xC1\xC1";
    ECD2ASC(within, 1);
    EXPECT_EQ(within, "A\xC1");
}

TEST(StringCase, FoldingAndAbbreviations) {
    std::string t = "abc\xE4xyz";
    LCTOUC(t, 6);
    EXPECT_EQ(t, "ABC\xE4XYz");  // accented letters and position 7 stay
    std::string u = "ABCDEF";
    // The two numbers are the first and last position, both included. A range whose start lies
    // behind its end changes nothing, and a start below 1 counts from the first character, so -3
    // to 1 lowers just the A.
    UCTOLC(u, 2, 4);
    EXPECT_EQ(u, "AbcdEF");
    UCTOLC(u, 5, 4);
    EXPECT_EQ(u, "AbcdEF");
    UCTOLC(u, -3, 1);
    EXPECT_EQ(u, "abcdEF");

    // The result is the number of leading positions that agree, with the second text folded to
    // capitals first. PRINT and PLOT share the P and differ at the second letter, hence 1.
    EXPECT_EQ(IDNTCL("PRINT", "print", 5), 5);
    EXPECT_EQ(IDNTCL("PRINT", "PLOT", 5), 1);
    EXPECT_EQ(IDNTCL("PRINT", "PRint", 10), 10);  // both blank past the end
    EXPECT_EQ(IDNTCL("print", "PRINT", 5), 0);    // a is taken as it is
    EXPECT_EQ(IDNTCL("PRINT", "PRINT", 0), 0);
}

// The keyword's leading capitals are the shortest entry accepted; what is typed beyond them must
// agree with the keyword. A capital entered matches a small keyword letter, but a small one does
// not match a capital. So Reload takes R, Re and RELOAD but not r, and RELOAD in full capitals
// takes no abbreviation.
TEST(StringCase, KeywordMatching) {
    struct Case {
        const char* entered;
        const char* keyword;
        int n;
        bool match;
    };
    const Case cases[] = {
        {"R", "Reload", 10, true},        {"Re", "Reload", 10, true},
        {"RELOAD", "Reload", 10, true},   {"Reload", "Reload", 10, true},
        {"ReLoAd", "Reload", 10, true},   {"r", "Reload", 10, false},
        {"Reloaded", "Reload", 10, false}, {"X", "Reload", 10, false},
        {"Rx", "Reload", 10, false},      {"", "Reload", 10, false},
        {"S", "SaveAs", 10, true},        {"s", "SaveAs", 10, false},
        {"SaveAs", "SaveAs", 10, true},   {"SA", "SaveAs", 10, true},
        {"Save", "Save", 10, true},       {"RELOAD", "RELOAD    ", 10, true},
        {"Reload", "RELOAD    ", 10, false}, {"REL", "RELOAD", 10, false},
        {"W", "Write", 10, true},         {"Read", "Write", 10, false},
        {"anything", "Keyword", 0, true}, {"Ab1", "Ab1", 3, true},
        {"A", "Ab1", 3, true},            {"AB2", "Ab1", 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LCUQEQ(c.entered, c.keyword, c.n), c.match) << c.entered << " vs " << c.keyword;
}

TEST(StringCase, UniqueAbbreviations) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    // Each name gets capitals up to the letter that tells it from the others, small letters after
    // that, and blanks up to ten places. READ and RELOAD share RE, so they need REA and REL, while
    // WRITE needs only W. A single name has no rival and gets no capitals.
    const Case cases[] = {
        {{"PRINT", "PLOT", "PAUSE"}, {"PRint     ", "PLot      ", "PAuse     "}},
        {{"PRINT", "PLOT"}, {"PRint     ", "PLot      "}},
        {{"SAVE"}, {"save      "}},
        {{"ABCDEFGHIX", "ABCDEFGHIY"}, {"ABCDEFGHIX", "ABCDEFGHIY"}},
        {{"READ", "RELOAD", "WRITE"}, {"REAd      ", "RELoad    ", "Write     "}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = c.names;
        UNQ10(names.data(), static_cast<int>(names.size()));
        EXPECT_EQ(names, c.expected) << c.names[0];
        // every name accepts its own full spelling and its abbreviation
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(LCUQEQ(c.names[i], names[i], 10));
    }
}

TEST(StringWords, WalkAndAppend) {
    const std::string line = "  ALPHA BETA";
    int p = 1;
    std::string word;
    NXTWRD(line, 12, p, word, 8);
    EXPECT_EQ(word, "ALPHA   ");
    // ALPHA fills places 3 to 7 and the blank is at 8, so p moves to 9, one past the delimiter.
    // After a word that ends at n it becomes n + 1, here 13, and further calls return blanks and
    // leave p alone.
    EXPECT_EQ(p, 9);
    NXTWRD(line, 12, p, word, 8);
    EXPECT_EQ(word, "BETA    ");
    EXPECT_EQ(p, 13);
    NXTWRD(line, 12, p, word, 8);
    EXPECT_EQ(word, "        ");
    EXPECT_EQ(p, 13);

    struct Case {
        const char* text;
        int n, p;
        int w;
        const char* word;
        int p_after;
    };
    // A word longer than its field is still skipped whole: LONGWORD gives LONG, yet p goes to 10,
    // behind the blank at 9. A p outside 1 to n gives a blank word and stays as it is.
    const Case cases[] = {
        {"A,B\tC D", 7, 1, 8, "A,B\tC   ", 7},  // only blanks delimit
        {"LONGWORD X", 10, 1, 4, "LONG", 10},   // cut to the field
        {"AB CD", 5, 2, 4, "B   ", 4},
        {"AB   ", 5, 3, 4, "    ", 3},          // nothing left
        {"AB CD", 4, 4, 4, "C   ", 5},          // the word ends at n
        {"AB", 2, 0, 4, "    ", 0},
        {"AB", 2, 3, 4, "    ", 3},
        {"AB", 0, 1, 4, "    ", 1},
    };
    for (const Case& c : cases) {
        int q = c.p;
        // The x filling shows whether the call really writes the blanks behind a short word.
        std::string w = "xxxxxxxx";
        NXTWRD(c.text, c.n, q, w, c.w);
        EXPECT_EQ(w.substr(0, c.w), c.word) << c.text << " from " << c.p;
        EXPECT_EQ(q, c.p_after) << c.text << " from " << c.p;
    }

    struct Add {
        const char* text;
        int n, p;
        const char* word;
        int w;
        const char* expected;
        int p_after;
    };
    // The word goes in at p without its trailing blanks, and p moves on past one free place, which
    // is not written. ABCD at 7 with n = 10 puts ABC in 7 to 9, drops the D and leaves p at 11.
    const Add adds[] = {
        {"..........", 10, 7, "ABCD", 4, "......ABC.", 11},
        {"..........", 10, 1, "AB  ", 4, "AB........", 4},
        {"..........", 10, 1, " AB ", 4, " AB.......", 5},  // leading blanks stay
        {"..........", 10, 8, "ABC", 3, ".......AB.", 11},
        {"..........", 10, 10, "ABC", 3, "..........", 10},  // position n is never written
        {"..........", 10, 3, "    ", 4, "..........", 3},
        {"..........", 10, 0, "ABC", 3, "..........", 0},
        {"..........", 10, 12, "ABC", 3, "..........", 12},
    };
    for (const Add& c : adds) {
        std::string t = c.text;
        int q = c.p;
        ADDWRD(t, c.n, q, c.word, c.w);
        EXPECT_EQ(t, c.expected) << c.word << " at " << c.p;
        EXPECT_EQ(q, c.p_after) << c.word << " at " << c.p;
    }
    // Starting from an empty string, p goes 1, 5, 9, 15; the places skipped between the words must
    // come out as blanks.
    std::string built;
    int at = 1;
    for (const char* w : {"ONE", "TWO", "THREE"}) ADDWRD(built, 20, at, w, 10);
    EXPECT_EQ(built, "ONE TWO THREE");
    EXPECT_EQ(at, 15);
}

TEST(StringFileNames, DirectoryAndExtension) {
    struct Case {
        std::string path;
        const char* stripped;
        const char* name_only;
    };
    // Backslash and slash both end a folder, a colon does not, so C:LINE.SDV stays whole.
    // FNAMEONLY then cuts at the first dot of the name, turning LINE1.V2.SDV into LINE1; dots in
    // folder names do not matter. Both keep the string's length, padding with blanks.
    const Case cases[] = {
        {"C:\\DATA\\LINE1.V2.SDV", "LINE1.V2.SDV        ", "LINE1               "},
        {"C:\\DATA\\README", "README        ", "README        "},
        {"LINE.SDV", "LINE.SDV", "LINE    "},
        {"DIR\\", "    ", "    "},
        {"C:\\A\\B\\", "       ", "       "},
        {"C:LINE.SDV", "C:LINE.SDV", "C:LINE    "},
        {"/home/u/projects/a.b/x.tvl", "x.tvl                     ", "x                         "},
        {"projects/a.b/x.tvl", "x.tvl             ", "x                 "},
        {"mixed\\dir/Name.Ext", "Name.Ext          ", "Name              "},
        {field("D:\\SHOT.SDV", 16), "SHOT.SDV        ", "SHOT            "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.path;
        STRIPDIR(s);
        EXPECT_EQ(s, c.stripped) << c.path;
        std::string f = c.path;
        FNAMEONLY(f);
        EXPECT_EQ(f, c.name_only) << c.path;
    }
}
