#pragma once
// Text files as other systems write them: UTF-16 with its byte-order mark.

#include <string>
#include <string_view>

namespace tv::test {

// The units of `text` as bytes, little- or big-endian, after the byte-order
// mark (FF FE or FE FF).
inline std::string utf16(std::u16string_view text, bool little) {
    std::string bytes = little ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
    for (char16_t u : text) {
        const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

}  // namespace tv::test
