// What an import handed to the host besides the document's own records:
// progress, cameras, lights, background, extents, views and the counts of
// the end-of-import notifications, kept for the host's caller (the
// command-line tool prints them, the viewer takes the background).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view_camera.h"

struct ImportedCamera {
    std::string name;
    double position[3] = {};
    double target[3] = {};
    double bank = 0, lens = 0;  // lens in radians
    double nearRange = 0, farRange = 0;
};

struct ImportedLight {
    int32_t type = 0;  // LightType
    std::string name;
    double position[3] = {};
    double target[3] = {};
    uint32_t colour = 0, secondColour = 0;
};

struct ImportedView {
    ViewCamera camera;
    int32_t kind = 0;
};

struct ImportRecord {
    std::vector<int32_t> progress;  // every percentage, in order
    std::vector<ImportedCamera> cameras;
    std::vector<ImportedLight> lights;
    std::vector<ImportedView> views;
    bool hasBackground = false;  // codes 113 and 118
    int32_t backgroundScheme = 0;
    uint32_t background = 0;
    bool solidBackground = false;
    bool hasExtents = false;
    double extentsMin[3] = {}, extentsMax[3] = {};
    int32_t cleanCount = 0;
    float cleanTolerance = 0;
    int32_t updateLayersCount = 0;
    int32_t updateViewCount = 0;
    int32_t documentOptionCount = 0;
    int32_t documentOptionValue = 0;
    uint8_t documentOptionFlag = 0;
    // Code 100 asked for a module that none loaded has: how often, and the
    // last tag asked for (the DXF filter passes over an ACIS body so).
    int32_t missingFilterQueries = 0;
    uint32_t missingFilterTag = 0;
    // Records the host refused: indices outside their layer, negative
    // counts, arrays missing, unknown entity kinds.
    int32_t refused = 0;
    bool outOfMemory = false;
    // What the module said its completed import left out of the file; empty
    // when the import holds all of it.
    std::string leftOut;
};
