// What an import left out of a file and went on without: counted, with
// the reason of the first, which the import's line of what it left out
// names.
#pragma once

#include <cstdint>
#include <string>

struct VrmlDropLog {
    int64_t count = 0;
    std::string first;

    void Add(const std::string& why) {
        if (count++ == 0) first = why;
    }
};
