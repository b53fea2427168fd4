#include "dxf_read_budget.h"

namespace {

// Array bytes a file may announce for each of its own bytes, and the slack
// a tiny file gets beyond that.
constexpr int64_t BytesPerFileByte = 8;
constexpr int64_t BudgetFloor = 65536;

// The budget of the read under way on this thread; null between reads.
thread_local DxfReadBudget* current = nullptr;

}  // namespace

void DxfReadBudget::Start(uint64_t fileBytes) {
    const uint64_t most = uint64_t(INT64_MAX - BudgetFloor) / BytesPerFileByte;
    left_ = int64_t(fileBytes > most ? most : fileBytes) * BytesPerFileByte + BudgetFloor;
    exceeded_ = false;
}

bool DxfReadBudget::Take(int64_t count, size_t entrySize) {
    if (count <= 0) return true;
    if (count > left_ / int64_t(entrySize == 0 ? 1 : entrySize)) {
        exceeded_ = true;
        return false;
    }
    left_ -= count * int64_t(entrySize);
    return true;
}

DxfReadBudget::Scope::Scope(DxfReadBudget& budget) : previous_(current) { current = &budget; }

DxfReadBudget::Scope::~Scope() { current = previous_; }

bool DxfReadBudget::Charge(int64_t count, size_t entrySize) { return !current || current->Take(count, entrySize); }

void DxfReadBudget::Refuse() {
    if (current) current->MarkDamaged();
}
