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
#include <span>

#include "dxf_entity.h"
#include "dxf_read_budget.h"
#include "oc_string.h"
#include "utils.h"

// For a count of 0, *array becomes null; for 1..limit, a new array of
// count value-initialised entries. False, with *array untouched, for a
// count outside 0..limit, past the document's read budget, or when the
// memory cannot be had.
template <class T>
bool NewCountedArray(int32_t count, T** array, int32_t limit = DxfEntityMaxCount) {
    if (count < 0 || count > limit) {
        DxfReadBudget::Refuse();
        return false;
    }
    if (!DxfReadBudget::Charge(count, sizeof(T))) return false;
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

// Replaces two owned arrays of one count together: both are made before
// either is replaced, so that a refused count or a failed allocation
// leaves both as they were.
template <class T, class U>
bool ReplaceCountedArrays(int32_t count, T** first, U** second, int32_t limit = DxfEntityMaxCount) {
    T* madeFirst = nullptr;
    U* madeSecond = nullptr;
    if (!NewCountedArray(count, &madeFirst, limit)) return false;
    if (!NewCountedArray(count, &madeSecond, limit)) {
        delete[] madeFirst;
        return false;
    }
    delete[] * first;
    delete[] * second;
    *first = madeFirst;
    *second = madeSecond;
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

// Appends value to an array that grows as its pairs arrive rather than by
// a count: count entries held in capacity slots, the slots doubled when
// full. False, with the array unchanged, once it holds limit entries or
// when the memory cannot be had.
template <class T>
bool AppendEntry(T** array, int32_t& count, int32_t& capacity, const T& value, int32_t limit = DxfEntityMaxCount) {
    if (count < 0 || count >= limit) return false;
    if (count >= capacity) {
        const int32_t grown = capacity < 4 ? 4 : capacity > limit / 2 ? limit : capacity * 2;
        T* made = new (std::nothrow) T[size_t(grown)]();
        if (!made) return false;
        for (int32_t i = 0; i < count; ++i) made[i] = (*array)[i];
        delete[] * array;
        *array = made;
        capacity = grown;
    }
    (*array)[count++] = value;
    return true;
}

// The bytes of a 310 pair's text, two hexadecimal digits a byte (an odd
// last digit ignored), stored at index in a buffer of size bytes; index
// advances by one a byte and the buffer never takes more than its size.
inline void AppendHexBytes(const OCString& text, unsigned char* buffer, int32_t size, int32_t& index) {
    const std::span<const char> digits(text.buffer, text.buffer ? size_t(text.length) : 0);
    for (size_t at = 0; at + 2 <= digits.size() && index >= 0 && index < size; at += 2) {
        buffer[index++] = Utils::Hextobyte(digits.subspan(at, 2).data(), 2);
    }
}
