// The city table behind the sunlight system's location list: the places a
// document's sun can be set to, grouped by country in alphabetical order.
// Each row is a fixed record of 64 bytes; longitudes are west positive,
// the negation of the document's east-positive sunLongitude.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int CityTableRows = 1448;
constexpr int CityCountryChars = 25;  // upper case, zero-terminated and zero-padded
constexpr int CityNameChars = 27;     // zero-terminated and zero-padded

struct CityRow {
    char country[CityCountryChars];
    char city[CityNameChars];
    float latitude;   // degrees, north positive
    float longitude;  // degrees, west positive
    float timeZone;   // hours
};
static_assert(offsetof(CityRow, country) == 0);
static_assert(offsetof(CityRow, city) == 25);
static_assert(offsetof(CityRow, latitude) == 52);
static_assert(offsetof(CityRow, longitude) == 56);
static_assert(offsetof(CityRow, timeZone) == 60);
static_assert(sizeof(CityRow) == 64);

extern const CityRow CityTable[CityTableRows];

// The first row whose place is exactly this one (latitude, east-positive
// longitude and time zone compared as floats, as the document keeps
// them), or -1.
int32_t FindCityRow(float latitude, float longitude, float timeZone);
