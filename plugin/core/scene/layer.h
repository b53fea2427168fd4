// Layer: one named group of geometry of a scene.
//
// A layer holds growable arrays of vertices, edges and triangles (edges and
// triangles refer to vertices by index), its texts and its primitive
// entities, its display settings, its bounds in model space and on screen,
// and the tessellation settings read when it is created. The filters' host
// reads and writes these fields directly, so the 32-bit layout is fixed
// (checked in layout_checks.cpp). The arrays are malloc-allocated and owned.
//
// Filling runs in two passes: while the owning list counts, the adders only
// count; the list then sizes every array exactly and the adders store.
#pragma once

#include <cstdint>

#include "mesh_records.h"
#include "oc_object_list.h"

class EntityArc;
class EntityCone;
class EntityCube;
class EntitySolid;
class InstanceRecord;
class LayerList;
class LayerText;
struct SceneProjection;

// What the viewer holds for one record of a layer it shows: the record
// itself and what is built from it to draw it (a triangle's corner
// normals, the render cache's copies of its corners with their normals,
// its indices and the outline lists of its edges; a vertex's copy in the
// cache). What builds much geometry out of little (a capture's block
// references, a scene file's instances) charges the records it is about to
// build at these to the load budget.
constexpr uint64_t ShownVertexBytes = 96, ShownEdgeBytes = 40, ShownTriangleBytes = 240;

// Sums and products of counts held at the largest number rather than
// wrapping, so that a cost reckoned from a hostile file's counts can only
// be refused.
inline uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
inline uint64_t SaturatingProduct(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

// What records of each kind add to the scene once the viewer shows them.
inline uint64_t ShownRecordBytes(uint64_t vertices, uint64_t edges, uint64_t triangles) {
    return SaturatingAdd(
        SaturatingAdd(SaturatingProduct(vertices, ShownVertexBytes), SaturatingProduct(edges, ShownEdgeBytes)),
        SaturatingProduct(triangles, ShownTriangleBytes));
}

// The most records of each kind a layer holds: a triangle's corner keeps a
// vertex index in 30 bits.
constexpr int32_t LayerRecordReach = int32_t(CornerIndexMask);

// The tables of the progressive tessellation have room for this many levels.
constexpr int MaxProgressiveSlices = 9;
constexpr int LayerNameSize = 43;  // name field, terminator included

class Layer {
public:
    // Tessellation settings and the counts derived from them.
    int32_t precision;
    uint8_t useProgressive;
    int32_t progressiveSlices;
    uint8_t usePrimitives;
    int32_t segments;                              // segments of a full circle, level 1
    int32_t sliceSegments[9];                      // level k (2 ..) at k - 2
    int32_t minorSegments;                         // fewest segments of a curved piece, level 1
    int32_t sliceMinorSegments[9];                 // level k (2 ..) at k - 2
    double sliceThresholds[MaxProgressiveSlices];  // level k (1 ..) at k - 1

    uint8_t hasGeometry;  // drawn, counted and fitted only when set
    char name[LayerNameSize];
    float creaseAngle;  // radians: smoothing and Realistic outlines
    float opacity;
    uint8_t visible;
    uint8_t alwaysWireframe;
    InstanceRecord* instance;  // owned; null for an ordinary layer
    uint8_t primitivesOnly;
    Layer* primitivesLayer;  // primitives-only layer of the same name
    OCObjectList entities;   // Entity objects, owned
    int32_t index;           // position in the owning list

    int32_t vertexCount, vertexCapacity;
    MeshVertex* vertices;
    int32_t edgeCount, edgeCapacity;
    MeshEdge* edges;
    int32_t triangleCount, triangleCapacity;
    MeshTriangle* triangles;
    int32_t textCount;
    LayerText** texts;

    float screenBounds[4];  // xmin, xmax, ymin, ymax on screen
    float bounds[6];        // model space
    uint8_t partlyBehind;   // some vertex or text behind the eye
    float* cornerNormals;   // 9 floats per triangle, null until smoothed
    uint8_t ignoreSection;  // the section plane hides nothing here
    uint8_t reserved357[11];
    LayerList* owner;

    // index: position in the list; name: copied, cut to 42 characters, or
    // empty for null.
    Layer(int index, const char* name);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    void SetOwner(LayerList* list);
    // End of the counting pass: every array sized to count + 1, counts 0.
    void AllocateExact();

    // While the owner counts, the adders add to the counts, store nothing
    // and return null (or 0).
    MeshVertex* AddVertex(float x, float y, float z, uint8_t isPoint);
    int AddVertices(int n, const MeshVertex* source);
    MeshEdge* AddEdge(uint32_t a, uint32_t b, uint32_t colour, uint16_t lineStyle, uint32_t edgeValue, float width);
    int AddEdges(int n, const MeshEdge* source);
    // Stores the corners as (a, c, b): the caller's winding is reversed.
    MeshTriangle* AddTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t colour, uint8_t flag);
    // Corners in the source's order; stops at the first record with a
    // negative index.
    int AddTriangles(int n, const MeshTriangle* source);
    // A new text record holding a copy of text (none for null). Texts are
    // added in the filling pass only and are never counted.
    LayerText* AddText(const char* text);

    bool IsShown(uint32_t layerMode, bool isCurrent) const;
    void UpdateBounds(bool includeHidden);
    // Projects vertices and texts with the document's camera; sets
    // screenBounds, partlyBehind and the hidden bits of the section cut.
    void UpdateScreen(const SceneProjection& projection);

    // Picks by screen position; FLT_MAX and *index untouched when nothing.
    float PickVertex(int x, int y, int* index, float radius) const;
    float PickNearestVertex(int x, int y, int* index, float radius) const;
    float PickTriangle(int x, int y, int* index) const;

    void ComputeNormals(bool inverse);
    void ComputeSmoothing(bool flat);
    // Frees the vertex lists smoothing keeps on the calling thread for the
    // next layer.
    static void ReleaseSmoothingLists();
    void SetOutlineStyle(uint32_t style);
    // Colours the parts of the orientation widget's house; part -1 is all.
    void SetHighlight(int part, bool on);

    // Fills an instance layer from its source as the instance record
    // places it. False, with the layer left empty, when the record names no
    // other layer of the list.
    bool BuildInstanceGeometry();
    // The layer an instance layer copies: another layer its list already
    // holds; null for none (and for a layer that is no instance).
    const Layer* InstanceSource() const;
    // What a copy of the layer's geometry takes once the viewer shows it:
    // its records at the shown bytes above, and its texts.
    uint64_t ShownGeometryBytes() const;
    // What smoothing the layer takes once it is loaded: nine floats a
    // triangle, and the lists of the triangles around each vertex.
    uint64_t SmoothingBytes() const;

    // Tessellation (the settings come from the registry at construction).
    void UpdateSliceTable();
    void ChooseSegments(double size, int32_t* segmentCount, int32_t* minorCount) const;
    void TessellateCone(const EntityCone* cone);
    void TessellateArc(const EntityArc* arc);
    void TessellateSolid(const EntitySolid* solid);
    void TessellateCube(const EntityCube* cube);

private:
    bool Counting() const;
    // While counting: adds n to count and answers true.
    bool CountOnly(int32_t& count, int n);
    void LoadSettings();
    int32_t& LevelSegments(int level);
    int32_t& LevelMinorSegments(int level);
    void TessellateRevolution(const EntitySolid* solid);
    void TessellateProjection(const EntitySolid* solid);
    // Frees the vertex, edge, triangle and text arrays and the corner
    // normals; every count and capacity becomes 0.
    void FreeGeometry();
    void CopySettingsOf(const Layer& source);
};
