#!/usr/bin/env python3
"""Where the sun stands, by an independent ephemeris (PyEphem).

Prints one line per place and instant:
    place latitude longitude zone year month day hour minute second azimuth zenith airless
latitude and longitude in degrees (north and east positive), zone the local
standard time's hours from universal time, the instant in that local
standard time (proleptic Gregorian calendar), azimuth the sun's compass
bearing (degrees clockwise from north), zenith its apparent angle from the
zenith (degrees), refraction included for air at 20 degrees Celsius and
1014 millibars, and airless the same angle without refraction.

The instants are drawn with fixed seeds, so that the table is the same at
every run: most over 1980 to 2035, then more over the rest of the years a
date may name, 1600 to 2999, century years and their neighbours included.
Lines starting with '#' are comments.
"""
import datetime
import math
import random
import sys

try:
    import ephem
except ImportError:
    sys.stderr.write("sun_reference: the ephem module (Debian: python3-ephem) is missing\n")
    sys.exit(3)

# name, latitude, longitude, standard time zone
PLACES = [
    ("Atlanta", 33.65, -84.43, -5),
    ("Montreal", 45.5, -73.6, -5),
    ("Quito", -0.22, -78.51, -5),
    ("Lima", -12.05, -77.04, -5),
    ("Ushuaia", -54.8, -68.3, -3),
    ("Reykjavik", 64.15, -21.94, 0),
    ("Madrid", 40.42, -3.7, 1),
    ("Paris", 48.85, 2.35, 1),
    ("Tromso", 69.65, 18.96, 1),
    ("Longyearbyen", 78.22, 15.65, 1),
    ("CapeTown", -33.92, 18.42, 2),
    ("Cairo", 30.04, 31.24, 2),
    ("Nairobi", -1.29, 36.82, 3),
    ("Mumbai", 19.08, 72.88, 5.5),
    ("Kashgar", 39.47, 75.99, 8),
    ("Singapore", 1.35, 103.82, 8),
    ("Tokyo", 35.68, 139.69, 9),
    ("Sydney", -33.87, 151.21, 10),
    ("Auckland", -36.85, 174.76, 12),
    ("McMurdo", -77.85, 166.67, 12),
    ("Honolulu", 21.31, -157.86, -10),
    ("Anchorage", 61.22, -149.9, -9),
    ("LosAngeles", 34.05, -118.24, -8),
    ("Denver", 39.74, -104.99, -7),
]
INSTANTS_PER_PLACE = 60


# Years of the second table: any from 1600 to 2999, and century years
# with their neighbours, where leap days are easiest to miscount.
CENTURY_YEARS = [1699, 1700, 1701, 1800, 1900, 1901, 2099, 2100, 2101, 2200, 2400, 2500]
INSTANTS_PER_PLACE_OVER_THE_YEARS = 30


def ephem_date(utc):
    # The proleptic Gregorian instant as a Dublin Julian date: PyEphem
    # takes calendar dates before 1582 in the Julian calendar.
    midnight = utc.replace(hour=0, minute=0, second=0)
    day = utc.toordinal() + 1721424.5 - 2415020.0
    return ephem.Date(day + (utc - midnight).total_seconds() / 86400.0)


def sun(place, local):
    _, latitude, longitude, zone = place
    observer = ephem.Observer()
    observer.lat = math.radians(latitude)
    observer.lon = math.radians(longitude)
    observer.elevation = 0
    observer.temp = 20.0
    utc = local - datetime.timedelta(hours=zone)
    observer.date = ephem_date(utc)
    observer.pressure = 1014.0
    body = ephem.Sun(observer)
    azimuth, zenith = math.degrees(float(body.az)), 90.0 - math.degrees(float(body.alt))
    observer.pressure = 0.0
    body = ephem.Sun(observer)
    return azimuth, zenith, 90.0 - math.degrees(float(body.alt))


def print_row(place, local):
    azimuth, zenith, airless = sun(place, local)
    print("%s %.4f %.4f %g %d %d %d %d %d %d %.5f %.5f %.5f" % (
        place[0], place[1], place[2], place[3], local.year, local.month, local.day,
        local.hour, local.minute, local.second, azimuth, zenith, airless))


def instant(draw, year):
    return datetime.datetime(year, 1, 1) + datetime.timedelta(
        days=draw.randint(0, 364), hours=draw.randint(0, 23),
        minutes=draw.randint(0, 59), seconds=draw.randint(0, 59))


def main():
    print("# place latitude longitude zone year month day hour minute second azimuth zenith airless")
    draw = random.Random(20011)
    for place in PLACES:
        for _ in range(INSTANTS_PER_PLACE):
            print_row(place, instant(draw, draw.randint(1980, 2035)))
    draw = random.Random(20012)
    for place in PLACES:
        for k in range(INSTANTS_PER_PLACE_OVER_THE_YEARS):
            year = CENTURY_YEARS[k] if k < len(CENTURY_YEARS) else draw.randint(1600, 2999)
            print_row(place, instant(draw, year))


if __name__ == "__main__":
    main()
