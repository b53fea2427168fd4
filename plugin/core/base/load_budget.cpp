#include "load_budget.h"

#include <algorithm>
#include <cstddef>

#include "system_services.h"

namespace {

thread_local LoadBudget* activeBudget = nullptr;
uint64_t budgetOverride = 0;

}  // namespace

LoadBudget::LoadBudget(uint64_t bytes) : remaining(bytes), previous(activeBudget) { activeBudget = this; }

LoadBudget::~LoadBudget() { activeBudget = previous; }

bool ChargeLoad(uint64_t bytes) {
    LoadBudget* budget = activeBudget;
    if (!budget) return true;
    if (budget->refused || bytes > budget->remaining) {
        budget->refused = true;
        return false;
    }
    budget->remaining -= bytes;
    return true;
}

void ReleaseLoad(uint64_t bytes) {
    if (activeBudget) activeBudget->remaining += bytes;
}

void RefuseLoad() {
    if (activeBudget) activeBudget->refused = true;
}

bool LoadRefused() { return activeBudget && activeBudget->refused; }

uint64_t LoadBudgetLeft() {
    if (!activeBudget) return UINT64_MAX;
    return activeBudget->refused ? 0 : activeBudget->remaining;
}

uint64_t MachineLoadBudget() {
    if (budgetOverride != 0) return budgetOverride;
    const uint64_t addressSpace = uint64_t(SIZE_MAX / 4) + 1;
    const uint64_t physical = PhysicalMemoryBytes();
    const uint64_t share = physical != 0 ? physical / 2 : uint64_t(1) << 30;
    const uint64_t process = ProcessMemoryLimitBytes();
    return std::min({share, addressSpace, process != 0 ? process : UINT64_MAX});
}

void SetLoadBudget(uint64_t bytes) { budgetOverride = bytes; }
