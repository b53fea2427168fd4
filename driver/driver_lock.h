// The driver's locks: re-entrant for the thread that holds them, and ranked
// so that one order holds on every path. A device lock (rank 1) may be
// followed by the registry lock (rank 2); never the other way round. A lock
// taken out of order is reported on the framework's error channel (the
// thread then still takes it: the report is for tests and logs, the order
// itself is kept by the code).
#pragma once

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <mutex>
#endif

enum DriverLockRank : int32_t { kDeviceLockRank = 1, kRegistryLockRank = 2 };

// The report text of a lock taken out of order.
inline constexpr const char* kLockOrderMessage = "sarvok7: lock taken out of order";

class DriverLock {
public:
    explicit DriverLock(DriverLockRank rank);
    ~DriverLock();
    DriverLock(const DriverLock&) = delete;
    DriverLock& operator=(const DriverLock&) = delete;

    void Enter();
    void Leave();
    // True when the calling thread holds this lock.
    bool HeldByThisThread() const;

private:
    DriverLockRank rank_;
#if defined(_WIN32)
    CRITICAL_SECTION section_;
#else
    std::recursive_mutex mutex_;
#endif
};

// The highest rank the calling thread holds, 0 for none.
int32_t HeldLockRank();

class DriverLockHold {
public:
    explicit DriverLockHold(DriverLock& lock) : lock_(lock) { lock_.Enter(); }
    ~DriverLockHold() { lock_.Leave(); }
    DriverLockHold(const DriverLockHold&) = delete;
    DriverLockHold& operator=(const DriverLockHold&) = delete;

private:
    DriverLock& lock_;
};
