// Julian day numbers against the C++ calendar, day by day over three
// millennia, and the date and time texts of the control panel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "dates.h"

namespace {

using namespace std::chrono;

// Julian day number of the civil day that starts the system clock's epoch.
constexpr int32_t JulianDayOfEpoch = 2440588;  // 1970-01-01

TEST(JulianDay, AgreesWithTheCalendarOnEveryDay) {
    // From the first March of year 0 (January and February of year 0 fall
    // before the algorithm's first century) to the last year the panel takes.
    const sys_days first = year{0} / March / 1, last = year{3000} / December / 31;
    // Counted rather than asserted day by day: the loop covers over a million days, and a broken
    // conversion would bury the log, so only the first five mismatches are printed.
    int32_t mismatches = 0;
    for (sys_days day = first; day <= last; day += days{1}) {
        year_month_day date{day};
        int32_t d = int32_t(unsigned(date.day())), m = int32_t(unsigned(date.month())), y = int32_t(date.year());
        // The day count is 0 on 1970-01-01, so adding that day's Julian number gives the expected
        // value: 2000-01-01 is day 10957, and 10957 + 2440588 = 2451545.
        int32_t expected = int32_t(day.time_since_epoch().count()) + JulianDayOfEpoch;
        int32_t julianDay = DateToJulianDay(d, m, y);
        int32_t backDay = 0, backMonth = 0, backYear = 0;
        // Converts the expected number, not the one just computed, so that an error in one
        // direction cannot cancel out an equal error in the other.
        JulianDayToDate(expected, &backDay, &backMonth, &backYear);
        if (julianDay != expected || backDay != d || backMonth != m || backYear != y) {
            if (++mismatches <= 5)
                ADD_FAILURE() << y << "-" << m << "-" << d << ": " << julianDay << " for " << expected << ", back "
                              << backYear << "-" << backMonth << "-" << backDay;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // A fixed number that does not go through JulianDayOfEpoch, on which every expectation in the
    // loop rests.
    EXPECT_EQ(DateToJulianDay(1, 1, 2000), 2451545);
}

// With the year's destination missing, day and month must keep their -1: a date is stored whole or
// not at all.
TEST(JulianDay, StoresNothingWithoutAllThreeDestinations) {
    int32_t day = -1, month = -1;
    JulianDayToDate(2451545, &day, &month, nullptr);
    EXPECT_EQ(day, -1);
    EXPECT_EQ(month, -1);
}

TEST(DateText, AcceptsRealDatesOnly) {
    struct Case {
        const char* text;
        bool accepted;
        int32_t day, month, year;
    } cases[] = {
        {"29/2/2000", true, 29, 2, 2000}, {"01/12/1999", true, 1, 12, 1999}, {"31/12/3000", true, 31, 12, 3000},
        {"1/3/0", true, 1, 3, 0},         {"29/2/2001", false, 0, 0, 0},  // not a leap year
        {"31/4/2002", false, 0, 0, 0},                                    // April has 30 days
        {"29/2/1900", false, 0, 0, 0},                                    // a century that is not leap
        {"1/13/2000", false, 0, 0, 0},    {"0/1/2000", false, 0, 0, 0},      {"1/1/3001", false, 0, 0, 0},
        {"/1/2000", false, 0, 0, 0},                                // no day
        {"1/1/", false, 0, 0, 0},                                   // nothing after the second slash
        {"1//2000", false, 0, 0, 0},                                // no month
        {"1/", false, 0, 0, 0},           {"1/1", false, 0, 0, 0},  // no second slash
        {"12-1-2000", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        char text[32];
        // A new case must fit this array with its terminator; the longest one here takes 11 bytes.
        std::strcpy(text, c.text);
        // No accepted day, month or year is -1, so finding it afterwards shows that a refused text
        // stored nothing, not even the parts before the bad one.
        int32_t day = -1, month = -1, year = -1;
        EXPECT_EQ(ParseDateText(text, &day, &month, &year), c.accepted) << c.text;
        EXPECT_EQ(day, c.accepted ? c.day : -1) << c.text;
        EXPECT_EQ(month, c.accepted ? c.month : -1) << c.text;
        EXPECT_EQ(year, c.accepted ? c.year : -1) << c.text;
    }
}

// The cases sit on both sides of each limit: 23:59 is the last minute accepted, while 24:00 and
// 12:60 are one step too far.
TEST(TimeText, AcceptsHoursAndMinutesOfADay) {
    struct Case {
        const char* text;
        bool accepted;
        int32_t hour, minute;
    } cases[] = {
        {"0:0", true, 0, 0},    {"23:59", true, 23, 59}, {"07:05", true, 7, 5},
        {"24:00", false, 0, 0}, {"12:60", false, 0, 0},  {"-1:30", false, 0, 0},
        {":30", false, 0, 0},   {"12:", false, 0, 0},    {"1230", false, 0, 0},
    };
    for (const Case& c : cases) {
        char text[16];
        std::strcpy(text, c.text);
        int32_t hour = -1, minute = -1;
        EXPECT_EQ(ParseTimeText(text, &hour, &minute), c.accepted) << c.text;
        EXPECT_EQ(hour, c.accepted ? c.hour : -1) << c.text;
        EXPECT_EQ(minute, c.accepted ? c.minute : -1) << c.text;
    }
}

TEST(PackedDates, FormatWithTwoDigitDaysMonthsHoursMinutesAndSeconds) {
    EXPECT_STREQ(FormatPackedDate(PackDate(5, 3, 2024)), "05/03/2024");
    // The year is written without padding, so 999 stays at three digits.
    EXPECT_STREQ(FormatPackedDate(PackDate(31, 12, 999)), "31/12/999");
    EXPECT_STREQ(FormatPackedTime(PackTime(7, 5, 9)), "07:05:09");
    EXPECT_STREQ(FormatPackedTime(PackTime(23, 59, 58)), "23:59:58");
    // The year fills the upper 16 bits, then come a byte for the month and one for the day: 2024
    // is 0x07E8, followed by 03 and 05.
    EXPECT_EQ(PackDate(5, 3, 2024), 0x07E80305u);
    // The hour is in the lowest byte, the second in the third: 23 is 0x17, 59 is 0x3B and 58 is
    // 0x3A. Packed times therefore do not sort by value.
    EXPECT_EQ(PackTime(23, 59, 58), 0x003A3B17u);
}

TEST(PackedDates, TodayIsARealDate) {
    uint32_t today = CurrentDatePacked(), now = CurrentTimePacked();
    int32_t day = today & 0xFF, month = today >> 8 & 0xFF, year = today >> 16;
    int32_t backDay = 0, backMonth = 0, backYear = 0;
    // Converting a day number back yields a real date, so an impossible one such as 31 April could
    // not return unchanged.
    JulianDayToDate(DateToJulianDay(day, month, year), &backDay, &backMonth, &backYear);
    EXPECT_EQ(backDay, day);
    EXPECT_EQ(backMonth, month);
    // Only a lower bound, so that the test does not expire with the year.
    EXPECT_GE(year, 2024);
    EXPECT_LE(now & 0xFF, 23u);
    EXPECT_LE(now >> 8 & 0xFF, 59u);
    EXPECT_LE(now >> 16 & 0xFF, 60u);  // a leap second
    EXPECT_EQ(now >> 24, 0u);
}

}  // namespace
