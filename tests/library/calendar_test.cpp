/*
 * Table-driven checks of dates packed as year * 10000 + month * 100 + day, and of the day and
 * second counts derived from them. Short years are widened on packing and counting, but not on
 * unpacking or in a base year. A leap year is one divisible by 4, so 1900 has a 29 February here.
 */
#include "library/calendar.h"

#include <gtest/gtest.h>

TEST(Calendar, PackAndUnpackWithTwoDigitYears) {
    struct Case {
        int year, month, day, packed;
    };
    // The pivot lies between 69 (2069) and 70 (1970). A negative year also gets 1900 added, so -5
    // packs as 1995, while 1850 stays as given.
    const Case in[] = {
        {18, 3, 5, 20180305}, {95, 12, 31, 19951231}, {2018, 3, 5, 20180305},
        {69, 1, 1, 20690101}, {70, 1, 1, 19700101},   {99, 7, 4, 19990704},
        {0, 2, 29, 20000229}, {1850, 6, 1, 18500601}, {-5, 1, 1, 19950101},
    };
    for (const Case& c : in) {
        EXPECT_EQ(MONTHDAYYEARIN(c.year, c.month, c.day), c.packed) << c.year;
    }
    const Case out[] = {{2018, 3, 5, 20180305}, {95, 7, 4, 950704}, {0, 1, 2, 102}};
    for (const Case& c : out) {
        // Starting from -1 shows that all three outputs are written, even when the unpacked year
        // is 0, as for 102.
        int y = -1, m = -1, d = -1;
        MONTHDAYYEAROUT(c.packed, y, m, d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

TEST(Calendar, DayOfYear) {
    struct Case {
        int year, month, day, want;
    };
    // Months below 1 add no days, so month 0, day 5 gives 5. Month 13 counts as December: 334 + 1
    // = 335 in 2018.
    const Case cases[] = {
        {2016, 3, 1, 61},   {2018, 3, 1, 60},    {2016, 2, 29, 60}, {2018, 12, 31, 365},
        {1900, 3, 1, 61},   {2016, 12, 31, 366}, {2018, 1, 1, 1},   {4, 3, 1, 61},  // 2004
        {5, 3, 1, 60},      {2018, 0, 5, 5},     {2018, -3, 5, 5},  {2018, 13, 1, 335},
        {2016, 13, 1, 336},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IDAYOFYEAR(c.year, c.month, c.day), c.want)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Calendar, DaysSinceBaseYear) {
    struct Case {
        int year, base, want;
    };
    const Case cases[] =
        {
            {1991, 1990, 365}, {1993, 1990, 1096}, {1990, 1990, 0},   {1985, 1990, 0},
            {90, 1990, 0},     {2000, 1990, 3652}, {18, 1990, 10227}, {2100, 1900, 73050},
            {2, -3, 732326},  // -3 .. 2001: 2005 years, 501 of them divisible by 4
        };
    for (const Case& c : cases) {
        EXPECT_EQ(IDAYSSINCE(c.year, c.base), c.want) << c.year << " since " << c.base;
    }
    // Against the year-by-year sum over a spread of ranges.
    // Years from 100 on are not widened.
    for (int base : {-9, -4, 0, 3, 1899, 1990}) {
        // A year below 100 would be widened while the plain sum below would not, so the two could
        // not agree.
        const int first = base < 100 ? 100 : base;
        for (int year = first; year < first + 30; ++year) {
            int sum = 0;
            for (int y = base; y < year; ++y) sum += (y % 4 == 0) ? 366 : 365;
            EXPECT_EQ(IDAYSSINCE(year, base), sum) << year << " since " << base;
        }
    }
}

TEST(Calendar, SecondsSince1990) {
    struct Case {
        int date, time;
        double want;
    };
    // Times are packed as HHMMSS: 10203 is 3600 + 120 + 3 = 3723 seconds, plus one day of 86400
    // gives 90123.
    const Case cases[] = {
        {19900101, 0, 0.0},
        {19900102, 10203, 90123.0},
        {900102, 10203, 90123.0},
        {19910101, 0, 31536000.0},
        {20180305, 0, (10227.0 + 63.0) * 86400.0},  // 10227 days to 2018, 5 March is day 64
        {180305, 235959, (10227.0 + 63.0) * 86400.0 + 86399.0},
        {19850301, 0, 59.0 * 86400.0},  // before 1990: from 1 January of its own year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TIMESINCE1990(c.date, c.time), c.want) << c.date << " " << c.time;
    }
}
