// The native side of the system services: messages go to standard error
// and the last one is kept for tests.
#include <cstdio>
#include <cstdlib>
#include <string>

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

const char* LastErrorMessage()
{
    return LastMessage().c_str();
}
