/*
 * Places a shot against the two end geophones and words the result as a padded name or a single
 * letter, both drawn from the same classification so that they agree for the same ordered ends.
 */
#include "reports/shot_type.h"

#include <algorithm>
#include <cmath>

namespace {

enum class ShotClass { LeftEnd, RightEnd, LeftOffEnd, RightOffEnd, Interior };

// The limit works out at 3.5: a distance of 3.4 becomes 3.9 and truncates to 3, while 3.5 becomes
// 4.
bool near_end(float d) {
    // Single precision, truncated toward zero.
    const float s = d + 0.5f;
    return std::trunc(s) <= 3.0f;
}

// A shot exactly on an end geophone has distance 0 and is an end shot. Left must not exceed right.
ShotClass classify(float x, float left, float right) {
    if (x <= left) return near_end(left - x) ? ShotClass::LeftEnd : ShotClass::LeftOffEnd;
    if (x >= right) return near_end(x - right) ? ShotClass::RightEnd : ShotClass::RightOffEnd;
    return ShotClass::Interior;
}

}  // namespace

std::string CSHOTTYPE(float x, float a, float b) {
    const char* name = "Interior";
    switch (classify(x, std::min(a, b), std::max(a, b))) {
        case ShotClass::LeftEnd: name = "Left End"; break;
        case ShotClass::RightEnd: name = "Right End"; break;
        case ShotClass::LeftOffEnd: name = "Left Off-End"; break;
        case ShotClass::RightOffEnd: name = "Right Off-End"; break;
        case ShotClass::Interior: break;
    }
    std::string s(name);
    s.resize(20, ' ');
    return s;
}

char CSHTYP(float x, float left, float right) {
    switch (classify(x, left, right)) {
        case ShotClass::LeftEnd: return 'A';
        case ShotClass::RightEnd: return 'B';
        case ShotClass::LeftOffEnd: return 'C';
        case ShotClass::RightOffEnd: return 'D';
        case ShotClass::Interior: break;
    }
    return 'E';
}
