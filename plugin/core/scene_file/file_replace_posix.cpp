/*
 * Replaces the target through POSIX rename, which swaps it in atomically.
 */
#include <cstdio>

#include "file_replace.h"

bool ReplaceFileWith(const char* from, const char* to) { return std::rename(from, to) == 0; }
