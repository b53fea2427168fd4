// The city table: its first row, the new document's place and its last row
// where they belong, its countries grouped in alphabetical order, its names'
// lengths and padding, its value ranges, and the exact lookup of a place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "city_table.h"
#include "view_document.h"

namespace {

constexpr int32_t MontrealRow = 231;
constexpr int CountryCount = 232;

struct KnownRow {
    int32_t index;
    const char* country;
    const char* city;
    float latitude, longitude, timeZone;
};
constexpr KnownRow KnownRows[] = {
    {0, "AFGANISTAN", "Kabul", 34.5f, -69.0f, 5.0f},
    {MontrealRow, "CANADA QB", "Montreal", 45.5f, 73.6f, -5.0f},
    {CityTableRows - 1, "ZIMBABWE", "Harare", -18.0f, -31.0f, 2.0f},
};

TEST(CityTable, KnownRowsStandWhereTheyBelong) {
    for (const KnownRow& known : KnownRows) {
        SCOPED_TRACE(known.city);
        const CityRow& row = CityTable[known.index];
        EXPECT_STREQ(row.country, known.country);
        EXPECT_STREQ(row.city, known.city);
        EXPECT_EQ(row.latitude, known.latitude);
        EXPECT_EQ(row.longitude, known.longitude);
        EXPECT_EQ(row.timeZone, known.timeZone);
    }
}

// Each country's rows together, the countries in strictly alphabetical
// order: a country that comes back later breaks the order.
TEST(CityTable, CountriesAreGroupedInAlphabeticalOrder) {
    int countries = 1;
    for (int32_t i = 1; i < CityTableRows; ++i) {
        int order = std::strcmp(CityTable[i - 1].country, CityTable[i].country);
        EXPECT_LE(order, 0) << "row " << i << ' ' << CityTable[i].country;
        countries += order != 0;
    }
    EXPECT_EQ(countries, CountryCount);
}

// What is wrong with a name field: its name must be one character up to
// longest, printable ASCII (no lower case when upperCase), and be followed
// by zeros to the end of the field.
std::string NameFault(const char* field, size_t size, size_t longest, bool upperCase) {
    size_t length = strnlen(field, size);
    if (length < 1 || length > longest) return "length " + std::to_string(length);
    for (size_t c = 0; c < length; ++c) {
        if (field[c] < ' ' || field[c] > '~' || (upperCase && field[c] >= 'a' && field[c] <= 'z'))
            return "character " + std::to_string(c);
    }
    for (size_t c = length; c < size; ++c) {
        if (field[c] != '\0') return "padding at " + std::to_string(c);
    }
    return "";
}

// Every row filled, its names within their limits.
TEST(CityTable, NamesAreBoundedAndZeroPadded) {
    for (int32_t i = 0; i < CityTableRows; ++i) {
        const CityRow& row = CityTable[i];
        EXPECT_EQ(NameFault(row.country, CityCountryChars, 19, true), "") << "country of row " << i;
        EXPECT_EQ(NameFault(row.city, CityNameChars, 21, false), "") << "city of row " << i;
    }
}

// The values reach exactly from the low to the high end of their ranges.
TEST(CityTable, ValuesSpanTheirRanges) {
    struct Range {
        const char* name;
        float CityRow::*value;
        float low, high;
    };
    const Range ranges[] = {{"latitude", &CityRow::latitude, -77.8f, 77.0f},
                            {"longitude", &CityRow::longitude, -178.0f, 149.5f},
                            {"time zone", &CityRow::timeZone, -10.0f, 12.0f}};
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.name);
        float low = CityTable[0].*range.value, high = low;
        for (const CityRow& row : CityTable) {
            low = std::fmin(low, row.*range.value);
            high = std::fmax(high, row.*range.value);
        }
        EXPECT_EQ(low, range.low);
        EXPECT_EQ(high, range.high);
    }
}

// No two rows share a place, so that the list can show the current place
// as the one row it came from.
TEST(CityTable, EveryPlaceFindsItsOwnRow) {
    for (int32_t i = 0; i < CityTableRows; ++i) {
        const CityRow& row = CityTable[i];
        ASSERT_EQ(FindCityRow(row.latitude, -row.longitude, row.timeZone), i) << row.country << " - " << row.city;
    }
}

TEST(CityTable, NewDocumentsPlaceIsMontreal) {
    ViewDocument document;
    EXPECT_EQ(FindCityRow(document.sunLatitude, document.sunLongitude, document.sunTimeZone), MontrealRow);
}

// A place matches only when all three values are the row's exactly.
TEST(CityTable, NearPlacesFindNoRow) {
    struct Place {
        float latitude, longitude, timeZone;
    };
    const Place places[] = {
        {45.5f, 73.6f, -5.0f},                          // the stored, west-positive longitude
        {std::nextafter(45.5f, 90.0f), -73.6f, -5.0f},  // latitude one step off
        {45.5f, std::nextafter(-73.6f, 0.0f), -5.0f},   // longitude one step off
        {45.5f, -73.6f, -4.0f},                         // another time zone
    };
    for (const Place& place : places) {
        EXPECT_EQ(FindCityRow(place.latitude, place.longitude, place.timeZone), -1)
            << place.latitude << ' ' << place.longitude << ' ' << place.timeZone;
    }
}

}  // namespace
