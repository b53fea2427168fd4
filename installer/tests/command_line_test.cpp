/*
 * Checks the installer's command line parser: which texts it accepts, which verb it finds and what
 * it takes from the quotes. One table covers accepted and rejected lines, and two smaller tests
 * cover a very long argument and a missing closing quote.
 */
#include <gtest/gtest.h>

#include "command_line.h"

namespace {

TEST(InstallerCommandLine, VerbAndQuotedArguments) {
    struct Case {
        const char* commandLine;
        bool accepted;
        InstallVerb verb;
    };
    // In a rejected row the verb is only a filler and is never compared. In "installfoo" the verb
    // takes seven characters, and the search for the next quote passes over "foo".
    const Case cases[] = {
        {"install \"Plexund.arx\" \"C:\\Tools\"", true, InstallVerb::Install},
        {"INSTALL \"Plexund.arx\" \"C:\\Tools\"", true, InstallVerb::Install},
        {"install\"Plexund.arx\"\"C:\\Tools\"", true, InstallVerb::Install},
        {"uninstall \"Plexund.arx\" \"C:\\Tools\"", true, InstallVerb::Uninstall},
        {"UnInstall \"Plexund.arx\" \"C:\\Tools\" extra", true, InstallVerb::Uninstall},
        {" install \"Plexund.arx\" \"C:\\Tools\"", false, InstallVerb::Install},
        {"please install \"Plexund.arx\" \"C:\\Tools\"", false, InstallVerb::Install},
        // What follows the verb is not looked at.
        {"installfoo \"Plexund.arx\" \"C:\\Tools\"", true, InstallVerb::Install},
        {"uninstaller \"Plexund.arx\" \"C:\\Tools\"", true, InstallVerb::Uninstall},
        {"install Plexund.arx C:\\Tools", false, InstallVerb::Install},
        {"install \"Plexund.arx\"", false, InstallVerb::Install},
        {"install \"\" \"C:\\Tools\"", false, InstallVerb::Install},
        {"install \"Plexund.arx\" \"C:\\Tools", false, InstallVerb::Install},
        {"", false, InstallVerb::Install},
    };
    for (const Case& c : cases) {
        InstallerArguments arguments;
        ASSERT_EQ(ParseInstallerCommandLine(c.commandLine, arguments), c.accepted) << c.commandLine;
        // A rejected line may leave its arguments half filled, as when only the file name is
        // given, so they are not checked.
        if (!c.accepted) continue;
        EXPECT_EQ(arguments.verb, c.verb) << c.commandLine;
        EXPECT_EQ(arguments.pluginFileName, "Plexund.arx");
        EXPECT_EQ(arguments.pluginDirectory, "C:\\Tools");
    }
}

TEST(InstallerCommandLine, ArgumentsLongerThanAnyFixedBufferArriveWhole) {
    // That makes 3003 characters, far beyond MAX_PATH, which is 260.
    const std::string directory = "C:\\" + std::string(3000, 'x');
    InstallerArguments arguments;
    ASSERT_TRUE(ParseInstallerCommandLine("install \"Plexund.arx\" \"" + directory + "\"", arguments));
    EXPECT_EQ(arguments.pluginDirectory, directory);
}

TEST(InstallerCommandLine, MissingQuoteLeavesTheCursor) {
    // The opening quote is found at index 1 but no closing one follows, so the cursor must not
    // move, not even past the blank.
    std::string_view cursor = " \"open only";
    EXPECT_EQ(NextQuotedArgument(cursor), "");
    EXPECT_EQ(cursor, " \"open only");
}

}  // namespace
