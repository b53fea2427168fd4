// The rule both stores of the user settings read texts by: the text ends at
// its first zero or at the end of the stored bytes, whichever comes first,
// and is copied only when it fits the buffer with its terminator.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline int CopyStoredText(const std::vector<uint8_t>& bytes, char* buffer, uint32_t size) {
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    if (length >= size) return 0;  // the text and its terminator would not fit
    std::memcpy(buffer, bytes.data(), length);
    buffer[length] = '\0';
    return 1;
}
