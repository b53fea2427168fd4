/*
 * Converts the viewer's sun angles from radians to a compass bearing and a zenith angle in degrees
 * and measures how far they lie from a sighting. ExpectSunAsSighted takes both misses from
 * SunMissOf and holds them to one tolerance chosen by year. A failed expectation does not end the
 * test, so a miss is returned even then.
 */
#include "sun_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "angles.h"
#include "solar_position.h"

namespace {
constexpr double Degrees = 180.0 / PiDouble;

// a - b folded into -180 .. 180.
double AngleDifference(double a, double b) {
    // fmod leaves less than a full turn, with the sign of a - b, so one correction is enough: -170
    // against 185 gives -355, then 5.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}
}  // namespace

double SunToleranceFor(int year) { return year >= 1800 && year <= 2200 ? SunToleranceDegrees : SunToleranceFarDegrees; }

SunMiss SunMissOf(const SunSighting& s) {
    float azimuth = 0.0f, elevation = 0.0f;
    int status = ComputeSunPosition(s.longitude, s.latitude, s.timeZone, s.day, s.month, s.year, s.hour, s.minute,
                                    s.second, &azimuth, &elevation);
    EXPECT_EQ(status, 0) << s.place;
    double bearing = 90.0 - azimuth * Degrees;  // the viewer counts from east, counter-clockwise
    // Despite its name, this output is counted from the zenith.
    double zenith = elevation * Degrees;
    return {std::fabs(zenith - s.zenith),
            std::fabs(AngleDifference(bearing, s.azimuth)) * std::sin(s.zenith / Degrees)};
}

SunMiss ExpectSunAsSighted(const SunSighting& s) {
    SunMiss miss = SunMissOf(s);
    const double tolerance = SunToleranceFor(s.year);
    EXPECT_LE(miss.zenith, tolerance) << s.place << " " << s.year << "-" << s.month << "-" << s.day << " " << s.hour
                                      << ":" << s.minute;
    EXPECT_LE(miss.horizontal, tolerance)
        << s.place << " " << s.year << "-" << s.month << "-" << s.day << " " << s.hour << ":" << s.minute;
    return miss;
}
