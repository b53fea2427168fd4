// The installer's command line: a verb, then the plug-in's file name and its
// directory, each in double quotes.
#pragma once

#include <string>
#include <string_view>

enum class InstallVerb { Install, Uninstall };

struct InstallerArguments {
    InstallVerb verb = InstallVerb::Install;
    std::string pluginFileName;
    std::string pluginDirectory;
};

// Moves the cursor past the next pair of double quotes and returns the text
// between them; an empty text, and the cursor left where it was, when either
// quote is missing.
std::string NextQuotedArgument(std::string_view& cursor);

// Reads the text that Windows hands to WinMain after the program's name.
// False when the text does not begin with "install" or "uninstall" (in any
// letter case) or either argument is missing or empty.
bool ParseInstallerCommandLine(std::string_view commandLine, InstallerArguments& arguments);
