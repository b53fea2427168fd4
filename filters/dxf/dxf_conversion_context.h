// The state that the DXF filter's converters consult before they emit
// geometry: the block insertions being converted (outermost first), the
// dimension whose block is being drawn and the paper-space viewport that
// model space is being shown through. Each answers where an entity lands
// (its transform), on which layer and in which colour BYBLOCK resolves.
#pragma once

#include <cstdint>
#include <vector>

#include "dxf_geometry.h"
#include "oc_matrice.h"
#include "oc_point.h"

class Layer;

// One INSERT being converted, for the array cell being drawn.
struct DxfInsertContext {
    OCMatrice matrix;  // the cell's insertion transform
    OCMatrice extrusion;
    Layer* layer = nullptr;  // where the block's layer-0 entities land
    uint32_t colour = 0;     // BYBLOCK inside the block
    uint32_t layerColour = 0;
    double rotation = 0;  // radians, added to text angles
};

// The DIMENSION whose block is being converted.
struct DxfDimensionContext {
    Layer* layer = nullptr;
    DxfVec point;  // clone insertion point: the block is moved by it
    uint32_t colour = 0;
};

// The paper-space viewport that model space is being converted through.
struct DxfViewportContext {
    OCMatrice matrix;  // model space onto the sheet
    DxfClipRect rect;  // on the sheet
    double rotation = 0;
    std::vector<Layer*> frozenLayers;  // not shown in this viewport
};
