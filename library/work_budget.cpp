#include "library/work_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "library/message_box.h"

namespace tv {

namespace {

constexpr std::string_view kWouldTake = ", which would take ";
constexpr std::string_view kGoOn = "Do you want to go on?";
constexpr std::string_view kBeyondYears = "more than a million years";

}  // namespace

std::string duration_text(double seconds) {
    struct Unit {
        double seconds;
        const char* one;
        const char* many;
    };
    static constexpr Unit kUnits[] = {{365.25 * 86400.0, "year", "years"},
                                      {86400.0, "day", "days"},
                                      {3600.0, "hour", "hours"},
                                      {60.0, "minute", "minutes"},
                                      {1.0, "second", "seconds"}};
    if (!(seconds < 1.0e6 * kUnits[0].seconds)) return std::string(kBeyondYears);
    // The largest unit of which the work takes at least two (one second at
    // the least), so that 90 minutes stay minutes and 36 hours hours.
    const Unit* unit = &kUnits[4];
    for (const Unit& u : kUnits) {
        if (seconds >= 2.0 * u.seconds) {
            unit = &u;
            break;
        }
    }
    const long long n = std::max(1LL, std::llround(seconds / unit->seconds));
    return "about " + std::to_string(n) + " " + (n == 1 ? unit->one : unit->many);
}

std::string large_work_question(std::string_view subject, std::int64_t count, std::string_view units,
                                double seconds) {
    std::string text(subject);
    // A count that saturated its product holds at least that many.
    if (count == std::numeric_limits<std::int64_t>::max()) text += " at least";
    text += " " + std::to_string(count) + " ";
    text += units;
    text += kWouldTake;
    text += duration_text(seconds);
    text += ".\n";
    text += kGoOn;
    return text;
}

bool large_work_confirmed(std::string_view subject, std::int64_t count, std::string_view units,
                          const std::function<double()>& seconds) {
    if (count <= kLargeWorkSteps) return true;
    const double estimate = seconds ? seconds() : 0.0;
    bool answer = false;  // No is the default
    WINQUE(large_work_question(subject, count, units, estimate), answer);
    return answer;
}

std::int64_t saturating_product(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    if (a <= 0 || b <= 0) return 0;
    if (a > kMost / b) return kMost;
    return a * b;
}

int progress_percent(std::int64_t done, std::int64_t total) {
    if (total < 1) return 100;
    if (done <= 0) return 0;
    if (done >= total) return 100;
    // (200 done + total) / (2 total) in 128 bits, so that no count of 64
    // bits overflows the numerator.
    const __int128 numerator = static_cast<__int128>(done) * 200 + total;
    return static_cast<int>(numerator / (static_cast<__int128>(total) * 2));
}

}  // namespace tv
