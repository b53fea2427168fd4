// OCHeap: where the library's classes get the blocks they own. Internal to
// the library (gorlan.h does not include it): every request answers null
// when it cannot be met, never an exception, so that each class can leave
// its object as it was and report the failure its own way.
//
// `trial` lets a test refuse requests: after `granted` more requests have
// been met, every further one is refused (and counted) until `granted` is
// set back to -1. Nothing but a test writes it. In the Windows builds each
// module that compiles this header has its own copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace OCHeap {

struct Trial {
    int32_t granted = -1;  // requests still met; -1: all of them
    int32_t refused = 0;   // requests refused since the trial began
};

inline Trial trial;

inline bool Grant()
{
    if (trial.granted < 0)
        return true;
    if (trial.granted == 0) {
        ++trial.refused;
        return false;
    }
    --trial.granted;
    return true;
}

// a * b, or SIZE_MAX when the product does not fit: such a count is then
// refused by the requests below.
inline size_t Product(size_t a, size_t b)
{
    return b != 0 && a > SIZE_MAX / b ? SIZE_MAX : a * b;
}

// A block of count * size bytes (count > 0), or null.
inline void* MallocArray(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return Grant() ? std::malloc(count * size) : nullptr;
}

// `block` resized to count * size bytes (count > 0), or null with `block`
// left allocated and unchanged.
inline void* ReallocArray(void* block, size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return Grant() ? std::realloc(block, count * size) : nullptr;
}

// count value-initialised elements, freed with delete[], or null.
template <typename T>
T* NewArray(size_t count)
{
    if (count > SIZE_MAX / sizeof(T))
        return nullptr;
    return Grant() ? new (std::nothrow) T[count]() : nullptr;
}

// One object, freed with delete, or null.
template <typename T, typename... Args>
T* New(Args&&... args)
{
    return Grant() ? new (std::nothrow) T(std::forward<Args>(args)...) : nullptr;
}

}  // namespace OCHeap
