// The report's text drawers.
#include "library/report_text.h"

#include <limits>

#include "kit/kit.h"
#include "library/plot_text.h"

namespace {

// A NaN angle makes the kit set the alignment alone.
constexpr float kKeepAngle = std::numeric_limits<float>::quiet_NaN();

void report_text(float y, float x, std::string_view text, int n, int halign) {
    WGrTextOrientation(halign, kKeepAngle);
    if (n < 1) return;
    WGrTextString(x, y, tv::leading_field(text, n));
}

}  // namespace

void LEFTSTRING(float y, float x, std::string_view text, int n) { report_text(y, x, text, n, 0); }
void CENTSTRING(float y, float x, std::string_view text, int n) { report_text(y, x, text, n, 1); }
void RIGHTSTRING(float y, float x, std::string_view text, int n) { report_text(y, x, text, n, 2); }
