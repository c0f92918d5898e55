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

std::string rounded_values_question(const std::vector<RoundedValue>& rounded, std::string_view file) {
    if (rounded.empty()) return {};
    const RoundedValue& r = rounded.front();
    std::string text = r.what + ", " + shortest_decimal(r.value) + r.unit + ", will be written as " +
                       shortest_decimal(r.becomes) + r.unit + ": " + r.why + ".";
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (rounded.size() > 1) {
        double most = 0.0;
        bool one_unit = true;
        for (const RoundedValue& o : rounded) {
            most = std::max(most, std::fabs(static_cast<double>(o.becomes) - static_cast<double>(o.value)));
            one_unit = one_unit && o.unit == r.unit;
        }
        text += " " + std::to_string(rounded.size() - 1) + " more value" + (rounded.size() > 2 ? "s" : "") +
                " will be written rounded too" +
                (one_unit ? ", by up to " + shortest_decimal(static_cast<float>(most)) + r.unit : std::string()) +
                ".";
    }
    text += "\r\n\r\nWrite " + std::string(file) + " with " + (rounded.size() > 1 ? "these values" : "the value") +
            " rounded?";
    return text;
}

}  // namespace tv
