// The host callback that a filter receives with FilterOpSetCallback, its
// codes and the record each code passes. Every record belongs to the filter
// and lives only during the call: the host copies what it keeps. Codes 109
// and 110 answer the address of the host record they made, so the result is
// pointer-sized.
//
// Offsets are those of the 32-bit build (checked at the end of this file);
// in the 64-bit build the pointer fields are pointer-sized and the records
// grow accordingly.
#pragma once

#include <cstddef>
#include <cstdint>

class Entity;
class Layer;
class LayerList;
class LayerText;
class ViewDocument;
struct MeshEdge;
struct MeshTriangle;
struct MeshVertex;
struct ViewCamera;

// (code, the code's record, 0).
using FilterHostCallback = intptr_t(HV_FILTER_CALL*)(int32_t code, void* data, int32_t zero);

enum HostCallbackCode : int32_t {
    HostCbFindFilter = 100,       // FindFilterArgs; non-zero when a module with the tag is loaded
    HostCbCallFilter = 101,       // CallFilterArgs; that module's answer
    HostCbProgress = 102,         // ProgressArgs
    HostCbCleanLayers = 103,      // CleanLayersArgs
    HostCbUpdateLayers = 104,     // UpdateLayersArgs; bounds current on return
    HostCbUpdateView = 105,       // UpdateViewArgs
    HostCbAddVertex = 106,        // AddVertexArgs
    HostCbAddEdge = 107,          // AddEdgeArgs
    HostCbAddTriangle = 108,      // AddTriangleArgs
    HostCbAddText = 109,          // AddTextArgs; the new LayerText
    HostCbAddLayer = 110,         // AddLayerArgs; the new Layer
    HostCbAddInstance = 111,      // AddInstanceArgs
    HostCbDocumentOption = 112,   // DocumentOptionArgs
    HostCbSetBackground = 113,    // BackgroundArgs
    HostCbAddView = 114,          // AddViewArgs
    HostCbAddVertices = 115,      // VertexArrayArgs
    HostCbAddEdges = 116,         // EdgeArrayArgs
    HostCbAddTriangles = 117,     // TriangleArrayArgs
    HostCbSolidBackground = 118,  // SolidBackgroundArgs
    HostCbAddCamera = 120,        // CameraArgs
    HostCbAddLight = 121,         // LightArgs
    HostCbAddPrimitive = 122,     // PrimitiveArgs
    HostCbAddLinetype = 123,      // LinetypeArgs
    HostCbSetExtents = 125,       // ExtentsArgs
};

enum LineStyle : int32_t {
    LineStyleContinuous = -1,
    LineStyleDashed = -2,
    LineStyleDotted = -3,
    LineStyleDashDot = -4,
    LineStyleDashDotDot = -5,
};

enum LightType : int32_t { LightTypeAmbient = 1, LightTypePoint = 2, LightTypeSpot = 3 };

constexpr int32_t ColourSchemeCustom = 1089;

struct FindFilterArgs {
    uint32_t tag;
};

struct CallFilterArgs {
    uint32_t tag;
    int32_t op;
    void* arg;
    int32_t extra;
};

struct ProgressArgs {
    int32_t percent;  // 0 to 100
};

struct CleanLayersArgs {
    LayerList* layers;
    float tolerance;
};

struct UpdateLayersArgs {
    LayerList* layers;
};

struct UpdateViewArgs {
    ViewCamera* camera;  // the document's current camera
    ViewDocument* document;
};

struct AddVertexArgs {
    Layer* layer;
    float x, y, z;
    uint8_t isPoint;
};

struct AddEdgeArgs {
    Layer* layer;
    int32_t vertexA, vertexB;  // absolute in the layer
    int32_t colour;
    int32_t lineStyle;  // LineStyle, or a position in the linetype list
    int32_t unused20;
    double startWidth, endWidth;
};

struct AddTriangleArgs {
    Layer* layer;
    int32_t vertexA, vertexB, vertexC;
    int32_t colour;
    uint8_t flag;
};

struct AddTextArgs {
    Layer* layer;
    const char* text;
};

struct AddLayerArgs {
    LayerList* layers;
    const char* name;
};

struct AddInstanceArgs {
    LayerList* layers;
    const char* name;
    int32_t layerIndex;
    float matrix[16];  // row by row, applied to column vectors
};

struct DocumentOptionArgs {
    ViewDocument* document;
    int32_t value;
    uint8_t flag;
};

struct BackgroundArgs {
    int32_t colourScheme;  // ColourSchemeCustom
    int32_t colour;
};

struct AddViewArgs {
    ViewCamera* camera;
    int32_t viewKind;
};

struct VertexArrayArgs {
    Layer* layer;
    int32_t count;
    MeshVertex* vertices;
};

struct EdgeArrayArgs {
    Layer* layer;
    int32_t count;
    MeshEdge* edges;
};

struct TriangleArrayArgs {
    Layer* layer;
    int32_t count;
    MeshTriangle* triangles;
};

struct SolidBackgroundArgs {
    int32_t colour;
    uint8_t flag;
};

struct CameraArgs {
    const char* name;
    int32_t unused4;
    double position[3];
    double target[3];
    double bank;
    double lens;  // radians
    double nearRange, farRange;
};

struct LightArgs {
    int32_t lightType;  // LightType
    const char* name;
    double position[3];
    double target[3];
    int32_t colour;
    int32_t secondColour;
    int32_t last;
};

struct PrimitiveArgs {
    Layer* layer;
    int32_t entityType;
    Entity* entity;
};

struct LinetypeArgs {
    LayerList* layers;
    const char* name;
    int32_t index;  // -1 for a linetype without dashes
    int32_t count;
    double* dashLengths;
};

struct ExtentsArgs {
    LayerList* layers;
    int32_t unused4;
    double min[3];
    double max[3];
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(FindFilterArgs) == 4);
static_assert(sizeof(CallFilterArgs) == 16 && offsetof(CallFilterArgs, arg) == 8 &&
              offsetof(CallFilterArgs, extra) == 12);
static_assert(sizeof(ProgressArgs) == 4);
static_assert(sizeof(CleanLayersArgs) == 8 && offsetof(CleanLayersArgs, tolerance) == 4);
static_assert(sizeof(UpdateLayersArgs) == 4);
static_assert(sizeof(UpdateViewArgs) == 8 && offsetof(UpdateViewArgs, document) == 4);
static_assert(sizeof(AddVertexArgs) == 20 && offsetof(AddVertexArgs, x) == 4 && offsetof(AddVertexArgs, isPoint) == 16);
static_assert(sizeof(AddEdgeArgs) == 40 && offsetof(AddEdgeArgs, vertexA) == 4 && offsetof(AddEdgeArgs, colour) == 12);
static_assert(offsetof(AddEdgeArgs, lineStyle) == 16 && offsetof(AddEdgeArgs, startWidth) == 24);
static_assert(offsetof(AddEdgeArgs, endWidth) == 32);
static_assert(sizeof(AddTriangleArgs) == 24 && offsetof(AddTriangleArgs, vertexC) == 12);
static_assert(offsetof(AddTriangleArgs, colour) == 16 && offsetof(AddTriangleArgs, flag) == 20);
static_assert(sizeof(AddTextArgs) == 8 && offsetof(AddTextArgs, text) == 4);
static_assert(sizeof(AddLayerArgs) == 8 && offsetof(AddLayerArgs, name) == 4);
static_assert(sizeof(AddInstanceArgs) == 76 && offsetof(AddInstanceArgs, layerIndex) == 8);
static_assert(offsetof(AddInstanceArgs, matrix) == 12);
static_assert(sizeof(DocumentOptionArgs) == 12 && offsetof(DocumentOptionArgs, value) == 4);
static_assert(offsetof(DocumentOptionArgs, flag) == 8);
static_assert(sizeof(BackgroundArgs) == 8 && offsetof(BackgroundArgs, colour) == 4);
static_assert(sizeof(AddViewArgs) == 8 && offsetof(AddViewArgs, viewKind) == 4);
static_assert(sizeof(VertexArrayArgs) == 12 && offsetof(VertexArrayArgs, count) == 4);
static_assert(offsetof(VertexArrayArgs, vertices) == 8);
static_assert(sizeof(EdgeArrayArgs) == 12 && offsetof(EdgeArrayArgs, edges) == 8);
static_assert(sizeof(TriangleArrayArgs) == 12 && offsetof(TriangleArrayArgs, triangles) == 8);
static_assert(sizeof(SolidBackgroundArgs) == 8 && offsetof(SolidBackgroundArgs, flag) == 4);
static_assert(sizeof(CameraArgs) == 88 && offsetof(CameraArgs, position) == 8 && offsetof(CameraArgs, target) == 32);
static_assert(offsetof(CameraArgs, bank) == 56 && offsetof(CameraArgs, lens) == 64);
static_assert(offsetof(CameraArgs, nearRange) == 72 && offsetof(CameraArgs, farRange) == 80);
// 68 bytes of fields; the compiler rounds the record to its doubles' 8.
static_assert(offsetof(LightArgs, name) == 4 && offsetof(LightArgs, position) == 8);
static_assert(offsetof(LightArgs, target) == 32 && offsetof(LightArgs, colour) == 56);
static_assert(offsetof(LightArgs, secondColour) == 60 && offsetof(LightArgs, last) == 64);
static_assert(sizeof(PrimitiveArgs) == 12 && offsetof(PrimitiveArgs, entity) == 8);
static_assert(sizeof(LinetypeArgs) == 20 && offsetof(LinetypeArgs, index) == 8);
static_assert(offsetof(LinetypeArgs, count) == 12 && offsetof(LinetypeArgs, dashLengths) == 16);
static_assert(sizeof(ExtentsArgs) == 56 && offsetof(ExtentsArgs, min) == 8 && offsetof(ExtentsArgs, max) == 32);
#endif
