// The arrays that entity records size by a count read from the file.
// Internal to the library: every such count goes through NewCountedArray,
// which refuses a negative count or one beyond what a record may hold
// before anything is allocated, so that a damaged count is never turned
// into a huge allocation and a record never holds an array shorter than
// its count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "dxf_entity.h"

// For a count of 0, *array becomes null; for 1..limit, a new array of
// count value-initialised entries. False, with *array untouched, for a
// count outside 0..limit or when the memory cannot be had.
template <class T>
bool NewCountedArray(int32_t count, T** array, int32_t limit = DxfEntityMaxCount) {
    if (count < 0 || count > limit) return false;
    if (count == 0) {
        *array = nullptr;
        return true;
    }
    T* made = new (std::nothrow) T[size_t(count)]();
    if (!made) return false;
    *array = made;
    return true;
}

// Replaces an owned array by one made for count entries; false, with the
// old array kept, when the count is refused.
template <class T>
bool ReplaceCountedArray(int32_t count, T** array, int32_t limit = DxfEntityMaxCount) {
    T* made = nullptr;
    if (!NewCountedArray(count, &made, limit)) return false;
    delete[] * array;
    *array = made;
    return true;
}

// Opens the next entry of an array of count entries: the index advances,
// but never past count, so that it cannot grow without limit. True when
// the entry lies in the array.
inline bool OpenEntry(int32_t& index, int32_t count) {
    if (index < count) ++index;
    return index >= 0 && index < count;
}

inline bool IsEntry(int32_t index, int32_t count) { return index >= 0 && index < count; }
