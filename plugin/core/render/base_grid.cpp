#include "base_grid.h"

#include <algorithm>
#include <vector>

#include "bounding_box.h"
#include "layer.h"
#include "layer_list.h"
#include "scheme_colours.h"
#include "software_frame.h"
#include "vector_math.h"
#include "view_document.h"

namespace {

constexpr int32_t WireframeCells = 10;
constexpr float BaseDrop = 0.001f;           // below the scene by this share of its height
constexpr float HorizontalCosine = 1.0e-6f;  // views tilted less are horizontal

// Where the base lies: centred on the scene's bounds in x and y, half size
// twice the largest side, just below the lowest point.
struct BasePlacement {
    float cx, cy, half, z;
};

BasePlacement PlaceBase(const float b[6]) {
    return {(b[0] + b[1]) * 0.5f, (b[2] + b[3]) * 0.5f, 2.0f * BoundingBox::LargestSide(b),
            b[4] - (b[5] - b[4]) * BaseDrop};
}

// The base layer just appended, and where it lies. It gets geometry only
// when the list has bounds and is not in its counting pass (the adders
// would then only count).
struct BaseStart {
    Layer* layer;
    bool fill;
    BasePlacement place;
};

BaseStart AppendBaseLayer(ViewDocument* document) {
    LayerList* list = document->layers;
    if (!list) return {nullptr, false, {}};
    Layer* layer = list->AddLayer(BaseLayerName);
    layer->ignoreSection = 1;
    bool fill = list->counting == 0 && !BoundingBox::IsEmpty(list->bounds);
    return {layer, fill, fill ? PlaceBase(list->bounds) : BasePlacement{}};
}

// The (n + 1) x (n + 1) corners of a grid of n cells a side, cell size
// `cell`, vertex (i, j) at index (n + 1) j + i; added in one block.
void AddGridVertices(Layer* layer, const BasePlacement& p, int32_t n, float cell) {
    std::vector<MeshVertex> corners(size_t(n + 1) * size_t(n + 1), MeshVertex{});
    for (int32_t j = 0; j <= n; ++j) {
        for (int32_t i = 0; i <= n; ++i) {
            MeshVertex& v = corners[size_t((n + 1) * j + i)];
            v.x = p.cx - p.half + float(i) * cell;
            v.y = p.cy - p.half + float(j) * cell;
            v.z = p.z;
        }
    }
    layer->AddVertices(int(corners.size()), corners.data());
}

void FinishBaseLayer(ViewDocument* document, Layer* layer) {
    layer->hasGeometry = 1;
    layer->UpdateScreen(document->Projection());
}

// A triangle as AddTriangle (a, b, c) stores it: second and third corners
// exchanged.
MeshTriangle CellTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t colour) {
    MeshTriangle t = {};
    t.corner0 = a;
    t.corner1 = c;
    t.corner2 = b;
    t.colour = colour;
    return t;
}

// The cells of the solid base, two triangles each, added in one block. The
// counter p runs along the rows and once more after each row, so an even
// count gives a checkerboard and an odd one stripes.
void AddCells(Layer* layer, int32_t n, uint32_t even, uint32_t odd) {
    std::vector<MeshTriangle> cells;
    cells.reserve(2 * size_t(n) * size_t(n));
    uint32_t p = 0;
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i, ++p) {
            uint32_t colour = p % 2 == 1 ? odd : even;
            uint32_t a = uint32_t((n + 1) * j + i), c = uint32_t((n + 1) * (j + 1) + i);
            cells.push_back(CellTriangle(a, a + 1, c, colour));
            cells.push_back(CellTriangle(a + 1, c + 1, c, colour));
        }
        ++p;
    }
    int32_t first = layer->triangleCount;
    layer->AddTriangles(int(cells.size()), cells.data());
    for (int32_t k = first; k < layer->triangleCount; ++k) {
        ComputeTriangleNormal(&layer->triangles[k], layer, false, false);
    }
}

}  // namespace

bool BaseSeenFromBelow(const ViewCamera& camera) { return camera.cosElevation < -HorizontalCosine; }

Layer* BuildBaseGrid(ViewDocument* document) {
    BaseStart base = AppendBaseLayer(document);
    if (!base.fill) return base.layer;
    Layer* layer = base.layer;
    int32_t n = int32_t(std::clamp(document->baseCells, MinBaseCells, MaxBaseCells));
    AddGridVertices(layer, base.place, n, base.place.half / float(n / 2));
    uint32_t minor = 0, major = 0;
    GetSchemeColours(nullptr, &minor, &major);
    AddCells(layer, n, minor, document->baseType == BaseTypeCheckered ? major : minor);
    FinishBaseLayer(document, layer);
    layer->ComputeSmoothing(false);
    return layer;
}

Layer* BuildWireframeBaseGrid(ViewDocument* document) {
    BaseStart base = AppendBaseLayer(document);
    if (!base.fill) return base.layer;
    Layer* layer = base.layer;
    AddGridVertices(layer, base.place, WireframeCells, base.place.half * 0.2f);
    uint32_t major = 0;
    GetSchemeColours(nullptr, nullptr, &major);
    // Row by row: the row's lines along x, the top row's too on the last
    // row, its lines along y, then the line along y at the row's end.
    constexpr uint32_t Row = WireframeCells + 1;
    auto edge = [&](uint32_t a, uint32_t b) { layer->AddEdge(a, b, major, 0, 0, 0.0f); };
    for (uint32_t r = 0; r < WireframeCells; ++r) {
        for (uint32_t k = 0; k < WireframeCells; ++k) {
            edge(Row * r + k, Row * r + k + 1);
            if (r == WireframeCells - 1) edge(Row * WireframeCells + k, Row * WireframeCells + k + 1);
            edge(Row * r + k, Row * r + k + Row);
        }
        edge(Row * r + WireframeCells, Row * r + WireframeCells + Row);
    }
    FinishBaseLayer(document, layer);
    return layer;
}

int RemoveBaseGrid(ViewDocument* document) {
    LayerList* list = document->layers;
    if (!list || list->layerCount == 0 || !IsBaseLayer(list->layers[list->layerCount - 1])) return 0;
    return list->RemoveLayer(-1) ? 1 : 0;
}

BaseGridScope::BaseGridScope(ViewDocument* document_, Kind kind) : document(document_), built(false) {
    if (kind == SolidBase) built = BuildBaseGrid(document) != nullptr;
    if (kind == WireframeBase) built = BuildWireframeBaseGrid(document) != nullptr;
}

BaseGridScope::~BaseGridScope() {
    if (built) RemoveBaseGrid(document);
}
