// LayerList: the layers of a scene, with the scene's bounds in model space
// and on screen, the model matrix that turns the whole model, and the
// Previous/Next view history.
//
// It also drives the two-pass filling of a scene: BeginCounting, a whole
// pass in which every layer adder only counts, EndCounting (every layer
// sized exactly), then the pass that stores the records.
//
// The filters' host reads layerCount, layers, bounds and hostList by
// position, so the 32-bit layout is fixed (checked in layout_checks.cpp).
#pragma once

#include <cstdint>

#include "oc_object_list.h"

class Layer;
class LayerGroup;
class OCObject;
struct SceneProjection;
struct ViewCamera;

class LayerList {
public:
    int32_t hostObjectCount;
    OCObject** hostObjects;  // owned; the plug-in never fills it
    int32_t layerCount;
    int32_t layerCapacity;  // grows by half, ten at least (GrownCapacity)
    Layer** layers;         // owned
    int32_t groupCount;
    int32_t groupCapacity;       // grows by half, ten at least (GrownCapacity)
    LayerGroup** groups;         // owned
    uint32_t modelUnit;          // 1 Inches .. 20 Parsecs; 6 Meters
    uint32_t geometryPrecision;  // bits per saved coordinate: 32, 16, 12 or 8
    float bounds[6];             // all layers, model space
    float screenRect[4];         // counted layers on screen: xmin, xmax, ymin, ymax
    uint8_t partlyBehind;        // some counted layer lies partly behind the eye
    OCObjectList hostList;       // objects of the filters' host, destroyed with the list
    uint8_t hasPrimitiveLayers;
    float modelMatrix[16];  // rotation of the whole model, row vectors
    int32_t viewHistoryCount;
    int32_t viewHistoryIndex;
    ViewCamera* viewHistoryCameras;  // malloc-allocated, one camera per entry
    float* viewHistoryMatrices;      // malloc-allocated, 16 floats per entry
    uint8_t counting;                // counting pass on

    LayerList();
    ~LayerList();
    LayerList(const LayerList&) = delete;
    LayerList& operator=(const LayerList&) = delete;

    Layer* AddLayer(const char* name);
    Layer* AddPrimitivesLayer(const char* name);
    // A layer with its instance record. With a source index of -1 the
    // scene reader fills the record and builds the geometry; otherwise the
    // index and the matrix (the identity for null) are stored and the
    // geometry built at once.
    Layer* AddInstanceLayer(const char* name, int sourceIndex, const float matrix[16]);
    // Appends the group; the list owns it from then on.
    void AddGroup(LayerGroup* group);
    // A negative i counts from the end; false when out of range.
    bool RemoveLayer(int i);

    void UpdateBounds();
    void UpdateScreen(const SceneProjection& projection);
    void UpdateScreenRect(const SceneProjection& projection);
    // Turns the current positions of the shown layers (or all) about the
    // axis through p1 and p2.
    void Rotate(const float p1[3], const float p2[3], float angle, uint32_t layerMode, int currentLayer, bool all);
    void Transform(const float matrix[16], bool fromCaptured);
    void RestoreOriginalVertices();

    int CountVertices() const;
    int CountEdges() const;
    int CountTriangles() const;

    void SetOutlineStyle(uint32_t style);
    // Keeps every layer of lines alone (edges, no faces, none in its
    // primitives layer either) in wireframe, so that the solid render
    // modes, which draw only the edges of such layers, show its lines.
    void KeepLineLayersInWireframe();
    void ComputeNormals(bool inverseFaces);
    void ComputeSmoothing(bool flat);

    void AllocateExact();
    void BeginCounting();
    void EndCounting();

private:
    int SumOverLayers(int32_t Layer::*count) const;
};
