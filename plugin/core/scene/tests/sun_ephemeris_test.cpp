// The viewer's sun against PyEphem over many places and dates: runs
// sun_reference.py, which lies beside this file, and compares every row in
// which the sun stands clear of the horizon. Native build only; skipped
// when no python3 with the ephem module (Debian's python3-ephem) is found.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

std::vector<SunSighting> ParseSightings(const std::string& table) {
    std::vector<SunSighting> rows;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        SunSighting s;
        fields >> s.place >> s.latitude >> s.longitude >> s.timeZone >> s.year >> s.month >> s.day >> s.hour >>
            s.minute >> s.second >> s.azimuth >> s.zenith;
        EXPECT_FALSE(fields.fail()) << "unreadable line: " << line;
        if (!fields.fail()) rows.push_back(s);
    }
    return rows;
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

    int compared = 0;
    SunMiss worst = {0, 0};
    for (const SunSighting& s : ParseSightings(table)) {
        if (s.zenith > 90.0 - SunLowestElevation) continue;
        SunMiss miss = ExpectSunAsSighted(s);
        worst.zenith = std::max(worst.zenith, miss.zenith);
        worst.horizontal = std::max(worst.horizontal, miss.horizontal);
        ++compared;
    }
    EXPECT_GE(compared, 500) << "too few daylight rows in the reference table";
    RecordProperty("compared", compared);
    std::printf("compared %d sightings; worst miss %.4f deg in zenith, %.4f deg along the horizon\n", compared,
                worst.zenith, worst.horizontal);
#endif
}

}  // namespace
