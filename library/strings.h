#pragma once
// String utilities on blank-padded text fields: search, measure, copy, fill,
// shift, replace, clean, case-fold, split into words, cut directory and
// extension off file names, EBCDIC to ASCII. The report-text drawers are in
// library/report_text.h.
//
// A text field is a std::string whose characters are positions 1, 2, ...;
// positions past the string's end read as blanks, so "ABC" is the field
// 'ABC       ' of any length. A blank is code 32 alone (a tab or a NUL is an
// ordinary character). Every position argument and result counts from 1,
// and 0 means "not found".
//
// Most routines work on positions 1..n of their text; a count below 1 makes
// them do nothing and return 0 (or their neutral value). A routine that
// changes positions 1..n first pads a shorter string with blanks to n
// characters; it never shortens a string and never changes a character past
// n. Routines described as working on the whole field take the string's
// length as the field's length. Characters pushed past the end by a shift
// are lost; vacated positions become blanks.

#include <string>
#include <string_view>

// ----- Search and measure (0 when nothing is found or n < 1)

// First position p at which pattern(1..m) stands wholly inside text(1..n),
// compared exactly (case included); 0 when there is none or m < 1.
int IFNDPT(std::string_view text, int n, std::string_view pattern, int m);
// Trimmed length: the last position in 1..n that is not a blank.
int INDSTR(std::string_view text, int n);
// The first position in 1..n that is not a blank.
int IBGSTR(std::string_view text, int n);
// The last position in 1..n holding the character c.
int IWDSTR(std::string_view text, int n, char c);
// How many positions in 1..n hold the character c.
int KNTCHR(std::string_view text, int n, char c);
// The position where the last run of digits (0-9) in 1..n begins
// ('SHOT12A34' gives 8).
int LASTDIGITS(std::string_view text, int n);
// The last position of the run of digits that begins at s; 0 when s is not
// in 1..n or position s holds no digit.
int ENDDIGITS(std::string_view text, int n, int s);

// ----- Copy, fill and shift

// Copies source(1..n) to destination(1..n) one character at a time from the
// first position on, so a copy towards the start of the same string (source
// a view into destination from a later position) is correct.
void COPSTR(std::string& destination, std::string_view source, int n);
// Fills positions 1..n with the character c.
void COPCHR(std::string& destination, int n, char c);
// Shifts text(1..n) by k positions: k > 0 towards the end (1..k become
// blanks), k < 0 towards the start (the last -k positions become blanks).
// k = 0 or |k| >= n leaves the text unchanged.
void SHFSTR(std::string& text, int n, int k);

// ----- Replace and clean

// Every old character in 1..n becomes the new one.
void RPLCHR(std::string& text, int n, char old_char, char new_char);
// Replaces every occurrence of pattern(1..m) in text(1..n) by
// replacement(1..r) (r < 0 counts as 0): the rest of the text moves to make
// room or close the gap, characters pushed past n are lost, blanks fill the
// end, a replacement is cut at n, and the scan goes on after the inserted
// replacement, so it is never searched again. Returns the number of
// occurrences replaced. An empty replacement deletes; a blank pattern with
// an empty replacement stops where only blanks remain.
int IRPLPT(std::string& text, int n, std::string_view pattern, int m,
           std::string_view replacement, int r);
// IRPLPT without the count.
void RPL_PAT(std::string& text, int n, std::string_view pattern, int m,
             std::string_view replacement, int r);
// Blanks the run of the character c at the end of 1..n and sets n to the
// last position that does not hold it; when all n positions hold it, all are
// blanked and n is left as it was.
void NTRAIL(std::string& text, int& n, char c);
// Whole field: collapses every run of blanks inside the trimmed text to one
// blank (a run at the start becomes one leading blank).
void SQZBLK(std::string& text);
// Replaces the characters of 1..n that are not printable by blanks: codes
// 32-126, 128-168 and 224-252 stay, all others (0-31, 127, 169-223, 253-255)
// become blanks.
void CHR_CHK(std::string& text, int n);
// CHR_CHK, returning how many characters it replaced.
int NCHRCK(std::string& text, int n);
namespace tv {
// Whether CHR_CHK keeps the character (codes 32-126, 128-168, 224-252).
bool printable_char(char c);
}  // namespace tv
// Replaces each character of 1..n that may not stand in a file name (codes
// 0-31 and < > \ / | : " ? *) by the character c.
void FNMCHR(std::string& text, int n, char c);
// Converts the EBCDIC bytes of 1..n to ASCII in place; codes without an
// ASCII counterpart in the table (and 50, A1, the accented letters) become
// blanks. 79 and 7D both give an apostrophe, 6A the vertical bar.
void ECD2ASC(std::string& text, int n);

// ----- Case (only the unaccented letters A-Z and a-z change)

// Upper-cases positions 1..n.
void LCTOUC(std::string& text, int n);
// Lower-cases positions i..j (from position 1 at the least); nothing when
// i > j.
void UCTOLC(std::string& text, int i, int j);
// Number of leading positions k (0..n) at which a equals b with b's letter
// upper-cased; a is expected in upper case.
int IDNTCL(std::string_view a, std::string_view b, int n);
// True when the entered text a matches the keyword b over n positions: the
// keyword's upper-case letters, digits, blanks and signs are required exactly;
// its lower-case letters may be left off (a blank in a there ends the
// comparison with true) and are otherwise compared without regard to case.
// "Reload" over 10 accepts "R", "Re", "RELOAD" and "Reload"; it rejects "r",
// "Reloaded" and "X". n < 1 gives true.
bool LCUQEQ(std::string_view a, std::string_view b, int n);
// For count names of 10 characters (names[0] .. names[count - 1], expected in
// upper case), lower-cases each name after its shortest unique abbreviation,
// making keywords for LCUQEQ: 'PRINT', 'PLOT' become 'PRint', 'PLot'.
void UNQ10(std::string* names, int count);

// ----- Words

// Takes the next word (delimited by blanks only) at or after position p of
// text(1..n) into word(1..w), blanked first and cut to w characters, and sets
// p to the position after the delimiting blank (n + 1 at the end of the
// text). With no word left, the word is blank and p unchanged.
void NXTWRD(std::string_view text, int n, int& p, std::string& word, int w);
// Appends word(1..w), up to its trimmed length, at position p of text(1..n),
// cut so that position n itself is never written, and moves p past it and one
// separator position. Nothing changes when nothing fits or p < 1.
void ADDWRD(std::string& text, int n, int& p, std::string_view word, int w);

// ----- File names (whole field; '/' and '\' both separate folders)

// Removes everything up to and including the last separator; the rest moves
// to the start and blanks fill the end ('DIR\' gives a blank field).
void STRIPDIR(std::string& path);
// STRIPDIR, then blanks the field from the first point of the name on
// ('C:\DATA\LINE1.V2.SDV' gives 'LINE1'); a name without a point stays whole.
void FNAMEONLY(std::string& path);
