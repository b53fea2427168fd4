// Plain malloc-allocated arrays of scene records that grow and shrink by
// exactly one record (slides, animations, annotations). The records are
// plain data, moved with their bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"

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
