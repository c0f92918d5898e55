#pragma once
// Logical: one LOGICAL element of an array in memory. Arrays of truth values
// are std::vector<Logical> (never std::vector<bool>, which has no contiguous
// storage), so that the library's shift and insert routines and the file
// writers can take a pointer to their elements. A Logical converts to and
// from bool, so a(i) = true and if (a(i)) read as for bool.
// In files a LOGICAL is a 4-byte word, -1 for true and 0 for false, read by
// its lowest bit; that conversion happens at the file boundary.

#include <cstdint>

struct Logical {
    bool value = false;
    constexpr Logical() = default;
    constexpr Logical(bool b) : value(b) {}
    constexpr operator bool() const { return value; }
};
static_assert(sizeof(Logical) == 1);

namespace tv {
// The 4-byte file word of a truth value, and the truth value of a file word.
constexpr std::int32_t logical_word(bool b) { return b ? -1 : 0; }
constexpr bool logical_of_word(std::int32_t w) { return (w & 1) != 0; }
}  // namespace tv
