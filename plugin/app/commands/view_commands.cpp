// The view commands: standard views, zoom and steps, the view history,
// and the navigation modes.
#include "command_dispatcher.h"
#include "command_handlers.h"
#include "command_support.h"
#include "layer_list.h"
#include "view_camera.h"
#include "view_document.h"
#include "view_state.h"
#include "viewer_state.h"

namespace {

// Moves through the stored views without calling PushViewHistory, so the entries on both sides
// stay and the user can step back again.
void HistoryStep(ViewDocument* d, int32_t step) {
    LayerList* list = d->layers;
    if (!list) return;
    int32_t target = list->viewHistoryIndex + step;
    // A step past either end beeps and leaves the index unchanged; a negative index means that no
    // view is current.
    if (target < 0 || target >= list->viewHistoryCount || list->viewHistoryIndex < 0) {
        Shell().Beep();
        return;
    }
    list->viewHistoryIndex = target;
    // Matrices lie one after another, 16 floats each, so entry 2 starts at float 32. The redraw is
    // left to SetViewCamera, which gives one redraw for both changes.
    SetModelMatrix(&list->viewHistoryMatrices[size_t(target) * 16], false);
    SetViewCamera(list->viewHistoryCameras[target], true);
}

// A view of the camera's own set, the model matrix reset; the navigation
// mode that does not suit the view gives way to the one that does.
void ShowView(ViewDocument* d, uint32_t code, bool zoom, uint32_t unsuitedMode, uint32_t suitedMode) {
    ViewerState& v = Viewer();
    StandardView(d, code, zoom);
    ResetModelMatrix(d);
    HouseSync(d);
    // Only the unsuited mode is replaced; the zoom modes stay as they are in any view.
    if (v.NavigationMode == unsuitedMode) v.NavigationMode = suitedMode;
    Shell().RefreshCursor();
    // Pushed after the matrix reset, because the history entry stores the model matrix together
    // with the camera.
    PushViewHistory();
    Redraw(true, true, false);
}

}  // namespace

// Unlike RunViewPerspective, this keeps the model matrix and the navigation mode, and fits the
// camera to the scene.
void RunAutoPerspective(const CommandContext& c) {
    ViewDocument* d = c.document;
    StandardView(d, ViewKindPerspective, false);
    d->camera.FitScene(d->Projection(), FitToScene);
    d->ProjectAll();
    HouseSync(d);
    Redraw(true, false, false);
    PushViewHistory();
}

void RunZoomExtents(const CommandContext& c) {
    c.document->ZoomExtents();
    HouseSync(c.document);
    Redraw(true, false, false);
    PushViewHistory();
}

void RunViewPerspective(const CommandContext& c) {
    ShowView(c.document, ViewKindPerspective, false, PanMode, OrbitFamily);
}

void RunStandardView(const CommandContext& c) {
    // Top, Bottom, Front, Back, Left, Right as the camera's view codes.
    static const uint32_t Codes[] = {1, 6, 3, 8, 7, 2};
    // The table is indexed by the distance from CmdViewTop, so the six view commands need
    // consecutive ids in the table's order: CmdViewTop + 2 gives code 3.
    ShowView(c.document, Codes[c.id - CmdViewTop], true, OrbitFamily, PanMode);
}

void RunStep(const CommandContext& c) {
    ViewDocument* d = c.document;
    // In perspective a step turns the camera, by a hundredth of the angle that RotateCameraStep
    // derives. The other views face a fixed direction, so there the step pans by 5 instead.
    if (d->camera.viewKind == ViewKindPerspective) {
        RotateCameraStep(Viewer().NavigationSubMode, uint32_t(c.id), 1, 100.0f);
    } else {
        // The rows follow the ids from CmdStepRight onwards; a change to the order of the step
        // commands must be made here too.
        static const int Pans[4][2] = {{5, 0}, {-5, 0}, {0, -5}, {0, 5}};
        d->camera.Pan(Pans[c.id - CmdStepRight][0], Pans[c.id - CmdStepRight][1]);
        d->ProjectAll();
    }
    Redraw(true, false, false);
    PushViewHistory();
}

void RunZoomStep(const CommandContext& c) {
    // The factors are each other's inverse, 1.5 × 0.6666667 being about 1, so one step in and one
    // step out return to the same zoom.
    c.document->camera.Zoom(c.id == CmdZoomIn ? 1.5f : 0.6666667f);
    c.document->ProjectAll();
    Redraw(true, false, false);
    PushViewHistory();
}

void RunAxonometry(const CommandContext& c) {
    ViewDocument* d = c.document;
    Toggle(d->camera.parallel);
    d->modified = 1;
    d->ProjectAll();
    Redraw(true, false, false);
}

void RunNextView(const CommandContext& c) { HistoryStep(c.document, 1); }
void RunPreviousView(const CommandContext& c) { HistoryStep(c.document, -1); }

void RunOrbitFamily(const CommandContext& c) {
    ViewDocument* d = c.document;
    ViewerState& v = Viewer();
    // From another view the camera must first go to perspective, which adds a history entry and
    // asks for a fuller redraw. If it is already there, only the mode and the cursor change.
    bool switched = d->camera.viewKind != ViewKindPerspective;
    if (switched) {
        StandardView(d, ViewKindPerspective, false);
        HouseSync(d);
        PushViewHistory();
    }
    v.NavigationMode = OrbitFamily;
    v.NavigationSubMode = uint32_t(c.id);
    Shell().RefreshCursor();
    Redraw(switched, false, false);
}

void RunNavigationMode(const CommandContext& c) {
    // Any command other than CmdPan and CmdZoom ends up as the zoom window.
    Viewer().NavigationMode = c.id == CmdPan ? PanMode : c.id == CmdZoom ? ZoomMode : ZoomWindowMode;
    Shell().RefreshCursor();
}

int32_t IsOrbitSubMode(const CommandContext& c) {
    const ViewerState& v = Viewer();
    return Flag(v.NavigationMode == OrbitFamily && v.NavigationSubMode == uint32_t(c.id));
}
int32_t IsPanMode(const CommandContext&) { return Flag(Viewer().NavigationMode == PanMode); }
int32_t IsZoomMode(const CommandContext&) { return Flag(Viewer().NavigationMode == ZoomMode); }
int32_t IsZoomWindowMode(const CommandContext&) { return Flag(Viewer().NavigationMode == ZoomWindowMode); }
