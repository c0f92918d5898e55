// Plotted text and numbers through the kit's text calls.
#include "library/plot_text.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/plotter.h"
#include "library/strings.h"

namespace {

// Serves only SYMBOL's shift; the kit itself is given the angle in degrees.
constexpr float kRadian = 57.293f;  // degrees per radian as the layer divides

struct Anchor {
    float x, y, size;
};

// The text point and the font's size value of a height.
Anchor anchor_of(float x, float y, float h) {
    const tv::PlotterState& s = tv::plotter;
    // The size follows the geometric mean of the scale factors, so unequal factors do not stretch
    // the characters: h = 0.1 gives 0.4, and with fx = 2 and fy = 8 in force 0.4 * 4 = 1.6.
    Anchor a{x + s.x0, y + s.y0, 4.0f * h};
    if (s.scale_on) {
        a.x *= s.fx;
        a.y *= s.fy;
        a.size *= std::sqrt(s.fx * s.fy);
    }
    return a;
}

// Shared end of the three drawing routines. halign is 0 for left, 1 for centred and 2 for right;
// (ax, ay) is separate from the anchor because SYMBOL shifts its point.
void draw_text(const Anchor& a, float ax, float ay, std::string_view text, float angle, int n, int halign,
               float width_factor) {
    WGrTextFont(width_factor * a.size, 0.04f * a.size);
    WGrTextOrientation(halign, angle);
    WGrTextString(ax, ay, tv::leading_field(text, n));
}

}  // namespace

std::string tv::leading_field(std::string_view text, int n) {
    // Must come before the casts below: a negative n would turn into a huge size.
    if (n <= 0) return {};
    std::string s(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(n))));
    s.resize(static_cast<std::size_t>(n), ' ');
    return s;
}

std::string tv::caption_with_units(std::string_view caption, std::string_view units, bool printable) {
    std::string text = leading_field(caption, kCaptionChars);
    std::string u(units);
    if (printable) CHR_CHK(u, static_cast<int>(u.size()));
    // A blank units text gives 0 here and the caption keeps its "(m)".
    const int nu = INDSTR(u, static_cast<int>(u.size()));
    if (nu > 0) {
        RPL_PAT(text, kCaptionChars, "(m)", 3, u, nu);
        // "(m/" begins a rate of length: its unit is the units text up to
        // its closing parenthesis.
        if (nu > 1 && u[static_cast<std::size_t>(nu - 1)] == ')') {
            // The closing parenthesis gives way to a slash, so the length stays nu: "(ft)" with nu
            // = 4 becomes "(ft/", again 4 characters.
            const std::string rate = u.substr(0, static_cast<std::size_t>(nu - 1)) + "/";
            RPL_PAT(text, kCaptionChars, "(m/", 3, rate, nu);
        }
    }
    text.resize(static_cast<std::size_t>(std::max(0, INDSTR(text, kCaptionChars))));
    return text;
}

void SYMBOL(float x, float y, float h, std::string_view text, float angle, int n) {
    if (n <= 0) return;
    const Anchor a = anchor_of(x, y, h);
    const float t = angle / kRadian;
    draw_text(a, a.x + 0.5f * h * std::sin(t), a.y + 0.5f * h * std::cos(t), text, angle, n, 0, 0.0108f);
}

void CENTSY(float x, float y, float h, std::string_view text, float angle, int n) {
    if (n <= 0) return;
    const Anchor a = anchor_of(x, y, h);
    draw_text(a, a.x, a.y, text, angle, n, 1, 0.0114f);
}

void SYMBOR(float x, float y, float h, std::string_view text, float angle, int n) {
    if (n <= 0) return;
    const Anchor a = anchor_of(x, y, h);
    draw_text(a, a.x, a.y, text, angle, n, 2, 0.0108f);
}

void CENTSYLIMIT(float x, float y, float h, std::string_view text, float angle, int n, float wmax) {
    const float estimate = static_cast<float>(n) * 0.5f * h;
    // With n = 20 and h = 0.2 the estimate is 2; a wmax of 1.5 then gives the height 0.15. Shorter
    // texts keep h.
    const float height = estimate > wmax ? h * wmax / estimate : h;
    CENTSY(x, y, height, text, angle, std::max(n, 0));
}

float STRINGWIDTH(float h, std::string_view text, float angle, int n) {
    if (n <= 0) return 0.0f;
    const Anchor a = anchor_of(0.0f, 0.0f, h);
    // Font and orientation are set before measuring, with SYMBOL's width factor, so that the
    // length belongs to the text as SYMBOL would draw it.
    WGrTextFont(0.0108f * a.size, 0.04f * a.size);
    WGrTextOrientation(0, angle);
    return WGrTextLength(tv::leading_field(text, n)) * 0.43f * h;
}

void MAKNUM(float v, std::string& s, int ns, int& d) {
    // The sign is kept now because d is overwritten below with the character count.
    const bool negative = d < 0;
    if (d > 9) d = 9;
    const int decimals = std::max(d, 0);
    const std::string work = "  " + IFmtWriteF(v, 48, decimals);
    if (ns > 0) {
        if (s.size() < static_cast<std::size_t>(ns)) s.resize(static_cast<std::size_t>(ns), ' ');
        std::string word;
        int p = 1;
        NXTWRD(work, static_cast<int>(work.size()), p, word, ns);
        // Only the first ns characters are replaced; a longer s keeps its tail.
        s.replace(0, static_cast<std::size_t>(ns), tv::leading_field(word, ns));
    }
    // For v = 12 and d = -1 the text is "12.", length 3, and d becomes 2, so "12" is drawn. With d
    // = 0 the point stays and d is 3.
    d = INDSTR(s, ns) - (negative ? 1 : 0);
}

void NUMBER(float x, float y, float h, float v, float angle, int d) {
    std::string buffer(20, ' ');
    // Goes into MAKNUM as the number of decimals and comes back as the number of characters to
    // draw.
    int count = d;
    MAKNUM(v, buffer, 20, count);
    SYMBOL(x, y, h, buffer, angle, count);
}

void CENTNM(float x, float y, float h, float v, float angle, int d) {
    std::string buffer(20, ' ');
    int count = d;
    MAKNUM(v, buffer, 20, count);
    CENTSY(x, y, h, buffer, angle, count);
}
