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
#include <cstdint>

void* CheckedMalloc(size_t size);
void* CheckedCalloc(size_t count, size_t size);
void* CheckedRealloc(void* block, size_t size);

// calloc for records about to be written through: null when the block
// cannot be had (the caller reports its own failure). Large blocks come
// from AllocateWrittenBlock, cleared here.
void* ClearedRecords(size_t count, size_t size);

[[noreturn]] void OutOfMemory();

// While one of these lives on a thread, a failed allocation of that thread
// throws std::bad_alloc instead of ending the process: the capture of a
// drawing runs inside the host's process, which must go on whatever the
// capture could not get. The caller catches it and drops what it built.
class OutOfMemoryThrows {
public:
    OutOfMemoryThrows();
    ~OutOfMemoryThrows();
    OutOfMemoryThrows(const OutOfMemoryThrows&) = delete;
    OutOfMemoryThrows& operator=(const OutOfMemoryThrows&) = delete;
};

// True while an OutOfMemoryThrows lives on the calling thread.
bool OutOfMemoryThrowsActive();

// For tests: the next `count` checked allocations succeed and the ones
// after them fail as if memory had run out; a negative count ends that.
void FailCheckedAllocationsAfter(int64_t count);
