// The import settings the DXF filter reads from the current user's
// settings key. Only the precision shapes the import (the number of
// segments of curves); the others are read and kept as the other filters
// read them.
#pragma once

#include <cstdint>

struct DxfImportSettings {
    int32_t precision = 5;
    bool useProgressive = true;
    int32_t progressiveSlices = 3;
    bool usePrimitives = true;
};

// Opens "Software\HastrelTechnologies\Common" (creating it when missing)
// and reads the four values; a value that cannot be read keeps its default.
DxfImportSettings ReadDxfImportSettings();
