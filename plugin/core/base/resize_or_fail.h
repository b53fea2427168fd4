// Growing a vector to a size that may not be had (a count read from a
// file, a buffer sized from one) without an exception leaving the reader:
// the caller turns a refusal into its own failure answer.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

// Resizes v to n elements (new ones value-initialised) and answers true;
// answers false, v left as it was, when the memory cannot be had or n is
// beyond what a vector can hold.
template <typename T>
bool ResizeOrFail(std::vector<T>& v, size_t n) noexcept {
    try {
        v.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Makes room for n elements without changing v's size; false, v left as it
// was, when the memory cannot be had.
template <typename T>
bool ReserveOrFail(std::vector<T>& v, size_t n) noexcept {
    try {
        v.reserve(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}
