// The memory one import may build from its file: the machine's load budget
// (memory_budget.h), as the viewer takes it for a scene load: half the
// machine's physical memory (1 GiB when the machine does not tell), no more
// than a quarter of the address space (a 32-bit process cannot map more)
// and no more than the process's own limits. A filter checks what a file
// asks it to build against this before building it, and refuses the file,
// saying so, when it does not fit. A filter that calls it links
// platform_sys.
#pragma once

#include <cstdint>

#include "memory_budget.h"

inline uint64_t FilterMemoryBudget() { return MachineLoadBudget(); }

// A budget in whole megabytes, for messages.
inline uint64_t BudgetMegabytes(uint64_t bytes) { return (bytes + (uint64_t(1) << 20) - 1) >> 20; }
