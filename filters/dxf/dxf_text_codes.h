// The control codes inside a DXF text string, and the TrueType face of an
// SHX or TrueType font file: what the text converters read before they
// hand a text to the host.
#pragma once

#include <cstdint>
#include <string>

struct DxfTextCodes {
    std::string plain;  // the text without its codes
    bool strikeOut = false, underline = false;
    std::string fontName;      // "\f" names, one after the other
    int32_t colourIndex = -1;  // "\C"; -1 for none
    double widthFactor = 1.0;  // "\W"
    int32_t alignment = 0;     // "\A"
};

// Reads the string once, left to right: "%%" codes (symbols, flags,
// three-digit character codes), backslash codes (alignment, colour, width,
// font, paragraph, Unicode escape), carets and braces. A code's value runs
// to the next ';'; one with no ';' runs to the end of the string.
DxfTextCodes ParseTextCodes(const char* text);

struct DxfFontFace {
    std::string face;  // at most 255 characters, as the host's record holds
    bool italic = false;
    int32_t weight = 400;
};

// The face of a font file: a TrueType file's name without its extension,
// an SHX font's row of the font table, or the name itself.
DxfFontFace FaceForShx(const std::string& file);
