// Where the sun stands in the sky for a place, a date and a local time.
//
// NREL's SOLPOS algorithm: Michalsky's approximation of the Astronomical
// Almanac's solar coordinates with a correction for atmospheric
// refraction, run in single precision. Angles are degrees in the record.
#pragma once

#include <cstdint>

// Inputs and every intermediate value of one computation.
struct SolarPositionRecord {
    // Inputs: local standard time of the given time zone.
    int32_t year, month, day;
    int32_t hour, minute, second;
    float timeZone;     // hours from universal time, east positive
    float longitude;    // degrees, east positive
    float latitude;     // degrees, north positive
    float temperature;  // air, degrees Celsius
    float pressure;     // millibars
    float tilt;         // of the receiving surface from the horizontal
    float aspect;       // the surface faces this bearing, clockwise from north

    // Results and scratch values.
    int32_t daynum = 0;                                    // day of the year, 1 = January 1
    float utime = 0;                                       // universal time, hours
    float julday = 0;                                      // Julian day minus 2400000
    float ectime = 0;                                      // days from 2000 January 1, 12:00
    float mnlong = 0, mnanom = 0, eclong = 0, ecobli = 0;  // ecliptic coordinates
    float declin = 0, rascen = 0;                          // celestial coordinates
    float gmst = 0, lmst = 0, hrang = 0;                   // sidereal times, hour angle
    float cz = 0;                                          // cosine of the zenith angle without refraction
    float zenetr = 0;                                      // zenith angle without refraction
    float azim = 0;                                        // bearing of the sun, clockwise from north
    float elevetr = 0;                                     // elevation without refraction
    float refraction = 0;                                  // correction added to elevetr
    float elevref = 0;                                     // refracted elevation
    float zenref = 0;                                      // refracted zenith angle
    float coszen = 0;                                      // its cosine
    float cosinc = 0;                                      // cosine of the angle of incidence on the surface
};

// Fills the results of the record from its inputs. 0, or -1 when an input
// is out of range (nothing computed), a year after LastDateYear included. A
// year below 100 is taken as 19xx and a negative one as 2001; the record
// keeps the year so changed.
int SolarPosition(SolarPositionRecord& record);

// The sun for the control panel's place, date and local standard time, at
// 20 degrees Celsius and 1014 millibars: *azimuth counter-clockwise from +X
// (east) and *elevation the refracted angle from the zenith, both radians.
// 0, or -1 for an input out of range (outputs untouched).
int ComputeSunPosition(float longitude, float latitude, float timeZone, int day, int month, int year, int hour,
                       int minute, int second, float* azimuth, float* elevation);
