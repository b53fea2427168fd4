/*
 * Holds MatchesFilePattern to a table: patterns parted by semicolons with or without a blank, case
 * ignored, only the name after the last separator compared, one character for each question mark,
 * and no match for an empty pattern or name.
 */
#include <gtest/gtest.h>

#include "file_pattern.h"

TEST(FilePattern, MatchesTheNamePartWithoutCase) {
    struct Case {
        const char* patterns;
        const char* path;
        bool matches;
    } cases[] = {
        {"*.3DS", "C:\\models\\fels.3ds", true},
        {"*.3DS", "/models/RotatingCube.3DS", true},
        {"*.3DS", "fels.3ds.bak", false},
        {"*.3DS", "C:\\dir.3ds\\file", false},
        {"*.WRL; *.VRML", "world.vrml", true},
        {"*.xgl;*.zgl", "spider.ZGL", true},
        {"*.DGN;*.RDS", "plan.dgn", true},
        {"*.DGN;*.RDS", "plan.dg", false},
        {"a?c.*", "abc.x", true},
        {"a?c.*", "ac.x", false},
        {"", "x.3ds", false},
        {"*.3ds", "C:\\models\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.patterns, c.path), c.matches) << c.patterns << " " << c.path;
}
