// Calendar dates and times of day: Julian day numbers, the texts the
// control panel accepts, and dates and times packed into 32 bits.
//
// Packed date: day in bits 0-7, month in bits 8-15, year in bits 16-31.
// Packed time: hour in bits 0-7, minute in bits 8-15, second in bits 16-23.
#pragma once

#include <cstdint>

// The years the viewer takes a date in: those the control panel accepts.
constexpr int32_t FirstDateYear = 0;
constexpr int32_t LastDateYear = 3000;

// Julian day number of a Gregorian date (Tantzen, Algorithm 199 of the
// CACM), and back, for the years FirstDateYear to LastDateYear (far beyond
// them the arithmetic overflows). JulianDayToDate stores the three results
// only when all three destinations are given.
int32_t DateToJulianDay(int32_t day, int32_t month, int32_t year);
void JulianDayToDate(int32_t julianDay, int32_t* day, int32_t* month, int32_t* year);

// "h:m" with an hour 0-23 and a minute 0-59. The colon is overwritten in
// text. The results are stored only when the text is accepted.
bool ParseTimeText(char* text, int32_t* hour, int32_t* minute);
// "d/m/y" with day 1-31, month 1-12, year FirstDateYear-LastDateYear,
// naming a day that exists. Both slashes are overwritten in text. The
// results are stored only when the text is accepted.
bool ParseDateText(char* text, int32_t* day, int32_t* month, int32_t* year);

inline uint32_t PackDate(int32_t day, int32_t month, int32_t year) {
    return uint32_t(day & 0xFF) | uint32_t(month & 0xFF) << 8 | uint32_t(year & 0xFFFF) << 16;
}
inline uint32_t PackTime(int32_t hour, int32_t minute, int32_t second) {
    return uint32_t(hour & 0xFF) | uint32_t(minute & 0xFF) << 8 | uint32_t(second & 0xFF) << 16;
}

// Today and now from the local clock.
uint32_t CurrentDatePacked();
uint32_t CurrentTimePacked();

// "dd/mm/y" and "hh:mm:ss", each in a buffer of its own that the next call
// of the same function overwrites.
const char* FormatPackedDate(uint32_t date);
const char* FormatPackedTime(uint32_t time);
