// The sun as an independent ephemeris sees it from a place at a local
// standard time, and the check of the viewer's sun angles against it.
#pragma once

#include <string>

struct SunSighting {
    std::string place;
    float latitude, longitude, timeZone;  // degrees, degrees, hours
    int year, month, day, hour, minute, second;
    double azimuth;  // compass bearing, degrees clockwise from north
    double zenith;   // apparent angle from the zenith, degrees
};

// How far the viewer's sun lies from the sighting, in degrees: along the
// vertical and along the horizontal circle (the bearing's difference times
// the sine of the zenith angle, which vanishes overhead).
struct SunMiss {
    double zenith, horizontal;
};

// Michalsky's approximation with SOLPOS's refraction stays within this of
// an ephemeris while the sun is well above the horizon, within two
// centuries of 2000; further away its terms, linear in time, drift to
// about twice as far. A day miscounted moves the sun by up to 0.4 degrees.
constexpr double SunToleranceDegrees = 0.05;
constexpr double SunToleranceFarDegrees = 0.1;
double SunToleranceFor(int year);
// Below this elevation refraction models part ways.
constexpr double SunLowestElevation = 5.0;

// ComputeSunPosition for the sighting's place and time; fails the test
// when it refuses them.
SunMiss SunMissOf(const SunSighting& sighting);
// Expects the viewer's sun within SunToleranceFor the sighting's year;
// returns the miss.
SunMiss ExpectSunAsSighted(const SunSighting& sighting);
