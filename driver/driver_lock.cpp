#include "driver_lock.h"

#include "heidi_global.h"

namespace {

// The locks the thread holds, innermost last, with their re-entry depth.
struct HeldLock {
    const DriverLock* lock;
    int32_t rank;
    int32_t depth;
};

constexpr int32_t kMaxHeld = 8;
thread_local HeldLock t_held[kMaxHeld];
thread_local int32_t t_held_count = 0;

HeldLock* FindHeld(const DriverLock* lock) {
    for (int32_t i = 0; i < t_held_count; ++i) {
        if (t_held[i].lock == lock) return &t_held[i];
    }
    return nullptr;
}

}  // namespace

int32_t HeldLockRank() {
    int32_t rank = 0;
    for (int32_t i = 0; i < t_held_count; ++i) rank = t_held[i].rank > rank ? t_held[i].rank : rank;
    return rank;
}

DriverLock::DriverLock(DriverLockRank rank) : rank_(rank) {
#if defined(_WIN32)
    InitializeCriticalSection(&section_);
#endif
}

DriverLock::~DriverLock() {
#if defined(_WIN32)
    DeleteCriticalSection(&section_);
#endif
}

void DriverLock::Enter() {
    if (HeldLock* held = FindHeld(this)) {
        ++held->depth;
    } else {
        // Another device's lock (same rank) or a lower rank while a higher
        // one is held would allow a cycle between two threads.
        if (HeldLockRank() >= rank_) HEIDI.report_error(kLockOrderMessage);
        if (t_held_count < kMaxHeld) t_held[t_held_count++] = {this, rank_, 1};
    }
#if defined(_WIN32)
    EnterCriticalSection(&section_);
#else
    mutex_.lock();
#endif
}

void DriverLock::Leave() {
#if defined(_WIN32)
    LeaveCriticalSection(&section_);
#else
    mutex_.unlock();
#endif
    HeldLock* held = FindHeld(this);
    if (!held || --held->depth > 0) return;
    *held = t_held[--t_held_count];
}

bool DriverLock::HeldByThisThread() const { return FindHeld(this) != nullptr; }
