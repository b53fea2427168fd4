// VrmlSourceText: a VRML file loaded whole and normalised for the scanner. The
// header line is checked and blanked, comments, tabs and line ends outside
// strings become blanks, so that the blank is the only separator left; the
// text always ends with a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VrmlSourceText {
    std::vector<char> text;  // normalised, NUL-terminated
    int32_t version = 0;     // 1 for VRML 1.0, 2 for VRML 2.0

    // Characters before the terminating NUL.
    size_t Length() const { return text.empty() ? 0 : text.size() - 1; }
};

// The header's problem with the first bytes of a file, or null when they
// start a VRML 1.0 or 2.0 text (version then set).
const char* CheckVrmlHeader(const uint8_t* data, size_t size, int32_t* version);

// Normalises a file held in memory; false with a one-line reason (a file
// that is no VRML text, or a gzip-compressed one).
bool NormaliseVrmlText(const uint8_t* data, size_t size, VrmlSourceText* out, std::string* reason);

// Reads the file whole, then normalises it as above.
bool LoadVrmlText(const char* path, VrmlSourceText* out, std::string* reason);
