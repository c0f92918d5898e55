#pragma once
// The class of a shot by where it lies against the end geophones: an end
// shot while the distance beyond the end geophone, plus 0.5 and truncated,
// is 3 or less; off-end beyond that; interior between the ends. The left
// side is tested first.

#include <string>

// The class name, left-aligned in 20 characters ("Left End", "Right End",
// "Left Off-End", "Right Off-End", "Interior"); a and b are the end
// geophones in either order.
std::string CSHOTTYPE(float x, float a, float b);

// The class letter A (left end), B (right end), C (left off-end), D (right
// off-end) or E (interior), taking left and right as given.
char CSHTYP(float x, float left, float right);
