// The sun marker of the orientation widget: the light symbol of the house
// document (layers 1 and 2, layer 3 its highlighted form, layer 0 the
// house) turned about the origin to the light's angles.
#include <cmath>

#include "angles.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

constexpr int HouseLayer = 0, SymbolLayer = 1, MarkerLayer = 2, HotMarkerLayer = 3;

}  // namespace

void ViewDocument::PlaceSunMarker(float azimuth, float elevation) {
    // A widget without its marker (its scene could not be loaded) has
    // nothing to turn.
    if (!layers || layers->layerCount <= HotMarkerLayer || layers->layers[MarkerLayer]->vertexCount == 0) return;
    Layer** layer = layers->layers;
    // Only the marker layers are shown, so only they turn.
    layer[HouseLayer]->visible = 0;
    layer[SymbolLayer]->visible = layer[MarkerLayer]->visible = layer[HotMarkerLayer]->visible = 1;

    const float origin[3] = {0.0f, 0.0f, 0.0f};
    const MeshVertex& v = layer[MarkerLayer]->vertices[0];
    float a0 = SegmentAngle(0.0f, 0.0f, v.x, v.y);
    if (a0 != azimuth) {
        const float up[3] = {0.0f, 0.0f, 1.0f};
        layers->Rotate(origin, up, azimuth - a0, layerMode, currentLayer, layersOffInWireframe != 0);
    }
    float e0 = HalfPi - SegmentAngle(0.0f, 0.0f, std::sqrt(v.x * v.x + v.y * v.y), v.z);
    if (e0 != elevation) {
        // About the horizontal axis across the marker's azimuth; a marker
        // standing on the zenith has no azimuth of its own and takes the
        // one asked for.
        float axis[3] = {-v.y, v.x, 0.0f};
        if (v.x == 0.0f && v.y == 0.0f) {
            axis[0] = -std::sin(azimuth);
            axis[1] = std::cos(azimuth);
        }
        layers->Rotate(origin, axis, elevation - e0, layerMode, currentLayer, layersOffInWireframe != 0);
    }
    ProjectAll();
    ComputeNormals();
    ComputeSmoothing(false);
    layer[HouseLayer]->visible = 1;
    layer[SymbolLayer]->visible = layer[MarkerLayer]->visible = lightVisible;
    layer[HotMarkerLayer]->visible = 0;
}
