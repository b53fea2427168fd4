/*
 * Edits the start-up list as plain bytes in memory, without touching the disk. RemovePluginLines
 * takes the list apart with NextLine and copies each line unchanged unless LineNamesPlugin claims
 * it; trimming serves the comparison only.
 */
#include "startup_list.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The next line of the text, its line end included.
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    // A last line without a line end runs to the end of the text. A text that isn't empty thus
    // always gets shorter, which ends the loop in RemovePluginLines.
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(0, length);
    text.remove_prefix(length);
    return line;
}

}  // namespace

bool LineNamesPlugin(std::string_view line, std::string_view pluginFileName) {
    std::string_view path = Trim(line);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = Trim(path.substr(1, path.size() - 2));
    // The name ends the path and begins it or follows a separator, so that
    // "MyPlexund.arx" is another module.
    if (pluginFileName.empty() || !path.ends_with(pluginFileName)) return false;
    // For "C:\Tools\Plexund.arx" start is 9 and the character before it a backslash; for
    // "C:\x\MyPlexund.arx" start is 7, after a 'y', so the line is kept.
    const size_t start = path.size() - pluginFileName.size();
    return start == 0 || path[start - 1] == '\\' || path[start - 1] == '/' || path[start - 1] == ':';
}

std::string RemovePluginLines(std::string_view list, std::string_view pluginFileName) {
    std::string kept;
    kept.reserve(list.size());
    while (!list.empty()) {
        const std::string_view line = NextLine(list);
        if (!LineNamesPlugin(line, pluginFileName)) kept += line;
    }
    return kept;
}

std::string PluginEntry(std::string_view pluginDirectory, std::string_view pluginFileName) {
    // After a list that already ends its last line, this leaves a blank line, which
    // RemovePluginLines later keeps.
    std::string entry = "\r\n";
    entry += pluginDirectory;
    entry += '\\';
    entry += pluginFileName;
    entry += "\r\n";
    return entry;
}
