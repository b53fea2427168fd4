// Plain malloc-allocated arrays of scene records that grow and shrink by
// exactly one record (slides, animations, annotations), and the growth
// step of the pointer arrays that keep a capacity. The records are plain
// data, moved with their bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"

// The capacity of a pointer or record array whose `capacity` slots are
// full: half as many again, ten at least, so that an array filled one
// entry at a time (a group's members read from a file) grows in amortised
// constant time. An array that cannot grow within int32_t ends as out of
// memory, as a failed block does.
inline int32_t GrownCapacity(int32_t capacity) {
    const int64_t grown = int64_t(capacity) + std::max<int64_t>(10, capacity / 2);
    if (capacity >= INT32_MAX) OutOfMemory();
    return grown > INT32_MAX ? INT32_MAX : int32_t(grown);
}

// One more record at the end, its bytes not set; returns it.
template <typename T>
T* AppendRecord(T*& array, int32_t& count) {
    array = static_cast<T*>(CheckedRealloc(array, sizeof(T) * size_t(count + 1)));
    return &array[count++];
}

// Removes record i (already released by the caller): the following ones
// move down and the array shrinks by one, freed when it held only one.
template <typename T>
void RemoveRecord(T*& array, int32_t& count, int i) {
    if (count == 1) {
        std::free(array);
        array = nullptr;
        count = 0;
        return;
    }
    std::memmove(&array[i], &array[i + 1], sizeof(T) * size_t(count - 1 - i));
    --count;
    array = static_cast<T*>(CheckedRealloc(array, sizeof(T) * size_t(count)));
}
