/*
 * Takes the place of glibc's allocation functions, passing each request on to the __libc_ entry
 * points and keeping a running total of usable bytes with its highest value. Both totals are
 * atomics shared by all threads. Without glibc, or under AddressSanitizer, nothing is replaced and
 * the queries report zero.
 */
#include "heap_peak.h"

#include <atomic>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>

extern "C" {
// Called by these names because malloc calling itself from its replacement would recurse without
// end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<size_t> live{0}, peak{0};

void* Counted(void* block) {
    if (block) {
        const size_t now = live.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
        size_t seen = peak.load();
        // A failed exchange reloads seen, so the loop ends once another thread has stored a peak
        // as high: with now 120, a stored 100 is raised, a stored 130 stays.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
    }
    return block;
}

void Uncount(void* block) {
    if (block) live.fetch_sub(malloc_usable_size(block));
}

}  // namespace

extern "C" {
void* malloc(size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }
void free(void* block) {
    // The size must be read while the block is still allocated.
    Uncount(block);
    __libc_free(block);
}
void* realloc(void* block, size_t size) {
    if (!block) return malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    // Counted as a new block and the old one gone: a moved block is the
    // two at once for a moment, as it is in memory.
    const size_t before = malloc_usable_size(block);
    void* grown = __libc_realloc(block, size);
    // On failure the old block stays valid, so it stays counted.
    if (grown) {
        live.fetch_sub(before);
        Counted(grown);
    }
    return grown;
}
void* memalign(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* block = memalign(alignment, size);
    if (!block && size) return 12;  // ENOMEM
    *out = block;
    return 0;
}
}

bool HeapCounted() { return true; }
size_t HeapLiveBytes() { return live.load(); }
size_t HeapPeakBytes() { return peak.load(); }
// Restarts from the bytes still in use, not zero, so blocks that outlive the reset count towards
// the next peak.
void ResetHeapPeak() { peak.store(live.load()); }

#else

bool HeapCounted() { return false; }
size_t HeapLiveBytes() { return 0; }
size_t HeapPeakBytes() { return 0; }
void ResetHeapPeak() {}

#endif
