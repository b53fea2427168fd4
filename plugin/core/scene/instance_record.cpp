// Instance layers: the placement matrix and the copy of the source layer.
#include "instance_record.h"

#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"

// The coordinates are read out before anything is written, so p and result may be the same array,
// as in BuildInstanceGeometry. The matrix is stored row by row, with the translation in elements
// 3, 7 and 11.
void InstanceRecord::Apply(const float p[3], float result[3]) const {
    const float* m = matrix;
    double x = p[0], y = p[1], z = p[2];
    double r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = m[4 * row] * x + m[4 * row + 1] * y + m[4 * row + 2] * z + m[4 * row + 3];
    double w = m[12] * x + m[13] * y + m[14] * z + m[15];
    // With a bottom row of 0 0 0 1, w is 1 and the division changes nothing. A w of zero leaves
    // the sums undivided.
    for (int i = 0; i < 3; ++i) result[i] = float(w != 0.0 ? r[i] / w : r[i]);
}

namespace {

// A malloc-allocated copy of n records, null for none.
template <typename T>
T* CopyRecords(const T* source, int32_t n) {
    if (n <= 0 || source == nullptr) return nullptr;
    T* copy = static_cast<T*>(CheckedMalloc(sizeof(T) * size_t(n)));
    std::memcpy(copy, source, sizeof(T) * size_t(n));
    return copy;
}

}  // namespace

// Takes neither the geometry arrays nor their counts; BuildInstanceGeometry copies those itself.
void Layer::CopySettingsOf(const Layer& s) {
    precision = s.precision;
    useProgressive = s.useProgressive;
    progressiveSlices = s.progressiveSlices;
    usePrimitives = s.usePrimitives;
    segments = s.segments;
    std::memcpy(sliceSegments, s.sliceSegments, sizeof(sliceSegments));
    minorSegments = s.minorSegments;
    std::memcpy(sliceMinorSegments, s.sliceMinorSegments, sizeof(sliceMinorSegments));
    std::memcpy(sliceThresholds, s.sliceThresholds, sizeof(sliceThresholds));
    hasGeometry = s.hasGeometry;
    std::memcpy(name, s.name, sizeof(name));
    creaseAngle = s.creaseAngle;
    opacity = s.opacity;
    alwaysWireframe = s.alwaysWireframe;
    primitivesOnly = s.primitivesOnly;
    primitivesLayer = s.primitivesLayer;
    std::memcpy(screenBounds, s.screenBounds, sizeof(screenBounds));
    std::memcpy(bounds, s.bounds, sizeof(bounds));
    partlyBehind = s.partlyBehind;
    ignoreSection = s.ignoreSection;
}

// The source is kept as an index and looked up in the list at each call, so the index is checked
// every time: with three layers, a sourceLayer of 3 or -1 gives null.
const Layer* Layer::InstanceSource() const {
    if (instance == nullptr) return nullptr;
    const LayerList* list = instance->owner;
    int32_t s = instance->sourceLayer;
    if (list == nullptr || s < 0 || s >= list->layerCount || list->layers[s] == this) return nullptr;
    return list->layers[s];
}

uint64_t Layer::ShownGeometryBytes() const {
    // Each count is widened before it is multiplied, so the products are formed in 64 bits.
    uint64_t bytes = uint64_t(vertexCount) * ShownVertexBytes + uint64_t(edgeCount) * ShownEdgeBytes +
                     uint64_t(triangleCount) * ShownTriangleBytes;
    for (int i = 0; i < textCount; ++i) bytes += LayerTextBytes(texts[i]->text);
    return bytes;
}

uint64_t Layer::SmoothingBytes() const {
    // Two triangles on four vertices come to 2 x 48 + 5 x 4 = 116 bytes, with four-byte floats.
    return uint64_t(triangleCount) * (9 * sizeof(float) + 3 * sizeof(int32_t)) +
           (uint64_t(vertexCount) + 1) * sizeof(int32_t);
}

bool Layer::BuildInstanceGeometry() {
    if (instance == nullptr) return false;
    // The old geometry goes before the source is looked up, so a failed lookup leaves the layer
    // empty.
    FreeGeometry();
    // The source must be another layer that the list already holds; an
    // instance of anything else stays empty.
    const Layer* from = InstanceSource();
    if (from == nullptr) return false;
    const Layer& source = *from;
    CopySettingsOf(source);
    // Not among the copied settings: the instance is switched on whatever the source's own state.
    visible = 1;

    vertices = CopyRecords(source.vertices, source.vertexCount);
    // The count follows the pointer, so a source without an array gives zero. Capacity equals
    // count, as the copy has no spare room.
    vertexCount = vertexCapacity = vertices ? source.vertexCount : 0;
    for (int i = 0; i < vertexCount; ++i) {
        // Only the current position moves; the captured one stays the
        // source's.
        float p[3];
        GetPosition(vertices[i], p);
        instance->Apply(p, p);
        SetPosition(vertices[i], p);
    }
    // Edges and triangles name their vertices by index, and the vertices were copied in order, so
    // these records need no adjusting.
    edges = CopyRecords(source.edges, source.edgeCount);
    edgeCount = edgeCapacity = edges ? source.edgeCount : 0;
    triangles = CopyRecords(source.triangles, source.triangleCount);
    triangleCount = triangleCapacity = triangles ? source.triangleCount : 0;
    // Nine floats for each triangle. The count tested is the copy's own, set just above.
    if (source.cornerNormals && triangleCount > 0) cornerNormals = CopyRecords(source.cornerNormals, 9 * triangleCount);

    if (source.textCount > 0) {
        texts = static_cast<LayerText**>(CheckedMalloc(sizeof(LayerText*) * size_t(source.textCount)));
        for (int i = 0; i < source.textCount; ++i) {
            // The array holds pointers, so each text gets an object of its own instead of sharing
            // the source's.
            texts[i] = new LayerText();
            texts[i]->CopyFrom(*source.texts[i]);
        }
        textCount = source.textCount;
    }
    return true;
}
