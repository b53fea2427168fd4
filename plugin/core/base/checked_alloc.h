// Allocation of the scene's growable arrays and texts.
//
// The viewer has no way to go on with half a scene in memory: when a block
// cannot be had it tells the user "Not enought Memory, program will be
// closed" and ends the process, rather than writing through a null block.
// Readers of outside files keep what they allocate within the load budget
// (load_budget.h), set from the machine's memory, so that a
// hostile file is reported as damaged long before memory runs out.
#pragma once

#include <cstddef>

void* CheckedMalloc(size_t size);
void* CheckedCalloc(size_t count, size_t size);
void* CheckedRealloc(void* block, size_t size);

[[noreturn]] void OutOfMemory();
