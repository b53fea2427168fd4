#include "dxf_read_budget.h"

namespace {

// Array bytes a file may announce for each of its own bytes, and the slack
// a tiny file gets beyond that.
constexpr int64_t BytesPerFileByte = 8;
constexpr int64_t BudgetFloor = 65536;

struct Budget {
    bool active = false;
    bool exceeded = false;
    int64_t left = 0;
};

Budget budget;

}  // namespace

namespace DxfReadBudget {

void Begin(uint64_t fileBytes) {
    budget.active = true;
    budget.exceeded = false;
    budget.left = int64_t(fileBytes) * BytesPerFileByte + BudgetFloor;
}

void End() { budget = Budget(); }

bool Charge(int64_t count, size_t entrySize) {
    if (!budget.active || count <= 0) return true;
    if (count > budget.left / int64_t(entrySize == 0 ? 1 : entrySize)) {
        budget.exceeded = true;
        return false;
    }
    budget.left -= count * int64_t(entrySize);
    return true;
}

void Refuse() {
    if (budget.active) budget.exceeded = true;
}

bool Exceeded() { return budget.active && budget.exceeded; }

}  // namespace DxfReadBudget
