/*
 * Keeps a chain of budgets per thread: a new one becomes current and its destructor restores the
 * one before, so they must end in reverse order. Charges reach only the innermost.
 */
#include "load_budget.h"

namespace {

thread_local LoadBudget* activeBudget = nullptr;

}  // namespace

LoadBudget::LoadBudget(uint64_t bytes) : remaining(bytes), previous(activeBudget) { activeBudget = this; }

LoadBudget::~LoadBudget() { activeBudget = previous; }

bool ChargeLoad(uint64_t bytes) {
    LoadBudget* budget = activeBudget;
    if (!budget) return true;
    // Comparing before subtracting keeps the unsigned remainder from wrapping. Once refused, even
    // a charge that would fit fails.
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
