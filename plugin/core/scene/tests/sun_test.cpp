// The sun: the light's direction and drag steps, SOLPOS against its
// published test case, and the viewer's sun angles against an ephemeris.
#include <gtest/gtest.h>

#include <cmath>

#include "angles.h"
#include "command_ids.h"
#include "scene_light.h"
#include "solar_position.h"
#include "sun_check.h"

namespace {

// Elevation is counted from the zenith and azimuth counter-clockwise from east, so the sun stands
// at (sin e cos a, sin e sin a, cos e) and the light travels along the negative of that. For
// azimuth pi and elevation pi/4 the sun is at (-0.707, 0, 0.707), which gives the direction
// (0.707, 0, -0.707).
TEST(SceneLight, DirectionPointsFromTheSunIntoTheScene) {
    struct Case {
        float azimuth, elevation;
        float x, y, z;
    } cases[] = {
        {0, 0, 0, 0, -1},                            // overhead: straight down
        {0, Pi / 2, -1, 0, 0},                       // in the east: travelling west
        {Pi / 2, Pi / 2, 0, -1, 0},                  // in the north: travelling south
        {Pi, Pi / 4, 0.70710678f, 0, -0.70710678f},  // high in the west
        {-Pi / 2, Pi / 3, 0, 0.8660254f, -0.5f},     // in the south
    };
    for (const Case& c : cases) {
        SceneLight light;
        light.azimuth = c.azimuth;
        light.elevation = c.elevation;
        light.UpdateDirection();
        EXPECT_NEAR(light.direction[0], c.x, 1e-6f) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(light.direction[1], c.y, 1e-6f) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(light.direction[2], c.z, 1e-6f) << c.azimuth << " " << c.elevation;
    }
}

// One step is 0.0349 radians, so ten steps left take 0.5 to 0.849. Only a result beyond a full
// turn is wrapped: 6.2 + 0.349 = 6.549 comes back as about 0.266, while 0.1 - 0.349 stays at
// -0.249. Two hundred steps down reach -6.78, which one added turn brings to about -0.497.
TEST(SceneLight, StepsTurnOneAngleAndWrapItToOneTurn) {
    struct Case {
        uint32_t command;
        int steps;
        float azimuth, elevation;         // before
        double newAzimuth, newElevation;  // after
    } cases[] = {
        {CmdStepLeft, 10, 0.5f, 0.2f, 0.849, 0.2},
        {CmdStepRight, 10, 0.5f, 0.2f, 0.151, 0.2},
        {CmdStepUp, 3, 0.5f, 0.2f, 0.5, 0.3047},
        {CmdStepDown, 3, 0.5f, 0.2f, 0.5, 0.0953},
        {CmdStepLeft, 10, 6.2f, 0.2f, 6.549 - TwoPiDouble, 0.2},  // past one turn
        {CmdStepRight, 10, 0.1f, 0.2f, -0.249, 0.2},              // the sign is kept
        {CmdStepDown, 200, 0.5f, 0.2f, 0.5, 0.2 - 6.98 + TwoPiDouble},
        {CmdRotate, 10, 0.5f, 0.2f, 0.5, 0.2},  // not a step
    };
    for (const Case& c : cases) {
        SceneLight light;
        light.azimuth = c.azimuth;
        light.elevation = c.elevation;
        // No component of a direction can be 9, so a direction that StepByCommand failed to
        // refresh would show. This holds for CmdRotate too, which leaves the angles alone but must
        // still bring the direction up to date.
        light.direction[0] = light.direction[1] = light.direction[2] = 9.0f;
        light.StepByCommand(c.command, c.steps);
        EXPECT_NEAR(light.azimuth, c.newAzimuth, 2e-6) << c.command;
        EXPECT_NEAR(light.elevation, c.newElevation, 2e-6) << c.command;
        // The copy has the same angles, so recomputing its direction must give identical floats
        // and the comparison can be exact.
        SceneLight expected = light;
        expected.UpdateDirection();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(light.direction[i], expected.direction[i]) << c.command;
    }
}

// Returns a fresh, valid record on each call. Callers need their own because SolarPosition writes
// its results into the record and may replace the year as well. The other tests start from this
// one and change only the fields they are about.
SolarPositionRecord PublishedTestCase() {
    SolarPositionRecord r = {};
    r.year = 1999;
    r.month = 7;
    r.day = 22;
    r.hour = 9;
    r.minute = 45;
    r.second = 37;
    r.timeZone = -5.0f;
    r.longitude = -84.43f;
    r.latitude = 33.65f;
    r.temperature = 27.0f;
    r.pressure = 1006.0f;
    r.tilt = 33.65f;
    r.aspect = 135.0f;
    return r;
}

// Day 203 is the 181 days of January to June in a common year plus 22. The two angles are held to
// one part in ten thousand, about 0.01 degrees for the azimuth.
TEST(SolarPosition, MatchesThePublishedTestCase) {
    SolarPositionRecord r = PublishedTestCase();
    ASSERT_EQ(SolarPosition(r), 0);
    EXPECT_EQ(r.daynum, 203);
    EXPECT_NEAR(r.azim, 97.032875, 97.032875 * 1e-4);
    EXPECT_NEAR(r.cosinc, 0.912569, 0.912569 * 1e-4);
}

// Each case spoils a single field of an otherwise valid record, so a refusal can only come from
// that field. Most values lie just past the limit they probe, and a new limit in SolarPosition
// needs a row here.
TEST(SolarPosition, RefusesInputsOutOfRange) {
    struct Case {
        const char* what;
        void (*change)(SolarPositionRecord&);
    } cases[] = {
        {"month 0", [](SolarPositionRecord& r) { r.month = 0; }},
        {"month 13", [](SolarPositionRecord& r) { r.month = 13; }},
        {"day 0", [](SolarPositionRecord& r) { r.day = 0; }},
        {"day 32", [](SolarPositionRecord& r) { r.day = 32; }},
        {"hour 24", [](SolarPositionRecord& r) { r.hour = 24; }},
        {"minute 60", [](SolarPositionRecord& r) { r.minute = 60; }},
        {"second -1", [](SolarPositionRecord& r) { r.second = -1; }},
        {"zone 13", [](SolarPositionRecord& r) { r.timeZone = 13.0f; }},
        {"zone -12.5", [](SolarPositionRecord& r) { r.timeZone = -12.5f; }},
        {"longitude 181", [](SolarPositionRecord& r) { r.longitude = 181.0f; }},
        {"latitude -91", [](SolarPositionRecord& r) { r.latitude = -91.0f; }},
        {"temperature 101", [](SolarPositionRecord& r) { r.temperature = 101.0f; }},
        {"pressure -1", [](SolarPositionRecord& r) { r.pressure = -1.0f; }},
        {"pressure 2001", [](SolarPositionRecord& r) { r.pressure = 2001.0f; }},
        {"year 3001", [](SolarPositionRecord& r) { r.year = 3001; }},
        {"year 2^31 - 1", [](SolarPositionRecord& r) { r.year = INT32_MAX; }},
    };
    for (const Case& c : cases) {
        SolarPositionRecord r = PublishedTestCase();
        c.change(r);
        EXPECT_EQ(SolarPosition(r), -1) << c.what;
    }
}

// The day number shows whether February had 29 days: 1 March is 31 + 29 + 1 = 61 in a leap year
// and 60 otherwise. Years below 100 are completed and written back to the record: 5 becomes 1905,
// 99 becomes 1999 and -1 becomes 2001.
TEST(SolarPosition, CountsLeapDaysAndCompletesShortYears) {
    struct Case {
        int32_t year, month, day;
        int32_t keptYear, daynum;
    } cases[] = {
        {2000, 3, 1, 2000, 61},  // divisible by 400: leap
        {1900, 3, 1, 1900, 60},  // by 100 only: not leap
        {2004, 3, 1, 2004, 61}, {2004, 2, 29, 2004, 60}, {2001, 12, 31, 2001, 365},
        {5, 7, 1, 1905, 182},   {-1, 7, 1, 2001, 182},   {99, 3, 1, 1999, 60},
    };
    for (const Case& c : cases) {
        SolarPositionRecord r = PublishedTestCase();
        r.year = c.year;
        r.month = c.month;
        r.day = c.day;
        ASSERT_EQ(SolarPosition(r), 0) << c.year;
        EXPECT_EQ(r.year, c.keptYear) << c.year;
        EXPECT_EQ(r.daynum, c.daynum) << c.year;
    }
}

// The day count at 0:00 universal time against the calendar's Julian dates
// (less 2400000), and consecutive days one day apart, over the years a date
// may name: century years that are not leap years included.
TEST(SolarPosition, CountsTheDaysOfEveryYearOfTheDates) {
    // The dates begin at midnight and Julian days at noon, hence the .5 in each value. Halves of
    // this size are exact in a float, which lets the checks below use equality.
    struct Anchor {
        int32_t year, month, day;
        float julday;
    } anchors[] = {{100, 3, 1, -642356.5f}, {1600, 1, 1, -94552.5f}, {1900, 1, 1, 15020.5f},
                   {2000, 1, 1, 51544.5f},  {2101, 1, 1, 88434.5f},  {3000, 12, 31, 417151.5f}};
    // Midnight in zone 0 makes local time universal time, so no fraction from the clock or the
    // zone enters the count.
    auto julday = [](int32_t year, int32_t month, int32_t day) {
        SolarPositionRecord r = PublishedTestCase();
        r.year = year, r.month = month, r.day = day;
        r.hour = r.minute = r.second = 0;
        r.timeZone = 0.0f;
        EXPECT_EQ(SolarPosition(r), 0) << year;
        return r.julday;
    };
    for (const Anchor& a : anchors) EXPECT_EQ(julday(a.year, a.month, a.day), a.julday) << a.year;
    // 100 is the lowest year taken as written, since 99 would become 1999. The list stops at 2999
    // because the loop also asks for the following year, and 3001 is refused.
    for (int32_t year : {100, 1700, 1800, 1900, 1948, 1949, 2000, 2099, 2100, 2101, 2400, 2999}) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // From 28 February to 1 March is two days when the 29th lies between them, as in 2000, and
        // one day when it does not, as in 1900.
        EXPECT_EQ(julday(year, 3, 1) - julday(year, 2, 28), leap ? 2.0f : 1.0f) << year;
        EXPECT_EQ(julday(year + 1, 1, 1) - julday(year, 12, 31), 1.0f) << year;
    }
}

// The outputs start at two different values that must survive a refusal, so a caller can keep its
// previous angles when the result is -1. The cases break the month, the hour and the zone in turn.
TEST(ComputeSunPosition, RefusesInputsOutOfRangeAndLeavesTheOutputs) {
    struct Case {
        float timeZone;
        int month, hour;
    } cases[] = {{-5, 13, 12}, {-5, 6, 24}, {13, 6, 12}};
    for (const Case& c : cases) {
        float azimuth = 7.0f, elevation = 8.0f;
        // Longitude comes before latitude and the day before the month, an order the compiler
        // cannot check because the neighbouring types are the same.
        EXPECT_EQ(ComputeSunPosition(-73.6f, 45.5f, c.timeZone, 1, c.month, 2020, c.hour, 0, 0, &azimuth, &elevation),
                  -1);
        EXPECT_EQ(azimuth, 7.0f);
        EXPECT_EQ(elevation, 8.0f);
    }
}

// A few rows of sun_reference.py's table (PyEphem), so that every build
// checks the sun's angles; the native build compares the whole table.
TEST(ComputeSunPosition, PutsTheSunWhereAnEphemerisSeesIt) {
    // Latitude comes before longitude here, the reverse of ComputeSunPosition's order. The lowest
    // sun, Singapore's at 75.58 degrees from the zenith, still stands over 14 degrees up, clear of
    // SunLowestElevation; a new row should keep to that as well. All the years lie within 1800 to
    // 2200, so the closer tolerance applies throughout.
    const SunSighting rows[] = {
        {"Atlanta", 33.65f, -84.43f, -5, 1982, 2, 8, 12, 35, 5, 174.57927, 48.72977},
        {"Quito", -0.22f, -78.51f, -5, 1999, 3, 4, 9, 15, 17, 98.52535, 47.91641},
        {"Ushuaia", -54.8f, -68.3f, -3, 1980, 9, 24, 17, 39, 7, 291.71517, 74.40552},
        {"Tromso", 69.65f, 18.96f, 1, 2034, 4, 6, 14, 20, 16, 221.84632, 67.72678},
        {"CapeTown", -33.92f, 18.42f, 2, 2032, 10, 19, 8, 25, 37, 82.34848, 60.64997},
        {"Mumbai", 19.08f, 72.88f, 5.5f, 2026, 5, 1, 11, 7, 20, 97.31012, 21.44339},
        {"Singapore", 1.35f, 103.82f, 8, 2010, 10, 24, 17, 49, 4, 257.47753, 75.58378},
        {"Auckland", -36.85f, 174.76f, 12, 1984, 3, 26, 15, 52, 49, 297.32950, 61.69108},
        {"Atlanta", 33.65f, -84.43f, -5, 1900, 4, 20, 12, 43, 46, 184.64877, 22.16604},
        {"Atlanta", 33.65f, -84.43f, -5, 2100, 2, 14, 9, 25, 9, 124.25214, 67.61423},
        {"Reykjavik", 64.15f, -21.94f, 0, 2100, 6, 22, 11, 49, 6, 145.72587, 43.95821},
    };
    for (const SunSighting& row : rows) ExpectSunAsSighted(row);
}

}  // namespace
