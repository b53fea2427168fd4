/*
 * Turns the texts typed into the panel's editors into values. The Accept functions fit the accept
 * parameter of RunTextEditor, and the Apply functions then store the result. For dates and times
 * both go through the same parser, so a text that was accepted also parses when applied.
 */
#include "panel_editors.h"

#include <cstdio>
#include <cstdlib>

#include "dates.h"

int32_t ApplyIntegerText(const char* text, int32_t* value, int32_t min, int32_t max) {
    // Text without leading digits reads as 0. With a range of 1 to 50, "300" stores 50 and "abc"
    // stores 1.
    long number = std::strtol(text, nullptr, 10);
    if (number == *value) return 0;
    *value = number < min ? min : number > max ? max : int32_t(number);
    return 1;
}

int32_t ApplyFloatText(const char* text, float* value, float min, float max) {
    float number = std::strtof(text, nullptr);
    if (number == *value) return 0;
    *value = number <= min ? min : number >= max ? max : number;
    return 1;
}

bool AcceptAnyText(const char* text) { return text[0] != '\0'; }

// The parsers overwrite their separators: they work on a copy.
static bool ParseDate(const char* text, int32_t* d, int32_t* m, int32_t* y) {
    char copy[ValueTextLimit + 1];
    // Cuts a longer text to ValueTextLimit characters and always ends it with a zero.
    std::snprintf(copy, sizeof copy, "%s", text);
    return ParseDateText(copy, d, m, y);
}

static bool ParseTime(const char* text, int32_t* h, int32_t* m) {
    char copy[ValueTextLimit + 1];
    std::snprintf(copy, sizeof copy, "%s", text);
    return ParseTimeText(copy, h, m);
}

bool AcceptDateText(const char* text) {
    int32_t d, m, y;
    return ParseDate(text, &d, &m, &y);
}

bool AcceptTimeText(const char* text) {
    int32_t h, m;
    return ParseTime(text, &h, &m);
}

int32_t ApplyDateText(const char* text, int32_t* day, int32_t* month, int32_t* year) {
    int32_t d, m, y;
    // The parse comes first: d, m and y are compared only once it has filled them, and a failed
    // parse leaves the stored date untouched.
    if (!ParseDate(text, &d, &m, &y) || (d == *day && m == *month && y == *year)) return 0;
    *day = d, *month = m, *year = y;
    return 1;
}

int32_t ApplyTimeText(const char* text, int32_t* hour, int32_t* minute) {
    int32_t h, m;
    if (!ParseTime(text, &h, &m) || (h == *hour && m == *minute)) return 0;
    *hour = h, *minute = m;
    return 1;
}
