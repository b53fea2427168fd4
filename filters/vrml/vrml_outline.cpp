#include "vrml_outline.h"

#include <string>
#include <vector>

namespace {

// How a character is taken where a token may start. Words run on over
// anything that is no separator or bracket, a quote included; a string
// starts only at a quote that starts a token.
enum OutlineClass : uint8_t { OutlineWord, OutlineQuote, OutlineSeparator, OutlineBar, OutlineOpen, OutlineClose };

struct OutlineClasses {
    uint8_t of[256] = {};
    constexpr OutlineClasses() {
        of[static_cast<unsigned char>('"')] = OutlineQuote;
        of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>(',')] = OutlineSeparator;
        of[static_cast<unsigned char>('|')] = OutlineBar;
        of[static_cast<unsigned char>('{')] = of[static_cast<unsigned char>('[')] = OutlineOpen;
        of[static_cast<unsigned char>('}')] = of[static_cast<unsigned char>(']')] = OutlineClose;
    }
};
constexpr OutlineClasses outlineClasses;

}  // namespace

bool ReadVrmlOutline(VrmlScanner& scanner, VrmlOutline* outline) {
    // The open bodies and lists, innermost last; a vector, not recursion,
    // so that any nesting the text holds is read without a deep stack.
    std::vector<char> open;
    int32_t bodies = 0;  // the '{' among them
    // One pass over the text where it lies, with the scanner's tokens:
    // blanks and commas separate them and end a word, as do '|' and the
    // brackets. Only a word that a '{' follows, with nothing but
    // separators between, is copied, as the keyword it counts.
    const size_t base = scanner.Position();
    const char* text = scanner.Here();
    const size_t n = scanner.Length() - base;
    size_t word = 0, wordLength = 0;
    auto fail = [&](size_t at, const std::string& why) {
        scanner.MoveTo(base + at);
        return scanner.Fail(why);
    };
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        switch (outlineClasses.of[static_cast<unsigned char>(c)]) {
        case OutlineSeparator: ++i; break;
        case OutlineBar:
            ++i;
            wordLength = 0;
            break;
        case OutlineQuote: {
            // A string, passed over whole: \" and \\ do not end it.
            size_t j = i + 1;
            for (;;) {
                if (j >= n) return fail(i, "a string is not closed before the end of the text");
                const char d = text[j++];
                if (d == '"') break;
                if (d == '\\' && j < n && (text[j] == '"' || text[j] == '\\')) ++j;
            }
            i = j;
            wordLength = 0;
            break;
        }
        case OutlineOpen:
            if (c == '{') {
                if (wordLength != 0) {
                    ++outline->nodeCount;
                    ++outline->nodesByKeyword[std::string(text + word, wordLength)];
                }
                if (++bodies > outline->maxDepth) outline->maxDepth = bodies;
            }
            open.push_back(c);
            ++i;
            wordLength = 0;
            break;
        case OutlineClose: {
            const char opener = c == '}' ? '{' : '[';
            if (open.empty() || open.back() != opener) return fail(i, std::string("a '") + c + "' closes nothing open");
            open.pop_back();
            if (c == '}') --bodies;
            ++i;
            wordLength = 0;
            break;
        }
        default: {
            size_t j = i + 1;
            while (j < n && outlineClasses.of[static_cast<unsigned char>(text[j])] <= OutlineQuote) ++j;
            word = i;
            wordLength = j - i;
            i = j;
        }
        }
    }
    scanner.MoveTo(base + n);
    if (!open.empty())
        return scanner.Fail(open.back() == '{' ? "the text ends inside a node body" : "the text ends inside a list");
    return true;
}
