#pragma once
// The printed report's text drawers: text(1..n), blanks included, at the
// point (x, y) of the current graphics units, in the kit's current font,
// colour and angle, starting at x, centred on x or ending at x. The height
// comes first. Each sets the kit's horizontal alignment, which stays set;
// n < 1 draws nothing.

#include <string_view>

void LEFTSTRING(float y, float x, std::string_view text, int n);
void CENTSTRING(float y, float x, std::string_view text, int n);
void RIGHTSTRING(float y, float x, std::string_view text, int n);
