#include <gtest/gtest.h>

#include <string>

#include "startup_list.h"

namespace {

TEST(StartupList, LineNamesThePluginByItsWholeFileNameInAnyCase) {
    struct Case {
        const char* line;
        bool names;
    };
    const Case cases[] = {
        {"C:\\Tools\\Plexund.arx\r\n", true},
        {"c:\\other place\\PLEXUND.ARX\n", true},
        {"  \"C:\\Program Files\\Plexund.arx\"  \r\n", true},
        {"D:/tools/plexund.arx", true},
        {"D:Plexund.arx", true},
        {"Plexund.arx", true},
        {"C:\\x\\MyPlexund.arx\r\n", false},
        {"C:\\x\\Plexund.arx.old\r\n", false},
        {"C:\\Plexund.arx\\acadapp.arx\r\n", false},
        {"\r\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LineNamesPlugin(c.line, "Plexund.arx"), c.names) << c.line;
}

TEST(StartupList, RemovalKeepsEveryOtherLineByteForByte) {
    struct Case {
        const char* list;
        const char* kept;
    };
    const Case cases[] = {
        {"", ""},
        {"a.arx\r\nC:\\T\\plexund.ARX\r\nb.arx\r\n", "a.arx\r\nb.arx\r\n"},
        // Line ends are kept as they are, mixed ones and a last line without one included.
        {"a.arx\n\r\nC:\\T\\Plexund.arx\nlast.arx", "a.arx\n\r\nlast.arx"},
        {"a.arx\r\nC:\\T\\Plexund.arx", "a.arx\r\n"},
        {"Plexund.arx\r\nPlexund.arx\r\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RemovePluginLines(c.list, "Plexund.arx"), c.kept) << c.list;
}

TEST(StartupList, LongLinesAreTestedWhole) {
    // A long line that names the plug-in only at its end goes whole; a long
    // line naming something else stays whole.
    const std::string longDirectory(12000, 'd');
    const std::string named = "C:\\" + longDirectory + "\\Plexund.arx\r\n";
    const std::string other = "C:\\" + longDirectory + "\\Plexund.arx\\other.arx\r\n";
    EXPECT_EQ(RemovePluginLines("a\r\n" + named + other, "Plexund.arx"), "a\r\n" + other);
}

TEST(StartupList, AppendAddsOneLineAndNoBlankLine) {
    struct Case {
        const char* list;
        const char* result;
    };
    const Case cases[] = {
        {"", "C:\\T\\Plexund.arx\r\n"},
        {"a.arx\r\n", "a.arx\r\nC:\\T\\Plexund.arx\r\n"},
        {"a.arx\r\nb.arx", "a.arx\r\nb.arx\r\nC:\\T\\Plexund.arx\r\n"},
        {"a.arx\nb.arx", "a.arx\nb.arx\nC:\\T\\Plexund.arx\n"},
        {"a.arx", "a.arx\r\nC:\\T\\Plexund.arx\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppendPluginLine(c.list, "C:\\T\\Plexund.arx"), c.result) << c.list;
}

TEST(StartupList, InstallingAgainLeavesTheListAsItWas) {
    const char* entry = "C:\\T\\Plexund.arx";
    const std::string once =
        AppendPluginLine(RemovePluginLines("a.arx\nC:\\old\\plexund.arx\nb.arx", "Plexund.arx"), entry);
    EXPECT_EQ(once, "a.arx\nb.arx\nC:\\T\\Plexund.arx\n");
    EXPECT_EQ(AppendPluginLine(RemovePluginLines(once, "Plexund.arx"), entry), once);
}

}  // namespace
