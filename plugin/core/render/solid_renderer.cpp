#include "solid_renderer.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "base_grid.h"
#include "layer.h"
#include "layer_list.h"
#include "near_clip.h"
#include "shadow_map.h"
#include "software_canvas.h"
#include "software_frame.h"
#include "solid_frame_events.h"
#include "solid_setup.h"
#include "solid_shading.h"
#include "stopwatch.h"
#include "triangle_scan.h"
#include "vector_math.h"
#include "view_document.h"
#include "view_projection.h"

namespace {

constexpr int32_t RendererStopwatch = 2;
constexpr int32_t FirstStepDisplayMs = 500;
constexpr int32_t StepDisplayMs = 200;
constexpr float OutlinePullPixels = 3.0f;  // outlines sit this many pixels' depth in front

// One pass over the solid layers, with what every triangle needs.
struct SolidPass {
    ViewDocument* document;
    SoftwareFrame& frame;
    Canvas& canvas;
    const FrameLight& light;
    const ShadowMap& map;
    TriangleScan& scan;
    float nearDepth;  // camera depth where triangles and outlines are cut
    int32_t stepThreshold;
};

// The screen length of a unit step in camera space at the vertex: how many
// pixels one unit of depth is worth there.
float ScreenStep(const MeshVertex& v, const ViewCamera& camera) {
    MeshVertex q = v;
    q.viewX -= 1.0f;
    q.viewY -= 1.0f;
    q.depth -= 1.0f;
    ProjectVertex(q, camera, false);
    return std::hypot(v.screenX - q.screenX, v.screenY - q.screenY);
}

// A depth-tested line pulled towards the eye by three pixels' worth of
// depth at each end, so that the surface filled afterwards leaves it.
void PulledLine(Canvas& canvas, const MeshVertex& a, float stepA, const MeshVertex& b, float stepB, uint8_t parallel) {
    canvas.penX = TruncatePixel(a.screenX);
    canvas.penY = TruncatePixel(a.screenY);
    canvas.penDepth = a.depth - OutlinePullPixels / stepA;
    canvas.DepthLineTo(TruncatePixel(b.screenX), TruncatePixel(b.screenY), b.depth - OutlinePullPixels / stepB,
                       parallel);
}

// The outline of side k (corner k to the next) of a triangle; a side that
// the section plane crosses ends on the plane, one the near plane crosses
// on that.
void OutlineSide(SolidPass& p, const Layer* layer, const MeshTriangle& t, int k) {
    const ViewCamera& camera = p.document->camera;
    MeshVertex a = layer->vertices[t.VertexOf(k)];
    MeshVertex b = layer->vertices[t.VertexOf((k + 1) % 3)];
    bool hiddenA = (a.flags & VertexHidden) != 0, hiddenB = (b.flags & VertexHidden) != 0;
    if ((t.flags & TriangleCut) && (hiddenA || hiddenB)) {
        if (hiddenA && hiddenB) return;
        MeshVertex crossing = SectionCrossing(a, b, p.document->clipPlane, camera);  // from the kept end to it
        if (hiddenA) a = b;
        b = crossing;
    }
    if (!ClipSegmentToNear(a, b, p.nearDepth, camera)) return;
    float stepA = ScreenStep(a, camera), stepB = ScreenStep(b, camera);
    if (!(stepA > 0.0f) || !(stepB > 0.0f)) return;
    PulledLine(p.canvas, a, stepA, b, stepB, camera.parallel);
}

// A direction from the vertex towards the eye: to the eye itself in
// perspective, against the line of sight in a parallel view.
std::array<float, 3> TowardsEye(const MeshVertex& v, const ViewCamera& camera, const FrameLight& light) {
    if (camera.parallel == 1) return {-light.view[0], -light.view[1], -light.view[2]};
    return {camera.eye.x - v.x, camera.eye.y - v.y, camera.eye.z - v.z};
}

// Fills one triangle in pass 0 (opaque: depth written) or 1 (blended).
void FillTriangle(SolidPass& p, const Layer* layer, int index, int pass) {
    const MeshTriangle& t = layer->triangles[index];
    const ViewCamera& camera = p.document->camera;
    bool parallel = camera.parallel == 1, base = IsBaseLayer(layer), cut = (t.flags & TriangleCut) != 0;
    const float face[3] = {t.nx, t.ny, t.nz};
    ClipCorner corners[4];
    for (int j = 0; j < 3; ++j) {
        // Layers not smoothed yet have no corner normals: the face's serves.
        const float* n = layer->cornerNormals ? &layer->cornerNormals[index * 9 + j * 3] : face;
        corners[j] = {layer->vertices[t.VertexOf(j)], {n[0], n[1], n[2]}};
    }
    int count = 3;
    if (t.flags & TriangleNearCut) {
        const ClipCorner whole[3] = {corners[0], corners[1], corners[2]};
        count = ClipTriangleToNear(whole, p.nearDepth, camera, corners);
    }
    float opacity = layer->opacity;
    bool opaque = opacity >= 1.0f;
    bool shadows = p.map.Exists() && (!base || camera.cosElevation > 0.0f);
    float facing = shadows ? Dot3(face, p.light.light.direction) : 0.0f;
    float viewing = shadows ? Dot3(face, TowardsEye(layer->vertices[t.VertexOf(0)], camera, p.light).data()) : 0.0f;
    uint8_t autoOriented = p.frame.autoOrientedFaces;
    float* depth = p.frame.depthBuffer;
    int32_t width = p.document->bufferWidth;
    auto shade = [&](int32_t x, int32_t r, float d, const float* n) {
        if (cut) {
            MeshVertex m = {};
            m.screenX = float(x) + 0.5f;  // d belongs to the pixel's centre
            m.screenY = float(r) + 0.5f;
            UnprojectAtDepth(m, camera, parallel ? d : 1.0f / d);
            float point[3];
            GetPosition(m, point);
            if (!(PlaneDistance(p.document->clipPlane, point) > 0.0f)) return;
        }
        float& z = depth[size_t(r) * size_t(width) + size_t(x)];
        if (parallel ? !(d < z) : !(d > z)) return;
        float rgb[3];
        if (base) {
            for (int i = 0; i < 3; ++i) rgb[i] = float((t.colour >> (8 * i)) & 0xFF);
        } else {
            ShadeColour(t.colour, LightValue(n, p.light, opaque, autoOriented), n, p.light, rgb);
        }
        uint32_t* pixel = p.canvas.Pixel(x, r);
        if (pass == 0) {
            z = d;
            *pixel = uint32_t(ToColourByte(rgb[0])) << 16 | uint32_t(ToColourByte(rgb[1])) << 8 |
                     uint32_t(ToColourByte(rgb[2]));
        } else {
            uint8_t* bytes = reinterpret_cast<uint8_t*>(pixel);  // blue, green, red
            for (int i = 0; i < 3; ++i) bytes[i] = BlendByte(rgb[2 - i], bytes[i], opacity);
        }
        if (shadows && p.map.InShadow(x, r, d, facing, viewing, autoOriented, camera)) DarkenPixel(pixel);
    };
    auto toScan = [&](const ClipCorner& c) {
        return ScanCorner{c.v.screenX, c.v.screenY, parallel ? c.v.depth : 1.0f / c.v.depth, {c.n[0], c.n[1], c.n[2]}};
    };
    // The part in front of the near plane as a fan; its triangles share
    // sides, which the scan draws once.
    ScanBox box = ClampToBuffer(t.screenBox, width, p.document->bufferHeight);
    for (int f = 1; f + 1 < count; ++f) {
        const ScanCorner c[3] = {toScan(corners[0]), toScan(corners[f]), toScan(corners[f + 1])};
        p.scan.Fill<true>(c, box, shade);
    }
}

// After a drawn triangle: false when Esc ended the frame. A long frame is
// shown as it grows, first after half a second, then five times a second.
bool AfterTriangle(SolidPass& p) {
    SolidFrameEvents* events = p.frame.events;
    if (!events) return true;
    if (events->EscapeAfterTriangle()) return false;
    if (StopwatchMs(RendererStopwatch, 0) > p.stepThreshold && events->CanShowUnfinished()) {
        p.stepThreshold = StepDisplayMs;
        events->ShowUnfinished(p.canvas, p.document->bufferWidth, p.document->bufferHeight, p.document->viewWidth,
                               p.document->viewHeight);
        StopwatchMs(RendererStopwatch, 1);
    }
    return true;
}

// Pass 0 draws the opaque layers, pass 1 blends the others. False when the
// frame was ended.
bool DrawPass(SolidPass& p, int pass) {
    LayerList* list = p.document->layers;
    bool outlines = p.frame.outlines == 1;
    for (int i = 0; i < list->layerCount; ++i) {
        const Layer* layer = list->layers[i];
        bool inPass = pass == 0 ? layer->opacity >= 1.0f : layer->opacity != 1.0f;
        if (!inPass || !IsSolidLayer(p.document, i)) continue;
        for (int k = 0; k < layer->triangleCount; ++k) {
            const MeshTriangle& t = layer->triangles[k];
            if (!(t.flags & TriangleDrawn)) continue;
            for (int side = 0; outlines && !IsBaseLayer(layer) && side < 3; ++side) {
                if (!(t.Corner(side) & CornerEdgeHidden)) OutlineSide(p, layer, t, side);
            }
            FillTriangle(p, layer, k, pass);
            if (!AfterTriangle(p)) return false;
        }
    }
    return true;
}

// The base layer is opaque seen from above or edge-on, half transparent
// from below.
void SetBaseOpacity(ViewDocument* document) {
    LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        Layer* layer = list->layers[i];
        if (IsBaseLayer(layer) && layer->hasGeometry)
            layer->opacity = BaseSeenFromBelow(document->camera) ? 0.5f : 1.0f;
    }
}

bool FrameCanDraw(const ViewDocument* document, const SoftwareFrame& frame) {
    const Canvas* canvas = frame.canvas;
    return document->layers && canvas && canvas->bits && frame.depthBuffer && document->bufferWidth > 0 &&
           document->bufferHeight > 0 && canvas->width >= document->bufferWidth &&
           canvas->height >= document->bufferHeight;
}

}  // namespace

void RenderSolid(ViewDocument* document, SoftwareFrame& frame) {
    if (!FrameCanDraw(document, frame)) return;
    StopwatchMs(RendererStopwatch, 1);
    SolidFrameEvents* events = frame.events;
    bool waiting = events && frame.frameFocusCheck == 1 && events->BeginWait();
    FrameLight light = SetUpFrameLight(frame.light, frame.lightVisible, document->camera);
    Canvas& canvas = *frame.canvas;
    if (frame.outlines == 1) {
        canvas.depthBuffer = frame.depthBuffer;
        canvas.depthRowWidth = document->bufferWidth;
        canvas.penColour = 0;
    }
    SetBaseOpacity(document);
    TriangleScan scan(document->bufferHeight);
    ShadowMap map;
    if (frame.shadows == 1 && map.Build(document, light.light, scan)) {
        frame.workCamera = map.lightView;
        frame.shadowMap = map.depths.data();
    }
    float nearDepth = NearPlaneDepth(document);
    SetUpSolidTriangles(document, frame.backFaceCulling, light.view, nearDepth);
    bool parallel = document->camera.parallel == 1;
    std::fill(frame.depthBuffer, frame.depthBuffer + size_t(document->bufferWidth) * size_t(document->bufferHeight),
              parallel ? FLT_MAX : 0.0f);
    SolidPass pass = {document, frame, canvas, light, map, scan, nearDepth, FirstStepDisplayMs};
    if (DrawPass(pass, 0)) DrawPass(pass, 1);
    frame.shadowMap = nullptr;
    if (waiting) events->EndWait();
}
