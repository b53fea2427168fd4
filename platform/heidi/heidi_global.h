// The framework's process-wide state: the lock over every reference count,
// the lock over the id counter, the 73 face patterns of 8 x 8 bits, and the
// error channel through which a driver reports a failure to the host.
//
// The two locks are innermost: no code of the framework calls out while
// holding one, and the two are never held together.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "heidi_api.h"

inline constexpr int32_t HT_FACE_PATTERN_COUNT = 73;
inline constexpr int32_t HT_SOLID_FACE_PATTERN = 64;

// A lock that knows which thread holds it, so tests can check that a call
// out of the framework (a destructor, a callback) runs with it free.
class HT_API HT_Owned_Lock {
public:
    void lock();
    void unlock();
    bool held_by_this_thread() const;

private:
    std::mutex mutex_;
    std::thread::id owner_;
};

using HT_Error_Hook = void (*)(const char* message, void* context);

class HT_API Heidi_Global {
public:
    Heidi_Global();
    Heidi_Global(const Heidi_Global&) = delete;
    Heidi_Global& operator=(const Heidi_Global&) = delete;

    HT_Owned_Lock count_lock;  // over every reference count
    HT_Owned_Lock id_lock;     // over the id counter

    // A new id: the counter plus one, under the id lock.
    uint32_t new_id();

    // Pattern k, row r (0..7), 8 bits, bit 7 leftmost. Pattern 64 is solid.
    uint8_t face_patterns[HT_FACE_PATTERN_COUNT][8];

    // The error channel. A report is kept (the host's log) and passed to the
    // hook when one is set; the hook runs on the reporting thread.
    void report_error(const char* message);
    void set_error_hook(HT_Error_Hook hook, void* context);
    std::vector<std::string> reported_errors();
    void clear_reported_errors();

private:
    uint32_t id_counter_ = 0;
    std::mutex error_mutex_;
    std::vector<std::string> errors_;
    HT_Error_Hook hook_ = nullptr;
    void* hook_context_ = nullptr;
};

extern HT_API Heidi_Global HEIDI;
