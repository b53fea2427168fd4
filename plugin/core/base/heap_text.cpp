/*
 * Duplicates a text with its terminator; n is at least 1, so CheckedMalloc never returns null
 * here.
 */
#include "heap_text.h"

#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"

char* HeapCopy(const char* s) {
    if (s == nullptr) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* copy = static_cast<char*>(CheckedMalloc(n));
    if (copy != nullptr) std::memcpy(copy, s, n);
    return copy;
}
