// Texts of the module's string table.
//
// The table itself belongs to the platform (the module's resources on
// Windows): its loader is installed once at start-up. Without a loader
// every text is empty.
#pragma once

#include <cstdint>

// Copies string id into buffer (size bytes, terminator included, as
// LoadStringA does) and returns the number of characters copied; 0 and an
// empty buffer when the table has no such string.
using StringTableLoader = int (*)(uint32_t id, char* buffer, int size);

void SetStringTableLoader(StringTableLoader loader);

// The text of string id in the next of ten rotating buffers of 256
// characters (at most 254 characters are loaded). The text stays valid for
// ten further calls; callers copy what they keep longer.
const char* LoadResString(uint32_t id);
