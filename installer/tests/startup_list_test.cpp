#include <gtest/gtest.h>

#include <string>

#include "startup_list.h"

namespace {

TEST(StartupList, LineNamesThePluginByItsWholeFileNameInItsOwnCase) {
    struct Case {
        const char* line;
        bool names;
    };
    const Case cases[] = {
        {"C:\\Tools\\Plexund.arx\r\n", true},
        {"  \"C:\\Program Files\\Plexund.arx\"  \r\n", true},
        {"D:/tools/Plexund.arx", true},
        {"D:Plexund.arx", true},
        {"Plexund.arx", true},
        {"c:\\other\\plexund.arx\r\n", false},
        {"c:\\other place\\PLEXUND.ARX\n", false},
        {"C:\\x\\MyPlexund.arx\r\n", false},
        {"C:\\x\\Plexund.arx.old\r\n", false},
        {"C:\\Plexund.arx\\acadapp.arx\r\n", false},
        {"\r\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LineNamesPlugin(c.line, "Plexund.arx"), c.names) << c.line;
    // A file name given with a folder of its own is matched whole too.
    EXPECT_TRUE(LineNamesPlugin("C:\\Tools\\bin\\Plexund.arx", "bin\\Plexund.arx"));
    EXPECT_FALSE(LineNamesPlugin("C:\\Tools\\robin\\Plexund.arx", "bin\\Plexund.arx"));
}

TEST(StartupList, RemovalKeepsEveryOtherLineByteForByte) {
    struct Case {
        const char* list;
        const char* kept;
    };
    const Case cases[] = {
        {"", ""},
        {"a.arx\r\nC:\\T\\Plexund.arx\r\nc:\\T\\plexund.ARX\r\nb.arx\r\n", "a.arx\r\nc:\\T\\plexund.ARX\r\nb.arx\r\n"},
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

TEST(StartupList, InstallingAgainLeavesOneEntry) {
    // Each install takes the entry out and appends it again on a line of its
    // own, after the line end that ends a last line without one.
    const std::string entry = PluginEntry("C:\\T", "Plexund.arx");
    EXPECT_EQ(entry, "\r\nC:\\T\\Plexund.arx\r\n");
    const std::string once = RemovePluginLines("a.arx\nC:\\old\\Plexund.arx\nb.arx", "Plexund.arx") + entry;
    EXPECT_EQ(once, "a.arx\nb.arx\r\nC:\\T\\Plexund.arx\r\n");
    const std::string twice = RemovePluginLines(once, "Plexund.arx") + entry;
    EXPECT_EQ(twice, "a.arx\nb.arx\r\n\r\nC:\\T\\Plexund.arx\r\n");
}

}  // namespace
