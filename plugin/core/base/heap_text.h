// Heap copies of texts that scene records own and free with std::free.
#pragma once

// A malloc-allocated copy of s, or null for null.
char* HeapCopy(const char* s);
