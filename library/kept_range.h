#pragma once
// The range [low, high] the program keeps a value in, and the value that
// takes the place of one outside it: the one declaration of a field's range
// that its dialog, the check before the dialog and the resource test take.
// For the values the settings file does not keep; those it keeps declare
// their range in their tv::Setting (library/setting.h).

namespace tv {

template <class T>
struct KeptRange {
    T low{};
    T high{};
    T replacement{};

    // True when v lies in [low, high]; a real that is no number lies in none.
    constexpr bool in_range(const T& v) const { return v >= low && v <= high; }
    // v when it lies in the range, else the replacement.
    constexpr T within_range(const T& v) const { return in_range(v) ? v : replacement; }
};

}  // namespace tv
