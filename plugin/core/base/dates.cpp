/*
 * Converts dates to day numbers and back, reads typed dates and times, and packs and formats them.
 * ParseDateText relies on both conversions: it turns a date into a day number and back, and
 * accepts it only if it returns unchanged. The parsers write into the caller's text, and the
 * formatters return static buffers.
 */
#include "dates.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

char formattedDate[32];
char formattedTime[32];

std::tm LocalClock() {
    std::time_t now = std::time(nullptr);
    std::tm local = {};
#ifdef _WIN32
    // The two platform functions take the same arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

// The number of the field that starts at field and ends at separator; the
// separator is overwritten with a terminator so that atoi stops there.
int32_t FieldBefore(char* field, char* separator) {
    *separator = '\0';
    return std::atoi(field);
}

}  // namespace

int32_t DateToJulianDay(int32_t day, int32_t month, int32_t year) {
    // Years are counted from March, so January and February become months 10 and 11 of the year
    // before and a leap day falls at the year's end. 1 January 2000 has y = 1999 and m = 10 and
    // gives 693960 + 36159 + 306 + 1 + 1721119 = 2451545.
    int32_t y = year, m = month - 3;
    if (month < 3) {
        y = year - 1;
        m = month + 9;
    }
    int32_t c = y / 100, a = y - 100 * c;
    return 146097 * c / 4 + 1461 * a / 4 + (153 * m + 2) / 5 + day + 1721119;
}

void JulianDayToDate(int32_t julianDay, int32_t* day, int32_t* month, int32_t* year) {
    // 6884477 is 4 * 1721119 + 1, which undoes the offset above. Day 2451545 gives y = 19, a = 99,
    // m = 10 and day 1.
    int32_t j = 4 * julianDay - 6884477;
    int32_t y = j / 146097;
    int32_t d = (j - 146097 * y) / 4;
    d = 4 * d + 3;
    int32_t a = d / 1461;
    d = (d - 1461 * a + 4) / 4;
    int32_t m = (5 * d - 3) / 153;
    int32_t resultDay = (5 * d - 3 - 153 * m + 5) / 5;
    int32_t resultYear = 100 * y + a;
    int32_t resultMonth = m + 3;
    // Months 10 and 11 are January and February of the following calendar year.
    if (m >= 10) {
        resultMonth = m - 9;
        ++resultYear;
    }
    if (day == nullptr || month == nullptr || year == nullptr) return;
    *day = resultDay;
    *month = resultMonth;
    *year = resultYear;
}

bool ParseTimeText(char* text, int32_t* hour, int32_t* minute) {
    char* colon = std::strchr(text, ':');
    // Empty fields such as ":30" or "12:" are refused before text is changed; a time refused for
    // its range has already lost its colon.
    if (colon == nullptr || colon == text || colon[1] == '\0') return false;
    int32_t h = FieldBefore(text, colon);
    int32_t m = std::atoi(colon + 1);
    if (h < 0 || h > 23 || m < 0 || m > 59) return false;
    *hour = h;
    *minute = m;
    return true;
}

bool ParseDateText(char* text, int32_t* day, int32_t* month, int32_t* year) {
    char* first = std::strchr(text, '/');
    if (first == nullptr || first == text || first[1] == '\0') return false;
    char* second = std::strchr(first + 1, '/');
    if (second == nullptr || second == first + 1 || second[1] == '\0') return false;
    int32_t d = FieldBefore(text, first);
    int32_t m = FieldBefore(first + 1, second);
    int32_t y = std::atoi(second + 1);
    if (d < 1 || d > 31 || m < 1 || m > 12 || y < FirstDateYear || y > LastDateYear) return false;
    // Catches days the month does not have: 31/4/2024 comes back as 1/5/2024 and is refused.
    int32_t backDay = 0, backMonth = 0, backYear = 0;
    JulianDayToDate(DateToJulianDay(d, m, y), &backDay, &backMonth, &backYear);
    if (backDay != d || backMonth != m || backYear != y) return false;
    *day = d;
    *month = m;
    *year = y;
    return true;
}

uint32_t CurrentDatePacked() {
    std::tm local = LocalClock();
    // tm_mon counts from 0 and tm_year from 1900.
    return PackDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

uint32_t CurrentTimePacked() {
    std::tm local = LocalClock();
    return PackTime(local.tm_hour, local.tm_min, local.tm_sec);
}

const char* FormatPackedDate(uint32_t date) {
    std::snprintf(formattedDate, sizeof formattedDate, "%02i/%02i/%i", int(date & 0xFF), int(date >> 8 & 0xFF),
                  int(date >> 16));
    return formattedDate;
}

const char* FormatPackedTime(uint32_t time) {
    std::snprintf(formattedTime, sizeof formattedTime, "%02i:%02i:%02i", int(time & 0xFF), int(time >> 8 & 0xFF),
                  int(time >> 16 & 0xFF));
    return formattedTime;
}
