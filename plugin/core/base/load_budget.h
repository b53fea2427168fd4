// The memory one load of outside data may build.
//
// A scene file states counts and lengths that the reader turns into
// blocks: inflated payloads, records, instance copies, tessellated meshes,
// group attributes. A small file can state a great deal, so while a load
// runs everything it builds is counted against one budget, set from the
// machine's memory rather than from the file's size: a file the viewer
// wrote loads whatever its compression ratio, and a hostile one is refused
// once what it asks for passes what the machine can give.
//
// A budget lives on the stack of the load and is the thread's budget while
// it lives. Code that builds from outside data charges the bytes it is
// about to allocate before allocating them; without a budget every charge
// passes. A charge that does not fit, or a block the load needed and could
// not have, marks the budget refused, and the load answers failure.
#pragma once

#include <cstdint>

#include "memory_budget.h"  // MachineLoadBudget, the budget a load starts with

class LoadBudget {
public:
    explicit LoadBudget(uint64_t bytes);
    ~LoadBudget();
    LoadBudget(const LoadBudget&) = delete;
    LoadBudget& operator=(const LoadBudget&) = delete;

    uint64_t remaining;
    bool refused = false;

private:
    LoadBudget* previous;
};

// Counts bytes about to be built against the thread's budget: true when
// they fit (or no load is under way), otherwise the budget is refused.
bool ChargeLoad(uint64_t bytes);
// Gives back bytes charged earlier for a block the load has let go again
// (a scratch buffer), so that the budget counts what is held at once.
void ReleaseLoad(uint64_t bytes);
// Marks the thread's budget refused: a block the load needed could not be
// had. Without a budget nothing happens.
void RefuseLoad();
// True when the thread's budget has been refused.
bool LoadRefused();
// What the thread's budget has left; UINT64_MAX without one.
uint64_t LoadBudgetLeft();

// The bytes a heap block of n bytes takes, its allocator's header and
// rounding included: what a load of many small blocks is charged for each.
constexpr uint64_t HeapBlockBytes(uint64_t n) { return (n + 8 + 15) / 16 * 16; }
