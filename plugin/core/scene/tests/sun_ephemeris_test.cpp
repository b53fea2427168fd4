// The viewer's sun against PyEphem over many places and dates: runs
// sun_reference.py, which lies beside this file, and compares every row in
// which the sun stands clear of the horizon; where it stands near or below
// the horizon, where refraction models part ways, the unrefracted zenith
// angle. Native build only; skipped when no python3 with the ephem module
// (Debian's python3-ephem) is found.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "solar_position.h"
#include "sun_check.h"

namespace {

#ifndef _WIN32

constexpr int NoEphemeris = 3;  // the script's exit status without ephem

// Runs the script with the first python3 that has ephem (a Debian package
// lives in the system's python, which another python3 on the path may hide).
// Returns the script's output and sets status to its exit status.
std::string RunReference(const std::filesystem::path& script, int& status) {
    std::string command =
        "for p in python3 /usr/bin/python3; do "
        "if \"$p\" -c 'import ephem' 2>/dev/null; then exec \"$p\" '" +
        script.string() + "'; fi; done; exit " + std::to_string(NoEphemeris);
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// A sighting with the sun's zenith angle as it would be without air.
struct Row {
    SunSighting sighting;
    double airless;
};

std::vector<Row> ParseRows(const std::string& table) {
    std::vector<Row> rows;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Row row;
        SunSighting& s = row.sighting;
        fields >> s.place >> s.latitude >> s.longitude >> s.timeZone >> s.year >> s.month >> s.day >> s.hour >>
            s.minute >> s.second >> s.azimuth >> s.zenith >> row.airless;
        EXPECT_FALSE(fields.fail()) << "unreadable line: " << line;
        if (!fields.fail()) rows.push_back(row);
    }
    return rows;
}

// The deepest the viewer follows the sun below the horizon: its unrefracted
// zenith angle stops at 99 degrees, its refracted one just below.
constexpr double DeepestZenith = 99.0;

// Near and below the horizon: the viewer's unrefracted zenith angle against
// the airless one, held at DeepestZenith, and the refracted angle, which
// refraction only lifts (by less than a degree) and which stays within a
// tenth of a degree of DeepestZenith when the sun is deeper. Returns the
// unrefracted miss.
double ExpectLowSunAsSighted(const Row& row) {
    const SunSighting& s = row.sighting;
    SolarPositionRecord r = {.year = s.year,
                             .month = s.month,
                             .day = s.day,
                             .hour = s.hour,
                             .minute = s.minute,
                             .second = s.second,
                             .timeZone = s.timeZone,
                             .longitude = s.longitude,
                             .latitude = s.latitude,
                             .temperature = 20.0f,
                             .pressure = 1014.0f,
                             .tilt = s.latitude,
                             .aspect = 135.0f};
    EXPECT_EQ(SolarPosition(r), 0) << s.place << " " << s.year;
    double expected = std::min(row.airless, DeepestZenith);
    double miss = std::fabs(r.zenetr - expected);
    std::string when = s.place + " " + std::to_string(s.year) + "-" + std::to_string(s.month) + "-" +
                       std::to_string(s.day) + " " + std::to_string(s.hour) + ":" + std::to_string(s.minute);
    EXPECT_LE(miss, SunToleranceFor(s.year)) << when << ": unrefracted " << r.zenetr << ", airless " << row.airless;
    EXPECT_TRUE(r.zenref <= r.zenetr && r.zenref > r.zenetr - 1.0f) << when << ": refracted " << r.zenref;
    if (row.airless > DeepestZenith + 1.0) {
        EXPECT_GT(r.zenref, DeepestZenith - 0.1) << when;
    }
    return miss;
}

#endif

TEST(SunEphemeris, ViewerSunMatchesPyEphemOverPlacesAndYears) {
#ifdef _WIN32
    GTEST_SKIP() << "the ephemeris script runs in the native build only";
#else
    std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "sun_reference.py";
    if (!std::filesystem::exists(script)) GTEST_SKIP() << "no " << script;
    int status = 0;
    std::string table = RunReference(script, status);
    if (status == NoEphemeris) GTEST_SKIP() << "no python3 with the ephem module (apt-get install python3-ephem)";
    ASSERT_EQ(status, 0) << "sun_reference.py failed";

    int compared = 0, low = 0, deep = 0, early = 0, late = 0;
    SunMiss worst = {0, 0};
    double worstLow = 0;
    for (const Row& row : ParseRows(table)) {
        const SunSighting& s = row.sighting;
        if (s.zenith > 90.0 - SunLowestElevation) {
            worstLow = std::max(worstLow, ExpectLowSunAsSighted(row));
            ++low;
            if (row.airless > DeepestZenith + 1.0) ++deep;
            continue;
        }
        SunMiss miss = ExpectSunAsSighted(s);
        worst.zenith = std::max(worst.zenith, miss.zenith);
        worst.horizontal = std::max(worst.horizontal, miss.horizontal);
        ++compared;
        if (s.year < 1949) ++early;
        if (s.year >= 2100) ++late;
    }
    EXPECT_GE(compared, 800) << "too few daylight rows in the reference table";
    EXPECT_GE(early, 100) << "too few daylight rows before 1949";
    EXPECT_GE(late, 100) << "too few daylight rows from 2100 on";
    EXPECT_GE(low - deep, 300) << "too few rows with the sun near or just below the horizon";
    EXPECT_GE(deep, 300) << "too few rows with the sun deep below the horizon";
    RecordProperty("compared", compared);
    std::printf("compared %d sightings; worst miss %.4f deg in zenith, %.4f deg along the horizon\n", compared,
                worst.zenith, worst.horizontal);
    std::printf("and %d low sightings; worst miss %.4f deg in unrefracted zenith\n", low, worstLow);
#endif
}

}  // namespace
