// Plain malloc-allocated arrays of scene records that grow and shrink one
// record at a time (slides, animations, annotations), and the growth step
// of the pointer arrays that keep a capacity. The records are plain data,
// moved with their bytes.
#pragma once

#include <algorithm>
#include <cstddef>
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

// The records a record array of count records has room for: the count
// rounded up to a power of two, eight at least, none for an empty array.
// The room follows from the count alone, so that the documents and slides
// holding these arrays keep no field for it, and an array filled one
// record at a time (a file of many animations) moves a logarithmic number
// of times rather than at every record.
inline size_t RecordCapacity(int32_t count) {
    if (count <= 0) return 0;
    size_t capacity = 8;
    while (capacity < size_t(count)) capacity *= 2;
    return capacity;
}

// The array reallocated to hold the records of count.
template <typename T>
void ResizeRecords(T*& array, int32_t count) {
    const size_t capacity = RecordCapacity(count);
    if (capacity > SIZE_MAX / sizeof(T)) OutOfMemory();
    array = static_cast<T*>(CheckedRealloc(array, sizeof(T) * capacity));
}

// One more record at the end, its bytes not set; returns it.
template <typename T>
T* AppendRecord(T*& array, int32_t& count) {
    if (count >= INT32_MAX) OutOfMemory();
    if (RecordCapacity(count + 1) != RecordCapacity(count)) ResizeRecords(array, count + 1);
    return &array[count++];
}

// Removes record i (already released by the caller): the following ones
// move down, the array's room shrinks with its count, and it is freed when
// it held only one.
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
    if (RecordCapacity(count) != RecordCapacity(count + 1)) ResizeRecords(array, count);
}
