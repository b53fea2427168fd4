#include "command_line.h"

#include <cctype>

namespace {

// True when the text begins with the verb, in any letter case; what follows
// the verb is not looked at.
bool StartsWithVerb(std::string_view text, std::string_view verb) {
    if (text.size() < verb.size()) return false;
    for (size_t i = 0; i < verb.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != verb[i]) return false;
    }
    return true;
}

}  // namespace

std::string NextQuotedArgument(std::string_view& cursor) {
    const size_t open = cursor.find('"');
    if (open == std::string_view::npos) return {};
    const size_t close = cursor.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    std::string argument(cursor.substr(open + 1, close - open - 1));
    cursor.remove_prefix(close + 1);
    return argument;
}

bool ParseInstallerCommandLine(std::string_view commandLine, InstallerArguments& arguments) {
    std::string_view cursor = commandLine;
    // "install" is tried first; "uninstall" does not begin with it.
    if (StartsWithVerb(cursor, "install")) {
        arguments.verb = InstallVerb::Install;
        cursor.remove_prefix(7);
    } else if (StartsWithVerb(cursor, "uninstall")) {
        arguments.verb = InstallVerb::Uninstall;
        cursor.remove_prefix(9);
    } else {
        return false;
    }
    arguments.pluginFileName = NextQuotedArgument(cursor);
    arguments.pluginDirectory = NextQuotedArgument(cursor);
    return !arguments.pluginFileName.empty() && !arguments.pluginDirectory.empty();
}
