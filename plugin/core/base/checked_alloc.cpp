#include "checked_alloc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "system_services.h"

namespace {

thread_local int throwingScopes = 0;
std::atomic<int64_t> allocationsLeft{-1};
constexpr size_t LargeClearedBlock = size_t(1) << 20;

// A test's countdown: false once it has run out. Threads may allocate at
// once: each grant takes one from the count.
bool Granted() {
    int64_t left = allocationsLeft.load();
    do {
        if (left < 0) return true;
        if (left == 0) return false;
    } while (!allocationsLeft.compare_exchange_weak(left, left - 1));
    return true;
}

}  // namespace

OutOfMemoryThrows::OutOfMemoryThrows() { ++throwingScopes; }
OutOfMemoryThrows::~OutOfMemoryThrows() { --throwingScopes; }

bool OutOfMemoryThrowsActive() { return throwingScopes > 0; }

void FailCheckedAllocationsAfter(int64_t count) { allocationsLeft.store(count < 0 ? -1 : count); }

void OutOfMemory() {
    if (throwingScopes > 0) throw std::bad_alloc();
    ShowErrorMessage("JOV|Link", "Not enought Memory, program will be closed");
    EndProcess(EXIT_FAILURE);
}

// A request for 0 bytes behaves as the plain function does (its result may
// be null); only a failed request for memory ends the process.
void* CheckedMalloc(size_t size) {
    void* block = Granted() ? AllocateWrittenBlock(size) : nullptr;
    if (!block && size) OutOfMemory();
    return block;
}

void* ClearedRecords(size_t count, size_t size) {
    if (count && size > SIZE_MAX / count) return nullptr;
    if (count * size < LargeClearedBlock) return std::calloc(count, size);
    void* block = AllocateWrittenBlock(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void* CheckedCalloc(size_t count, size_t size) {
    void* block = Granted() ? ClearedRecords(count, size) : nullptr;
    if (!block && count && size) OutOfMemory();
    return block;
}

void* CheckedRealloc(void* block, size_t size) {
    void* grown = Granted() ? std::realloc(block, size) : nullptr;
    if (!grown && size) OutOfMemory();
    return grown;
}
