#include "solar_position.h"

#include <cmath>

#include "dates.h"

namespace {

constexpr float DegToRad = 0.017453292f;
constexpr float RadToDeg = 57.29578f;

float SinDeg(float a) { return std::sin(DegToRad * a); }
float CosDeg(float a) { return std::cos(DegToRad * a); }
float TanDeg(float a) { return std::tan(DegToRad * a); }

// x modulo m, in [0, m).
float Reduce(float x, float m) {
    float r = x - m * std::trunc(x / m);
    return r < 0.0f ? r + m : r;
}

float Clamp1(float x) { return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x); }

bool InputsInRange(const SolarPositionRecord& r) {
    return r.year <= LastDateYear && r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31 && r.hour >= 0 &&
           r.hour <= 23 && r.minute >= 0 && r.minute <= 59 && r.second >= 0 && r.second <= 59 &&
           std::fabs(r.timeZone) <= 12.0f && std::fabs(r.longitude) <= 180.0f && std::fabs(r.latitude) <= 90.0f &&
           std::fabs(r.temperature) <= 100.0f && r.pressure >= 0.0f && r.pressure <= 2000.0f;
}

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void DayOfYear(SolarPositionRecord& r) {
    static const int32_t monthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (r.year < 0) r.year = 2001;
    else if (r.year < 100) r.year += 1900;
    r.daynum = monthStart[r.month - 1] + r.day;
    if (IsLeapYear(r.year) && r.month > 2) ++r.daynum;
}

// Universal time, Julian day and the sun's ecliptic and celestial coordinates.
void SunCoordinates(SolarPositionRecord& r) {
    r.utime = float(r.hour * 3600 + r.minute * 60 + r.second) / 3600.0f - r.timeZone;
    // The Julian date of the day's start in universal time, from the
    // calendar's own day number, so that every leap day of every accepted
    // year counts. A day past the month's end runs on into the next month,
    // as daynum does.
    int32_t dayNumber = DateToJulianDay(r.day, r.month, r.year);
    r.julday = float(dayNumber - 2400000) - 0.5f + r.utime / 24.0f;
    r.ectime = r.julday - 51545.0f;

    r.mnlong = Reduce(280.460f + 0.9856474f * r.ectime, 360.0f);
    r.mnanom = Reduce(357.528f + 0.9856003f * r.ectime, 360.0f);
    r.eclong = Reduce(r.mnlong + 1.915f * SinDeg(r.mnanom) + 0.020f * SinDeg(2.0f * r.mnanom), 360.0f);
    r.ecobli = 23.439f - 0.0000004f * r.ectime;

    r.declin = RadToDeg * std::asin(SinDeg(r.ecobli) * SinDeg(r.eclong));
    r.rascen = RadToDeg * std::atan2(CosDeg(r.ecobli) * SinDeg(r.eclong), CosDeg(r.eclong));
    if (r.rascen < 0.0f) r.rascen += 360.0f;
}

// Hour angle, zenith angle and bearing as seen from the place.
void LocalCoordinates(SolarPositionRecord& r) {
    r.gmst = Reduce(6.697375f + 0.0657098242f * r.ectime + r.utime, 24.0f);
    r.lmst = Reduce(r.gmst * 15.0f + r.longitude, 360.0f);
    r.hrang = r.lmst - r.rascen;
    if (r.hrang < -180.0f) r.hrang += 360.0f;
    else if (r.hrang > 180.0f) r.hrang -= 360.0f;

    r.cz = Clamp1(SinDeg(r.declin) * SinDeg(r.latitude) + CosDeg(r.declin) * CosDeg(r.latitude) * CosDeg(r.hrang));
    r.zenetr = RadToDeg * std::acos(r.cz);
    if (r.zenetr > 99.0f) r.zenetr = 99.0f;

    r.azim = 180.0f;
    float bottom = CosDeg(r.latitude) * SinDeg(r.zenetr);
    if (std::fabs(bottom) >= 0.001f) {
        float ca = Clamp1((CosDeg(r.zenetr) * SinDeg(r.latitude) - SinDeg(r.declin)) / bottom);
        r.azim = 180.0f - RadToDeg * std::acos(ca);
        if (r.hrang > 0.0f) r.azim = 360.0f - r.azim;
    }
}

// Refraction in degrees for the unrefracted elevation, scaled to the
// pressure and temperature of the air.
float RefractionCorrection(const SolarPositionRecord& r) {
    float e = r.elevetr;
    if (e > 85.0f) return 0.0f;
    float t = TanDeg(e);
    float arcSeconds;
    if (e >= 5.0f) arcSeconds = 58.1f / t - 0.07f / (t * t * t) + 0.000086f / (t * t * t * t * t);
    else if (e >= -0.575f) arcSeconds = 1735.0f + e * (-518.2f + e * (103.4f + e * (-12.79f + e * 0.711f)));
    else arcSeconds = -20.774f / t;
    return arcSeconds * (r.pressure * 283.0f) / (1013.0f * (273.0f + r.temperature)) / 3600.0f;
}

void RefractionAndIncidence(SolarPositionRecord& r) {
    r.elevetr = 90.0f - r.zenetr;
    r.refraction = RefractionCorrection(r);
    r.elevref = r.elevetr + r.refraction;
    if (r.elevref < -9.0f) r.elevref = -9.0f;
    r.zenref = 90.0f - r.elevref;
    r.coszen = CosDeg(r.zenref);
    r.cosinc = CosDeg(r.tilt) * r.coszen + (CosDeg(r.aspect) * CosDeg(r.azim) + SinDeg(r.aspect) * SinDeg(r.azim)) *
                                               SinDeg(r.zenref) * SinDeg(r.tilt);
}

}  // namespace

int SolarPosition(SolarPositionRecord& record) {
    if (!InputsInRange(record)) return -1;
    DayOfYear(record);
    SunCoordinates(record);
    LocalCoordinates(record);
    RefractionAndIncidence(record);
    return 0;
}

int ComputeSunPosition(float longitude, float latitude, float timeZone, int day, int month, int year, int hour,
                       int minute, int second, float* azimuth, float* elevation) {
    SolarPositionRecord record = {.year = year,
                                  .month = month,
                                  .day = day,
                                  .hour = hour,
                                  .minute = minute,
                                  .second = second,
                                  .timeZone = timeZone,
                                  .longitude = longitude,
                                  .latitude = latitude,
                                  .temperature = 20.0f,
                                  .pressure = 1014.0f,
                                  .tilt = latitude,
                                  .aspect = 135.0f};
    if (SolarPosition(record) != 0) return -1;
    // The viewer's azimuth counts from east, counter-clockwise; its
    // elevation is the sun's own angle from the zenith, as seen in the sky.
    *azimuth = (90.0f - record.azim) * DegToRad;
    *elevation = record.zenref * DegToRad;
    return 0;
}
