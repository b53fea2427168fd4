#include "command_dispatcher.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "animation.h"
#include "camera_animation.h"
#include "click_tools.h"
#include "command_table.h"
#include "identity_matrix.h"
#include "layer.h"
#include "layer_list.h"
#include "slide.h"
#include "view_camera.h"
#include "view_document.h"
#include "view_projection.h"
#include "view_state.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t FitToScene = CmdFitMode1126;
constexpr uint32_t OrbitFamily = 1, PanMode = 2, ZoomMode = 3, ZoomWindowMode = 4;
constexpr uint32_t AskAnimationLook = 11901;
constexpr uint32_t AnimationImages = 100, AnimationDuration = 10;
constexpr int32_t PresentationPage = 2, PreferencesPage = 0;

void HouseSync(ViewDocument* d) { SyncHouseCamera(d->camera); }

// The document's modified flag, and a new picture only with auto-refresh.
void OptionChanged(ViewDocument* d) {
    d->modified = 1;
    Redraw(Viewer().AutoRefresh == 1, false, true);
}

void StandardView(ViewDocument* d, uint32_t code, bool zoom) {
    d->SetStandardView(code, zoom);
    Shell().RefreshCursor();
}

// The model matrix back to the identity, the vertices to their captured
// positions.
void ResetModelMatrix(ViewDocument* d) {
    if (!d->layers) return;
    SetIdentityMatrix(d->layers->modelMatrix);
    d->layers->RestoreOriginalVertices();
}

void ToolSetUp(ViewDocument* d) {
    d->toolSavedCamera = d->camera;
    d->cutSavedRenderMode = d->renderMode;
    d->cutSavedAntiAliasing = d->antiAliasing;
    d->renderMode = RenderModeWireframe;
    if (d->antiAliasing == 1) d->SetDoubleResolution(0);
    if (d->camera.viewKind == ViewKindPerspective) {
        d->camera.FitScene(d, FitToScene);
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
    d->ProjectAll();
    HouseSync(d);
}

void Post(WindowHandle window, int32_t id, intptr_t param = 0) { Shell().PostCommand(window, id, param); }
void Send(WindowHandle window, int32_t id, intptr_t param = 0) { Shell().SendCommand(window, id, param); }

bool Toggle(uint8_t& flag) {
    flag = flag == 1 ? 0 : 1;
    return flag == 1;
}

int32_t Flag(bool on) { return on ? 1 : 0; }

// --- query mode ---

int32_t ActiveState(ViewDocument* d, int32_t id) {
    const ViewerState& v = Viewer();
    ViewerShell& shell = Shell();
    switch (id) {
    case CmdOrbit:
    case CmdRotate:
    case CmdDolly: return Flag(v.NavigationMode == OrbitFamily && v.NavigationSubMode == uint32_t(id));
    case CmdPan: return Flag(v.NavigationMode == PanMode);
    case CmdZoom: return Flag(v.NavigationMode == ZoomMode);
    case CmdZoomWindow: return Flag(v.NavigationMode == ZoomWindowMode);
    case CmdLorvaneTool: return Flag(v.ActiveTool == ToolLorvane);
    case CmdAutoRotation:
    case CmdAutoOrbit: return Flag(v.ActiveTool == ToolAutoMotion && Dispatcher().autoMotionCommand == id);
    case CmdDistance: return Flag(v.ActiveTool == ToolDistance);
    case CmdMekticOn:
    case CmdMekticPalette: return Flag(d->sectionCut == 1);
    case CmdMekticTool: return Flag(v.ActiveTool == ToolMektic);
    case CmdInteractiveMektic: return Flag(v.ActiveTool == ToolInteractiveMektic);
    case CmdWalkthrough: return Flag(v.ActiveTool == ToolWalkthrough);
    case CmdAddAnimation: return Flag(v.ActiveTool == ToolAnimationPath);
    case CmdAnnotateText:
    case CmdAnnotateArrow:
    case CmdAnnotateEllipse: return Flag(v.ActiveTool == ToolAnnotation && d->toolStage == uint32_t(id));
    case CmdRenderWireframe:
    case CmdRenderSolid:
    case CmdRenderOpenGL: return Flag(d->renderMode == uint32_t(id));
    case CmdShadows: return Flag(d->shadows == 1);
    case CmdOutlines: return Flag(d->outlines == 1);
    case CmdBackFaceCulling: return Flag(d->backFaceCulling == 1);
    case CmdAutoOrientatedFaces: return Flag(d->autoOrientedFaces == 1);
    case CmdAntiAliasing: return Flag(d->antiAliasing == 1);
    case CmdGlossiness: return Flag(d->light.glossiness == 1);
    case CmdLightVisible: return Flag(d->lightVisible == 1);
    case CmdOutlineOptimised:
    case CmdOutlineRealistic:
    case CmdOutlineStandard: return id;
    case CmdLayersOffInWireframe: return Flag(d->layersOffInWireframe == 1);
    case CmdInverseFaces: return Flag(d->inverseFaces == 1);
    case CmdBasePlain:
    case CmdBaseCheckered: return Flag(d->baseType == uint32_t(id));
    case CmdStepByStepRendering: return Flag(v.StepByStepRendering == 1);
    case CmdHouse: return Flag(v.ShowHouse == 1);
    case CmdPattern: return Flag(v.ShowPattern == 1);
    case CmdTooltips: return Flag(v.TooltipsOn == 1);
    case CmdWireframeToggle: return Flag(v.WireframeToggle == 1);
    case CmdAutoRefresh: return Flag(v.AutoRefresh == 1);
    case CmdTogglePanel: return Flag(v.PanelPage != PanelClosed);
    case CmdShowAllLayers:
    case CmdShowVisibleLayers: return Flag(d->layerMode == uint32_t(id));
    case CmdSunlightSystem: return Flag(v.PanelPage == PreferencesPage && shell.SunlightNodeSelected());
    case CmdSlideshowNext:
    case CmdSlideshowPrevious: return Flag(d->slideCount > 0);
    case CmdVisualizationTools: return Flag((shell.ToolbarState() & 4) != 0);
    case CmdCadTools: return Flag((shell.ToolbarState() & 8) != 0);
    case CmdAnnotationTools: return Flag((shell.ToolbarState() & 0x200) != 0);
    case CmdNavigationPalette: return Flag(v.NavigationMode == OrbitFamily);
    case CmdRenderPalette: return Flag(d->renderMode != RenderModeWireframe);
    case CmdZoomPalette: return Flag(v.NavigationMode == ZoomMode || v.NavigationMode == ZoomWindowMode);
    case CmdAutoMotionPalette: return Flag(v.ActiveTool == ToolAutoMotion);
    case CmdSaveAs:
    case CmdPackage:
    case CmdSendByMail: return Flag(shell.SavingAllowed());
    default: return -1;
    }
}

// --- execute mode ---

void CancelTool(ViewDocument* d, WindowHandle window) {
    ViewerShell& shell = Shell();
    ViewerState& v = Viewer();
    shell.ReleaseCapture(window);
    uint32_t tool = v.ActiveTool;
    if (tool == ToolLorvane || tool == ToolMektic || tool == ToolAnimationPath) ToolEnd(d);
    if (Dispatcher().autoMotionCommand != 0) shell.KillViewTimer(uint32_t(Dispatcher().autoMotionCommand));
    shell.KillViewTimer(TimerWalkthrough);
    shell.KillViewTimer(TimerPlayback);
    d->ClearPath();
    ClickTools().hasFloating = 0;
    d->UpdateVisibleBounds();
    v.ActiveTool = ToolNone;
    if (tool == ToolAnimationPlayback) {
        EndAnimationPlayback();
        Post(window, CmdExitFullScreen);
        Post(shell.DrawWindow(), CmdTogglePanel);
    } else {
        Redraw(true, false, false);
    }
}

void SectionCut(ViewDocument* d, WindowHandle window) {
    if (Viewer().ActiveTool == ToolInteractiveMektic) {
        Post(window, CmdCancelTool);
        Post(window, CmdMekticOn);
        return;
    }
    bool on = Toggle(d->sectionCut);
    d->modified = 1;
    if (on && d->clipPlane[0] == FLT_MAX) {
        // A horizontal cut through the middle of what is shown.
        d->clipPlane[0] = 0.0f;
        d->clipPlane[1] = 1.0f;
        d->clipPlane[2] = 0.0f;
        d->clipPlane[3] = -0.5f * (d->visibleBounds[2] + d->visibleBounds[3]);
    }
    d->ProjectAll();
    d->UpdateVisibleBounds();
    Redraw(true, false, false);
}

// The animation being recorded: the path points taken from the document.
struct Recording {
    int32_t count = 0;
    MeshVertex* points = nullptr;
    void Free() {
        std::free(points);
        points = nullptr;
        count = 0;
    }
};

Recording& TheRecording() {
    static Recording recording;
    return recording;
}

void AnimationPoint(ViewDocument* d, WindowHandle window) {
    Recording& recording = TheRecording();
    if (d->toolStage == 1) {
        if (d->pathPointCount < 2) {
            Send(window, CmdCancelTool);
            return;
        }
        recording.Free();
        size_t bytes = sizeof(MeshVertex) * size_t(d->pathPointCount);
        recording.points = static_cast<MeshVertex*>(std::malloc(bytes));
        if (!recording.points) return;
        std::memcpy(recording.points, d->pathPoints, bytes);
        recording.count = d->pathPointCount;
        d->ClearPath();
        StandardView(d, 3, true);
        HouseSync(d);
        d->ProjectAll();
        Redraw(true, false, false);
        d->toolStage = 2;
        return;
    }
    if (d->toolStage != 2) return;
    Animation animation = {};
    animation.pointCount = recording.count;
    animation.points = recording.points;
    int32_t x = 0, y = 0;
    Shell().CursorInView(&x, &y);
    MeshVertex& height = animation.heightPoint;
    height.screenX = float(x);
    height.screenY = float(y);
    UnprojectAtDepth(height, d->camera, d->camera.distance);
    animation.lookFlags = Dispatcher().lookMode;
    animation.imageCount = AnimationImages;
    animation.duration = AnimationDuration;
    if (d->layers) std::memcpy(animation.modelMatrix, d->layers->modelMatrix, sizeof animation.modelMatrix);
    d->AddAnimation(animation);
    recording.Free();
    Shell().AnimationsChanged(d->animationCount - 1);
    Send(window, CmdCancelTool);
}

void AddAnimation(ViewDocument* d) {
    ResetModelMatrix(d);
    Redraw(true, true, false);
    switch (Shell().AskQuestion(AskAnimationLook)) {
    case AnswerYes: Dispatcher().lookMode = 2; break;
    case AnswerNo: Dispatcher().lookMode = 1; break;
    default: Dispatcher().lookMode = 0; return;
    }
    Viewer().ActiveTool = ToolAnimationPath;
    ToolSetUp(d);
    d->ProjectAll();
    Redraw(true, false, false);
    d->toolStage = 1;
}

void ShowPresentationPage(WindowHandle window) {
    if (Viewer().PanelPage != PresentationPage) Send(window, CmdPanelPresentation);
}

void Annotate(ViewDocument* d, WindowHandle window, int32_t id) {
    ShowPresentationPage(window);
    ViewerShell& shell = Shell();
    int32_t slide = -1, annotation = -1;
    if (!shell.SelectedAnnotation(&slide, &annotation)) slide = shell.SelectedSlide();
    bool usable = slide >= 0 && slide < d->slideCount && d->slides[slide].MatchesDocument(*d);
    if (!usable && d->AddSlide()) {
        slide = d->slideCount - 1;
        shell.SlidesChanged(slide);
    }
    ClickTools().annotationSlide = slide;
    d->toolStage = uint32_t(id);
    Viewer().ActiveTool = ToolAnnotation;
    Redraw(false, false, false);
}

// Slides and animations change places with their neighbours; indexes
// outside the lists are refused.
template <typename T>
bool SwapNeighbours(T* items, int32_t count, int32_t i, int32_t step) {
    int32_t j = i + step;
    if (i < 0 || i >= count || j < 0 || j >= count) return false;
    std::swap(items[i], items[j]);
    return true;
}

void MoveSlide(ViewDocument* d, int32_t step) {
    int32_t i = Shell().SelectedSlide();
    if (!SwapNeighbours(d->slides, d->slideCount, i, step)) return;
    Shell().SlidesChanged(i + step);
    Redraw(false, false, false);
}

void MoveAnimation(ViewDocument* d, int32_t step) {
    int32_t i = Shell().SelectedAnimation();
    if (!SwapNeighbours(d->animations, d->animationCount, i, step)) return;
    Shell().AnimationsChanged(i + step);
    Redraw(false, false, false);
}

void Rename(ViewDocument* d, bool slide) {
    ViewerShell& shell = Shell();
    int32_t i = slide ? shell.SelectedSlide() : shell.SelectedAnimation();
    int32_t count = slide ? d->slideCount : d->animationCount;
    if (i < 0 || i >= count) return;
    char* name = slide ? d->slides[i].name : d->animations[i].name;
    int32_t size = slide ? SlideNameSize : AnimationNameSize;
    char text[256] = {};
    std::memcpy(text, name, size_t(size));
    text[size - 1] = '\0';
    if (!shell.EditSelectedLabel(text, size)) return;
    std::memset(name, 0, size_t(size));
    std::memcpy(name, text, std::min(std::strlen(text), size_t(size - 1)));
    d->modified = 1;
    Redraw(false, false, false);
}

void Slideshow(ViewDocument* d, bool next) {
    int32_t n = d->slideCount;
    if (n <= 0) return;
    int32_t& current = d->currentSlide;
    if (current < 0 || current >= n) current = 0;  // from none, or an index no slide has
    else if (next) current = (current + 1) % n;
    else current = current == 0 ? n - 1 : current - 1;
    Shell().SlidesChanged(current);
    const Slide& slide = d->slides[current];
    if (ApplySlide(slide, false)) {
        Redraw(true, true, false);
        if (slide.flags & SlideRestoresCamera) PushViewHistory();
    }
    if (d->slideshowManual == 0) Shell().SetViewTimer(TimerSlideshow, d->slideDelay * 1000);
}

void LaunchSlideshow(ViewDocument* d, WindowHandle window, intptr_t param) {
    ViewerShell& shell = Shell();
    if (d->slideCount <= 0) {
        shell.Beep();
        return;
    }
    if (Viewer().PanelPage != PanelClosed) Send(window, CmdTogglePanel);
    if (shell.MenuBarMode() == 1) Send(window, CmdMenuPosition);
    if (!shell.IsFullScreen()) Send(window, CmdFullScreen, 1);
    if (param == 0) shell.CreateCornerPalette(CmdStopSlideshow, 1448);
    Viewer().ActiveTool = ToolSlideshow;
    Post(window, CmdSlideshowNext);
}

void HistoryStep(ViewDocument* d, int32_t step) {
    LayerList* list = d->layers;
    if (!list) return;
    int32_t target = list->viewHistoryIndex + step;
    if (target < 0 || target >= list->viewHistoryCount || list->viewHistoryIndex < 0) {
        Shell().Beep();
        return;
    }
    list->viewHistoryIndex = target;
    SetModelMatrix(&list->viewHistoryMatrices[size_t(target) * 16], false);
    SetViewCamera(list->viewHistoryCameras[target], true);
}

void Execute(ViewDocument* d, WindowHandle window, int32_t id, intptr_t param) {
    ViewerState& v = Viewer();
    ViewerShell& shell = Shell();
    DispatcherState& state = Dispatcher();
    switch (id) {
    // Views and camera.
    case CmdAutoPerspective:
        StandardView(d, ViewKindPerspective, false);
        d->camera.FitScene(d, FitToScene);
        d->ProjectAll();
        HouseSync(d);
        Redraw(true, false, false);
        PushViewHistory();
        return;
    case CmdZoomExtents:
        d->ZoomExtents();
        HouseSync(d);
        Redraw(true, false, false);
        PushViewHistory();
        return;
    case CmdViewPerspective:
        StandardView(d, ViewKindPerspective, false);
        ResetModelMatrix(d);
        HouseSync(d);
        if (v.NavigationMode == PanMode) v.NavigationMode = OrbitFamily;
        shell.RefreshCursor();
        PushViewHistory();
        Redraw(true, true, false);
        return;
    case CmdViewTop:
    case CmdViewBottom:
    case CmdViewFront:
    case CmdViewBack:
    case CmdViewLeft:
    case CmdViewRight: {
        static const uint32_t Codes[] = {1, 6, 3, 8, 7, 2};
        StandardView(d, Codes[id - CmdViewTop], true);
        ResetModelMatrix(d);
        HouseSync(d);
        if (v.NavigationMode == OrbitFamily) v.NavigationMode = PanMode;
        shell.RefreshCursor();
        PushViewHistory();
        Redraw(true, true, false);
        return;
    }
    case CmdStepRight:
    case CmdStepLeft:
    case CmdStepUp:
    case CmdStepDown:
        if (d->camera.viewKind == ViewKindPerspective) {
            RotateCameraStep(v.NavigationSubMode, uint32_t(id), 1, 100.0f);
        } else {
            static const int Pans[4][2] = {{5, 0}, {-5, 0}, {0, -5}, {0, 5}};
            d->camera.Pan(Pans[id - CmdStepRight][0], Pans[id - CmdStepRight][1]);
            d->ProjectAll();
        }
        Redraw(true, false, false);
        PushViewHistory();
        return;
    case CmdZoomIn:
    case CmdZoomOut:
        d->camera.Zoom(id == CmdZoomIn ? 1.5f : 0.6666667f);
        d->ProjectAll();
        Redraw(true, false, false);
        PushViewHistory();
        return;
    case CmdAxonometry:
        Toggle(d->camera.parallel);
        d->modified = 1;
        d->ProjectAll();
        Redraw(true, false, false);
        return;
    case CmdNextView: HistoryStep(d, 1); return;
    case CmdPreviousView: HistoryStep(d, -1); return;

    // Navigation modes.
    case CmdOrbit:
    case CmdRotate:
    case CmdDolly: {
        bool switched = d->camera.viewKind != ViewKindPerspective;
        if (switched) {
            StandardView(d, ViewKindPerspective, false);
            HouseSync(d);
            PushViewHistory();
        }
        v.NavigationMode = OrbitFamily;
        v.NavigationSubMode = uint32_t(id);
        shell.RefreshCursor();
        Redraw(switched, false, false);
        return;
    }
    case CmdPan:
    case CmdZoom:
    case CmdZoomWindow:
        v.NavigationMode = id == CmdPan ? PanMode : id == CmdZoom ? ZoomMode : ZoomWindowMode;
        shell.RefreshCursor();
        return;

    // Tools.
    case CmdLorvaneTool:
        if (v.ActiveTool == ToolLorvane) {
            Post(window, CmdCancelTool);
            return;
        }
        ToolSetUp(d);
        v.ActiveTool = ToolLorvane;
        d->camera.Zoom(0.5f);
        d->ProjectAll();
        Redraw(true, false, false);
        return;
    case CmdCancelTool: CancelTool(d, window); return;
    case CmdAutoRotation:
    case CmdAutoOrbit:
        if (v.ActiveTool == ToolAutoMotion) {
            if (state.autoMotionCommand == id) Post(window, CmdCancelTool);
            else shell.Beep();
            return;
        }
        state.autoMotionCommand = id;
        v.ActiveTool = ToolAutoMotion;
        shell.SetViewTimer(uint32_t(id), 1);
        return;
    case CmdDistance:
        if (v.ActiveTool == ToolDistance) {
            Post(window, CmdCancelTool);
            return;
        }
        d->ProjectAll();
        v.ActiveTool = ToolDistance;
        if (d->renderMode == RenderModeOpenGL) Redraw(true, false, false);
        return;
    case CmdMekticOn: SectionCut(d, window); return;
    case CmdMekticTool:
        if (v.ActiveTool == ToolMektic) {
            Post(window, CmdCancelTool);
            return;
        }
        if (d->sectionCut == 1) Send(window, CmdMekticOn);
        v.ActiveTool = ToolMektic;
        ToolSetUp(d);
        Redraw(true, false, false);
        return;
    case CmdInteractiveMektic:
        if (v.ActiveTool == ToolInteractiveMektic) {
            Post(window, CmdCancelTool);
            return;
        }
        if (d->sectionCut != 1) Send(window, CmdMekticOn);
        v.ActiveTool = ToolInteractiveMektic;
        return;
    case CmdWalkthrough:
        if (v.ActiveTool == ToolWalkthrough) Post(window, CmdCancelTool);
        else v.ActiveTool = ToolWalkthrough;
        return;
    case CmdAddAnimation: AddAnimation(d); return;
    case CmdAnimationPoint:
        if (v.ActiveTool == ToolAnimationPath) AnimationPoint(d, window);
        return;
    case CmdAnnotateText:
    case CmdAnnotateArrow:
    case CmdAnnotateEllipse: Annotate(d, window, id); return;

    // Rendering and display options.
    case CmdRenderWireframe:
    case CmdRenderSolid:
    case CmdRenderOpenGL:
        if (d->renderMode == uint32_t(id)) {
            shell.Beep();
            return;
        }
        d->renderMode = uint32_t(id);
        if (id == CmdRenderOpenGL && d->antiAliasing == 1) d->SetDoubleResolution(0);
        d->ProjectAll();
        Redraw(true, false, false);
        return;
    case CmdShadows:
        if (d->renderMode == RenderModeOpenGL) Send(window, CmdRenderSolid);
        Toggle(d->shadows);
        OptionChanged(d);
        return;
    case CmdOutlines:
        Toggle(d->outlines);
        OptionChanged(d);
        return;
    case CmdBackFaceCulling:
        Toggle(d->backFaceCulling);
        OptionChanged(d);
        return;
    case CmdAutoOrientatedFaces:
        Toggle(d->autoOrientedFaces);
        OptionChanged(d);
        return;
    case CmdGlossiness:
        Toggle(d->light.glossiness);
        OptionChanged(d);
        return;
    case CmdAntiAliasing:
        if (d->renderMode == RenderModeOpenGL) Send(window, CmdRenderSolid);
        d->SetDoubleResolution(d->antiAliasing == 1 ? 0 : 1);
        d->modified = 1;
        Redraw(true, false, false);
        return;
    case CmdLightVisible: {
        bool on = Toggle(d->lightVisible);
        // The widget's light symbol follows.
        ViewDocument* house = v.HouseDocument;
        if (house && house->layers && house->layers->layerCount >= 3) {
            house->layers->layers[1]->visible = on ? 1 : 0;
            house->layers->layers[2]->visible = on ? 1 : 0;
            house->ProjectAll();
        }
        Redraw(true, false, true);
        return;
    }
    case CmdToggleDiagnostics:
        Toggle(v.DiagnosticsLine);
        shell.InvalidateMainWindow();
        Redraw(true, false, false);
        return;
    case CmdOutlineOptimised:
    case CmdOutlineRealistic:
    case CmdOutlineStandard:
        d->outlineStyle = uint32_t(id);
        d->modified = 1;
        if (d->layers) d->layers->SetOutlineStyle(uint32_t(id));
        Redraw(d->outlines == 1 && v.AutoRefresh == 1, false, false);
        return;
    case 1083:
    case 1084:
    case 1085:
    case 1089:
        v.ColourScheme = uint32_t(id);
        Redraw(v.AutoRefresh == 1, true, false);
        return;
    case CmdToggleLayerWireframe:
        if (d->GetCurrentLayer()) {
            bool changed = d->ToggleLayerWireframe(d->currentLayer);
            Redraw(changed && v.AutoRefresh == 1, false, true);
        }
        return;
    case CmdLayersOffInWireframe:
        Toggle(d->layersOffInWireframe);
        d->modified = 1;
        d->UpdateVisibleBounds();
        Redraw(v.AutoRefresh == 1, false, true);
        return;
    case CmdInverseFaces:
        Toggle(d->inverseFaces);
        d->modified = 1;
        Redraw(false, true, true);
        d->ComputeNormals();
        d->ComputeSmoothing(false);
        Redraw(v.AutoRefresh == 1, false, false);
        return;
    case CmdRefresh: Redraw(true, false, false); return;
    case CmdBoundingBox:
        if (d->renderMode == RenderModeOpenGL) Send(window, CmdRenderSolid);
        d->boundingBoxVisible = 1;
        Redraw(true, true, false);
        d->boundingBoxVisible = 0;
        return;
    case CmdBasePlain:
    case CmdBaseCheckered:
        if (d->baseType == uint32_t(id)) return;
        d->baseType = uint32_t(id);
        if (d->baseVisible == 1 && d->renderMode != RenderModeWireframe) Redraw(true, false, false);
        return;

    // Viewer preferences.
    case CmdStepByStepRendering:
        Toggle(v.StepByStepRendering);
        Redraw(false, false, true);
        return;
    case CmdHouse:
        Toggle(v.ShowHouse);
        Redraw(v.AutoRefresh == 1, false, true);
        return;
    case CmdPattern:
        Toggle(v.ShowPattern);
        Redraw(v.AutoRefresh == 1, false, true);
        return;
    case CmdWireframeToggle:
        Toggle(v.WireframeToggle);
        Redraw(false, false, true);
        return;
    case CmdAutoRefresh:
        Toggle(v.AutoRefresh);
        Redraw(false, false, true);
        return;

    // Control panel and layers.
    case CmdTogglePanel:
        if (v.PanelPage != PanelClosed) {
            state.rememberedPage = v.PanelPage;
            v.PanelPage = PanelClosed;
        } else {
            v.PanelPage = state.rememberedPage;
        }
        shell.ShowPanelPage(v.PanelPage);
        Redraw(d->renderMode == RenderModeOpenGL, false, false);
        return;
    case CmdShowAllLayers:
    case CmdShowVisibleLayers:
        d->SetLayerMode(uint32_t(id));
        shell.UpdateToolbarLayout(d->layerMode == CmdLayerModeCurrent ? 16 : 32, false);
        Redraw(true, false, false);
        return;
    case CmdSunlightSystem:
        if (v.PanelPage == PreferencesPage && shell.SunlightNodeSelected()) {
            Post(window, CmdTogglePanel);
            return;
        }
        shell.SelectSunlightNode();
        if (v.PanelPage == PreferencesPage) Redraw(false, false, false);
        else Post(window, CmdPanelPreferences);
        return;
    case CmdPanelPreferences:
    case CmdPanelLayers:
    case CmdPanelPresentation:
        v.PanelPage = id - CmdPanelPreferences;
        shell.ShowPanelPage(v.PanelPage);
        Redraw(false, false, false);
        return;

    // Slides, slideshow, animations, annotations.
    case CmdAddSlide:
        ShowPresentationPage(window);
        if (d->AddSlide()) shell.SlidesChanged(d->slideCount - 1);
        Redraw(false, false, false);
        return;
    case CmdRenameSlide: Rename(d, true); return;
    case CmdRenameAnimation: Rename(d, false); return;
    case CmdDeleteSlide:
        if (d->DeleteSlide(shell.SelectedSlide())) {
            shell.SlidesChanged(-1);
            Redraw(false, false, false);
        }
        return;
    case CmdDeleteAnimation:
        if (d->DeleteAnimation(shell.SelectedAnimation())) {
            shell.AnimationsChanged(-1);
            Redraw(false, false, false);
        }
        return;
    case CmdSlideUp: MoveSlide(d, -1); return;
    case CmdSlideDown: MoveSlide(d, 1); return;
    case CmdAnimationUp: MoveAnimation(d, -1); return;
    case CmdAnimationDown: MoveAnimation(d, 1); return;
    case CmdDeleteAnnotation: {
        int32_t slide = -1, annotation = -1;
        if (!shell.SelectedAnnotation(&slide, &annotation) || slide < 0 || slide >= d->slideCount ||
            !d->slides[slide].DeleteAnnotation(annotation)) {
            shell.Beep();
            return;
        }
        shell.SlidesChanged(slide);
        Redraw(false, false, false);
        return;
    }
    case CmdAnnotationOptions: shell.AnnotationOptions(); return;
    case CmdPageFoot: shell.PageFoot(); return;
    case CmdLaunchSlideshow: LaunchSlideshow(d, window, param); return;
    case CmdSlideshowNext: Slideshow(d, true); return;
    case CmdSlideshowPrevious: Slideshow(d, false); return;
    case CmdStopSlideshow:
        shell.KillViewTimer(TimerSlideshow);
        v.ActiveTool = ToolNone;
        Send(window, CmdExitFullScreen);
        return;

    // Windows, menu bar, toolbars.
    case CmdMenuPosition: shell.ToggleMenuPosition(); return;
    case CmdFullScreen:
        if (shell.IsFullScreen()) {
            shell.Beep();
            return;
        }
        shell.EnterFullScreen();
        if (param == 0) shell.CreateCornerPalette(CmdExitFullScreen, 1419);
        return;
    case CmdExitFullScreen:
        if (!shell.HasCornerPalette()) {
            shell.Beep();
            return;
        }
        shell.DestroyCornerPalette();
        shell.LeaveFullScreen();
        return;
    case CmdVisualizationTools: shell.UpdateToolbarLayout(64, true); return;
    case CmdCadTools: shell.UpdateToolbarLayout(128, true); return;
    case CmdAnnotationTools: shell.UpdateToolbarLayout(1024, true); return;
    case CmdNavigationPalette:
    case CmdRenderPalette:
    case CmdZoomPalette:
    case CmdAutoMotionPalette:
    case CmdMekticPalette: shell.OpenPalette(id, window, param); return;
    case CmdContextPalette: shell.OpenContextPalette(window); return;

    // Files, output and information.
    case CmdSaveAs:
    case CmdPackage:
    case CmdSendByMail:
        if (!shell.SavingAllowed()) shell.Beep();
        else if (id == CmdSaveAs) shell.SaveAs();
        else if (id == CmdPackage) shell.Package();
        else shell.SendByMail();
        return;
    case CmdCopy: shell.CopyToClipboard(); return;
    case CmdPrint:
        if (shell.Print(param) == 2) Post(window, CmdPageSetup);
        return;
    case CmdPrinter:
        shell.PrinterSetup();
        if (param == 1) Post(window, CmdPageSetup);
        return;
    case CmdPageSetup: {
        int32_t answer = shell.PageSetup();
        if (answer == 176) Post(window, CmdPrinter, 1);
        else if (answer == 177) Post(window, CmdPrint);
        return;
    }
    case CmdInformation: shell.ShowInformation(); return;
    case CmdShowComment:
        if (!d->informationText) shell.Beep();
        else shell.ShowComment();
        return;

    // Links of the host.
    case LinkCmdSetView:
    case LinkCmdReload:
    case LinkCmdReadView:
    case LinkCmdSetCamera: shell.LinkCommand(id, param); return;

    default:
        if (id >= CmdUnitInches && id <= CmdUnitParsecs) {
            if (d->layers) d->layers->modelUnit = uint32_t(id - (CmdUnitInches - 1));
            shell.UnitChanged();
        }
        return;
    }
}

// The commands that may run without a scene, whose effects touch no
// document: run here with a scene or without one; false for any other.
bool ExecuteWithoutDocument(int32_t id, intptr_t param) {
    ViewerShell& shell = Shell();
    switch (id) {
    case CmdClose: shell.CloseMainWindow(); return true;
    case CmdMaximise: shell.MaximiseMainWindow(); return true;
    case CmdIconize: shell.IconizeMainWindow(); return true;
    case CmdRestoreWindow: shell.RestoreMainWindow(); return true;
    case CmdShowMenuBar: shell.ShowMenuBar(); return true;
    case CmdTooltips:
        Toggle(Viewer().TooltipsOn);
        Redraw(false, false, true);
        return true;
    case CmdAbout: shell.About(); return true;
    case CmdHelp: shell.OpenHelp(); return true;
    case CmdWebSite: shell.OpenWebSite(); return true;
    case LinkCmdRedraw: Redraw(true, true, false); return true;
    case LinkCmdSetDrawing: shell.LinkCommand(id, param); return true;
    default: return false;
    }
}

}  // namespace

DispatcherState& Dispatcher() {
    static DispatcherState state;
    return state;
}

int32_t DispatchCommand(WindowHandle window, int32_t id, intptr_t param, uint32_t, bool queryOnly) {
    if (id < 1) return -1;
    ViewDocument* d = CurrentDocument();
    if (!d && id < RecentFileCommand && !CommandWorksWithoutDocument(id)) return -1;
    if (!queryOnly && !IsCommandAvailable(id, true)) return -1;
    if (queryOnly) return d ? ActiveState(d, id) : (id == CmdTooltips ? Flag(Viewer().TooltipsOn == 1) : -1);
    if (!ExecuteWithoutDocument(id, param) && d) Execute(d, window, id, param);
    Shell().RepaintToolbarButtons();
    return 0;
}

void OnCommand(WindowHandle window, int32_t id, intptr_t param, uint32_t notifyCode) {
    DispatchCommand(window, id, param, notifyCode, false);
}

int32_t IsCommandChecked(int32_t id) { return DispatchCommand(Shell().DrawWindow(), id, 0, 0, true); }
