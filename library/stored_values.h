#pragma once
// Values compared bit for bit (a NaN equals itself, -0 differs from 0, a
// vector by its size and every element), and a copy of some values taken
// before an editor runs that tells afterwards whether it changed any of
// them: an editor's OK that left what it stores as it was is no change to
// save.

#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tv {

template <class T>
bool same_bits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof a) == 0;
}
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
inline bool same_bits(const std::string& a, const std::string& b) { return a == b; }

// Holds the values given and a copy of them as they are now.
template <class... T>
class StoredValues {
public:
    explicit StoredValues(const T&... values) : now_(values...), before_(values...) {}
    // Whether any of the values differs from its copy.
    bool changed() const { return !same(std::index_sequence_for<T...>{}); }

private:
    template <std::size_t... I>
    bool same(std::index_sequence<I...>) const {
        return (same_bits(std::get<I>(before_), std::get<I>(now_)) && ...);
    }
    std::tuple<const T&...> now_;
    std::tuple<T...> before_;
};

}  // namespace tv
