#pragma once
// Work that one typed number can make far larger than anybody means (a
// training search of billions of trials, a survey plan of millions of travel
// times) is asked about before it starts: the question names its size and
// how long it would take, and No is the default. Progress through such work
// is counted in 64 bits.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

// Work of more steps than this is asked about before it starts; work of
// this many steps or fewer starts without a question.
inline constexpr std::int64_t kLargeWorkSteps = 1000000;

// The question's text: "<subject> <count> <units>, which would take
// <duration>." and on a line after it "Do you want to go on?". The count is
// written in plain digits (locale independent), after "at least" when it is
// the largest int64 (a saturated product).
std::string large_work_question(std::string_view subject, std::int64_t count, std::string_view units,
                                double seconds);

// A duration as the question states it: "about 40 seconds", "about 3
// minutes", "about 30 hours", "about 12 days", "about 7 years" (whole
// numbers, at least 1; "more than a million years" beyond that).
std::string duration_text(double seconds);

// Whether work of `count` steps may start: true without a question when the
// count is at most kLargeWorkSteps; otherwise `seconds` gives the estimate
// (called only then) and the question is asked with No the default, true
// exactly for Yes.
bool large_work_confirmed(std::string_view subject, std::int64_t count, std::string_view units,
                          const std::function<double()>& seconds);

// a * b for counts (neither negative), the largest int64 when the product
// exceeds it.
std::int64_t saturating_product(std::int64_t a, std::int64_t b);

// The progress-bar value of a counter: the nearest integer of 100 * done /
// total, halves away from zero, kept within 0..100 (100 for a total below
// 1). Exact for every count of 64 bits.
int progress_percent(std::int64_t done, std::int64_t total);

}  // namespace tv
