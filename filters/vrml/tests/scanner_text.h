// A scanner over a text written in a test, already normalised.
#pragma once

#include <string>

#include "vrml_scanner.h"

struct ScannerText {
    explicit ScannerText(const std::string& t, int32_t version = 2)
        : text(t), scanner(text.c_str(), text.size(), version) {}
    // The text from the scan position on.
    std::string Rest() const { return scanner.Here(); }
    std::string text;
    VrmlScanner scanner;
};
