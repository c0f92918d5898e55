#pragma once
// Missing values and table sentinels of the real arrays.
//
// A real of 1.0e10 or beyond stands for "no value"; two rules are in use and
// each caller keeps the one its data were written with:
//   isMissingLib(x)  x > 1.0e10   the general library (means, table look-up,
//                                 dialogs), the travel times of a spread
//   isMissingGE(x)   x >= 1.0e10  where a value "of 1.0e10 or more" means none
// They differ only at exactly 1.0e10, which no writer produces: the values
// written for "none" are kTableEnd and kFarAway. NaN is never missing.

#include <concepts>

namespace tv {

inline constexpr float kNoValue = 1.0e10f;   // the threshold of both rules
inline constexpr float kTableEnd = 1.0e20f;  // a value of this or more ends a table
inline constexpr float kFarAway = 1.0e30f;   // start of range searches, "none" in records

}  // namespace tv

template <std::floating_point T>
constexpr bool isMissingLib(T x) {
    return x > static_cast<T>(tv::kNoValue);
}

template <std::floating_point T>
constexpr bool isMissingGE(T x) {
    return x >= static_cast<T>(tv::kNoValue);
}
