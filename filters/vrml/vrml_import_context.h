// VrmlImportContext: one import of a VRML file into the host's scene. It
// reads the circle precision from the user's settings, loads and
// normalises the text, checks that every body and list closes, and parses
// it into its node tree. Turning the nodes
// into layers is not part of this filter yet: an import that read its file
// still fails, saying so, rather than answer success over an empty scene.
#pragma once

#include <cstdint>
#include <string>

#include "filter_contract.h"
#include "vrml_outline.h"
#include "vrml_text.h"

class VrmlImportContext {
public:
    VrmlImportContext(ViewDocument* document, FilterHostCallback host);

    // 1 when the file was imported, 0 with Reason() otherwise.
    int32_t Run(const char* path);
    const std::string& Reason() const { return reason; }

    // Segments of a full circle for the curved primitives, from the
    // "precision" setting (5 when it is absent).
    int32_t Segments() const { return segments; }
    // The segments for a precision: 5 - trunc(-3.1 x precision), held
    // within MinSegments to MaxSegments.
    static int32_t SegmentsFor(int32_t precision);
    static constexpr int32_t MinSegments = 3;
    static constexpr int32_t MaxSegments = 360;

    // What the last run read of the file's structure.
    const VrmlOutline& Outline() const { return outline; }

private:
    void Progress(int32_t percent);
    void ReadSettings();

    ViewDocument* document;
    FilterHostCallback host;
    int32_t segments = 20;
    VrmlOutline outline;
    std::string reason;
};
