// A fuzz input that stands for two files, so that a reference from one
// file to another resolves: the bytes before the mark are the file
// imported, the bytes after it the file it refers to, written beside it
// under the one name the seeds' first files give. An input without the
// mark is one file that refers to nothing found.
#pragma once

#include <cstddef>
#include <cstring>

constexpr char ReferenceMark[] = "=REFERENCE=";
constexpr size_t ReferenceMarkSize = sizeof ReferenceMark - 1;

// The size of the first file, and where the second starts (size when
// there is none).
inline size_t SplitReferencePair(const unsigned char* data, size_t size, size_t* second) {
    // memmem is searched through, so that the fuzzer learns the mark from
    // the comparison as well as from the seeds.
    const void* mark = memmem(data, size, ReferenceMark, ReferenceMarkSize);
    if (!mark) {
        *second = size;
        return size;
    }
    const size_t first = size_t(static_cast<const unsigned char*>(mark) - data);
    *second = first + ReferenceMarkSize;
    return first;
}
