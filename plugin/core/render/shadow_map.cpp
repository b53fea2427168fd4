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
constexpr float Darkening = 0.65f;
// The depth a lit surface may lie behind the map's, in map pixels: one for
// rounding, plus the surface's depth change across a pixel (the tangent of
// its angle to the light; a lookup lands up to 0.71 pixel from the map
// sample it reads), held below that of a surface 84 degrees off the light.
constexpr float ConstantBiasPixels = 1.0f;
constexpr float SlopeBiasPixels = 1.0f;
constexpr float MaxBiasSlope = 10.0f;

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
            bool in = v.screenX > 0.0f && v.screenX < w && v.screenY > 0.0f && v.screenY < h &&
                      (v.depth > 0.0f || document->camera.parallel == 1);
            v.flags = in ? uint8_t(v.flags | VertexInView) : uint8_t(v.flags & ~VertexInView);
            marked += in ? 1 : 0;
        }
    }
    return marked > 0;
}

// The screen rectangle (left, top, right, bottom) of the marked vertices.
void MeasureMarked(const ViewDocument* document, float box[4]) {
    box[0] = box[1] = FLT_MAX;
    box[2] = box[3] = -FLT_MAX;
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
}

// Moves a parallel camera across its view, eye and target together, and
// scales it so that the screen rectangle fills the buffer less the margin.
// Unlike the view zoom it leaves the distance from eye to target alone: a
// parallel view's scale is focal / distance, so moving the target along the
// line of sight would undo the fit.
void FitParallelView(ViewCamera& camera, const float box[4], int32_t width, int32_t height) {
    float scale = camera.focal / camera.distance;  // pixels a unit
    float right = ((box[0] + box[2]) * 0.5f - camera.centreX - camera.panX) / scale;
    float up = (camera.centreY + camera.panY - (box[1] + box[3]) * 0.5f) / scale;
    const float across[3] = {-camera.sinAzimuth * right - camera.basis[0] * up,
                             camera.cosAzimuth * right - camera.basis[1] * up, camera.sinElevation * up};
    camera.eye.x += across[0];
    camera.eye.y += across[1];
    camera.eye.z += across[2];
    camera.target.x += across[0];
    camera.target.y += across[1];
    camera.target.z += across[2];
    camera.panX = camera.panY = 0.0f;
    float factor = FLT_MAX, w = box[2] - box[0], h = box[3] - box[1];
    if (w > 0.0f) factor = float(width - 2 * FitMargin) / w;
    if (h > 0.0f) factor = std::min(factor, float(height - 2 * FitMargin) / h);
    if (factor > 0.0f && factor < FLT_MAX) camera.focal *= factor;
}

// The light view: the scene seen along the light, then moved and zoomed
// onto the part visible in the current view. The sun is a direction, so
// the view is parallel whatever the current camera's projection: its rays
// all run along the light.
void PlaceLightView(ViewDocument* document, const SceneLight& light) {
    ViewCamera& camera = document->camera;
    camera.FitScene(document->Projection(), CmdFitMode1126);
    camera.azimuth = light.azimuth;
    camera.elevation = light.elevation;
    camera.parallel = 1;
    camera.Update(CameraAzimuthChanged | CameraElevationChanged | CameraMoveEye);
    document->ProjectAll();
    float box[4];
    MeasureMarked(document, box);
    FitParallelView(camera, box, document->bufferWidth, document->bufferHeight);
    document->ProjectAll();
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
                c[j] = {v.screenX, v.screenY, v.depth, {0.0f, 0.0f, 0.0f}};  // parallel: camera depth
            }
            scan.Fill<false>(c, ClampToBuffer(t.screenBox, width, height),
                             [&](int32_t x, int32_t r, float depth, const float*) {
                                 if (document->sectionCut == 1) {
                                     MeshVertex p = {};
                                     p.screenX = float(x) + 0.5f;  // d belongs to the pixel's centre
                                     p.screenY = float(r) + 0.5f;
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

bool ShadowMap::InShadow(int32_t x, int32_t y, float d, float facing, float viewing, uint8_t autoOriented,
                         const ViewCamera& camera) const {
    // A face seen from the side away from the sun lies in its own shadow.
    // With faces lit from either side the normal's direction means nothing:
    // the face is seen from the sun's side when the eye and the sun lie on
    // the same side of it.
    if (autoOriented == 0 ? facing <= 0.0f : facing * viewing >= 0.0f) return true;
    MeshVertex p = {};
    p.screenX = float(x) + 0.5f;  // d belongs to the pixel's centre
    p.screenY = float(y) + 0.5f;
    UnprojectAtDepth(p, camera, camera.parallel == 1 ? d : 1.0f / d);
    ProjectVertex(p, lightView, true);
    int32_t ix = TruncatePixel(p.screenX), iy = TruncatePixel(p.screenY);
    if (ix < 0 || ix >= width || iy < 0 || iy >= height) return false;
    float m = depths[size_t(iy) * size_t(width) + size_t(ix)];
    if (m == FLT_MAX) return false;
    // Slope-scaled bias: a surface turned by angle a from the light changes
    // its light-view depth by tan a map pixels' worth across one map pixel.
    float cosine = std::min(std::fabs(facing), 1.0f);
    float slope = cosine > 0.0f ? std::sqrt(1.0f - cosine * cosine) / cosine : MaxBiasSlope;
    float pixel = lightView.distance / lightView.focal;  // model units a map pixel
    float bias = pixel * (ConstantBiasPixels + SlopeBiasPixels * std::min(slope, MaxBiasSlope));
    // Only a surface nearer the sun casts a shadow: a receiver nearer than
    // the map (a lookup that fell just past a silhouette) stays lit.
    return p.depth - m > bias;
}

void DarkenPixel(uint32_t* pixel) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixel);
    for (int i = 0; i < 3; ++i) bytes[i] = uint8_t(float(bytes[i]) * Darkening);
}
