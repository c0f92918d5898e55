#pragma once
// Conversions between numbers and blank-padded text fields: validity tests
// and reads of real and integer words, the short display text of a real,
// numbers and logicals that follow a keyword in a line, and the tidying of
// number texts. Fields and positions follow library/strings.h: a std::string
// is a field whose positions past its end are blanks, positions count from 1.
//
// Numbers are read by the kit's Fortran-style reader: blanks anywhere are
// ignored and a blank field reads as zero; a real is a sign, digits with at
// most one point, and an exponent of E or D (either case, or a sign alone)
// with digits; an integer is a sign and digits within the 32-bit range. A
// field of asterisks is how a writer of a set width shows a value that does
// not fit.

#include <string>
#include <string_view>

// True when the text is not a valid real. False when it is (value set from
// its first 20 characters) or when it holds an asterisk anywhere (value
// 1.0e20, the missing value); on true the value is left as it was.
bool LBADREAL(std::string_view text, float& value);
// The same for an integer read over the first 20 characters; an asterisk
// gives 9999999.
bool LBADINT(std::string_view text, int& value);

// Writes x into the 12-character display field and sets k, the number of
// its leading characters to show: F12.5 moved to the start of the field
// with k = 8 for zero and for values with three or more digits before the
// point, k = 9, 10, 11, 12 for magnitudes from 1, 0.1, 0.01, 0.001 up;
// 1PE12.3 as written (right-justified) with k = 12 below 0.001 and for
// values too wide for F12.5.
void FMTFN(std::string& field, float x, int& k);

// The number written directly after the keyword (expected in upper case) in
// text(1..n), searched without regard to the text's case: 'DEPTH' in
// 'Shot depth12.5 m' gives 12. 0 when the keyword is absent, no digit follows
// it directly, or the digits do not make a 32-bit integer.
int NUMAFTER(std::string_view text, int n, std::string_view keyword, int m);

// For lines of 80 characters that begin with a keyword (its whole length,
// trailing blanks included, counts): when the keyword occurs in line, the
// line is shifted left by the keyword's length, its first word is read into
// value (a real over 20 characters, an integer from the word's first 10
// characters, a logical from its first character: T or t true, F or f
// false) and the result is true; a word that does not read leaves value as
// it was. Without the keyword the result is false and line and value are
// unchanged.
bool LREADREAL(std::string_view keyword, std::string& line, float& value);
bool LREADINT(std::string_view keyword, std::string& line, int& value);
bool LREADLOG(std::string_view keyword, std::string& line, bool& value);

// Whole field: makes a number text a real literal with a point. The field is
// upper-cased; "E" becomes ".E" when the text has an E and no point; a text
// with neither gets a point after its last character when the field has room
// ('12  ' gives '12. ').
void FIXFLOAT(std::string& text);
// Removes every character of text(1..n) that is neither a blank nor a digit,
// closing the gaps (blanks fill the end): 'A1B2' gives '12  '.
void INTNUMONLY(std::string& text, int n);
