// The field classes read from text: a table of cases per type, the IS
// binding, the refusals of values that break the grammar, and copies.
#include <gtest/gtest.h>

#include <vector>

#include "scanner_text.h"
#include "vrml_multiple_fields.h"

namespace {

// Parses text into field; the text left after it.
template <class Field>
std::string ParseOk(Field& field, const char* text) {
    // The text and its scanner end with this call, so a field has to own what it read; the callers
    // look at its value afterwards.
    ScannerText t(text);
    EXPECT_TRUE(field.Parse(t.scanner)) << text << ": " << t.scanner.Reason();
    return t.Rest();
}

// Failure has to show in both places, the returned false and the scanner's failed state, and the
// scan may not have run past the end of the text. The returned reason lets a caller check which
// rule refused the text.
template <class Field>
std::string ParseFails(Field& field, const char* text) {
    ScannerText t(text);
    EXPECT_FALSE(field.Parse(t.scanner)) << text;
    EXPECT_TRUE(t.scanner.Failed()) << text;
    EXPECT_LE(t.scanner.Position(), t.scanner.Length());
    return t.scanner.Reason();
}

// Each part is one bit and ALL is their union, 1 + 2 + 4 = 7, so the expected masks below are sums
// of these values.
const VrmlNameValue cylinderParts[] = {{"SIDES", 1}, {"TOP", 2}, {"BOTTOM", 4}, {"ALL", 7}};
const VrmlNameTable cylinderTable = {cylinderParts, 4};

TEST(VrmlFieldTest, NumbersVectorsAndMatrices) {
    SFColor colour;
    EXPECT_EQ(ParseOk(colour, "1 0.5 .25 }"), "}");
    EXPECT_EQ(colour.r, 1);
    EXPECT_EQ(colour.g, 0.5);
    EXPECT_EQ(colour.b, 0.25);
    SFVec2f v2;
    // A comma separates numbers just as a space does, and the exponent belongs to the first
    // number: -1e1 is -10.
    ParseOk(v2, "-1e1,2");
    EXPECT_EQ(v2.value.x, -10);
    EXPECT_EQ(v2.value.y, 2);
    SFVec3f v3;
    ParseOk(v3, "1 2 3");
    EXPECT_EQ(v3.value.z, 3);
    SFRotation rotation;
    ParseOk(rotation, "0 1 0 1.57");
    EXPECT_EQ(rotation.axis.value.y, 1);
    EXPECT_EQ(rotation.angle.value, 1.57);
    SFMatrix matrix;
    ParseOk(matrix, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
    // The sixteen numbers fill the matrix row by row: the 4th ends the first row and the 13th
    // starts the last.
    EXPECT_EQ(matrix.value.m[0][3], 4);
    EXPECT_EQ(matrix.value.m[3][0], 13);
    SFTime time;
    ParseOk(time, "2.5");
    EXPECT_EQ(time.value, 2.5);
    SFInt32 i;
    ParseOk(i, "0x1F");
    EXPECT_EQ(i.value, 31);
    SFBool b;
    ParseOk(b, "TRUE");
    EXPECT_EQ(b.value, 1);

    // Too few numbers before a bracket, or a word where a number belongs.
    SFVec3f short3;
    EXPECT_NE(ParseFails(short3, "1 2 ]").find("number is missing"), std::string::npos);
    EXPECT_NE(ParseFails(colour, "1 red 0").find("'red' is not a number"), std::string::npos);
    // Here the text simply ends after three of sixteen numbers; that is a failure as well, not a
    // matrix filled up with defaults.
    EXPECT_NE(ParseFails(matrix, "1 2 3").find("missing"), std::string::npos);
    EXPECT_FALSE(ParseFails(b, "yes").empty());
}

TEST(VrmlFieldTest, StringsAndEscapes) {
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"\"hello world\"", "hello world"},
        {"\"say \\\"hi\\\"\"", "say \"hi\""},
        {"\"back\\\\slash\"", "back\\slash"},
        {"\"\"", ""},
        {"bare", "bare"},
    };
    for (const Case& c : cases) {
        SFString s;
        ParseOk(s, c.text);
        EXPECT_STREQ(s.value.buffer, c.value) << c.text;
    }
    SFString s;
    // A quote that is never closed fails, and so does a bracket, although an unquoted word such as
    // bare is taken as a string.
    ParseFails(s, "\"open");
    ParseFails(s, "}");
}

TEST(VrmlFieldTest, EnumerationsAndBitMasks) {
    const VrmlNameValue orderings[] = {{"UNKNOWN_ORDERING", 0}, {"CLOCKWISE", 1}, {"COUNTERCLOCKWISE", 2}};
    SFEnum e({orderings, 3});
    ParseOk(e, "CLOCKWISE");
    EXPECT_EQ(e.value, 1);
    // An unknown word is read without failure and gives -1, which stays distinct from 0, a listed
    // value here. Only a token that is no word, such as the bracket below, fails.
    ParseOk(e, "SIDEWAYS");
    EXPECT_EQ(e.value, -1);
    ParseFails(e, "}");

    // Names inside parentheses are combined bit by bit: TOP|BOTTOM is 2 | 4 = 6. Without
    // parentheses only the first name is taken, and the scan passes the bar, so TOP is left. An
    // unknown name inside parentheses adds no bit and does not fail.
    struct Case {
        const char* text;
        int32_t value;
        const char* rest;
    } cases[] = {
        {"ALL", 7, ""},
        {"(SIDES | TOP)", 3, ""},
        {"(TOP|BOTTOM) }", 6, "}"},
        {"( SIDES|TOP|BOTTOM ) x", 7, "x"},
        {"SIDES|TOP", 1, "TOP"},
        {"(SIDES|ODD)", 1, ""},
    };
    for (const Case& c : cases) {
        SFBitMask mask(cylinderTable);
        EXPECT_EQ(ParseOk(mask, c.text), c.rest) << c.text;
        EXPECT_EQ(mask.value, c.value) << c.text;
    }
    // A parenthesised mask the text ends inside, or one that is empty, ends
    // as a failure instead of looping at the end of the text.
    for (const char* bad : {"(TOP|BOTTOM", "(TOP|", "()", "}"}) {
        SFBitMask mask(cylinderTable);
        ParseFails(mask, bad);
    }
}

TEST(VrmlFieldTest, Images) {
    // Width, height and components come first, then one integer per pixel, stored as that many
    // bytes with the highest first. With two components 258 is 0x0102 and gives 1, 2, while 3
    // gives 0, 3. Five components do not fit a 32-bit integer: both pixels are still consumed, so
    // that the scan ends behind the image, but no bytes are kept.
    struct Case {
        const char* text;
        int32_t width, height, components;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"1 2 2 258 3", 1, 2, 2, {1, 2, 0, 3}},
        {"2 1 1 0xFF 0x10", 2, 1, 1, {0xFF, 0x10}},
        {"1 1 3 0xFF8000", 1, 1, 3, {0xFF, 0x80, 0x00}},
        {"1 1 4 0xFF00FF80", 1, 1, 4, {0xFF, 0x00, 0xFF, 0x80}},
        {"0 0 0", 0, 0, 0, {}},
        {"1 2 5 1 2", 1, 2, 5, {}},  // read, not stored
    };
    for (const Case& c : cases) {
        SFImage image;
        EXPECT_EQ(ParseOk(image, c.text), "") << c.text;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.pixels, c.pixels) << c.text;
    }
    // The first two sizes are refused by comparing them with the text, before their pixels are
    // read. 65536 x 65536 is 2 to the 32nd, which would wrap to 0 in 32 bits and pass for an empty
    // image.
    struct Bad {
        const char* text;
        const char* why;
    } bad[] = {
        {"65536 65536 4 1", "more pixels than the text holds"},
        {"2147483647 2147483647 4 1 2 3", "more pixels than the text holds"},
        {"3 1 1 1 2 ]", "integer is missing"},
        {"-1 2 1 5", "negative"},
        {"2 2 x", "not a 32-bit integer"},
    };
    for (const Bad& b : bad) {
        SFImage image;
        EXPECT_NE(ParseFails(image, b.text).find(b.why), std::string::npos) << b.text;
        // A failed image keeps no pixels, not even those read before the failure, as with the two
        // of three in "3 1 1 1 2 ]".
        EXPECT_TRUE(image.pixels.empty());
    }
    SFImage source, copy;
    ParseOk(source, "2 2 3 1 2 3 4");
    copy.CopyFrom(source);
    // 2 x 2 pixels of 3 components make 12 bytes.
    EXPECT_EQ(copy.pixels.size(), 12u);
    EXPECT_EQ(copy.pixels, source.pixels);
}

TEST(VrmlFieldTest, IsBindsInPlaceOfAValue) {
    SFFloat f;
    f.value = 3;
    EXPECT_EQ(ParseOk(f, "IS size }"), "}");
    EXPECT_STREQ(f.isName.buffer, "size");
    // Binding a number leaves its earlier value standing, whereas the bit mask below is cleared to
    // 0 by the same words.
    EXPECT_EQ(f.value, 3);
    SFBitMask mask(cylinderTable);
    mask.value = 7;
    ParseOk(mask, "IS parts");
    EXPECT_EQ(mask.value, 0);
    MFVec3f list;
    ParseOk(list, "IS points");
    EXPECT_STREQ(list.isName.buffer, "points");
    EXPECT_EQ(list.GetCount(), 0);
    // IS needs a name after it; a bracket cannot be one.
    ParseFails(f, "IS }");
}

TEST(VrmlFieldTest, Lists) {
    // Brackets are needed only for more than one element: "4.5 6" gives a list of one and leaves
    // the 6 to the caller. Commas count as blanks, so doubled and trailing ones add no element.
    struct Case {
        const char* text;
        std::vector<double> values;
        const char* rest;
    } cases[] = {
        {"[]", {}, ""},          {"[ ]", {}, ""},       {"[1, 2, 3]", {1, 2, 3}, ""}, {"[1 2 3] }", {1, 2, 3}, "}"},
        {"[1,,2,]", {1, 2}, ""}, {"4.5 6", {4.5}, "6"},
    };
    for (const Case& c : cases) {
        MFFloat list;
        EXPECT_EQ(ParseOk(list, c.text), c.rest) << c.text;
        ASSERT_EQ(list.GetCount(), int(c.values.size())) << c.text;
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(list.items[i], c.values[i]);
    }
    MFString strings;
    ParseOk(strings, "[\"a b\", \"c\\\"d\"]");
    ASSERT_EQ(strings.GetCount(), 2);
    EXPECT_STREQ(strings.items[1]->value.buffer, "c\"d");
    MFVec3f points;
    ParseOk(points, "[0 0 0, 1 1 1]");
    ParseOk(points, "[2 2 2]");  // given twice: the second list only
    ASSERT_EQ(points.GetCount(), 1);
    EXPECT_EQ(points.items[0].x, 2);

    // A list the text ends inside ends there, with what it read.
    ParseOk(points, "[1 2 3, 4 5 6");
    ASSERT_EQ(points.GetCount(), 2);
    EXPECT_EQ(points.items[1].z, 6);

    // A token no element can start with, and an element cut short by the
    // bracket, fail, each where it stands.
    struct Bad {
        const char* text;
        const char* why;
    } bad[] = {
        {"[1 { 2]", "number is missing"},
        {"[0 0 0, 1 1]", "number is missing"},
    };
    for (const Bad& b : bad) {
        MFVec3f list;
        EXPECT_NE(ParseFails(list, b.text).find(b.why), std::string::npos) << b.text;
    }
    MFString words;
    EXPECT_NE(ParseFails(words, "[a { b]").find("string is missing"), std::string::npos);

    MFColor source, copy;
    ParseOk(source, "[1 0 0, 0 1 0]");
    ParseOk(copy, "[0 0 1]");
    // The copy replaces what the list held, giving two elements and not three. Changing the source
    // afterwards shows that the elements are not shared.
    copy.CopyFrom(source);
    ASSERT_EQ(copy.GetCount(), 2);
    source.items[0].r = 0.5;
    EXPECT_EQ(copy.items[0].r, 1);
}

TEST(VrmlFieldTest, NodeFieldsNeedAFactory) {
    // ParseOk and ParseFails set no factory on their scanners. NULL can be read without one, but
    // any node keyword needs it and fails with a reason.
    SFNode node;
    EXPECT_EQ(ParseOk(node, "NULL }"), "}");
    EXPECT_EQ(node.node, nullptr);
    EXPECT_NE(ParseFails(node, "Box { }").find("'Box' cannot be read here"), std::string::npos);
    MFNode nodes;
    ParseOk(nodes, "[NULL, NULL]");
    // Each NULL takes a place in the list, so code walking the items has to expect null nodes.
    EXPECT_EQ(nodes.GetCount(), 2);
}

}  // namespace
