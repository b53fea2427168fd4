#include "vrml_outline.h"

#include <string>
#include <vector>

#include "oc_string.h"

bool ReadVrmlOutline(VrmlScanner& scanner, VrmlOutline* outline) {
    // The open bodies and lists, innermost last; a vector, not recursion,
    // so that any nesting the text holds is read without a deep stack.
    std::vector<char> open;
    int32_t bodies = 0;  // the '{' among them
    OCString word;
    std::string lastWord;  // the bare word just read, empty after any other token
    scanner.SkipSeparators();
    while (!scanner.AtEnd()) {
        char c = scanner.Current();
        if (c == '{' || c == '[') {
            if (c == '{') {
                if (!lastWord.empty()) {
                    ++outline->nodeCount;
                    ++outline->nodesByKeyword[lastWord];
                }
                if (++bodies > outline->maxDepth) outline->maxDepth = bodies;
            }
            open.push_back(c);
            scanner.Advance(1);
            lastWord.clear();
        } else if (c == '}' || c == ']') {
            char opener = c == '}' ? '{' : '[';
            if (open.empty() || open.back() != opener)
                return scanner.Fail(std::string("a '") + c + "' closes nothing open");
            open.pop_back();
            if (c == '}') --bodies;
            scanner.Advance(1);
            lastWord.clear();
        } else if (c == '|' || c == ',') {
            scanner.Advance(1);
            lastWord.clear();
        } else {
            bool quoted = c == '"';
            if (!scanner.ReadWord(word)) return false;
            lastWord = quoted ? std::string() : std::string(word.buffer);
        }
        scanner.SkipSeparators();
    }
    if (!open.empty())
        return scanner.Fail(open.back() == '{' ? "the text ends inside a node body" : "the text ends inside a list");
    return true;
}
