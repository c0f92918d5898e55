/*
 * Converts between packed dates and their parts, and turns a date and time into elapsed seconds.
 * That count adds the days of the whole years, the day within the year and the time of day. Both
 * day counts widen the year themselves, so it is passed on as stored.
 */
#include "library/calendar.h"

#include <cstdint>

namespace {

int widen_year(int year) {
    if (year < 70) return year + 2000;
    if (year < 100) return year + 1900;
    return year;
}

bool is_leap(int year) {
    return year % 4 == 0;
}

// floor(y / 4), also for negative y.
std::int64_t floor_div4(std::int64_t y) {
    // Integer division truncates toward zero, so negatives need the offset: -1 gives -1, not 0.
    return y >= 0 ? y / 4 : -((-y + 3) / 4);
}

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

int MONTHDAYYEARIN(int year, int month, int day) {
    return widen_year(year) * 10000 + month * 100 + day;
}

void MONTHDAYYEAROUT(int date, int& year, int& month, int& day) {
    year = date / 10000;
    month = (date % 10000) / 100;
    day = date % 100;
}

int IDAYOFYEAR(int year, int month, int day) {
    const int y = widen_year(year);
    const int m = month < 1 ? 1 : (month > 12 ? 12 : month);
    int result = kDaysBeforeMonth[m - 1] + day;
    // The table gives February 28 days, so 1 March 2020 is 59 + 1 + 1 = 61.
    if (is_leap(y) && m >= 3) ++result;
    return result;
}

int IDAYSSINCE(int year, int base) {
    const int y = widen_year(year);
    if (y <= base) return 0;
    // 365 a year plus one for every year divisible by 4 in base .. y - 1.
    const std::int64_t years = static_cast<std::int64_t>(y) - base;
    // For 1990 to 1993 this is 498 - 497 = 1, giving 1096 days.
    const std::int64_t leaps = floor_div4(static_cast<std::int64_t>(y) - 1) -
                               floor_div4(static_cast<std::int64_t>(base) - 1);
    return static_cast<int>(365 * years + leaps);
}

double TIMESINCE1990(int date, int time) {
    const int year = date / 10000;
    // The month is split off with a float division, truncated.
    const int month = static_cast<int>(static_cast<float>(date % 10000) / 100.0f);
    const int day = date - year * 10000 - month * 100;
    // IDAYOFYEAR starts at 1, so one is taken off to make 1 January 1990 day 0.
    const int days = IDAYSSINCE(year, 1990) + IDAYOFYEAR(year, month, day) - 1;
    const int hours = time / 10000;
    const int minutes = (time % 10000) / 100;
    const int seconds = time % 100;
    return static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 +
           static_cast<double>(seconds) + static_cast<double>(days) * 86400.0;
}
