#pragma once
// Calendar helpers on packed integers: dates yyyymmdd (year*10000 +
// month*100 + day, also with a two-digit year: 180305) and times hhmmss.
//
// Two-digit years are widened where a routine says so: below 70 (negative
// years included) add 2000, 70 to 99 add 1900, 100 and above stay. Every year
// divisible by 4 is a leap year, which is right from 1901 to 2099.

// Packed date of a year (widened first), month and day; not validated.
int MONTHDAYYEARIN(int year, int month, int day);
// Splits a packed date; the year comes back as stored (two digits stay two).
void MONTHDAYYEAROUT(int date, int& year, int& month, int& day);
// Day of the year, 1 for 1 January; months below 1 count as January, above 12
// as December.
int IDAYOFYEAR(int year, int month, int day);
// Days from 1 January of the base year to 1 January of the (widened) year;
// 0 when the year is not after the base year.
int IDAYSSINCE(int year, int base);
// Seconds from 00:00:00 on 1 January 1990 to a packed date and time. For a
// date before 1990 the count starts at 1 January of the date's own year.
double TIMESINCE1990(int date, int time);
