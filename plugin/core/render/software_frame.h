// SoftwareFrame: what one software frame draws into, and the document
// options its passes obey, beside the fields of ViewDocument they read
// directly (layers, camera, layerMode, currentLayer, layersOffInWireframe,
// sectionCut, clipPlane, antiAliasing, the view and buffer sizes). The
// render frame fills it from its document before each frame.
#pragma once

#include <cfloat>
#include <cstdint>

#include "layer.h"
#include "scene_light.h"
#include "view_camera.h"
#include "view_projection.h"

struct Canvas;
class SolidFrameEvents;

struct SoftwareFrame {
    Canvas* canvas = nullptr;      // at least bufferWidth x bufferHeight
    float* depthBuffer = nullptr;  // bufferWidth x bufferHeight floats
    uint32_t renderMode = 1012;    // 1011 wireframe, 1012 solid, 1108 OpenGL
    uint8_t lightVisible = 1;      // 0: the light comes from the viewer
    uint8_t shadows = 0;
    uint8_t outlines = 0;
    uint8_t backFaceCulling = 0;
    uint8_t autoOrientedFaces = 1;  // faces lit from either side
    uint8_t frameFocusCheck = 1;    // a long frame shows the wait cursor
    SceneLight light;
    float visibleBounds[6] = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
    // Written by the solid frame: the light view of its shadow map, and the
    // map itself while the frame runs (null otherwise).
    ViewCamera workCamera = {};
    float* shadowMap = nullptr;
    SolidFrameEvents* events = nullptr;  // the viewer's side of a long frame; may be null
};

// The base layer, the ground grid the render frame adds for one frame, is
// the only layer with ignoreSection set.
inline bool IsBaseLayer(const Layer* layer) { return layer->ignoreSection == 1; }

// Whether a layer may come near the buffer (one pixel of slack). A layer
// reaching behind the eye may, whatever its screen bounds say: they hold
// only the vertices in front, and a side running from behind the eye can
// cross the whole view.
inline bool ReachesBuffer(const Layer* layer, int32_t bufferWidth, int32_t bufferHeight) {
    const float* s = layer->screenBounds;
    return layer->partlyBehind == 1 ||
           !(s[0] > float(bufferWidth) + 1.0f || s[1] < -1.0f || s[2] > float(bufferHeight) + 1.0f || s[3] < -1.0f);
}

// The point where the segment a-b crosses the section plane, projected with
// the camera: where a line with one end cut away stops.
inline MeshVertex SectionCrossing(const MeshVertex& a, const MeshVertex& b, const float plane[4],
                                  const ViewCamera& camera) {
    float pa[3], pb[3], cross[3];
    GetPosition(a, pa);
    GetPosition(b, pb);
    IntersectLinePlane(cross, plane, pa, pb);
    MeshVertex c = {};
    SetPosition(c, cross);
    ProjectVertex(c, camera, true);
    return c;
}
