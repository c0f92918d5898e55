#pragma once
// Numbers the tests read from fields, files and texts, and write into their
// fixtures and expectations, with a point whatever the C library's locale: a
// desktop set to de_DE.UTF-8 gives the test programs a decimal comma, as it
// gives the program, and std::stod, strtod, "%g" and std::to_string follow it.
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace tv::test {

// The number at the start of the text (blanks and a plus sign before it
// skipped), as std::stod and std::stof read it; NaN when there is none.
template <typename T>
T leading(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::numeric_limits<T>::quiet_NaN();
    text.remove_prefix(first);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    T v{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : std::numeric_limits<T>::quiet_NaN();
}
inline double leading_number(std::string_view text) { return leading<double>(text); }
inline float leading_float(std::string_view text) { return leading<float>(text); }

// The text printf writes with "%.*g" (precision 6 is "%g") and with "%f"
// (std::to_string of a real), in the C locale.
inline std::string general_text(double v, int precision = 6) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, precision);
    return std::string(b, r.ptr);
}
inline std::string fixed_text(double v, int decimals = 6) {
    char b[400];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    return std::string(b, r.ptr);
}

}  // namespace tv::test
