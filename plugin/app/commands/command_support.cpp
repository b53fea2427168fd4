/*
 * Gives the command handlers their common steps, so that flags, redraws and the taking over of the
 * view behave alike everywhere. ToolSetUp and ToolEnd form a pair: the first stores the camera,
 * render mode and anti-aliasing in the document, the second puts them back. There is one set of
 * saved values per document, so a second ToolSetUp before ToolEnd would overwrite the user's view
 * with the tool's.
 */
#include "command_support.h"

#include "identity_matrix.h"
#include "layer_list.h"
#include "view_camera.h"
#include "view_document.h"
#include "view_state.h"
#include "viewer_state.h"

void Post(WindowHandle window, int32_t id, intptr_t param) { Shell().PostCommand(window, id, param); }
void Send(WindowHandle window, int32_t id, intptr_t param) { Shell().SendCommand(window, id, param); }

// Any value other than 1 counts as off: 0 and 2 both become 1, and 1 becomes 0.
bool Toggle(uint8_t& flag) {
    flag = flag == 1 ? 0 : 1;
    return flag == 1;
}

void HouseSync(ViewDocument* d) { SyncHouseCamera(d->camera); }

void OptionChanged(ViewDocument* d) {
    d->modified = 1;
    Redraw(Viewer().AutoRefresh == 1, false, true);
}

void StandardView(ViewDocument* d, uint32_t code, bool zoom) {
    d->SetStandardView(code, zoom);
    Shell().RefreshCursor();
}

void ResetModelMatrix(ViewDocument* d) {
    if (!d->layers) return;
    SetIdentityMatrix(d->layers->modelMatrix);
    d->layers->RestoreOriginalVertices();
}

void ToolSetUp(ViewDocument* d) {
    // Saved before anything below changes them.
    d->toolSavedCamera = d->camera;
    d->cutSavedRenderMode = d->renderMode;
    d->cutSavedAntiAliasing = d->antiAliasing;
    d->renderMode = RenderModeWireframe;
    if (d->antiAliasing == 1) d->SetDoubleResolution(0);
    if (d->camera.viewKind == ViewKindPerspective) {
        d->camera.FitScene(d->Projection(), FitToScene);
        d->ProjectAll();
    } else {
        d->ZoomExtents();
    }
    StandardView(d, 1, true);
    HouseSync(d);
}

void ToolEnd(ViewDocument* d) {
    d->renderMode = d->cutSavedRenderMode;
    d->SetDoubleResolution(d->cutSavedAntiAliasing);
    d->camera = d->toolSavedCamera;
    // The restored camera needs a new projection.
    d->ProjectAll();
    HouseSync(d);
}
