#include "memory_budget.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "system_services.h"

namespace {

uint64_t budgetOverride = 0;

// HV_LOAD_BUDGET as a number of bytes; 0 when it is not set or not a
// number. Read from the process's environment itself, which every module
// of the process shares.
uint64_t EnvironmentBudget() {
    char text[32] = "";
#if defined(_WIN32)
    const DWORD n = GetEnvironmentVariableA("HV_LOAD_BUDGET", text, sizeof text);
    if (n == 0 || n >= sizeof text) return 0;
#else
    const char* value = std::getenv("HV_LOAD_BUDGET");
    if (!value || std::strlen(value) >= sizeof text) return 0;
    std::strcpy(text, value);
#endif
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' ? uint64_t(bytes) : 0;
}

}  // namespace

uint64_t MachineLoadBudget() {
    if (budgetOverride != 0) return budgetOverride;
    const uint64_t addressSpace = uint64_t(SIZE_MAX / 4) + 1;
    const uint64_t physical = PhysicalMemoryBytes();
    const uint64_t share = physical != 0 ? physical / 2 : uint64_t(1) << 30;
    const uint64_t process = ProcessMemoryLimitBytes();
    const uint64_t given = EnvironmentBudget();
    return std::min({share, addressSpace, process != 0 ? process : UINT64_MAX, given != 0 ? given : UINT64_MAX});
}

void SetLoadBudget(uint64_t bytes) { budgetOverride = bytes; }
