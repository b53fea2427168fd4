#include "shadow_map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "command_ids.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_light.h"
#include "software_frame.h"
#include "solid_setup.h"
#include "triangle_scan.h"
#include "vector_math.h"
#include "view_document.h"
#include "view_projection.h"

namespace {

constexpr uint8_t VertexInView = 0x01;  // scratch mark of the map pass
constexpr int32_t FitMargin = 3;        // pixels left around the visible part
constexpr float BiasPixels = 10.0f;     // light-view pixels of depth tolerated
constexpr float Darkening = 0.65f;

// The layers that cast and receive shadows: the scene, not the base.
bool CastsShadow(const ViewDocument* document, int index) {
    const Layer* layer = document->layers->layers[index];
    return !IsBaseLayer(layer) && layer->alwaysWireframe == 0 &&
           layer->IsShown(document->layerMode, index == document->currentLayer);
}

// Marks the vertices of the casting layers that lie in the current view;
// false when there is none.
bool MarkVisibleVertices(ViewDocument* document) {
    int marked = 0;
    float w = float(document->bufferWidth), h = float(document->bufferHeight);
    LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        if (!CastsShadow(document, i)) continue;
        Layer* layer = list->layers[i];
        for (int k = 0; k < layer->vertexCount; ++k) {
            MeshVertex& v = layer->vertices[k];
            bool in = v.screenX > 0.0f && v.screenX < w && v.screenY > 0.0f && v.screenY < h && v.depth > 0.0f;
            v.flags = in ? uint8_t(v.flags | VertexInView) : uint8_t(v.flags & ~VertexInView);
            marked += in ? 1 : 0;
        }
    }
    return marked > 0;
}

// The screen rectangle (left, top, right, bottom) of the marked vertices,
// truncated.
void MeasureMarked(const ViewDocument* document, int32_t rect[4]) {
    float box[4] = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    const LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        if (!CastsShadow(document, i)) continue;
        const Layer* layer = list->layers[i];
        for (int k = 0; k < layer->vertexCount; ++k) {
            const MeshVertex& v = layer->vertices[k];
            if (!(v.flags & VertexInView)) continue;
            box[0] = std::min(box[0], v.screenX);
            box[1] = std::min(box[1], v.screenY);
            box[2] = std::max(box[2], v.screenX);
            box[3] = std::max(box[3], v.screenY);
        }
    }
    for (int i = 0; i < 4; ++i) rect[i] = TruncatePixel(box[i]);
}

// The light view: the scene fitted, seen along the light, then zoomed on
// the part visible in the current view.
void PlaceLightView(ViewDocument* document, const SceneLight& light) {
    ViewCamera& camera = document->camera;
    camera.FitScene(document, CmdFitMode1126);
    camera.azimuth = light.azimuth;
    camera.elevation = light.elevation;
    camera.Update(CameraAzimuthChanged | CameraElevationChanged | CameraMoveEye);
    document->ProjectAll();
    int32_t rect[4];
    MeasureMarked(document, rect);
    // The zoom takes view pixels, which are two buffer pixels in double
    // resolution: the rectangle is halved for it and doubled by it.
    if (document->antiAliasing == 1) {
        for (int32_t& v : rect) v /= 2;
    }
    document->ZoomToRectangle(ScreenRect{rect[0], rect[1], rect[2], rect[3]}, FitMargin);
}

}  // namespace

int ShadowMap::Build(ViewDocument* document, const SceneLight& light, TriangleScan& scan) {
    depths.clear();
    if (!MarkVisibleVertices(document)) return 0;
    const ViewCamera kept = document->camera;
    PlaceLightView(document, light);
    lightView = document->camera;
    width = document->bufferWidth;
    height = document->bufferHeight;
    depths.assign(size_t(width) * size_t(height), FLT_MAX);
    bool parallel = lightView.parallel == 1;
    LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        Layer* layer = list->layers[i];
        if (!CastsShadow(document, i) || layer->triangleCount == 0 || !ReachesBuffer(layer, width, height)) continue;
        for (int k = 0; k < layer->triangleCount; ++k) {
            MeshTriangle& t = layer->triangles[k];
            ComputeScreenBox(layer, t);
            bool on = BoxOverlapsBuffer(t.screenBox, width, height);
            t.flags = on ? uint8_t(t.flags | TriangleDrawn) : uint8_t(t.flags & ~TriangleDrawn);
            if (!on) continue;
            ScanCorner c[3];
            for (int j = 0; j < 3; ++j) {
                const MeshVertex& v = layer->vertices[t.VertexOf(j)];
                c[j] = {v.screenX, v.screenY, parallel ? v.depth : 1.0f / v.depth, {0.0f, 0.0f, 0.0f}};
            }
            scan.Fill<false>(c, ClampToBuffer(t.screenBox, width, height),
                             [&](int32_t x, int32_t r, float d, const float*) {
                                 float depth = parallel ? d : 1.0f / d;
                                 if (document->sectionCut == 1) {
                                     MeshVertex p = {};
                                     p.screenX = float(x);
                                     p.screenY = float(r);
                                     UnprojectAtDepth(p, lightView, depth);
                                     float point[3];
                                     GetPosition(p, point);
                                     if (!(PlaneDistance(document->clipPlane, point) > 0.0f))
                                         return;  // cut away: casts nothing
                                 }
                                 float& m = depths[size_t(r) * size_t(width) + size_t(x)];
                                 m = std::min(m, depth);
                             });
        }
    }
    document->camera = kept;
    document->ProjectAll();
    return 1;
}

bool ShadowMap::InShadow(int32_t x, int32_t y, float d, float facing, uint8_t autoOriented,
                         const ViewCamera& camera) const {
    if (autoOriented == 0 && facing <= 0.0f) return true;
    MeshVertex p = {};
    p.screenX = float(x);
    p.screenY = float(y);
    UnprojectAtDepth(p, camera, camera.parallel == 1 ? d : 1.0f / d);
    ProjectVertex(p, lightView, true);
    int32_t ix = TruncatePixel(p.screenX), iy = TruncatePixel(p.screenY);
    if (ix < 0 || ix >= width || iy < 0 || iy >= height) return false;
    float m = depths[size_t(iy) * size_t(width) + size_t(ix)];
    if (m == FLT_MAX) return false;
    // The screen length of a unit step in light-view space gives the depth
    // that ten light-view pixels span.
    MeshVertex q = p;
    q.viewX -= 1.0f;
    q.viewY -= 1.0f;
    q.depth -= 1.0f;
    ProjectVertex(q, lightView, false);
    float pixels = std::hypot(p.screenX - q.screenX, p.screenY - q.screenY);
    return pixels > 0.0f && std::fabs(p.depth - m) > BiasPixels / pixels;
}

void DarkenPixel(uint32_t* pixel) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixel);
    for (int i = 0; i < 3; ++i) bytes[i] = uint8_t(float(bytes[i]) * Darkening);
}
