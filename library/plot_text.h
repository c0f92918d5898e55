#pragma once
// Plotted text and numbers: labels, annotations and numbers written into a
// plot at a point in plot units, with a height in plot units and an angle in
// degrees (counter-clockwise), left-aligned, centred or right-aligned.
//
// The point is mapped like a pen point but without the plot factors:
// (x + x0, y + y0), times the scale factors of SET_SCL while they are in
// force. The font's size value is S = 4 h (times sqrt(fx fy) with the scale
// factors): character height 0.04 S and width 0.0108 S (0.0114 S centred) as
// fractions of the drawing area. Text takes the kit's current colour and
// mode. text(1..n) is drawn; positions past the string's end are blanks, and
// n <= 0 draws nothing.

#include <string>
#include <string_view>

// Left-aligned, half a height above the point (across the text direction).
void SYMBOL(float x, float y, float h, std::string_view text, float angle, int n);
// Centred on the point.
void CENTSY(float x, float y, float h, std::string_view text, float angle, int n);
// Right-aligned, ending at the point.
void SYMBOR(float x, float y, float h, std::string_view text, float angle, int n);
// CENTSY with the height reduced so that the estimate n * 0.5 * h does not
// exceed wmax.
void CENTSYLIMIT(float x, float y, float h, std::string_view text, float angle, int n, float wmax);
// Width of text(1..n) at height h in plot units: the kit's text length in
// character widths times 0.43 h; 0 for n <= 0 (no font call then). Selects
// SYMBOL's font and orientation.
float STRINGWIDTH(float h, std::string_view text, float angle, int n);

// Writes v with d decimals (F48.d: 0 decimals for d <= 0, at most 9, "12."
// with 0) into s(1..ns), left-justified and cut to ns, blanks after; then d
// becomes the number of characters to draw: the trimmed length, less 1 when
// d was negative on entry (which drops the point of a whole number). d > 9
// is set to 9 first.
void MAKNUM(float v, std::string& s, int ns, int& d);
// v with d decimals drawn as SYMBOL draws (the caller's d is not changed).
void NUMBER(float x, float y, float h, float v, float angle, int d);
// The same drawn as CENTSY draws.
void CENTNM(float x, float y, float h, float v, float angle, int d);

namespace tv {
// text(1..n) as a text field gives it: the leading n characters, blanks
// past the string's end ("" for n <= 0).
std::string leading_field(std::string_view text, int n);

// An axis caption (its leading 40 characters) in the spread's length unit:
// every "(m)" replaced by the units text trimmed of trailing blanks, and the
// length of a rate such as "(m/sec)" too ("(ft/sec)" for the units "(ft)");
// a blank units text leaves the caption as it is. With `printable` the units
// text's unprintable characters become blanks first. Trailing blanks of the
// result are removed.
std::string caption_with_units(std::string_view caption, std::string_view units, bool printable);
}  // namespace tv
