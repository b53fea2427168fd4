// The display commands: render modes, the document's display options, the
// background scheme, the base, the model unit, and the viewer's own
// preferences (the widget, the pattern, redraws, tooltips).
#include "command_dispatcher.h"
#include "command_handlers.h"
#include "command_support.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// A document option flipped: modified, redrawn with auto-refresh.
void ToggleOption(uint8_t& flag, ViewDocument* d) {
    // The flag flips first, so the redraw already works with the new value.
    Toggle(flag);
    OptionChanged(d);
}

// A viewer preference flipped, then the redraw it needs.
void TogglePreference(uint8_t& flag, bool rerender) {
    // Sets no modified flag, since the preference belongs to the viewer and not to the document.
    // The caller works out rerender before the flip.
    Toggle(flag);
    Redraw(rerender, false, true);
}

// Shadows, anti-aliasing and the bounding box are drawn by the software
// renderer: OpenGL hands over to the solid mode first.
void LeaveOpenGL(const CommandContext& c) {
    // The sent command has to finish before the caller goes on: it reaches RunRenderMode, which
    // stores the solid mode, and only then may the caller change its option and redraw. In the
    // other modes nothing is sent.
    if (c.document->renderMode == RenderModeOpenGL) Send(c.window, CmdRenderSolid);
}

}  // namespace

// The mode is stored as the command id, so it can be compared with c.id directly. Choosing the
// mode already in use beeps and leaves the picture as it is; a real change is projected and drawn
// whatever auto-refresh says.
void RunRenderMode(const CommandContext& c) {
    ViewDocument* d = c.document;
    if (d->renderMode == uint32_t(c.id)) {
        Shell().Beep();
        return;
    }
    d->renderMode = uint32_t(c.id);
    // Double resolution is switched off before ProjectAll, so that the projection is made with the
    // resolution already settled.
    if (c.id == CmdRenderOpenGL && d->antiAliasing == 1) d->SetDoubleResolution(0);
    d->ProjectAll();
    Redraw(true, false, false);
}

void RunShadows(const CommandContext& c) {
    LeaveOpenGL(c);
    ToggleOption(c.document->shadows, c.document);
}

void RunOutlines(const CommandContext& c) { ToggleOption(c.document->outlines, c.document); }
void RunBackFaceCulling(const CommandContext& c) { ToggleOption(c.document->backFaceCulling, c.document); }
void RunAutoOrientatedFaces(const CommandContext& c) { ToggleOption(c.document->autoOrientedFaces, c.document); }
void RunGlossiness(const CommandContext& c) { ToggleOption(c.document->light.glossiness, c.document); }

void RunAntiAliasing(const CommandContext& c) {
    ViewDocument* d = c.document;
    LeaveOpenGL(c);
    // Asks for the opposite of the present state through SetDoubleResolution instead of flipping
    // the flag here: 1 asks for 0, anything else for 1.
    d->SetDoubleResolution(d->antiAliasing == 1 ? 0 : 1);
    d->modified = 1;
    Redraw(true, false, false);
}

void RunLightVisible(const CommandContext& c) {
    bool on = Toggle(c.document->lightVisible);
    // The widget's light symbol follows.
    ViewDocument* house = Viewer().HouseDocument;
    // Layers 1 and 2 are reached by index, so the widget needs at least three. Without them only
    // the document's flag changes.
    if (house && house->layers && house->layers->layerCount >= 3) {
        house->layers->layers[1]->visible = on ? 1 : 0;
        house->layers->layers[2]->visible = on ? 1 : 0;
        house->ProjectAll();
    }
    Redraw(true, false, true);
}

void RunToggleDiagnostics(const CommandContext&) {
    Toggle(Viewer().DiagnosticsLine);
    Shell().InvalidateMainWindow();
    Redraw(true, false, false);
}

void RunOutlineStyle(const CommandContext& c) {
    ViewDocument* d = c.document;
    d->outlineStyle = uint32_t(c.id);
    d->modified = 1;
    if (d->layers) d->layers->SetOutlineStyle(uint32_t(c.id));
    // With outlines hidden the style makes no visible difference, so it is stored without a new
    // picture.
    Redraw(d->outlines == 1 && Viewer().AutoRefresh == 1, false, false);
}

void RunBackground(const CommandContext& c) {
    Viewer().ColourScheme = uint32_t(c.id);
    Redraw(Viewer().AutoRefresh == 1, true, false);
}

void RunToggleLayerWireframe(const CommandContext& c) {
    ViewDocument* d = c.document;
    if (!d->GetCurrentLayer()) return;
    // The result tells whether anything changed; without a change no new picture is asked for.
    bool changed = d->ToggleLayerWireframe(d->currentLayer);
    Redraw(changed && Viewer().AutoRefresh == 1, false, true);
}

void RunLayersOffInWireframe(const CommandContext& c) {
    ViewDocument* d = c.document;
    Toggle(d->layersOffInWireframe);
    d->modified = 1;
    // The option affects which layers count as visible, so the bounds are worked out after the
    // flip and before the redraw.
    d->UpdateVisibleBounds();
    Redraw(Viewer().AutoRefresh == 1, false, true);
}

void RunInverseFaces(const CommandContext& c) {
    ViewDocument* d = c.document;
    Toggle(d->inverseFaces);
    d->modified = 1;
    Redraw(false, true, true);
    // Normals come first, then the smoothing, both after the flip, so the second redraw can render
    // the faces with their new directions. The first redraw asks for no rendering.
    d->ComputeNormals();
    d->ComputeSmoothing(false);
    Redraw(Viewer().AutoRefresh == 1, false, false);
}

void RunRefresh(const CommandContext&) { Redraw(true, false, false); }

void RunBoundingBox(const CommandContext& c) {
    LeaveOpenGL(c);
    c.document->boundingBoxVisible = 1;
    Redraw(true, true, false);
    // Cleared straight after the redraw, so the box does not stay on as an option.
    c.document->boundingBoxVisible = 0;
}

void RunBase(const CommandContext& c) {
    ViewDocument* d = c.document;
    if (d->baseType == uint32_t(c.id)) return;
    d->baseType = uint32_t(c.id);
    // A hidden base, or wireframe mode, needs no new picture. Otherwise the base is redrawn even
    // with auto-refresh off.
    if (d->baseVisible == 1 && d->renderMode != RenderModeWireframe) Redraw(true, false, false);
}

void RunModelUnit(const CommandContext& c) {
    // Inches, 1128, gives unit 1, and parsecs, 1147, gives unit 20. Without layers there is
    // nowhere to store the unit, but the shell is still told.
    if (c.document->layers) c.document->layers->modelUnit = uint32_t(c.id - (CmdUnitInches - 1));
    Shell().UnitChanged();
}

void RunStepByStepRendering(const CommandContext&) { TogglePreference(Viewer().StepByStepRendering, false); }
// The widget and the pattern ask for a new picture when auto-refresh is on; the other preferences
// toggled here pass false.
void RunHouse(const CommandContext&) { TogglePreference(Viewer().ShowHouse, Viewer().AutoRefresh == 1); }
void RunPattern(const CommandContext&) { TogglePreference(Viewer().ShowPattern, Viewer().AutoRefresh == 1); }
void RunWireframeToggle(const CommandContext&) { TogglePreference(Viewer().WireframeToggle, false); }
// Switching auto-refresh on renders nothing by itself: changes made while it was off show with the
// next rendering.
void RunAutoRefresh(const CommandContext&) { TogglePreference(Viewer().AutoRefresh, false); }
void RunTooltips(const CommandContext&) { TogglePreference(Viewer().TooltipsOn, false); }

int32_t IsRenderMode(const CommandContext& c) { return Flag(c.document->renderMode == uint32_t(c.id)); }
// On means exactly 1, the same test that Toggle uses, so a query and the next flip agree about the
// present state.
int32_t AreShadowsOn(const CommandContext& c) { return Flag(c.document->shadows == 1); }
int32_t AreOutlinesOn(const CommandContext& c) { return Flag(c.document->outlines == 1); }
int32_t IsBackFaceCullingOn(const CommandContext& c) { return Flag(c.document->backFaceCulling == 1); }
int32_t AreFacesAutoOrientated(const CommandContext& c) { return Flag(c.document->autoOrientedFaces == 1); }
int32_t IsAntiAliasingOn(const CommandContext& c) { return Flag(c.document->antiAliasing == 1); }
int32_t IsGlossinessOn(const CommandContext& c) { return Flag(c.document->light.glossiness == 1); }
int32_t IsLightVisible(const CommandContext& c) { return Flag(c.document->lightVisible == 1); }
// The outline styles answer with their own id, as their radio group reads.
int32_t OutlineStyleState(const CommandContext& c) { return c.id; }
int32_t AreLayersOffInWireframe(const CommandContext& c) { return Flag(c.document->layersOffInWireframe == 1); }
int32_t AreFacesInverted(const CommandContext& c) { return Flag(c.document->inverseFaces == 1); }
int32_t IsBase(const CommandContext& c) { return Flag(c.document->baseType == uint32_t(c.id)); }
int32_t IsStepByStepRendering(const CommandContext&) { return Flag(Viewer().StepByStepRendering == 1); }
int32_t IsHouseShown(const CommandContext&) { return Flag(Viewer().ShowHouse == 1); }
int32_t IsPatternShown(const CommandContext&) { return Flag(Viewer().ShowPattern == 1); }
int32_t IsWireframeToggleOn(const CommandContext&) { return Flag(Viewer().WireframeToggle == 1); }
int32_t IsAutoRefreshOn(const CommandContext&) { return Flag(Viewer().AutoRefresh == 1); }
int32_t AreTooltipsOn(const CommandContext&) { return Flag(Viewer().TooltipsOn == 1); }
