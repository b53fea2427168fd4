/*
 * Collects the geometry of one layer, measures it and projects it to the screen. When the owning
 * list counts first, the vertex, edge and triangle adders run twice with the same input:
 * AllocateExact turns the counts of the first run into capacities, and the second run stores into
 * them. Without a counting run the arrays simply grow in steps. UpdateScreen leaves behind the
 * hidden bits, screen bounds and behind-the-eye mark, which UpdateBounds and the owning list read
 * later, so it has to run again after the camera or the section plane changes.
 */
#include "layer.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "bounding_box.h"
#include "checked_alloc.h"
#include "command_ids.h"
#include "instance_record.h"
#include "layer_list.h"
#include "layer_text.h"
#include "scene_projection.h"
#include "vector_math.h"
#include "view_projection.h"

namespace {

constexpr int VertexGrowth = 300;
constexpr int EdgeGrowth = 100;
constexpr int TriangleGrowth = 100;

// The single adders: a full array grows by one step, so the last record of
// an array sized by AllocateExact is used before any reallocation.
template <typename T>
void GrowWhenFull(T*& array, int32_t& capacity, int32_t count, int growth) {
    // After a counting pass that found 12 records the capacity is 13, so all 12 are stored without
    // growth; with a step of 300, a 14th would raise the capacity to 313.
    if (count < capacity) return;
    while (count >= capacity) capacity += growth;
    // The block may move here, so a record pointer returned by an earlier single add must not be
    // used after a later add to the same array.
    array = static_cast<T*>(CheckedRealloc(array, sizeof(T) * size_t(capacity)));
}

// The bulk adders: grows a malloc-allocated array by whole steps until it
// has room for `count + n` records with at least one to spare.
template <typename T>
void Reserve(T*& array, int32_t& capacity, int32_t count, int n, int growth) {
    // The comparison is strict to keep one record spare: 300 vertices added to an empty array
    // raise the capacity to 600, not 300. An array sized for 500 counted records has capacity 501
    // and takes all 500 in one call without growing.
    if (count + n < capacity) return;
    while (count + n >= capacity) capacity += growth;
    array = static_cast<T*>(CheckedRealloc(array, sizeof(T) * size_t(capacity)));
}

// Corner normals hold 9 floats for each triangle they were smoothed for:
// once the triangle count changes they describe other triangles and would
// be read past their end, so they go; the renderers then take the face
// normals until the layer is smoothed again.
void DropCornerNormals(float*& cornerNormals) {
    if (!cornerNormals) return;
    std::free(cornerNormals);
    cornerNormals = nullptr;
}

// Turns a count into an empty array of that capacity plus one. The extra record satisfies the
// strict test in Reserve and keeps the request above zero bytes for a kind that has no records.
// The old records are freed, not copied, and the count must be read before it is reset.
template <typename T>
void AllocateRecords(T*& array, int32_t& capacity, int32_t& count) {
    std::free(array);
    capacity = count + 1;
    array = static_cast<T*>(CheckedMalloc(sizeof(T) * size_t(capacity)));
    count = 0;
}

}  // namespace

Layer::Layer(int index_, const char* name_) : entities(100) {
    precision = 0;
    useProgressive = 0;
    progressiveSlices = 0;
    usePrimitives = 0;
    segments = minorSegments = 0;
    std::memset(sliceSegments, 0, sizeof(sliceSegments));
    std::memset(sliceMinorSegments, 0, sizeof(sliceMinorSegments));
    std::memset(sliceThresholds, 0, sizeof(sliceThresholds));
    hasGeometry = 0;
    // Drawings bring names of up to 255 characters: keep what fits.
    std::memset(name, 0, sizeof(name));
    // Stops one byte short of the field, so the zero fill above always leaves a terminator.
    for (size_t i = 0; name_ && name_[i] != '\0' && i < sizeof(name) - 1; ++i) name[i] = name_[i];
    // About 75 degrees.
    creaseAngle = 1.309f;
    opacity = 1.0f;
    visible = 1;
    alwaysWireframe = 0;
    instance = nullptr;
    primitivesOnly = 0;
    primitivesLayer = nullptr;
    index = index_;
    vertexCount = vertexCapacity = 0;
    vertices = nullptr;
    edgeCount = edgeCapacity = 0;
    edges = nullptr;
    triangleCount = triangleCapacity = 0;
    triangles = nullptr;
    textCount = 0;
    texts = nullptr;
    // Both boxes start inverted, with each minimum above its maximum, so the first point added
    // sets both sides.
    BoundingBox::Reset(bounds);
    screenBounds[0] = screenBounds[2] = FLT_MAX;
    screenBounds[1] = screenBounds[3] = -FLT_MAX;
    partlyBehind = 0;
    cornerNormals = nullptr;
    ignoreSection = 0;
    std::memset(reserved357, 0, sizeof(reserved357));
    owner = nullptr;
    // Runs last, so that the defaults above cannot overwrite what it reads.
    LoadSettings();
}

// The linked primitivesLayer is left alone, since this layer only points to it.
Layer::~Layer() {
    FreeGeometry();
    delete instance;
    entities.DeleteObjectList();
}

void Layer::FreeGeometry() {
    std::free(vertices);
    std::free(edges);
    std::free(triangles);
    // The text records come from new and the array of pointers from malloc, so each is released in
    // its own way, and the loop must run before textCount is cleared.
    for (int i = 0; i < textCount; ++i) delete texts[i];
    std::free(texts);
    std::free(cornerNormals);
    vertices = nullptr;
    edges = nullptr;
    triangles = nullptr;
    texts = nullptr;
    cornerNormals = nullptr;
    vertexCount = vertexCapacity = 0;
    edgeCount = edgeCapacity = 0;
    triangleCount = triangleCapacity = 0;
    textCount = 0;
}

void Layer::SetOwner(LayerList* list) { owner = list; }

bool Layer::Counting() const { return owner && owner->counting; }

void Layer::AllocateExact() {
    AllocateRecords(vertices, vertexCapacity, vertexCount);
    AllocateRecords(edges, edgeCapacity, edgeCount);
    AllocateRecords(triangles, triangleCapacity, triangleCount);
    DropCornerNormals(cornerNormals);
}

namespace {

// The record builders shared by the single and the bulk adders: every field
// not given starts at 0.
void StoreVertex(MeshVertex* v, float x, float y, float z, uint8_t flags) {
    std::memset(v, 0, sizeof(*v));
    // The position is stored twice: x, y and z may be moved later, and
    // LayerList::RestoreOriginalVertices copies the second set back.
    v->x = v->origX = x;
    v->y = v->origY = y;
    v->z = v->origZ = z;
    v->flags = flags;
}

void StoreEdge(MeshEdge* e, const MeshEdge& source) {
    // The record is cleared before it is filled, so source must not be the record being written.
    std::memset(e, 0, sizeof(*e));
    e->vertexA = source.vertexA;
    e->vertexB = source.vertexB;
    e->colour = source.colour;
    e->lineStyle = source.lineStyle;
    e->edgeValue = source.edgeValue;
    e->width = source.width;
}

void StoreTriangle(MeshTriangle* t, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t colour, uint8_t flags) {
    std::memset(t, 0, sizeof(*t));
    t->corner0 = c0;
    t->corner1 = c1;
    t->corner2 = c2;
    t->colour = colour;
    t->flags = flags;
}

}  // namespace

bool Layer::CountOnly(int32_t& count, int n) {
    if (!Counting()) return false;
    count += n;
    return true;
}

// The result is null during the counting pass, so callers must test it before setting further
// fields. Only an isPoint of exactly 1 marks the vertex as a point.
MeshVertex* Layer::AddVertex(float x, float y, float z, uint8_t isPoint) {
    if (CountOnly(vertexCount, 1)) return nullptr;
    GrowWhenFull(vertices, vertexCapacity, vertexCount, VertexGrowth);
    MeshVertex* v = &vertices[vertexCount++];
    StoreVertex(v, x, y, z, isPoint == 1 ? VertexPoint : 0);
    return v;
}

// The copies take the source's current position as their original one and keep only its point bit,
// so a vertex hidden in the source starts out visible here. The result is 0 in every case and
// tells the caller nothing.
int Layer::AddVertices(int n, const MeshVertex* source) {
    if (n <= 0 || CountOnly(vertexCount, n)) return 0;
    Reserve(vertices, vertexCapacity, vertexCount, n, VertexGrowth);
    for (int i = 0; i < n; ++i) {
        const MeshVertex& s = source[i];
        StoreVertex(&vertices[vertexCount + i], s.x, s.y, s.z, s.flags & VertexPoint);
    }
    vertexCount += n;
    return 0;
}

MeshEdge* Layer::AddEdge(uint32_t a, uint32_t b, uint32_t colour, uint16_t lineStyle, uint32_t edgeValue, float width) {
    if (CountOnly(edgeCount, 1)) return nullptr;
    GrowWhenFull(edges, edgeCapacity, edgeCount, EdgeGrowth);
    MeshEdge source = {};
    source.vertexA = a;
    source.vertexB = b;
    source.colour = colour;
    source.lineStyle = lineStyle;
    source.edgeValue = edgeValue;
    source.width = width;
    MeshEdge* e = &edges[edgeCount++];
    StoreEdge(e, source);
    return e;
}

int Layer::AddEdges(int n, const MeshEdge* source) {
    if (n <= 0 || CountOnly(edgeCount, n)) return 0;
    Reserve(edges, edgeCapacity, edgeCount, n, EdgeGrowth);
    for (int i = 0; i < n; ++i) StoreEdge(&edges[edgeCount + i], source[i]);
    edgeCount += n;
    return 0;
}

MeshTriangle* Layer::AddTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t colour, uint8_t flag) {
    DropCornerNormals(cornerNormals);
    if (CountOnly(triangleCount, 1)) return nullptr;
    GrowWhenFull(triangles, triangleCapacity, triangleCount, TriangleGrowth);
    MeshTriangle* t = &triangles[triangleCount++];
    // The second and third corners are exchanged: the winding is reversed.
    StoreTriangle(t, a, c, b, colour, flag == 1 ? TriangleFlag : 0);
    return t;
}

int Layer::AddTriangles(int n, const MeshTriangle* source) {
    if (n <= 0) return 0;
    DropCornerNormals(cornerNormals);
    // Counts all n records, although the storing pass may stop earlier at a negative corner; the
    // array then just keeps some unused room.
    if (CountOnly(triangleCount, n)) return 0;
    Reserve(triangles, triangleCapacity, triangleCount, n, TriangleGrowth);
    int copied = 0;
    for (; copied < n; ++copied) {
        const MeshTriangle& s = source[copied];
        // A corner of 0x80000000 or more turns negative in the cast. The records before it stay,
        // and triangleCount grows only by those stored.
        if (int32_t(s.corner0) < 0 || int32_t(s.corner1) < 0 || int32_t(s.corner2) < 0) break;
        StoreTriangle(&triangles[triangleCount + copied], s.corner0, s.corner1, s.corner2, s.colour,
                      s.flags & TriangleFlag);
    }
    triangleCount += copied;
    return 0;
}

// The array grows by one pointer at a time. Only that array may move, so a returned text record
// keeps its address, unlike a vertex or an edge.
LayerText* Layer::AddText(const char* text) {
    texts = static_cast<LayerText**>(CheckedRealloc(texts, sizeof(LayerText*) * size_t(textCount + 1)));
    LayerText* record = new LayerText();
    record->SetText(text);
    texts[textCount++] = record;
    return record;
}

// The visible switch matters only in the active mode, and a layer without geometry is shown in
// none. An unknown mode shows nothing.
bool Layer::IsShown(uint32_t layerMode, bool isCurrent) const {
    if (!hasGeometry) return false;
    switch (layerMode) {
    case CmdLayerModeAll: return true;
    case CmdLayerModeActive: return visible != 0;
    case CmdLayerModeCurrent: return isCurrent;
    default: return false;
    }
}

// Without includeHidden the result depends on the hidden bits left by the last UpdateScreen. Texts
// do not widen the box, and a layer with no usable vertex keeps the reset box.
void Layer::UpdateBounds(bool includeHidden) {
    BoundingBox::Reset(bounds);
    for (int i = 0; i < vertexCount; ++i) {
        const MeshVertex& v = vertices[i];
        // One such value would stretch the box to the limit of float.
        if (v.z == FLT_MAX) continue;
        if (!includeHidden && (v.flags & VertexHidden)) continue;
        float p[3];
        GetPosition(v, p);
        BoundingBox::AddPoint(bounds, p);
    }
}

namespace {

// Minimum and maximum are tested separately, without else, because the first point must replace
// both. On a reset box (100, 50) gives 100, 100, 50, 50, and (80, 60) then gives 80, 100, 50, 60.
void WidenScreenBounds(float box[4], float x, float y) {
    if (box[0] > x) box[0] = x;
    if (box[1] < x) box[1] = x;
    if (box[2] > y) box[2] = y;
    if (box[3] < y) box[3] = y;
}

}  // namespace

void Layer::UpdateScreen(const SceneProjection& projection) {
    // A layer without geometry keeps its earlier screen values.
    if (!hasGeometry) return;
    screenBounds[0] = screenBounds[2] = FLT_MAX;
    screenBounds[1] = screenBounds[3] = -FLT_MAX;
    partlyBehind = 0;
    const ViewCamera& camera = *projection.camera;
    bool cut = projection.sectionCut == 1 && ignoreSection == 0;
    for (int i = 0; i < vertexCount; ++i) {
        MeshVertex& v = vertices[i];
        ProjectVertex(v, camera, true);
        // A vertex behind the eye has no usable screen position, so it is noted in partlyBehind
        // instead of widening the box.
        if (v.depth < 0.0f) {
            partlyBehind = 1;  // the hidden bit stays as it was
            continue;
        }
        float p[3];
        GetPosition(v, p);
        // A vertex exactly on the plane is cut as well, and cut vertices do not widen the box.
        if (cut && PlaneDistance(projection.clipPlane, p) <= 0.0f) {
            v.flags |= VertexHidden;
            continue;
        }
        // Clears the bit an earlier cut may have set, so vertices reappear once the plane moves or
        // is switched off.
        v.flags &= uint8_t(~VertexHidden);
        WidenScreenBounds(screenBounds, v.screenX, v.screenY);
    }
    for (int i = 0; i < textCount; ++i) {
        LayerText* text = texts[i];
        text->UpdateScreen(camera);
        const float* ends[2] = {text->insertionScreen, text->alignScreen};
        for (const float* end : ends) {
            // Element 4 decides whether this end lies in front of the eye. The ends are judged one
            // by one, so a text can widen the box with one end and set partlyBehind with the
            // other. The section plane is not applied to texts.
            if (end[4] >= 0.0f) {
                WidenScreenBounds(screenBounds, end[0], end[1]);
            } else {
                partlyBehind = 1;
            }
        }
    }
}
