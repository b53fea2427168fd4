// 64-bit positions in open files, the same in every build (the C library's
// ftell and fseek take a long, which is 32 bits on Windows).
#pragma once

#include <cstdint>
#include <cstdio>

// The current position, or -1 when the file cannot tell it.
int64_t FileTell(FILE* file);
// Moves to an absolute position; false on failure.
bool FileSeek(FILE* file, int64_t position);
// The file's size, the position left where it was; -1 on failure.
int64_t FileSize(FILE* file);
