// VrmlOutline: the structure of a VRML text read without knowing its node
// types: every node (a word followed by its '{' body) counted by keyword,
// the deepest nesting of bodies, and the check that every body and list
// closes in order before the text ends. Strings, numbers and words are
// read with the scanner's tokens.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "vrml_scanner.h"

struct VrmlOutline {
    int32_t nodeCount = 0;
    int32_t maxDepth = 0;  // bodies open inside one another
    std::map<std::string, int32_t> nodesByKeyword;
};

// Reads the whole text; false with the scanner failed at the first token
// out of place or the end of the text inside a body or list.
bool ReadVrmlOutline(VrmlScanner& scanner, VrmlOutline* outline);
