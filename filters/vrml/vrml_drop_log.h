// What an import left out of a file and went on without: counted, with
// the reason of the first, which the import's line of what it left out
// names; and the files the scene refers to (inlines, external prototypes)
// that the import does not open, each named once, in the order met.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct VrmlDropLog {
    int64_t count = 0;
    std::string first;
    std::vector<std::string> unopened;

    void Add(const std::string& why) {
        if (count++ == 0) first = why;
    }
    // A file the scene refers to that is not opened; an empty name
    // refers to none.
    void NotOpened(const char* url) {
        if (!url || !*url || !named.insert(url).second) return;
        unopened.push_back(url);
    }

private:
    std::set<std::string> named;
};
