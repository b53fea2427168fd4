/*
 * Owns the layers and groups of a scene and runs the operations that span them: adding and
 * removing, bounds, projection, moving vertices, normals and the two-pass filling. Most of the
 * work is a loop that hands each layer its own part, after which the list merges the results into
 * its own box, screen rectangle or totals. Filling goes through BeginCounting, a first run of the
 * adders, EndCounting and an identical second run; the layers look at the list's counting flag to
 * know which run they are in. Nothing is refreshed automatically, so after vertices move the
 * bounds, normals and screen values must be computed again.
 */
#include "layer_list.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bounding_box.h"
#include "checked_alloc.h"
#include "identity_matrix.h"
#include "instance_record.h"
#include "layer.h"
#include "layer_group.h"
#include "oc_object.h"
#include "parallel_tasks.h"
#include "record_array.h"
#include "scene_projection.h"
#include "view_projection.h"

LayerList::LayerList() : hostList(100) {
    hostObjectCount = 0;
    hostObjects = nullptr;
    layerCount = layerCapacity = 0;
    layers = nullptr;
    groupCount = groupCapacity = 0;
    groups = nullptr;
    modelUnit = 6;
    geometryPrecision = 32;
    BoundingBox::Reset(bounds);
    screenRect[0] = screenRect[2] = FLT_MAX;
    screenRect[1] = screenRect[3] = -FLT_MAX;
    partlyBehind = 0;
    hasPrimitiveLayers = 0;
    SetIdentityMatrix(modelMatrix);
    viewHistoryCount = 0;
    // No entry is current while the history is empty.
    viewHistoryIndex = -1;
    viewHistoryCameras = nullptr;
    viewHistoryMatrices = nullptr;
    counting = 0;
}

// Groups may be deleted after the layers they list, because a group's destructor frees only its
// pointer arrays and attributes and does not touch its members.
LayerList::~LayerList() {
    for (int i = 0; i < layerCount; ++i) delete layers[i];
    std::free(layers);
    for (int i = 0; i < groupCount; ++i) delete groups[i];
    std::free(groups);
    for (int i = 0; i < hostObjectCount; ++i) delete hostObjects[i];
    std::free(hostObjects);
    hostList.DeleteObjectList();
    std::free(viewHistoryCameras);
    std::free(viewHistoryMatrices);
}

Layer* LayerList::AddLayer(const char* name) {
    // Only the array of pointers may move when it grows; the layers themselves stay where they
    // are, so pointers to them remain valid.
    if (layerCount == layerCapacity) {
        layerCapacity = GrownCapacity(layerCapacity);
        layers = static_cast<Layer**>(CheckedRealloc(layers, sizeof(Layer*) * size_t(layerCapacity)));
    }
    Layer* layer = new Layer(layerCount, name);
    layer->SetOwner(this);
    layers[layerCount++] = layer;
    layer->instance = nullptr;
    return layer;
}

Layer* LayerList::AddPrimitivesLayer(const char* name) {
    Layer* layer = AddLayer(name);
    layer->primitivesOnly = 1;
    hasPrimitiveLayers = 1;
    return layer;
}

Layer* LayerList::AddInstanceLayer(const char* name, int sourceIndex, const float matrix[16]) {
    Layer* layer = AddLayer(name);
    InstanceRecord* record = new InstanceRecord();
    record->owner = this;
    layer->instance = record;
    // With -1 the layer comes back with an empty record and no geometry: the caller fills in the
    // name, source and matrix and then builds it.
    if (sourceIndex == -1) return layer;
    // The instance keeps the layer's name, cut to its own 40-byte field.
    size_t n = strnlen(layer->name, sizeof(record->name) - 1);
    // A layer name can have 42 characters and this field holds 39 and the terminator, so the last
    // three of a full name are dropped.
    std::memcpy(record->name, layer->name, n);
    record->name[n] = '\0';
    record->sourceLayer = sourceIndex;
    if (matrix) std::memcpy(record->matrix, matrix, sizeof(record->matrix));
    else SetIdentityMatrix(record->matrix);
    // Needs the owner, source and matrix set above. The result is not passed on: if the source is
    // not another layer of the list, the caller still gets the layer, only empty.
    layer->BuildInstanceGeometry();
    return layer;
}

// The list takes ownership: its destructor deletes the group, so the caller must not.
void LayerList::AddGroup(LayerGroup* group) {
    if (groupCount == groupCapacity) {
        groupCapacity = GrownCapacity(groupCapacity);
        groups = static_cast<LayerGroup**>(CheckedRealloc(groups, sizeof(LayerGroup*) * size_t(groupCapacity)));
    }
    groups[groupCount++] = group;
}

bool LayerList::RemoveLayer(int i) {
    // Negative positions count from the end: in a list of 5 layers, -1 becomes 4 and -5 becomes 0,
    // while -6 stays negative and is refused.
    if (i < 0) i += layerCount;
    if (i < 0 || i >= layerCount) return false;
    delete layers[i];
    // Closes the gap and keeps the order: removing 1 from A, B, C, D leaves A, C, D.
    for (int k = i; k + 1 < layerCount; ++k) layers[k] = layers[k + 1];
    if (--layerCount == 0) {
        std::free(layers);
        layers = nullptr;
        // The capacity must drop to 0 together with the pointer, or the next AddLayer would see
        // free slots and write through null.
        layerCapacity = 0;
    }
    return true;
}

void LayerList::UpdateBounds() {
    BoundingBox::Reset(bounds);
    for (int i = 0; i < layerCount; ++i) {
        // True takes in the vertices hidden by the section cut, so cutting the model does not
        // change its extent.
        layers[i]->UpdateBounds(true);
        BoundingBox::AddLayerBounds(bounds, layers[i]);
    }
}

void LayerList::UpdateScreen(const SceneProjection& projection) {
    // The layers go first, because the rectangle is merged from the screen bounds and behind marks
    // they store here.
    for (int i = 0; i < layerCount; ++i) layers[i]->UpdateScreen(projection);
    UpdateScreenRect(projection);
}

// Reads only what the layers stored at their last projection, so a change of layer mode or current
// layer needs just this call and no new projection.
void LayerList::UpdateScreenRect(const SceneProjection& projection) {
    screenRect[0] = screenRect[2] = FLT_MAX;
    screenRect[1] = screenRect[3] = -FLT_MAX;
    partlyBehind = 0;
    for (int i = 0; i < layerCount; ++i) {
        const Layer* layer = layers[i];
        // Hidden layers drawn in wireframe occupy the screen as well.
        bool counted =
            projection.layersOffInWireframe || layer->IsShown(projection.layerMode, i == projection.currentLayer);
        if (!counted) continue;
        if (layer->partlyBehind == 1) partlyBehind = 1;
        const float* s = layer->screenBounds;
        // A layer with nothing on screen still has its inverted box, FLT_MAX to -FLT_MAX, and so
        // changes none of the four sides.
        if (screenRect[0] > s[0]) screenRect[0] = s[0];
        if (screenRect[1] < s[1]) screenRect[1] = s[1];
        if (screenRect[2] > s[2]) screenRect[2] = s[2];
        if (screenRect[3] < s[3]) screenRect[3] = s[3];
    }
}

// Without all, only the layers shown in the given mode turn, and the others stay where they were
// relative to the axis.
void LayerList::Rotate(const float p1[3], const float p2[3], float angle, uint32_t layerMode, int currentLayer,
                       bool all) {
    for (int i = 0; i < layerCount; ++i) {
        Layer* layer = layers[i];
        if (!all && !layer->IsShown(layerMode, i == currentLayer)) continue;
        for (int k = 0; k < layer->vertexCount; ++k) {
            MeshVertex& v = layer->vertices[k];
            float p[3];
            GetPosition(v, p);
            RotatePointAboutAxis(p, p1, p2, angle);
            SetPosition(v, p);
        }
    }
}

void LayerList::Transform(const float matrix[16], bool fromCaptured) {
    for (int i = 0; i < layerCount; ++i) {
        Layer* layer = layers[i];
        for (int k = 0; k < layer->vertexCount; ++k) {
            if (fromCaptured) TransformVertexFromOriginal(layer->vertices[k], matrix);
            else TransformVertex(layer->vertices[k], matrix);
        }
    }
}

void LayerList::RestoreOriginalVertices() {
    for (int i = 0; i < layerCount; ++i) {
        Layer* layer = layers[i];
        for (int k = 0; k < layer->vertexCount; ++k) {
            MeshVertex& v = layer->vertices[k];
            v.x = v.origX;
            v.y = v.origY;
            v.z = v.origZ;
        }
    }
}

// The member pointer selects which count is added up. During the counting pass the total is that
// of the records counted so far, before any is stored.
int LayerList::SumOverLayers(int32_t Layer::*count) const {
    int total = 0;
    for (int i = 0; i < layerCount; ++i) total += layers[i]->*count;
    return total;
}

int LayerList::CountVertices() const { return SumOverLayers(&Layer::vertexCount); }

int LayerList::CountEdges() const { return SumOverLayers(&Layer::edgeCount); }

int LayerList::CountTriangles() const { return SumOverLayers(&Layer::triangleCount); }

void LayerList::SetOutlineStyle(uint32_t style) {
    for (int i = 0; i < layerCount; ++i) layers[i]->SetOutlineStyle(style);
}

// Picks layers that have edges but no triangles, neither their own nor in the linked primitives
// layer, and marks both of the pair so that they are treated alike. The mark is only set here,
// never cleared, so a layer that gains triangles later keeps it.
void LayerList::KeepLineLayersInWireframe() {
    for (int i = 0; i < layerCount; ++i) {
        Layer* layer = layers[i];
        const Layer* primitives = layer->primitivesLayer;
        bool lines = layer->edgeCount > 0 && layer->triangleCount == 0 && layer->primitivesOnly == 0 &&
                     layer->ignoreSection == 0 && (!primitives || primitives->triangleCount == 0);
        if (!lines) continue;
        layer->alwaysWireframe = 1;
        if (layer->primitivesLayer) layer->primitivesLayer->alwaysWireframe = 1;
    }
}

namespace {

// Below this many triangles a pass over the layers costs less than
// starting threads for it.
constexpr int64_t SpreadFromTriangles = 65536;

// Runs pass on every layer. Each layer's normals and smoothing depend on
// that layer alone, so a large scene has its layers done on several cores
// at once, the largest first to keep the threads evenly busy; the result
// is the same as one layer after the other.
void EachLayer(Layer** layers, int count, const std::function<void(Layer&)>& pass) {
    // Summed in 64 bits, since the total over many layers can exceed what one 32-bit count holds.
    int64_t triangles = 0;
    for (int i = 0; i < count; ++i) triangles += layers[i]->triangleCount;
    if (count < 2 || triangles < SpreadFromTriangles) {
        for (int i = 0; i < count; ++i) pass(*layers[i]);
        return;
    }
    // Sorts a copy of the pointers, because positions in the list itself must not change. Layers
    // of 10, 50000 and 20000 triangles total 70010, enough to spread, and are taken as 50000,
    // 20000, 10.
    std::vector<Layer*> order(layers, layers + count);
    std::stable_sort(order.begin(), order.end(),
                     [](const Layer* a, const Layer* b) { return a->triangleCount > b->triangleCount; });
    // Several calls of pass may run at once, so it must change nothing but the layer it is given.
    // The tasks use order and pass by reference, so both must outlive the last task.
    RunTasks(count, [&](int i) { pass(*order[size_t(i)]); });
}

}  // namespace

void LayerList::ComputeNormals(bool inverseFaces) {
    EachLayer(layers, layerCount, [inverseFaces](Layer& layer) { layer.ComputeNormals(inverseFaces); });
}

void LayerList::ComputeSmoothing(bool flat) {
    EachLayer(layers, layerCount, [flat](Layer& layer) { layer.ComputeSmoothing(flat); });
    // Released once after the whole pass, so that one layer can reuse the lists of the one before.
    Layer::ReleaseSmoothingLists();
}

// Whatever records the layers held are freed; only their counts survive, as the new capacities.
void LayerList::AllocateExact() {
    for (int i = 0; i < layerCount; ++i) layers[i]->AllocateExact();
}

// The counts are not cleared here, so counting continues from what each layer already holds; a new
// layer starts at 0.
void LayerList::BeginCounting() { counting = 1; }

// From here the adders store. A layer that counted 120 vertices now has room for 121 and a count
// of 0, ready for the second run.
void LayerList::EndCounting() {
    counting = 0;
    AllocateExact();
}
