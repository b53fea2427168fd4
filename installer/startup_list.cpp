#include "startup_list.h"

#include <cctype>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The next line of the text, its line end included.
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(0, length);
    text.remove_prefix(length);
    return line;
}

}  // namespace

bool LineNamesPlugin(std::string_view line, std::string_view pluginFileName) {
    std::string_view path = Trim(line);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = Trim(path.substr(1, path.size() - 2));
    const size_t separator = path.find_last_of("\\/:");
    if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
    return !pluginFileName.empty() && EqualIgnoringCase(path, pluginFileName);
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

std::string AppendPluginLine(std::string_view list, std::string_view entry) {
    const size_t firstEnd = list.find('\n');
    const std::string_view lineEnd = firstEnd == std::string_view::npos || (firstEnd > 0 && list[firstEnd - 1] == '\r')
                                         ? std::string_view("\r\n")
                                         : std::string_view("\n");
    std::string result(list);
    if (!result.empty() && result.back() != '\n') result += lineEnd;
    result += entry;
    result += lineEnd;
    return result;
}
