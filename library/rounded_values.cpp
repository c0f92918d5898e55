#include "library/rounded_values.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <system_error>

namespace tv {

std::string shortest_decimal(float v) {
    char buffer[80];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return std::isnan(v) ? "nan" : "inf";
    return std::string(buffer, r.ptr);
}

namespace {

// The decimals a number's text shows.
int decimals_of(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// How far a value moves as the question shows it: the difference of its two
// texts, at the decimals they show (0.00004 from 1.23456 to 1.2346, not the
// float's 0.000039935112).
double shown_difference(const RoundedValue& r, int& decimals) {
    const std::string a = shortest_decimal(r.value), b = shortest_decimal(r.becomes);
    double x = 0.0, y = 0.0;
    if (std::from_chars(a.data(), a.data() + a.size(), x).ec != std::errc() ||
        std::from_chars(b.data(), b.data() + b.size(), y).ec != std::errc()) {
        decimals = 0;
        return std::fabs(static_cast<double>(r.becomes) - static_cast<double>(r.value));
    }
    decimals = std::min(std::max(decimals_of(a), decimals_of(b)), 15);
    const double scale = std::pow(10.0, decimals);
    return std::round(std::fabs(y - x) * scale) / scale;
}

// A difference at `decimals` decimals, without the zeros that end it.
std::string difference_text(double v, int decimals) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return shortest_decimal(static_cast<float>(v));
    std::string text(buffer, r.ptr);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

std::string rounded_values_question(const std::vector<RoundedValue>& rounded, std::string_view file) {
    if (rounded.empty()) return {};
    const RoundedValue& r = rounded.front();
    std::string text = r.what + ", " + shortest_decimal(r.value) + r.unit + ", will be written as " +
                       shortest_decimal(r.becomes) + r.unit + ": " + r.why + ".";
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (rounded.size() > 1) {
        double most = 0.0;
        int decimals = 0;
        bool one_unit = true;
        for (const RoundedValue& o : rounded) {
            int d = 0;
            most = std::max(most, shown_difference(o, d));
            decimals = std::max(decimals, d);
            one_unit = one_unit && o.unit == r.unit;
        }
        text += " " + std::to_string(rounded.size() - 1) + " more value" + (rounded.size() > 2 ? "s" : "") +
                " will be written rounded too" +
                (one_unit ? ", by up to " + difference_text(most, decimals) + r.unit : std::string()) + ".";
    }
    text += "\r\n\r\nWrite " + std::string(file) + " with " + (rounded.size() > 1 ? "these values" : "the value") +
            " rounded?";
    return text;
}

}  // namespace tv
