// The control codes of DXF text strings and the faces of font files.
#include <gtest/gtest.h>

#include "dxf_text_codes.h"

namespace {

TEST(DxfTextCodesTest, CodesBecomeTextAndSettings) {
    const struct {
        const char* in;
        std::string plain;
    } cases[] = {
        {"100%%%", "100%"},
        {"%%c50",
         "\xD8"
         "50"},
        {"%%065B", "AB"},
        {"%%300", ","},
        {"%%x", "x"},
        {"5% off", "5% off"},
        {"one\\Ptwo", "one\r\ntwo"},
        {"\\U+00B0", "00B0"},
        {"^I^ x", "\t^x"},
        {"a\\\\b", "a\\\\b"},
        {"\\Fromans.shx;x", "\\Fromans.shx;x"},
        {"{\\C1;red}", "red"},
        // Codes that end with the string read nothing past it.
        {"%%1", "1"},
        {"end^", "end"},
        {"\\C5", ""},
        {"\\fArial", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseTextCodes(c.in).plain, c.plain) << c.in;

    const DxfTextCodes flags = ParseTextCodes("%%oA%%uB%%O");
    EXPECT_EQ(flags.plain, "AB");
    EXPECT_TRUE(flags.strikeOut && flags.underline);
    const DxfTextCodes codes = ParseTextCodes("\\A1;\\C3;\\W0.8;\\fArial|b1|i0;\\fX;\\A2;t");
    EXPECT_EQ(codes.plain, "t");
    EXPECT_EQ(codes.alignment, 2);
    EXPECT_EQ(codes.colourIndex, 3);
    EXPECT_DOUBLE_EQ(codes.widthFactor, 0.8);
    EXPECT_EQ(codes.fontName, "Arial|b1|i0X");
    // A colour index past an int is held to it, not overflowed.
    EXPECT_EQ(ParseTextCodes("\\C99999999999999;x").colourIndex, INT32_MAX);
    EXPECT_EQ(ParseTextCodes("plain").colourIndex, -1);
}

TEST(DxfTextCodesTest, FontFilesGiveTheirFaces) {
    const struct {
        const char* file;
        const char* face;
        int32_t weight;
        bool italic;
    } cases[] = {
        {"C:\\fonts\\RoMaNs.ShX", "Arial", 400, false},
        {"italict", "Times New Roman", 700, true},
        {"italict.fnt", "Times New Roman", 700, true},
        {"Verdana.TTF", "Verdana", 400, false},
        {"gothice.shx", "", 400, false},
        {"unknown.shx", "unknown", 400, false},
        {"Arial|b1|i0", "Arial|b1|i0", 400, false},
    };
    for (const auto& c : cases) {
        const DxfFontFace f = FaceForShx(c.file);
        EXPECT_EQ(f.face, c.face) << c.file;
        EXPECT_EQ(f.weight, c.weight) << c.file;
        EXPECT_EQ(f.italic, c.italic) << c.file;
    }
    // A name longer than the host's face field is cut to 255 characters.
    EXPECT_EQ(FaceForShx(std::string(600, 'n')).face.size(), 255u);
}

}  // namespace
