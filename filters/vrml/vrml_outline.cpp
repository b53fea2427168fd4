#include "vrml_outline.h"

#include <string>
#include <vector>

bool ReadVrmlOutline(VrmlScanner& scanner, VrmlOutline* outline) {
    // The open bodies and lists, innermost last; a vector, not recursion,
    // so that any nesting the text holds is read without a deep stack.
    std::vector<char> open;
    int32_t bodies = 0;  // the '{' among them
    // The bare word just passed over, empty after any other token: only a
    // word that a '{' follows is copied, as the keyword it counts.
    const char* lastWord = nullptr;
    size_t lastLength = 0;
    scanner.SkipSeparators();
    while (!scanner.AtEnd()) {
        char c = scanner.Current();
        if (c == '{' || c == '[') {
            if (c == '{') {
                if (lastLength != 0) {
                    ++outline->nodeCount;
                    ++outline->nodesByKeyword[std::string(lastWord, lastLength)];
                }
                if (++bodies > outline->maxDepth) outline->maxDepth = bodies;
            }
            open.push_back(c);
            scanner.Advance(1);
            lastLength = 0;
        } else if (c == '}' || c == ']') {
            char opener = c == '}' ? '{' : '[';
            if (open.empty() || open.back() != opener)
                return scanner.Fail(std::string("a '") + c + "' closes nothing open");
            open.pop_back();
            if (c == '}') --bodies;
            scanner.Advance(1);
            lastLength = 0;
        } else if (c == '|' || c == ',') {
            scanner.Advance(1);
            lastLength = 0;
        } else {
            if (!scanner.PassWord(&lastWord, &lastLength)) return false;
            if (c == '"') lastLength = 0;
        }
        scanner.SkipSeparators();
    }
    if (!open.empty())
        return scanner.Fail(open.back() == '{' ? "the text ends inside a node body" : "the text ends inside a list");
    return true;
}
