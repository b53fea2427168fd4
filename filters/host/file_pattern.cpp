#include "file_pattern.h"

#include <cctype>
#include <cstring>

namespace {

char Fold(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// One pattern [p, pEnd) against the whole of name; the usual iterative
// wildcard walk, which backtracks only to the last star, so it stays linear
// in practice and never recurses.
bool MatchOne(const char* p, const char* pEnd, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (p < pEnd && (*p == '?' || Fold(*p) == Fold(*name))) {
            ++p;
            ++name;
        } else if (p < pEnd && *p == '*') {
            star = p++;
            resume = name;
        } else if (star) {
            p = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (p < pEnd && *p == '*') ++p;
    return p == pEnd;
}

}  // namespace

bool MatchesFilePattern(const char* patternList, const char* path) {
    if (!patternList || !path) return false;
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    if (!*name) return false;
    const char* p = patternList;
    while (*p) {
        const char* end = std::strchr(p, ';');
        if (!end) end = p + std::strlen(p);
        const char* a = p;
        const char* b = end;
        while (a < b && std::isspace(static_cast<unsigned char>(*a))) ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(b[-1]))) --b;
        if (a < b && MatchOne(a, b, name)) return true;
        p = *end ? end + 1 : end;
    }
    return false;
}
