/*
 * Collects formatted text in one process-wide string that grows until it is cleared.
 */
#include "acut.h"

#include <cstdarg>
#include <cstdio>

namespace {
std::string& CommandLine() {
    static std::string text;
    return text;
}
}  // namespace

void acutPrintf(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    // One call adds at most 1023 characters; vsnprintf cuts longer text and still terminates it.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    CommandLine() += buffer;
}

const std::string& acutCommandLine() { return CommandLine(); }
void acutClearCommandLine() { CommandLine().clear(); }
