// The native side of the system services: messages go to standard error
// and the last one is kept for tests.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "system_services.h"

namespace {

std::string& LastMessage()
{
    static std::string text;
    return text;
}

}  // namespace

void ShowErrorMessage(const char* title, const char* text)
{
    LastMessage() = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

void EndProcess(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

unsigned long long PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
}

const char* LastErrorMessage()
{
    return LastMessage().c_str();
}
