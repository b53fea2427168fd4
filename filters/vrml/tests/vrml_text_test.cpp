// Loading a VRML text: the header decides the version or refuses the file,
// and the normalised text keeps strings whole while comments, tabs and
// line ends outside them become blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vrml_text.h"

namespace {

// The file in a block of exactly its size, so that the sanitizer sees any
// read past its end.
bool Normalise(const std::string& file, VrmlSourceText* out, std::string* reason) {
    std::vector<uint8_t> bytes(file.begin(), file.end());
    return NormaliseVrmlText(bytes.data(), bytes.size(), out, reason);
}

TEST(VrmlTextTest, HeaderGivesTheVersionOrARefusal) {
    struct Case {
        std::string file;
        int32_t version;  // 0: refused
        const char* why;  // part of the reason when refused
    } cases[] = {
        {"#VRML V1.0 ascii\nSeparator {}", 1, nullptr},
        {"#VRML V2.0 utf8 # a comment on the header line\nGroup {}", 2, nullptr},
        {"#VRML V2.0 utf8", 2, nullptr},
        {"#vrml v2.0 utf8\n", 0, "header"},
        {"#VRML V1.0", 0, "header"},  // shorter than any header: compared within its bytes
        {"", 0, "header"},
        {std::string("\x1F\x8B\x08\x00", 4), 0, "gzip"},
    };
    for (const Case& c : cases) {
        VrmlSourceText text;
        std::string reason;
        EXPECT_EQ(Normalise(c.file, &text, &reason), c.version != 0) << c.file;
        if (c.version) {
            EXPECT_EQ(text.version, c.version);
            EXPECT_EQ(text.text.back(), '\0');
        } else {
            EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        }
    }
}

TEST(VrmlTextTest, CommentsTabsAndLineEndsBlankOutsideStringsOnly) {
    struct Case {
        const char* body;
        const char* normalised;
    } cases[] = {
        {"A {}\t# note\r\nB", "A {}         B"},
        {"S \"a#b\nc\" # x", "S \"a#b\nc\"    "},
        // An escaped quote does not end the string: the '#' after it stays.
        {"S \"say \\\"#1\\\"\"\nT", "S \"say \\\"#1\\\"\" T"},
        // An escaped backslash before the closing quote does end it.
        {"S \"dir\\\\\" #c\nT", "S \"dir\\\\\"    T"},
        // Long runs, which the pass takes eight bytes at a time: every
        // tab and line end among them blanks, other control characters
        // stay, and a long string keeps its own.
        {"1\t2\r3\n4 5,6\t7\r8\n9 0\t\t\r\r\n\n\fX \"in\tside a long\nstring\" #c\n\vY",
         "1 2 3 4 5,6 7 8 9 0      \fX \"in\tside a long\nstring\"    \vY"},
    };
    for (const Case& c : cases) {
        std::string file = std::string("#VRML V2.0 utf8\n") + c.body;
        VrmlSourceText text;
        std::string reason;
        ASSERT_TRUE(Normalise(file, &text, &reason)) << reason;
        std::string body(text.text.data() + 16);
        EXPECT_EQ(body, c.normalised) << c.body;
        EXPECT_EQ(std::string(text.text.data(), 16), std::string(16, ' '));
    }
}

TEST(VrmlTextTest, MissingFileFailsWithAReason) {
    VrmlSourceText text;
    std::string reason;
    EXPECT_FALSE(LoadVrmlText("/nonexistent/none.wrl", &text, &reason));
    EXPECT_NE(reason.find("cannot be opened or read"), std::string::npos);
}

}  // namespace
