// The heap's live bytes and their peak, counted by the benchmark that
// includes heap_peak.cpp: with glibc its allocation functions stand in
// for the C library's and count each block by its usable size, on every
// thread. Elsewhere nothing is counted and HeapCounted() is false.
#pragma once

#include <cstddef>

bool HeapCounted();
// The bytes in use now, and the most in use since the last reset.
size_t HeapLiveBytes();
size_t HeapPeakBytes();
void ResetHeapPeak();
