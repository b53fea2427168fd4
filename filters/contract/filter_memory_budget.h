// The memory one import may build from its file, taken as the viewer takes
// its load budget: half the machine's physical memory (1 GiB when the
// machine does not tell), no more than a quarter of the address space (a
// 32-bit process cannot map more) and no more than the process's own
// limits. A filter checks what a file asks it to build against this before
// building it, and refuses the file, saying so, when it does not fit. A
// filter that calls it links platform_sys.
#pragma once

#include <algorithm>
#include <cstdint>

#include "system_services.h"

inline uint64_t FilterMemoryBudget() {
    const uint64_t addressSpace = uint64_t(SIZE_MAX / 4) + 1;
    const uint64_t physical = PhysicalMemoryBytes();
    const uint64_t share = physical != 0 ? physical / 2 : uint64_t(1) << 30;
    const uint64_t process = ProcessMemoryLimitBytes();
    return std::min({share, addressSpace, process != 0 ? uint64_t(process) : UINT64_MAX});
}

// A budget in whole megabytes, for messages.
inline uint64_t BudgetMegabytes(uint64_t bytes) { return (bytes + (uint64_t(1) << 20) - 1) >> 20; }
