/*
 * Applies stored view states to the current document and records new ones. A slide or a history
 * entry is restored through SetModelMatrix and SetViewCamera, which project the scene again and
 * keep the navigation mode and the house document in step with the camera. PushViewHistory stores
 * camera and matrix as pairs under one index in the layer list, and drops the entries ahead of
 * that index when a new view is added. The functions find their document through
 * Viewer().CurrentDocument and do nothing without one.
 */
#include "view_state.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "layer.h"
#include "layer_list.h"
#include "slide.h"
#include "view_camera.h"
#include "view_document.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

// Compared with the NavigationMode that the view commands store, so these numbers must agree with
// theirs.
constexpr uint32_t OrbitFamily = 1, PanMode = 2;

}  // namespace

// Only the view kind and the two angles are copied; the house turns with the scene but keeps its
// own distance and target.
void SyncHouseCamera(const ViewCamera& camera) {
    ViewDocument* house = Viewer().HouseDocument;
    if (!house) return;
    house->camera.viewKind = camera.viewKind;
    house->camera.azimuth = camera.azimuth;
    house->camera.elevation = camera.elevation;
    house->camera.Update(CameraAzimuthChanged | CameraElevationChanged | CameraMoveEye);
    if (house->layers) house->ProjectAll();
}

void SetViewCamera(const ViewCamera& camera, bool redraw) {
    ViewDocument* document = Viewer().CurrentDocument;
    if (!document) return;
    // The perspective camera is saved only on leaving perspective. Going from one flat view to
    // another does not overwrite it.
    if (document->camera.viewKind == ViewKindPerspective && camera.viewKind != ViewKindPerspective)
        document->savedCamera = document->camera;
    document->camera = camera;
    // The copied camera may have been stored at another window size, so it is set up again with
    // this document's layers and buffer size.
    document->camera.Init(document->layers, document->bufferWidth, document->bufferHeight);
    // Stored cameras carry the focal length for plain resolution; see the halving in
    // PushViewHistory.
    if (document->antiAliasing == 1) document->camera.focal *= 2.0f;
    document->ProjectAll();
    SyncHouseCamera(document->camera);
    ViewerState& viewer = Viewer();
    if (document->camera.viewKind == ViewKindPerspective) {
        if (viewer.NavigationMode == PanMode) viewer.NavigationMode = OrbitFamily;
    } else if (viewer.NavigationMode == OrbitFamily) {
        viewer.NavigationMode = PanMode;
    }
    Shell().RefreshCursor();
    if (redraw) Shell().RequestRedraw(true, false, false);
}

void SetModelMatrix(const float matrix[16], bool redraw) {
    ViewDocument* document = Viewer().CurrentDocument;
    if (!document || !document->layers) return;
    LayerList& list = *document->layers;
    // An unchanged matrix returns early, which spares the transformation of all layers and also
    // skips the redraw.
    if (std::memcmp(list.modelMatrix, matrix, sizeof list.modelMatrix) == 0) return;
    std::memcpy(list.modelMatrix, matrix, sizeof list.modelMatrix);
    list.Transform(list.modelMatrix, true);
    if (redraw) Shell().RequestRedraw(true, true, false);
}

bool ApplySlide(const Slide& slide, bool redraw) {
    ViewDocument* document = Viewer().CurrentDocument;
    // A slide that restores nothing returns false, which tells the caller that the view was not
    // touched.
    if (!document || (slide.flags & SlideRestoresAll) == 0) return false;
    if (slide.flags & SlideRestoresOptions) {
        uint8_t doubleResolution = slide.options.antiAliasing;
        SceneOptions& options = *document;
        // The copy would overwrite antiAliasing, so the present value is put back afterwards.
        // SetDoubleResolution then starts from the state the document is really in and makes the
        // change itself.
        uint8_t current = options.antiAliasing;
        CopyDisplayOptions(options, slide.options);
        options.antiAliasing = current;
        document->SetDoubleResolution(doubleResolution);
        document->light = slide.light;
        document->light.UpdateDirection();
        SetModelMatrix(slide.modelMatrix, false);
        if (Viewer().HouseDocument)
            Viewer().HouseDocument->PlaceSunMarker(document->light.azimuth, document->light.elevation);
        Viewer().ColourScheme = slide.colourScheme;
        if (slide.colourScheme == SchemeCustom)
            for (int i = 0; i < 3; ++i) Viewer().CustomColours[i] = slide.customColours[i];
    }
    // The camera comes after the options because SetViewCamera reads antiAliasing, which the
    // options may just have changed.
    if (slide.flags & SlideRestoresCamera) SetViewCamera(slide.camera, false);
    if ((slide.flags & SlideRestoresLayers) && document->layers) {
        LayerList& list = *document->layers;
        // States are matched to layers by position, up to the shorter list: a slide with 3 states
        // in a document of 5 layers leaves the last two as they are.
        for (int i = 0; i < list.layerCount && i < slide.layerStateCount; ++i) {
            Layer& layer = *list.layers[i];
            const LayerState& state = slide.layerStates[i];
            layer.creaseAngle = state.creaseAngle;
            layer.opacity = state.opacity;
            layer.visible = state.visible;
            layer.alwaysWireframe = state.alwaysWireframe;
        }
    }
    document->UpdateScreenBounds();
    document->ProjectAll();
    if (redraw) Shell().RequestRedraw(true, false, false);
    return true;
}

void PushViewHistory() {
    ViewDocument* document = Viewer().CurrentDocument;
    // Views passed through while a tool is active are not recorded.
    if (!document || !document->layers || Viewer().ActiveTool != ToolNone) return;
    LayerList& list = *document->layers;
    // A new view drops those ahead of the current one. At index 2 of 5 the count falls to 3, the
    // new entry becomes index 3 and the count 4.
    if (list.viewHistoryIndex < list.viewHistoryCount - 1) list.viewHistoryCount = list.viewHistoryIndex + 1;
    int32_t n = list.viewHistoryCount + 1;
    auto* cameras = static_cast<ViewCamera*>(std::realloc(list.viewHistoryCameras, sizeof(ViewCamera) * size_t(n)));
    if (!cameras) return;
    // Each pointer is stored as soon as its realloc succeeds, because the old block is then gone.
    // If the second one fails, the count still describes entries that both arrays hold.
    list.viewHistoryCameras = cameras;
    auto* matrices = static_cast<float*>(std::realloc(list.viewHistoryMatrices, sizeof(float) * 16 * size_t(n)));
    if (!matrices) return;
    list.viewHistoryMatrices = matrices;
    ViewCamera& entry = cameras[n - 1];
    entry = document->camera;
    // With antiAliasing on, the working focal length is doubled. A focal of 1600 is stored as 800,
    // and SetViewCamera doubles it again only if antiAliasing is on at that time.
    if (document->antiAliasing == 1) entry.focal *= 0.5f;
    std::memcpy(&matrices[size_t(n - 1) * 16], list.modelMatrix, sizeof list.modelMatrix);
    list.viewHistoryIndex = n - 1;
    list.viewHistoryCount = n;
}

void RotateCameraStep(uint32_t navigationCommand, uint32_t stepCommand, int32_t count, float divisor) {
    ViewDocument* document = Viewer().CurrentDocument;
    if (!document) return;
    ViewCamera& camera = document->camera;
    // The arctangent gives half the horizontal angle of view, so steps get finer as the focal
    // length grows. A width of 800 and a focal of 400 give atan(1), about 0.785 radians, and a
    // divisor of 100 makes the step about 0.00785.
    float angle = std::atan(float(document->bufferWidth / 2) / camera.focal) / divisor;
    camera.RotateByCommand(navigationCommand, stepCommand, count, angle);
    document->ProjectAll();
    // Only step codes in this range turn the house along; after other codes it keeps its
    // direction.
    if (stepCommand >= 1026 && stepCommand <= 1029) SyncHouseCamera(camera);
}
