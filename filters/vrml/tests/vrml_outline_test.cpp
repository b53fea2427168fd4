// The outline of a text: which words a body follows (counted as nodes by
// keyword), how deep bodies nest, and the first bracket out of place, the
// tokens taken as the scanner takes them (strings whole, words up to a
// separator or bracket).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scanner_text.h"
#include "vrml_outline.h"

namespace {

TEST(VrmlOutlineTest, CountsTheWordsBodiesFollow) {
    struct Case {
        const char* text;
        std::map<std::string, int32_t> nodes;
        int32_t depth;
    } cases[] = {
        {"A { B { } } C [ D { } ]", {{"A", 1}, {"B", 1}, {"D", 1}}, 2},
        {"\"str { [\" X { }", {{"X", 1}}, 1},
        {"\"a\"B { }", {{"B", 1}}, 1},
        {"a\"b { }", {{"a\"b", 1}}, 1},
        {"A | { }", {}, 1},
        {"A , ,{ }", {{"A", 1}}, 1},
        {"\"s\" { }", {}, 1},
        {"\"esc \\\" {\" Y { } Y{}", {{"Y", 2}}, 1},
        {"1 2 3 -4.5e3,X{ [ ] }", {{"X", 1}}, 1},
        {"{ { } }", {}, 2},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        VrmlOutline outline;
        EXPECT_TRUE(ReadVrmlOutline(t.scanner, &outline)) << c.text << ": " << t.scanner.Reason();
        std::map<std::string, int32_t> nodes(outline.nodesByKeyword.begin(), outline.nodesByKeyword.end());
        EXPECT_EQ(nodes, c.nodes) << c.text;
        int32_t total = 0;
        for (const auto& n : c.nodes) total += n.second;
        EXPECT_EQ(outline.nodeCount, total) << c.text;
        EXPECT_EQ(outline.maxDepth, c.depth) << c.text;
    }
}

TEST(VrmlOutlineTest, StopsAtTheFirstBracketOutOfPlace) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"A { ] }", "a ']' closes nothing open (at byte 4)"},
        {"A { [ }", "a '}' closes nothing open (at byte 6)"},
        {"}", "a '}' closes nothing open (at byte 0)"},
        {"A { \"open", "a string is not closed before the end of the text (at byte 4)"},
        {"A { B [ 1 2", "the text ends inside a list (at byte 11)"},
        {"A { B { ", "the text ends inside a node body (at byte 8)"},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        VrmlOutline outline;
        EXPECT_FALSE(ReadVrmlOutline(t.scanner, &outline)) << c.text;
        EXPECT_EQ(t.scanner.Reason(), c.reason) << c.text;
    }
}

}  // namespace
