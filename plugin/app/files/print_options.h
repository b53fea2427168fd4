// The print command's options, kept while the viewer runs (not saved), and
// the page header it prints: the scene file's name, with the model scale
// of the page in views that have one.
#pragma once

#include <cstddef>
#include <cstdint>

enum PrintType : int32_t { PrintScreenBitmapType = 0, PrintWireframeType = 1, PrintSolidFaceType = 2 };

// Answers of the print command.
enum PrintResult : int32_t { PrintCancelled = 0, PrintDone = 1, PrintWantsPageSetup = 2, PrintFailed = 3 };

struct PrintOptions {
    int32_t printType = PrintWireframeType;
    uint8_t usePageSetup = 1;
    uint8_t printHeader = 0;
    uint8_t pageSetupRequested = 0;
    double lastPageZoom = 0.0;  // zoom of the most recent vector page
};

PrintOptions& ThePrintOptions();

// The header of a printed page: the part of path after its last backslash
// (empty without one); followed by the model scale unless the view is a
// perspective.
void FormatPrintHeader(char* text, size_t size, const char* path, uint32_t viewKind, double modelScale);
