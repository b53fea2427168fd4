// The operations that the viewer's commands, tools, panel and the drawing
// capture apply to a document as a whole: projection, bounds, zooming,
// layer display, picking, normals and smoothing.
#include <cfloat>
#include <cmath>

#include "angles.h"
#include "bounding_box.h"
#include "command_ids.h"
#include "layer.h"
#include "layer_list.h"
#include "vector_math.h"
#include "view_document.h"
#include "view_projection.h"
#include "viewer_state.h"

namespace {

constexpr int PanelWidth = 190;     // the control panel's strip, view pixels
constexpr float FitMargin = 10.0f;  // pixels left between picture and border

// Whether the control panel covers the left of the view.
bool PanelOpen() { return Viewer().PanelPage != PanelClosed; }

}  // namespace

// The camera goes in as a pointer to the document's own member, so the result sees later camera
// changes and must not outlive the document.
SceneProjection ViewDocument::Projection() const {
    SceneProjection p;
    p.camera = &camera;
    p.layers = layers;
    p.clipPlane = clipPlane;
    p.sectionCut = sectionCut;
    p.layersOffInWireframe = layersOffInWireframe;
    p.layerMode = layerMode;
    p.currentLayer = currentLayer;
    p.bufferWidth = bufferWidth;
    p.bufferHeight = bufferHeight;
    return p;
}

void ViewDocument::ProjectAll() {
    // While the left button drags an OpenGL view, its frame projects by
    // itself.
    const ViewerState& viewer = Viewer();
    if (viewer.LeftButtonDown == 1 && viewer.CurrentDocument == this && renderMode == RenderModeOpenGL) return;
    if (layers) layers->UpdateScreen(Projection());
    // Path points belong to no layer, so they are taken through camera space here, one by one.
    for (int i = 0; i < pathPointCount; ++i) ProjectVertex(pathPoints[i], camera, true);
}

// A bad index or a document without layers counts as not shown. With layersOffInWireframe set,
// every valid index counts as shown, whatever the layer mode.
bool ViewDocument::IsLayerShown(int i) const {
    if (!layers || i < 0 || i >= layers->layerCount) return false;
    return layersOffInWireframe || layers->layers[i]->IsShown(layerMode, i == currentLayer);
}

// Rebuilds the box from empty, so a layer that is no longer shown stops counting. ZoomExtents
// reads this box without refreshing it, so a change of visibility, mode or current layer has to
// come through here first.
void ViewDocument::UpdateVisibleBounds() {
    BoundingBox::Reset(visibleBounds);
    for (int i = 0; layers && i < layers->layerCount; ++i) {
        if (!IsLayerShown(i)) continue;
        Layer* layer = layers->layers[i];
        layer->UpdateBounds(false);
        BoundingBox::AddLayerBounds(visibleBounds, layer);
    }
    for (int i = 0; i < pathPointCount; ++i) {
        float p[3];
        GetPosition(pathPoints[i], p);
        BoundingBox::AddPoint(visibleBounds, p);
    }
}

void ViewDocument::UpdateScreenBounds() {
    if (layers) layers->UpdateScreenRect(Projection());
}

// Moves the target to the rectangle's centre and scales focal so that the tighter direction fits
// the buffer less its margins.
void ViewDocument::ZoomToRectangle(const ScreenRect& view, int margin) {
    ScreenRect r = view;
    // With antiAliasing at 1 the view's coordinates are doubled to match the buffer; margin is not
    // doubled and counts buffer pixels.
    if (antiAliasing == 1) r = ScreenRect{2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom};
    MeshVertex centre = {};
    centre.screenX = float(r.left + r.right) * 0.5f;
    centre.screenY = float(r.top + r.bottom) * 0.5f;
    // Finds the model point under the centre, on the plane through the present target.
    UnprojectVertex(centre, camera, false);
    // A parallel view shifts the eye by the same vector, which keeps the viewing direction; it has
    // to be computed before the target is overwritten. In perspective the eye stays and looks
    // towards the new target.
    if (camera.parallel == 1) {
        camera.eye.x += centre.x - camera.target.x;
        camera.eye.y += centre.y - camera.target.y;
        camera.eye.z += centre.z - camera.target.z;
    }
    camera.target.x = centre.x;
    camera.target.y = centre.y;
    camera.target.z = centre.z;
    // A rectangle without width (or height) bounds nothing in that
    // direction; one without either keeps the zoom.
    float factor = FLT_MAX;
    int w = r.right - r.left, h = r.bottom - r.top;
    // In an 800 x 600 buffer with margin 10, a 200 x 100 rectangle gives 780 / 200 = 3.9 and 580 /
    // 100 = 5.8; the smaller, 3.9, keeps both directions inside.
    if (w > 0) factor = float(bufferWidth - 2 * margin) / float(w);
    if (h > 0) factor = std::fmin(factor, float(bufferHeight - 2 * margin) / float(h));
    // Margins that use up the buffer make the factor zero or negative, which would collapse or
    // mirror the picture.
    if (factor > 0.0f && factor < FLT_MAX) camera.focal *= factor;
    ProjectAll();
    camera.FitVisibleLayers(Projection());
    camera.Update(CameraFromEyeTarget);
    ProjectAll();
}

// The zoom factor that brings the farthest side of the shown picture 10
// pixels inside the part of the buffer the panel leaves free; FLT_MAX when
// nothing bounds it (no picture, or a picture on the very centre).
float ViewDocument::ExtentsFactor() const {
    // The rectangle holds low and high x, then low and high y, from the last projection, so it
    // must be current. The caller makes sure that layers is not null.
    const float* s = layers->screenRect;
    if (s[0] > s[1] || s[2] > s[3]) return FLT_MAX;
    float m = PanelOpen() ? float(antiAliasing == 1 ? 2 * PanelWidth : PanelWidth) : 0.0f;
    float w = (float(bufferWidth) - m) * 0.5f;
    float h = float(bufferHeight) * 0.5f;
    const float reach[4] = {w - FitMargin, w - FitMargin, h - FitMargin, h - FitMargin};
    // Distances run from the centre of the free part. For a buffer 1000 wide with the panel open
    // and no antialiasing, m = 190, w = 405 and the centre is 595; a side at 845 is 250 away and
    // allows 395 / 250 = 1.58.
    const float distance[4] = {std::fabs(s[0] - m - w), std::fabs(s[1] - m - w), std::fabs(s[2] - h),
                               std::fabs(s[3] - h)};
    float f = FLT_MAX;
    for (int i = 0; i < 4; ++i) {
        // A side exactly on the centre divides by zero; the infinite ratio fails the test against
        // FLT_MAX and sets no limit.
        float ratio = reach[i] / distance[i];
        // A view too small for the margins gives no factor.
        if (ratio > 0.0f && ratio <= f) f = ratio;
    }
    return f;
}

void ViewDocument::SetStandardView(uint32_t code, bool zoom) {
    if (camera.viewKind == code) return;
    // Kept only on leaving perspective, so going from one axis view to another does not overwrite
    // the camera that a return to perspective restores.
    if (camera.viewKind == ViewKindPerspective) savedCamera = camera;
    if (code == ViewKindPerspective) {
        camera = savedCamera;
    } else {
        struct Angles {
            uint32_t code;
            float azimuth, elevation;
        };
        // Elevation is measured from +Z: code 1, with elevation 0, looks down from above, code 6,
        // with Pi, looks up from below, and HalfPi gives the four side views.
        static const Angles Views[] = {{1, -HalfPi, 0.0f}, {2, 0.0f, HalfPi}, {3, -HalfPi, HalfPi},
                                       {6, HalfPi, Pi},    {7, Pi, HalfPi},   {8, HalfPi, HalfPi}};
        bool known = false;
        for (const Angles& v : Views) {
            if (v.code != code) continue;
            camera.azimuth = v.azimuth;
            camera.elevation = v.elevation;
            known = true;
        }
        if (!known) return;
        camera.parallel = 1;
        camera.Update(CameraAzimuthChanged | CameraElevationChanged | CameraMoveEye);
    }
    camera.viewKind = code;
    ProjectAll();
    if (zoom) ZoomExtents();
}

// Centres the visible bounds, then scales focal to fit. The order matters, because the factor is
// measured on the picture as projected around the new centre.
void ViewDocument::ZoomExtents() {
    camera.SetScreenCentre(bufferWidth, bufferHeight);
    // The picture is centred in the part of the view that the panel leaves.
    camera.panX = PanelOpen() ? float(antiAliasing == 1 ? PanelWidth : PanelWidth / 2) : 0.0f;
    if (!layers || BoundingBox::IsEmpty(visibleBounds)) {
        ProjectAll();
        return;
    }
    float c[3];
    BoundingBox::Centre(visibleBounds, c);
    if (camera.viewKind == ViewKindPerspective) {
        SetPosition(camera.target, c);
        camera.Update(CameraFromEyeTarget);
    } else {
        // Eye and target move together, so the axis view keeps its direction and distance.
        float t[3], move[3], e[3];
        GetPosition(camera.target, t);
        GetPosition(camera.eye, e);
        Subtract3(move, c, t);
        AddVector3(e, move);
        SetPosition(camera.eye, e);
        SetPosition(camera.target, c);
    }
    ProjectAll();
    // This test applies to perspective only: a parallel scale does not depend on depth.
    if (camera.parallel != 1 && layers->partlyBehind == 1) {
        // Step back until the whole scene lies before the eye.
        camera.distance = BoundingBox::LargestSide(visibleBounds);
        camera.Update(CameraMoveEye);
        ProjectAll();
    }
    float f = ExtentsFactor();
    // Offsets from the projection centre grow in proportion to focal, so a single multiplication
    // reaches the fit.
    if (f < FLT_MAX) camera.focal *= f;
    ProjectAll();
}

// The result is false for a bad index and in CmdLayerModeAll; in any other mode it is true.
bool ViewDocument::ToggleLayerVisible(int i) {
    if (!layers || i < 0 || i >= layers->layerCount) return false;
    Layer* layer = layers->layers[i];
    layer->visible = layer->visible == 1 ? 0 : 1;
    // The attached primitives layer copies the new state instead of toggling its own, so the two
    // cannot drift apart.
    if (layer->primitivesLayer) layer->primitivesLayer->visible = layer->visible;
    UpdateVisibleBounds();
    return layerMode != CmdLayerModeAll;
}

void ViewDocument::SetLayerMode(uint32_t mode) {
    if (layerMode == mode) return;
    layerMode = mode;
    UpdateVisibleBounds();
}

// Accepts -1 for no current layer. True comes back only in CmdLayerModeCurrent, where the bounds
// are rebuilt; in other modes the index is stored and the answer is still false.
bool ViewDocument::SetCurrentLayer(int i) {
    if (currentLayer == i) return false;
    if (i != -1 && (!layers || i < 0 || i >= layers->layerCount)) return false;
    currentLayer = i;
    if (layerMode != CmdLayerModeCurrent) return false;
    UpdateVisibleBounds();
    return true;
}

bool ViewDocument::ToggleLayerWireframe(int i) {
    if (!layers || i < 0 || i >= layers->layerCount) return false;
    Layer* layer = layers->layers[i];
    layer->alwaysWireframe = layer->alwaysWireframe == 1 ? 0 : 1;
    if (layer->primitivesLayer) layer->primitivesLayer->alwaysWireframe = layer->alwaysWireframe;
    modified = 1;
    // The answer tells whether the toggled layer counts as displayed in the present mode, although
    // the flag has changed in any case.
    switch (layerMode) {
    case CmdLayerModeAll: return true;
    case CmdLayerModeCurrent: return i == currentLayer;
    case CmdLayerModeActive: return layer->visible == 1;
    default: return false;
    }
}

// Takes view pixels. When no vertex is found it returns FLT_MAX and leaves both outputs untouched;
// either pointer may be null.
float ViewDocument::PickNearest(int x, int y, int* layerIndex, int* vertexIndex) const {
    if (antiAliasing == 1) {
        x *= 2;
        y *= 2;
    }
    float best = FLT_MAX;
    for (int i = 0; layers && i < layers->layerCount; ++i) {
        if (!IsLayerShown(i)) continue;
        const Layer* layer = layers->layers[i];
        int k = -1;
        // The best distance so far goes in as the limit, and on a tie the earlier layer wins
        // because only a smaller distance replaces it.
        float d = layer->PickNearestVertex(x, y, &k, best);
        if (d < best) {
            best = d;
            if (layerIndex) *layerIndex = i;
            if (vertexIndex) *vertexIndex = k;
        }
    }
    return best;
}

void ViewDocument::ComputeNormals() {
    if (layers) layers->ComputeNormals(inverseFaces != 0);
}

void ViewDocument::ComputeSmoothing(bool flat) {
    if (layers) layers->ComputeSmoothing(flat);
}
