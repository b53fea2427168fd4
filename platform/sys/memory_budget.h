// The memory one load of outside data may build: a scene file read, a
// drawing captured, a file imported through a filter.
//
// It is half the machine's physical memory (1 GiB when the machine does
// not tell its memory), no more than a quarter of the address space (a
// 32-bit process cannot map more) and no more than the process's own
// limits let it take (system_services.h), so that a load asking for more
// fails rather than the process running out. SetLoadBudget replaces it
// (tests run loads within a small one); 0 gives the machine's back. Each
// module that links this keeps its own replacement; the environment
// variable HV_LOAD_BUDGET, a number of bytes, lowers the budget of a whole
// process and every module it loads (the tests of a filter module, a
// demonstration of a cut).
#pragma once

#include <cstdint>

uint64_t MachineLoadBudget();
void SetLoadBudget(uint64_t bytes);
