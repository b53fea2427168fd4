#!/usr/bin/env python3
"""Writes the viewer's city table, the rows behind the sunlight system's
location list, as C++ source (plugin/app/commands/city_table_rows.cpp).

The places come from public data, used as data:
  city-timezones 1.3.4 (npm)  the gazetteer: about 7,300 populated places
                              (Natural Earth) with name, country, province,
                              latitude, longitude, population and the tz
                              database zone of each place
  world-countries 5.1.0 (npm) each country's capital
  tzdata 2025b (Debian, 2025b-0+deb12u2)
                              the standard (non-daylight) UTC offset of each
                              zone, read from the compiled zone files

To make the table again:
  mkdir /tmp/gazetteer && cd /tmp/gazetteer
  npm install --no-save city-timezones@1.3.4 world-countries@5.1.0
  cd - && python3 tools/make_city_table.py /tmp/gazetteer/node_modules \\
      > plugin/app/commands/city_table_rows.cpp

How the rows are chosen:
- One group per country or territory of the gazetteer, named in upper-case
  ASCII of at most 19 characters (NAMES shortens the long ones). Canada is
  listed by province and territory ("CANADA QB"), the country whose place
  is the new document's default. Somaliland counts as part of Somalia.
- A place is usable when it has a zone, an ASCII name of at most 21
  characters and, once rounded to a tenth of a degree, lies within the
  table's ranges: latitude -77.8..77.0, west-positive longitude
  -178.0..149.5, time zone -10..12. A place at most half a degree outside
  is moved onto the limit; one further out is left out. A country none of
  whose places is usable is left out (Tonga, Samoa, American Samoa, the
  Cook Islands, Tuvalu, Svalbard). That leaves 232 groups.
- Each group gets rows in proportion to the square root of the population
  of its usable places, at least one, and no more than it has places, so
  that the rows add up to 1448. It takes the places of FIXED_ROWS and
  EXTREME_PLACES, its capital, then its most populous places.
- No two rows share latitude, longitude and time zone, so that a place
  names one row: a place whose tenths of a degree another row holds
  already is given to a hundredth (twin cities such as Kinshasa and
  Brazzaville); one within SAME_PLACE of a chosen row in both directions is
  the gazetteer naming that place twice, and is skipped.
- The gazetteer gives no zone for Antarctic stations: STATION_ZONES names
  the tz database's zone of each station that has one.
- Rows: groups in alphabetical order; in a group the capital first, then
  the others alphabetically. FIXED_ROWS keep the values they are given
  here; Zimbabwe keeps its capital alone so that the table ends on it.
"""

import json
import math
import os
import re
import sys
import unicodedata

# The table's fixed size and ranges.
ROW_COUNT = 1448
COUNTRY_MAX, CITY_MAX = 19, 21
LAT_RANGE = (-77.8, 77.0)
LON_RANGE = (-178.0, 149.5)  # west positive
ZONE_RANGE = (-10.0, 12.0)
CLIP_TOLERANCE = 0.5
SAME_PLACE = 0.02  # degrees

# Rows whose values are given here rather than taken from the gazetteer:
# (group, city) -> (latitude, west-positive longitude, time zone).
FIXED_ROWS = {
    ("AFGANISTAN", "Kabul"): (34.5, -69.0, 5.0),
    ("CANADA QB", "Montreal"): (45.5, 73.6, -5.0),
    ("ZIMBABWE", "Harare"): (-18.0, -31.0, 2.0),
}
# Groups listed with a single row.
SINGLE_ROW_GROUPS = {"ZIMBABWE"}
# Places kept so that the table reaches the ends of its ranges.
EXTREME_PLACES = {
    ("ANTARCTICA", "Scott Base"),  # southernmost
    ("GREENLAND", "Qaanaaq"),  # northernmost
    ("FRENCH POLYNESIA", "Papeete"),  # westernmost, ten hours behind UTC
    ("FIJI", "Suva"),  # easternmost
}

# Group names where the gazetteer's country name is too long or reads
# poorly in upper case; keyed by the gazetteer's name.
NAMES = {
    "Afghanistan": "AFGANISTAN",
    "Bosnia and Herzegovina": "BOSNIA-HERZEGOVINA",
    "Central African Republic": "CENTRAL AFRICAN REP",
    "Federated States of Micronesia": "MICRONESIA",
    "Guinea Bissau": "GUINEA-BISSAU",
    "Hong Kong S.A.R.": "HONG KONG",
    "Macau S.A.R": "MACAU",
    "Northern Mariana Islands": "NORTHERN MARIANAS",
    "Saint Kitts and Nevis": "ST KITTS AND NEVIS",
    "Saint Vincent and the Grenadines": "ST VINCENT",
    "Sao Tome and Principe": "SAO TOME & PRINCIPE",
    "Somaliland": "SOMALIA",
    "South Georgia and the Islands": "SOUTH GEORGIA",
    "Svalbard and Jan Mayen Islands": "SVALBARD",
    "The Bahamas": "BAHAMAS",
    "The Gambia": "GAMBIA",
    "Turks and Caicos Islands": "TURKS AND CAICOS",
    "United Arab Emirates": "UAE",
    "United States Virgin Islands": "US VIRGIN ISLANDS",
    "United States of America": "USA",
    "Vatican (Holy Sea)": "VATICAN CITY",
}
# The gazetteer files France's overseas departments under France; they are
# listed on their own, by country code.
OVERSEAS = {"GF": "FRENCH GUIANA", "GP": "GUADELOUPE", "MQ": "MARTINIQUE", "RE": "REUNION", "YT": "MAYOTTE"}
# Canada's provinces and territories; Quebec as QB.
PROVINCES = {
    "Alberta": "AB",
    "British Columbia": "BC",
    "Manitoba": "MB",
    "New Brunswick": "NB",
    "Newfoundland and Labrador": "NF",
    "Northwest Territories": "NT",
    "Nova Scotia": "NS",
    "Nunavut": "NU",
    "Ontario": "ON",
    "Prince Edward Island": "PE",
    "Québec": "QB",
    "Saskatchewan": "SK",
    "Yukon": "YT",
}
# The gazetteer gives no zone for the Antarctic stations; these have one of
# their own in the tz database.
STATION_ZONES = {
    "Casey Station": "Antarctica/Casey",
    "Davis Station": "Antarctica/Davis",
    "Dumont d'Urville Station": "Antarctica/DumontDUrville",
    "Mawson Station": "Antarctica/Mawson",
    "McMurdo Station": "Antarctica/McMurdo",
    "Palmer Station": "Antarctica/Palmer",
    "Rothera Station": "Antarctica/Rothera",
    "Scott Base": "Antarctica/McMurdo",
    "Showa Station": "Antarctica/Syowa",
    "Troll Station": "Antarctica/Troll",
    "Vostok": "Antarctica/Vostok",
}
# Capitals spelt differently in the two packages: world-countries -> gazetteer.
CAPITAL_ALIASES = {
    "Andorra la Vella": "Andorra",
    "City of San Marino": "San Marino",
    "City of Victoria": "Hong Kong",
    "Cockburn Town": "Grand Turk",
    "Guatemala City": "Guatemala",
    "Hagatna": "Agana",
    "Kuwait City": "Kuwait",
    "N'Djamena": "Ndjamena",
    "Port of Spain": "Port-of-Spain",
    "Saint-Denis": "St.-Denis",
    "Saipan": "Capitol Hill",
    "Sana'a": "Sanaa",
    "South Tarawa": "Tarawa",
    "St. George's": "Saint George's",
    "Ulan Bator": "Ulaanbaatar",
    "Washington D.C.": "Washington, D.C.",
}
# Letters that have no ASCII decomposition.
LETTERS = {"æ": "ae", "Æ": "AE", "ø": "o", "Ø": "O", "ð": "d", "Ð": "D", "ß": "ss", "–": "-", "’": "'"}


def ascii_name(text):
    text = "".join(LETTERS.get(ch, ch) for ch in text)
    text = unicodedata.normalize("NFKD", text)
    text = "".join(ch for ch in text if not unicodedata.combining(ch))
    if not all(" " <= ch <= "~" for ch in text) or '"' in text or "\\" in text:
        return None
    return " ".join(text.split())


def rounded(value, steps):
    """The value rounded to 1/steps of a degree, half away from zero."""
    return math.copysign(math.floor(abs(value) * steps + 0.5) / steps, value) + 0.0


def in_range(value, limits):
    """The value, moved onto a limit it passes by at most CLIP_TOLERANCE;
    None when it lies further out."""
    low, high = limits
    if value < low - CLIP_TOLERANCE or value > high + CLIP_TOLERANCE:
        return None
    return min(max(value, low), high)


POSIX_OFFSET = r"([+-]?)(\d{1,3})(?::(\d{2}))?(?::(\d{2}))?"
POSIX_NAME = r"(?:<[^>]*>|[A-Za-z]+)"


def standard_offset(zoneinfo, zone):
    """The zone's standard UTC offset in hours, from the rule that closes
    its compiled file: the lower of the rule's two offsets, so that zones
    whose daylight offset is the lower (Ireland) give their winter time."""
    with open(os.path.join(zoneinfo, zone), "rb") as f:
        rule = f.read().rstrip(b"\n").rsplit(b"\n", 1)[-1].decode("ascii")
    found = re.match(POSIX_NAME + POSIX_OFFSET + r"(?:" + POSIX_NAME + r"(" + POSIX_OFFSET + r")?)?", rule)
    if not found:
        raise SystemExit(f"{zone}: no rule in {rule!r}")

    def hours(sign, h, m, s):
        value = int(h) + int(m or 0) / 60.0 + int(s or 0) / 3600.0
        return value if sign == "-" else -value  # POSIX counts west of UTC as positive

    standard = hours(*found.group(1, 2, 3, 4))
    daylight = standard + 1.0
    if found.group(5):
        daylight = hours(*found.group(6, 7, 8, 9))
    return min(standard, daylight)


def group_of(place):
    if place["iso2"] == "CA":
        return "CANADA " + PROVINCES[place["province"]]
    if place["iso2"] in OVERSEAS:
        return OVERSEAS[place["iso2"]]
    name = ascii_name(place["country"])
    return NAMES.get(name, NAMES.get(place["country"], name.upper()))


def load_places(modules, zoneinfo):
    with open(os.path.join(modules, "city-timezones", "data", "cityMap.json"), encoding="utf-8") as f:
        places = json.load(f)
    offsets = {}
    usable = {}
    for place in places:
        city = ascii_name(place["city"])
        zone = place["timezone"] or STATION_ZONES.get(place["city"])
        if not city or len(city) > CITY_MAX or not zone:
            continue
        if zone not in offsets:
            offsets[zone] = standard_offset(zoneinfo, zone)
        time_zone = offsets[zone]
        if in_range(time_zone, ZONE_RANGE) != time_zone:
            continue
        # The place to a tenth of a degree, and to a hundredth for a place
        # whose tenths another row has taken already.
        values = []
        for steps in (10, 100):
            latitude = in_range(rounded(place["lat"], steps), LAT_RANGE)
            longitude = in_range(rounded(-place["lng"], steps), LON_RANGE)
            values.append(None if latitude is None or longitude is None else (latitude, longitude, time_zone))
        if None in values:
            continue
        group = group_of(place)
        fixed = FIXED_ROWS.get((group, city))
        if fixed:
            values = [fixed]
        row = {
            "group": group,
            "city": city,
            "values": values,
            "place": (place["lat"], place["lng"]),
            "pop": float(place["pop"]),
            "iso2": str(place["iso2"]),
        }
        # The gazetteer lists a few places twice; keep the more populous.
        key = (group, city)
        if key not in usable or usable[key]["pop"] < row["pop"]:
            usable[key] = row
    groups = {}
    for row in usable.values():
        groups.setdefault(row["group"], []).append(row)
    return groups


def load_capitals(modules):
    with open(os.path.join(modules, "world-countries", "countries.json"), encoding="utf-8") as f:
        countries = json.load(f)
    capitals = {}
    for country in countries:
        if country["capital"]:
            name = ascii_name(country["capital"][0])
            capitals[country["cca2"]] = CAPITAL_ALIASES.get(name, name)
    return capitals


def quotas(groups, least):
    """Rows per group: proportional to the square root of the group's
    population, at least least[group], at most its places, adding up to
    ROW_COUNT."""
    weight = {g: math.sqrt(sum(r["pop"] for r in rows)) for g, rows in groups.items()}
    cap = {g: 1 if g in SINGLE_ROW_GROUPS else len(rows) for g, rows in groups.items()}

    def share_at(scale):
        return {g: min(cap[g], max(least[g], math.floor(weight[g] * scale))) for g in groups}

    low, high = 0.0, 1.0
    for _ in range(100):  # the largest scale at which the rows still fit the table
        scale = (low + high) / 2.0
        low, high = (scale, high) if sum(share_at(scale).values()) <= ROW_COUNT else (low, scale)
    share = share_at(low)
    # Hand out what is left by the largest fractions.
    spare = ROW_COUNT - sum(share.values())
    order = sorted(groups, key=lambda g: (share[g] - weight[g] * high, g))
    for g in order:
        if spare == 0:
            break
        if share[g] < cap[g]:
            share[g] += 1
            spare -= 1
    if spare:
        raise SystemExit(f"{spare} rows left over")
    return share


def capital_of(group, rows, capitals):
    """The name of the group's row that is its country's capital, or None."""
    if group.startswith("CANADA "):
        name = "Ottawa" if group == "CANADA ON" else None
    else:
        name = capitals.get(rows[0]["iso2"])
    found = [row["city"] for row in rows if name and row["city"].lower() == name.lower()]
    return found[0] if found else None


def near(row, other):
    """Whether two rows are one place (a name the gazetteer lists twice)."""
    return all(abs(a - b) < SAME_PLACE for a, b in zip(row["place"], other["place"]))


def choose_rows(groups, capitals):
    wanted = set(FIXED_ROWS) | EXTREME_PLACES
    capital = {g: capital_of(g, rows, capitals) for g, rows in groups.items()}
    least = {g: max(1, sum((g, r["city"]) in wanted or r["city"] == capital[g] for r in rows)) for g, rows in groups.items()}
    share = quotas(groups, least)
    # (latitude, longitude, time zone) of the rows chosen so far, and of the
    # wanted rows, which no other row may take.
    taken = set()
    reserved = {row["values"][0] for rows in groups.values() for row in rows if (row["group"], row["city"]) in wanted}
    table = []
    for group in sorted(groups):
        rows = groups[group]

        def rank(row):
            key = (group, row["city"])
            return (key not in wanted, row["city"] != capital[group], -row["pop"], row["city"])

        chosen = []
        for row in sorted(rows, key=rank):
            if len(chosen) == share[group]:
                break
            own = (group, row["city"]) in wanted
            free = [v for v in row["values"] if v not in taken and (own or v not in reserved)]
            if not free or (not own and any(near(row, other) for other in table + chosen)):
                continue
            row["values"] = free[0]
            taken.add(free[0])
            chosen.append(row)
        chosen.sort(key=lambda row: (row["city"] != capital[group], row["city"]))
        table.extend(chosen)
    missing = [key for key in wanted if not any((r["group"], r["city"]) == key for r in table)]
    if missing or len(table) != ROW_COUNT:
        raise SystemExit(f"{len(table)} rows, missing {missing}")
    return table


def literal(value):
    text = repr(float(value))
    return text + "f"


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit("usage: make_city_table.py <node_modules> [zoneinfo folder] > city_table_rows.cpp")
    modules = sys.argv[1]
    zoneinfo = sys.argv[2] if len(sys.argv) == 3 else "/usr/share/zoneinfo"
    with open(os.path.join(zoneinfo, "tzdata.zi"), encoding="ascii") as f:
        tz_version = f.readline().split()[-1]
    groups = load_places(modules, zoneinfo)
    table = choose_rows(groups, load_capitals(modules))
    out = sys.stdout
    out.write("// The city table's rows, grouped by country in alphabetical order, each\n")
    out.write("// country's capital first. Made by tools/make_city_table.py from the\n")
    out.write("// city-timezones 1.3.4 and world-countries 5.1.0 packages and tzdata\n")
    out.write(f"// {tz_version}: make it again with that script rather than editing it.\n")
    out.write('#include "city_table.h"\n\n')
    out.write("const CityRow CityTable[CityTableRows] = {\n")
    for row in table:
        latitude, longitude, time_zone = row["values"]
        fields = [f'"{row["group"]}"', f'"{row["city"]}"', literal(latitude), literal(longitude), literal(time_zone)]
        out.write("    {" + ", ".join(fields) + "},\n")
    out.write("};\n")
    print(f"{len(table)} rows, {len(set(r['group'] for r in table))} countries, tzdata {tz_version}", file=sys.stderr)


if __name__ == "__main__":
    main()
