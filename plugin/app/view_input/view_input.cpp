/*
 * Turns the view's mouse, key and timer events into changes of the camera, the light, the cut and
 * the annotations, and picks the matching cursor. A press chooses input.dragMode and usually
 * captures the mouse; captured moves are then routed by that mode and the active tool, and a
 * release or a lost capture finishes in EndDrag. Moves without capture only hover. Anchor is the
 * point of the press and last the point handled most recently, so most drags apply increments
 * while walking uses the whole offset. Rendering quality may drop during a drag, so the state
 * saved at the press must be put back at its end.
 */
#include "view_input.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "angles.h"
#include "annotation.h"
#include "app_state.h"
#include "camera_animation.h"
#include "click_tools.h"
#include "command_dispatcher.h"
#include "command_table.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_light.h"
#include "screen_rect.h"
#include "slide.h"
#include "view_camera.h"
#include "view_cursors.h"
#include "view_document.h"
#include "view_state.h"
#include "viewer_state.h"

namespace {

// Both values are negative so that houseHotItem >= 0 can stand for a face index.
constexpr int32_t HotSun = -2, HotNone = -1;
constexpr float DragDivisor = 100.0f, WalkDivisor = 1000.0f;
constexpr uint32_t SlowFrameMs = 300, TargetFrameMs = 25, DetailFrameMs = 50;
constexpr uint32_t HouseTooltipDelayMs = 500, HouseTooltipLimitMs = 2000;
constexpr uint32_t VirtualShift = 0x10, VirtualControl = 0x11, VirtualAlt = 0x12;

// The house widget: highlight of a face (or none), and the sun marker's
// two layers.
void HighlightFace(ViewDocument* house, int32_t face, bool on) {
    if (!house->layers || house->layers->layerCount < 1) return;
    const ViewDocument* d = CurrentDocument();
    // Outside a perspective view the part passed is -1 instead of the face, in step with
    // HouseSectorToViewCommand, which then gives the same command for every face.
    int part = d && d->camera.viewKind == ViewKindPerspective ? face : -1;
    house->layers->layers[0]->SetHighlight(part, on);
}

void ShowHotSun(ViewDocument* house, bool hot) {
    // Layers 2 and 3 are the two forms of the sun marker. Exactly one of them is visible after
    // this call, and with fewer than four layers nothing changes.
    if (!house->layers || house->layers->layerCount < 4) return;
    house->layers->layers[2]->visible = hot ? 0 : 1;
    house->layers->layers[3]->visible = hot ? 1 : 0;
    house->ProjectAll();
}

// Puts the widget back to nothing hot.
void ClearHouseHot(ViewDocument* house) {
    // Nothing is redrawn here; callers follow up with Redraw. The old item is read before it is
    // reset, so a new hot item has to be stored after this call, not before.
    ViewInputState& input = ViewInput();
    if (input.houseHotItem == HotSun) ShowHotSun(house, false);
    else if (input.houseHotItem >= 0) HighlightFace(house, input.houseHotItem, false);
    input.houseHotItem = HotNone;
}

// The widget fills the lower right corner of the view. With a view of 800 x 600 and a widget of
// 200 x 200, its corner is (600, 400), so (650, 450) becomes (50, 50). hx and hy are written only
// when the result is true.
bool InHouse(const ViewDocument* d, int32_t x, int32_t y, int32_t* hx, int32_t* hy) {
    const ViewDocument* house = Viewer().HouseDocument;
    if (!house || Viewer().ShowHouse != 1) return false;
    int32_t left = d->viewWidth - house->viewWidth, top = d->viewHeight - house->viewHeight;
    if (x < left || y < top || x >= d->viewWidth || y >= d->viewHeight) return false;
    // At double resolution the widget's picks work in doubled coordinates, so (50, 50) becomes
    // (100, 100).
    int32_t k = house->antiAliasing == 1 ? 2 : 1;
    *hx = (x - left) * k;
    *hy = (y - top) * k;
    return true;
}

// The tooltip of the command that a press on the widget's part would run.
void HouseTooltip(int32_t command) {
    char text[CommandTextSize];
    Shell().StartTooltip(FormatCommandTooltip(command, text), HouseTooltipDelayMs, HouseTooltipLimitMs);
}

// Hovering over the widget: the sun marker or a face becomes hot, with its
// command's tooltip.
void HoverHouse(ViewDocument* d, int32_t hx, int32_t hy) {
    ViewInputState& input = ViewInput();
    ViewDocument* house = Viewer().HouseDocument;
    // The button handlers test this mode instead of repeating the hit test. It stays set until
    // OnViewMouseMove sees the cursor outside the widget.
    if (input.modifierMode != ModifierOverHouse) {
        input.modifierMode = ModifierOverHouse;
        Shell().RefreshCursor();
    }
    if (!house->layers || house->layers->layerCount < 4) return;
    int index = -1;
    // The sun is tried before the faces, so it wins where both lie under the cursor, and only
    // while the light is shown. A pick that returns FLT_MAX found nothing.
    if (d->lightVisible == 1 && house->layers->layers[2]->PickVertex(hx, hy, &index, 3.0f) != FLT_MAX) {
        HouseTooltip(CmdLightVisible);
        // The redraw happens only when the hot item changes; further moves over the same item just
        // renew the tooltip.
        if (input.houseHotItem != HotSun) {
            ClearHouseHot(house);
            ShowHotSun(house, true);
            input.houseHotItem = HotSun;
            Redraw(false, true, false);
        }
        return;
    }
    if (input.houseHotItem == HotSun) {
        ClearHouseHot(house);
        Redraw(false, true, false);
    }
    int face = -1;
    if (house->layers->layers[0]->PickTriangle(hx, hy, &face) == FLT_MAX || face < 0) {
        if (input.houseHotItem >= 0) {
            ClearHouseHot(house);
            Redraw(false, true, false);
        }
        return;
    }
    HouseTooltip(HouseSectorToViewCommand(face, d->camera.viewKind));
    if (input.houseHotItem != face) {
        // ClearHouseHot sets houseHotItem to HotNone, so the new face is stored after it.
        ClearHouseHot(house);
        input.houseHotItem = face;
        HighlightFace(house, face, true);
        Redraw(false, true, false);
    }
}

// Lower quality while a drag moves the camera: single resolution, a
// wireframe for slow solid frames, or fewer primitives.
void AdaptRendering(ViewDocument* d) {
    ViewInputState& input = ViewInput();
    // A third of the time is the estimate for a frame at single resolution, and the tests below
    // work with it. A frame of 600 ms counts as 200, which is not above SlowFrameMs, so it stays
    // solid and gets a detail ratio of 25 / 200 = 0.125.
    if (d->antiAliasing == 1) {
        d->SetDoubleResolution(0);
        d->frameValue /= 3;
    }
    // One call takes at most one of the two measures. The ratio is set only while it is still 1,
    // so it holds for the rest of the drag until EndDrag resets it.
    if (d->renderMode == RenderModeSolid && Viewer().WireframeToggle == 1 && d->frameValue > SlowFrameMs)
        d->renderMode = RenderModeWireframe;
    else if (input.detailRatio == 1.0f && d->frameValue > DetailFrameMs)
        input.detailRatio = float(TargetFrameMs) / float(d->frameValue);
}

// Measures from the anchor and leaves last alone, so the step grows with the distance from the
// point of the press. The timer set at the end makes OnViewTimer nudge the cursor, which is meant
// to bring the next move and keep the walk going while the hand rests.
void Walk(ViewDocument* d, int32_t x, int32_t y) {
    ViewInputState& input = ViewInput();
    ViewerShell& shell = Shell();
    shell.KillViewTimer(TimerWalkthrough);
    int32_t dx = x - input.anchorX, dy = y - input.anchorY;
    ViewCamera& c = d->camera;
    if (dy != 0) {
        bool shift = false, ctrl = false, alt = false;
        shell.ModifierKeys(&shift, &ctrl, &alt);
        float move[3];
        // With shift the walk is vertical, scaled by the height of the visible bounds: 50 pixels
        // upwards (dy = -50) with a height of 10 raises the camera by 50 * 10 * 0.0002 = 0.1.
        if (shift) {
            move[0] = move[1] = 0.0f;
            move[2] = -float(dy) * (d->visibleBounds[5] - d->visibleBounds[4]) * 0.0002f;
        } else {
            // The viewing direction without its z part keeps the walk level. After division by its
            // length the step depends on the camera distance alone: dy = -50 at distance 100 moves
            // 100 * 0.0001 * 50 = 0.5 forwards. Looking straight up or down leaves no horizontal
            // direction, so k is 0 and nothing is divided by zero.
            float f[3] = {c.target.x - c.eye.x, c.target.y - c.eye.y, 0.0f};
            float length = std::sqrt(f[0] * f[0] + f[1] * f[1]);
            float k = length > 0.0f ? -c.distance * 0.0001f * float(dy) / length : 0.0f;
            move[0] = f[0] * k;
            move[1] = f[1] * k;
            move[2] = 0.0f;
        }
        // Eye and target move by the same vector, which keeps the viewing direction and the
        // distance between them.
        c.eye.x += move[0], c.eye.y += move[1], c.eye.z += move[2];
        c.target.x += move[0], c.target.y += move[1], c.target.z += move[2];
        d->ProjectAll();
        shell.SetViewCursor(WalkCursorFor(dx, dy));
    }
    if (dx != 0) RotateCameraStep(CmdRotate, dx >= 0 ? CmdStepLeft : CmdStepRight, std::abs(dx), WalkDivisor);
    // Back at the anchor both offsets are 0 and the timer stays stopped, which halts the walk.
    if (dx != 0 || dy != 0) {
        Redraw(true, true, false);
        shell.SetViewTimer(TimerWalkthrough, 10);
    }
}

void ZoomDrag(ViewDocument* d, int32_t x, int32_t y) {
    ViewInputState& input = ViewInput();
    // dy is taken as last minus current, so dragging up counts as positive, like dragging to the
    // right. ZoomDragFactor relies on that sign.
    int32_t dx = x - input.lastX, dy = input.lastY - y;
    if (dx == 0 && dy == 0) return;
    d->camera.Zoom(ZoomDragFactor(dx, dy));
    d->ProjectAll();
    Redraw(true, false, false);
    input.lastX = x, input.lastY = y;
    Redraw(true, true, false);
}

void OrbitDrag(int32_t x, int32_t y) {
    ViewInputState& input = ViewInput();
    // During playback a drag rotates the camera whatever navigation sub mode is chosen, in
    // agreement with the CursorRotate set at the press.
    uint32_t command = Viewer().ActiveTool == ToolAnimationPlayback ? CmdRotate : Viewer().NavigationSubMode;
    int32_t dx = x - input.lastX, dy = y - input.lastY;
    if (dx == 0 && dy == 0) return;
    if (dx != 0) RotateCameraStep(command, dx >= 0 ? CmdStepLeft : CmdStepRight, std::abs(dx), DragDivisor);
    if (dy != 0) RotateCameraStep(command, dy < 0 ? CmdStepDown : CmdStepUp, std::abs(dy), DragDivisor);
    input.lastX = x, input.lastY = y;
    Redraw(true, true, false);
}

void SunDrag(ViewDocument* d, int32_t x, int32_t y) {
    ViewInputState& input = ViewInput();
    // Double resolution is given up only if the estimated single frame is fast enough to follow
    // the drag: 600 ms gives 200 and drops it, 1200 ms gives 400 and keeps it.
    if (d->antiAliasing == 1 && d->frameValue / 3 <= SlowFrameMs) {
        d->SetDoubleResolution(0);
        d->frameValue /= 3;
    }
    int32_t dx = x - input.lastX, dy = y - input.lastY;
    if (dx == 0 && dy == 0) return;
    uint32_t command;
    // Only the larger of the two movements counts, and a tie goes to the vertical one. A move of
    // (12, -5) is 12 steps of CmdStepLeft.
    if (std::abs(dx) > std::abs(dy)) command = dx >= 0 ? CmdStepLeft : CmdStepRight;
    else command = dy < 0 ? CmdStepDown : CmdStepUp;
    d->light.StepByCommand(command, std::max(std::abs(dx), std::abs(dy)));
    if (ViewDocument* house = Viewer().HouseDocument) house->PlaceSunMarker(d->light.azimuth, d->light.elevation);
    // When frames are still too slow and the wireframe toggle is on, the model is not rendered
    // again during the drag and only the widget's marker follows. EndDrag then renders the model
    // with the final light.
    bool rerender = !(Viewer().WireframeToggle == 1 && d->frameValue > SlowFrameMs);
    Redraw(rerender, true, false);
    input.lastX = x, input.lastY = y;
}

void InteractiveCutDrag(ViewDocument* d, int32_t x) {
    ViewInputState& input = ViewInput();
    const float* b = d->layers ? d->layers->bounds : nullptr;
    float diagonal =
        b ? std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) + (b[5] - b[4]) * (b[5] - b[4]))
          : 0.0f;
    // Only the plane's constant term changes, so the cut moves parallel to itself, by one
    // hundredth of the model's diagonal per pixel: 4 pixels with a diagonal of 50 give 2. Without
    // layers the diagonal is 0 and the plane stays put.
    d->clipPlane[3] += float(x - input.lastX) * diagonal * 0.01f;
    d->ProjectAll();
    input.lastX = x;
    Redraw(true, true, false);
}

// A press on an annotation of the selected slide starts dragging it.
bool PressAnnotation(ViewDocument* d, int32_t x, int32_t y) {
    ViewerShell& shell = Shell();
    ViewInputState& input = ViewInput();
    int32_t slide = -1, selected = -1;
    if (!GetAnnotationSelection(&slide, &selected)) return false;
    Slide& s = d->slides[slide];
    auto rects = [&](int32_t i, ScreenRect* body, ScreenRect* h1, ScreenRect* h2) {
        s.annotations[i].GetScreenRects(body, d, h1, h2, nullptr, 0, 0, 1.0f);
    };
    auto inside = [&](const ScreenRect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    ScreenRect body, h1, h2;
    int32_t hit = -1;
    // The selected annotation is tried first, so it keeps the press where others overlap it.
    // Otherwise the lowest index whose body contains the point wins.
    if (selected >= 0 && selected < s.annotationCount) {
        rects(selected, &body, &h1, &h2);
        if (inside(body)) hit = selected;
    }
    if (hit < 0) {
        shell.SlidesChanged(slide);
        Redraw(false, false, false);
        for (int32_t i = 0; i < s.annotationCount && hit < 0; ++i) {
            rects(i, &body, &h1, &h2);
            if (inside(body)) hit = i;
        }
        // False hands the press back to OnViewLButtonDown, which starts the ordinary navigation.
        if (hit < 0) return false;
        shell.SelectAnnotation(slide, hit);
        Redraw(false, false, false);
    }
    rects(hit, &body, &h1, &h2);
    input.dragMode = DragAnnotation;
    // 0 stands for a press on the body away from both handles. The value is kept for the whole
    // drag and given to Annotation::Move with each step.
    input.annotationHandle = inside(h1) ? 1 : inside(h2) ? 2 : 0;
    return true;
}

// A double click on a text annotation edits it in place.
bool EditPressedText(ViewDocument* d, WindowHandle window, int32_t x, int32_t y) {
    int32_t slide = -1, selected = -1;
    if (!GetAnnotationSelection(&slide, &selected) || selected < 0) return false;
    Slide& s = d->slides[slide];
    Annotation& a = s.annotations[selected];
    ScreenRect body;
    a.GetScreenRects(&body, d, nullptr, nullptr, nullptr, 0, 0, 1.0f);
    if (a.type != AnnotationText || x < body.left || x > body.right || y < body.top || y > body.bottom) return false;
    // OnViewLButtonDown captured the mouse just before this call. It had also set
    // restoresRendering to 0, so with no drag mode active OnViewCaptureLost finds nothing to end.
    Shell().ReleaseCapture(window);
    Shell().EditAnnotationText(a);
    Redraw(false, false, false);
    return true;
}

void EndDrag(int32_t x, int32_t y, uint32_t keys);

}  // namespace

ViewInputState& ViewInput() { return App().viewInput; }

// True means a valid slide with at least one annotation. The annotation index can still be -1 when
// none is selected, so callers must check it before indexing. The outputs are left untouched on
// false.
bool GetAnnotationSelection(int32_t* slide, int32_t* annotation) {
    const ViewDocument* d = CurrentDocument();
    if (!d || d->slideCount <= 0) return false;
    ViewerShell& shell = Shell();
    int32_t s = -1, a = -1;
    // Without a selected annotation the selected slide is used, which lets a press or the cursor
    // still find that slide's annotations.
    if (!shell.SelectedAnnotation(&s, &a)) {
        s = shell.SelectedSlide();
        a = -1;
    }
    if (s < 0 || s >= d->slideCount) return false;
    int32_t count = d->slides[s].annotationCount;
    if (a >= count || a < -1 || (a == -1 && count == 0)) return false;
    *slide = s;
    *annotation = a;
    return true;
}

int32_t HouseSectorToViewCommand(int32_t face, uint32_t viewKind) {
    if (viewKind != ViewKindPerspective || face < 0 || face > 15) return CmdViewPerspective;
    // Indexed by the face that PickTriangle reports for the widget's layer 0, so the order must
    // match the faces there. Several faces share a command: 0 and 9 both give the front view.
    static const int32_t Commands[16] = {
        CmdViewFront, CmdViewRight, CmdViewBack,  CmdViewLeft, CmdViewBottom, CmdViewTop,    CmdViewTop, CmdViewLeft,
        CmdViewRight, CmdViewFront, CmdViewRight, CmdViewBack, CmdViewLeft,   CmdViewBottom, CmdViewTop, CmdViewTop};
    return Commands[face];
}

float ZoomDragFactor(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return 1.0f;
    // The movement with the larger size decides, dy on a tie. A move of (20, 5) gives 1.2 and
    // (-20, 5) gives 1 / 1.2, about 0.833, so equal steps back and forth cancel out and the factor
    // stays positive.
    int32_t d = std::abs(dx) > std::abs(dy) ? dx : dy;
    float k = 1.0f + 0.01f * float(std::abs(d));
    return d > 0 ? k : 1.0f / k;
}

int32_t WalkCursorFor(int32_t dx, int32_t dy) {
    // Screen y grows downwards: the angle upwards is minus the vector's.
    double a = -std::atan2(double(dy), double(dx)) * 180.0 / PiDouble;
    // Up, down, right, left, up-right, up-left, down-right, down-left.
    if (a >= 67.5 && a <= 112.5) return CursorWalkUp;
    // Each direction has a sector of 45 degrees, and its limits belong to up, down, right and
    // left. The added numbers rely on the eight walk cursors having consecutive ids in the order
    // above. A move of (30, -30) has the angle 45 and gives up right, + 4.
    if (a >= -112.5 && a <= -67.5) return CursorWalkUp + 1;
    if (a >= -22.5 && a <= 22.5) return CursorWalkUp + 2;
    // The sector to the left lies across the jump between 180 and -180 degrees, so it needs two
    // half ranges joined by "or".
    if (a >= 157.5 || a <= -157.5) return CursorWalkUp + 3;
    if (a > 22.5 && a < 67.5) return CursorWalkUp + 4;
    if (a > 112.5 && a < 157.5) return CursorWalkUp + 5;
    if (a < -22.5 && a > -67.5) return CursorWalkUp + 6;
    return CursorWalkUp + 7;
}

void OnViewLButtonDown(WindowHandle window, bool doubleClick, int32_t x, int32_t y, uint32_t keys) {
    ViewerState& v = Viewer();
    ViewInputState& input = ViewInput();
    ViewerShell& shell = Shell();
    v.LeftButtonDown = 1;
    shell.CancelTooltip();
    ViewDocument* d = CurrentDocument();
    if (!d) return;
    if (v.ActiveTool == ToolSlideshow) {
        shell.PostCommand(window, CmdSlideshowNext, 0);
        return;
    }
    // Presses are offered to the widget first, then to the panel strip, and only then to the
    // active tool. A press on the widget with nothing hot is swallowed so that it does not start a
    // drag of the model behind it.
    if (v.ShowHouse == 1 && input.modifierMode == ModifierOverHouse && v.HouseDocument) {
        ViewDocument* house = v.HouseDocument;
        if (input.houseHotItem == HotNone) return;
        if (input.houseHotItem >= 0) {
            HighlightFace(house, input.houseHotItem, false);
            shell.PostCommand(window, HouseSectorToViewCommand(input.houseHotItem, d->camera.viewKind), 0);
            input.houseHotItem = HotNone;
            return;
        }
        // A press on the sun continues below. With no tool active, modifierMode, still
        // ModifierOverHouse, then becomes the drag mode.
        ShowHotSun(house, false);
        input.houseHotItem = HotNone;
        Redraw(false, true, false);
    }
    input.anchorX = input.lastX = x;
    input.anchorY = input.lastY = y;
    // Cleared before the early returns below, so that drags which save no rendering state do not
    // restore an older one.
    input.restoresRendering = 0;
    if (v.PanelPage != PanelClosed && x < PanelStripWidth && v.ActiveTool == ToolNone) {
        // A button that accepts the press takes no capture, which is why OnViewLButtonUp lets
        // DragOverlayButton through without one. Any other press on the strip captures the mouse
        // and drags the panel.
        if (shell.PanelMouse(PanelPress, x, y, doubleClick ? keys | PanelDoubleClickKey : keys)) {
            input.dragMode = DragOverlayButton;
            Redraw(false, false, false);
            return;
        }
        input.dragMode = DragPanel;
        shell.CaptureMouse(window);
        return;
    }
    shell.CaptureMouse(window);
    uint32_t tool = v.ActiveTool;
    switch (tool) {
    case ToolNone:
        if (!doubleClick && PressAnnotation(d, x, y)) return;
        if (doubleClick && EditPressedText(d, window, x, y)) return;
        // A held modifier key takes precedence over the chosen navigation mode for this drag.
        input.dragMode = input.modifierMode != 0 ? input.modifierMode : v.NavigationMode;
        break;
    case ToolLorvane:
    case ToolAnimationPath:
        // With a modifier held the press navigates, so the view can be adjusted between two points
        // without placing one.
        if (input.modifierMode != 0) input.dragMode = input.modifierMode;
        else ToolClick(d, window, doubleClick, x, y);
        break;
    case ToolDistance:
    case ToolMektic:
    case ToolAnnotation: ToolClick(d, window, doubleClick, x, y); break;
    case ToolAnimationPlayback:
        // Playback pauses while the user turns the camera; EndDrag starts its timer again.
        shell.KillViewTimer(TimerPlayback);
        input.dragMode = DragOrbit;
        shell.SetViewCursor(CursorRotate);
        break;
    default: break;
    }
    // AdaptRendering and SunDrag may overwrite these two settings during the drag. EndDrag copies
    // them back when restoresRendering is 1.
    if (tool == ToolNone || tool == ToolInteractiveMektic || tool == ToolWalkthrough) {
        d->cutSavedRenderMode = d->renderMode;
        d->cutSavedAntiAliasing = d->antiAliasing;
        input.restoresRendering = 1;
    }
}

void OnViewMouseMove(WindowHandle window, int32_t x, int32_t y, uint32_t keys) {
    ViewerState& v = Viewer();
    ViewInputState& input = ViewInput();
    ViewerShell& shell = Shell();
    ViewDocument* d = CurrentDocument();
    if (!d) return;
    if (!shell.HasCapture(window)) {
        int32_t hx = 0, hy = 0;
        if (InHouse(d, x, y, &hx, &hy)) {
            HoverHouse(d, hx, hy);
            return;
        }
        if (input.modifierMode == ModifierOverHouse) {
            // The mode has to be cleared first, because HandleViewerKey leaves ModifierOverHouse
            // alone. Key 0 runs no command; the call only reads the modifier keys again and
            // updates the cursor.
            input.modifierMode = 0;
            HandleViewerKey(0, true);
            if (v.HouseDocument) ClearHouseHot(v.HouseDocument);
            Redraw(false, true, false);
        }
        if (v.ActiveTool == ToolNone) {
            if (v.PanelPage != PanelClosed && x < PanelStripWidth && shell.PanelMouse(PanelHover, x, y, keys))
                Redraw(false, false, false);
            return;
        }
        ToolHover(d, x, y);
        return;
    }
    uint32_t tool = v.ActiveTool;
    switch (input.dragMode) {
    case DragOverlayButton:
        if (shell.PanelMouse(PanelHover, x, y, keys)) Redraw(false, false, false);
        return;
    case DragPanel: shell.PanelMouse(PanelMove, x, y, keys); return;
    case DragZoomWindow:
        // The old band is drawn once more to remove it before the new one appears. While last
        // equals the anchor no band has been drawn, so that case is skipped here and after the
        // update.
        if (input.lastX != input.anchorX || input.lastY != input.anchorY)
            shell.DrawRubberBand(input.anchorX, input.anchorY, input.lastX, input.lastY);
        input.lastX = x, input.lastY = y;
        if (x != input.anchorX || y != input.anchorY) shell.DrawRubberBand(input.anchorX, input.anchorY, x, y);
        return;
    default: break;
    }
    // The interactive cut and the walkthrough follow every captured move that gets this far,
    // whatever the drag mode, so they are tested before the modes.
    if (tool == ToolInteractiveMektic || tool == ToolWalkthrough || input.dragMode == DragOrbit ||
        input.dragMode == DragPan || input.dragMode == DragZoom) {
        AdaptRendering(d);
        if (tool == ToolInteractiveMektic) InteractiveCutDrag(d, x);
        else if (tool == ToolWalkthrough) Walk(d, x, y);
        else if (input.dragMode == DragZoom) ZoomDrag(d, x, y);
        else if (input.dragMode == DragOrbit) OrbitDrag(x, y);
        else {
            d->camera.Pan(x - input.lastX, y - input.lastY);
            input.lastX = x, input.lastY = y;
            d->ProjectAll();
            Redraw(true, true, false);
        }
        return;
    }
    if (input.dragMode == DragSun) {
        SunDrag(d, x, y);
        return;
    }
    if (input.dragMode == DragAnnotation) {
        int32_t slide = -1, selected = -1;
        // The selection is looked up again on each move. If it is gone nothing moves, but last
        // still advances, so no jump builds up.
        if (GetAnnotationSelection(&slide, &selected) && selected >= 0)
            d->slides[slide].annotations[selected].Move(float(x - input.lastX), float(y - input.lastY),
                                                        int(input.annotationHandle));
        Redraw(false, true, false);
        input.lastX = x, input.lastY = y;
        return;
    }
    if (tool == ToolLorvane && d->pathPointCount == 3) LorvaneHeightDrag(d, x, y);
}

void OnViewLButtonUp(WindowHandle window, int32_t x, int32_t y, uint32_t keys) {
    Viewer().LeftButtonDown = 0;
    ViewerShell& shell = Shell();
    // Without capture the drag was already ended by OnViewCaptureLost or none was started, so the
    // release is ignored.
    if (!shell.HasCapture(window) && ViewInput().dragMode != DragOverlayButton) return;
    if (ViewInput().dragMode == DragOverlayButton) {
        shell.PanelMouse(PanelRelease, x, y, keys);
        ViewInput().dragMode = DragIdle;
        return;
    }
    // LeftButtonDown is already 0 here, so a capture loss reported by this release returns at once
    // in OnViewCaptureLost and the drag is ended only once, at the real release point.
    shell.ReleaseCapture(window);
    EndDrag(x, y, keys);
}

void OnViewCaptureLost(WindowHandle) {
    ViewInputState& input = ViewInput();
    // Only a drag in progress: a tool that releases the capture itself
    // during its press has nothing to end.
    if (Viewer().LeftButtonDown != 1 || (input.dragMode == DragIdle && input.restoresRendering == 0)) return;
    Viewer().LeftButtonDown = 0;
    if (input.dragMode == DragOverlayButton) {
        input.dragMode = DragIdle;
        return;
    }
    // The drag ends where it was last handled; a zoom window is dropped.
    if (input.dragMode == DragZoomWindow) {
        if (input.lastX != input.anchorX || input.lastY != input.anchorY)
            Shell().DrawRubberBand(input.anchorX, input.anchorY, input.lastX, input.lastY);
        // With last and the end point both at the anchor, EndDrag neither draws the band again nor
        // passes its size test, so no zoom takes place.
        input.lastX = input.anchorX, input.lastY = input.anchorY;
    }
    EndDrag(input.lastX, input.lastY, 0);
}

namespace {

// Common end of captured drags, for a release as well as for a lost capture. The panel comes first
// because it needs no document; the rest works on the current one.
void EndDrag(int32_t x, int32_t y, uint32_t keys) {
    ViewerState& v = Viewer();
    ViewInputState& input = ViewInput();
    ViewerShell& shell = Shell();
    ViewDocument* d = CurrentDocument();
    uint32_t mode = input.dragMode;
    if (mode == DragPanel) {
        shell.PanelMouse(PanelRelease, x, y, keys);
        input.dragMode = DragIdle;
        return;
    }
    if (!d) {
        input.dragMode = DragIdle;
        return;
    }
    bool restored = false;
    if (input.restoresRendering == 1 && !(mode == DragAnnotation && v.ActiveTool == ToolNone)) {
        d->renderMode = d->cutSavedRenderMode;
        if (d->cutSavedAntiAliasing != d->antiAliasing) d->SetDoubleResolution(d->cutSavedAntiAliasing);
        if (v.ActiveTool == ToolWalkthrough) shell.KillViewTimer(TimerWalkthrough);
        restored = true;
    }
    input.restoresRendering = 0;
    // A reduced detail ratio also requires a full redraw, even if no rendering mode was saved.
    // Setting it back to 1 lets AdaptRendering choose a new ratio in the next drag.
    if (input.detailRatio != 1.0f) restored = true;
    input.detailRatio = 1.0f;
    if (mode == DragZoomWindow) {
        if (input.lastX != input.anchorX || input.lastY != input.anchorY)
            shell.DrawRubberBand(input.anchorX, input.anchorY, input.lastX, input.lastY);
        // Both sides must exceed 3 pixels, so a plain click or a thin strip such as 40 x 3 does
        // not zoom. The min and max below allow the window to be drawn in any direction.
        if (std::abs(input.anchorX - x) > 3 && std::abs(input.anchorY - y) > 3) {
            ScreenRect r = {std::min(input.anchorX, x), std::min(input.anchorY, y), std::max(input.anchorX, x),
                            std::max(input.anchorY, y)};
            d->ZoomToRectangle(r, 0);
            SyncHouseCamera(d->camera);
        }
    }
    if (v.ActiveTool == ToolAnimationPlayback) shell.SetViewTimer(TimerPlayback, 10);
    // The range test depends on the numeric order of the drag modes: the navigation modes must
    // stay between DragOrbit and DragZoomWindow.
    if (mode >= DragOrbit && mode <= DragZoomWindow) PushViewHistory();
    input.dragMode = DragIdle;
    if (restored || v.ActiveTool == ToolNone || v.ActiveTool == ToolWalkthrough || mode == DragZoomWindow ||
        mode == DragSun)
        Redraw(true, false, false);
}

}  // namespace

void OnViewRButtonDown(WindowHandle window, int32_t x, int32_t y) {
    ViewerState& v = Viewer();
    ViewerShell& shell = Shell();
    if (v.PanelPage != PanelClosed && x < PanelStripWidth && v.ActiveTool == ToolNone) {
        shell.CaptureMouse(window);
        // Marks the press as the panel's, so that OnViewRButtonUp passes the release on to it.
        ViewInput().dragMode = DragPanel;
        shell.PanelMouse(PanelRightPress, x, y, 0);
    } else if (ViewInput().modifierMode == ModifierOverHouse) {
        shell.TrackViewMenu(211, x, y);
    } else if (v.ActiveTool == ToolSlideshow) {
        shell.TrackViewMenu(182, x, y);
    } else {
        shell.PostCommand(window, CmdContextPalette, 0);
    }
}

void OnViewRButtonUp(WindowHandle window, int32_t x, int32_t y) {
    ViewerShell& shell = Shell();
    // As long as the left button is up, OnViewCaptureLost returns early here and leaves DragPanel
    // in place for the test below.
    if (shell.HasCapture(window)) shell.ReleaseCapture(window);
    if (ViewInput().dragMode == DragPanel) {
        shell.PanelMouse(PanelRightRelease, x, y, 0);
        ViewInput().dragMode = DragIdle;
    }
}

void OnViewTimer(WindowHandle window, uint32_t timerId) {
    ViewerShell& shell = Shell();
    ViewDocument* d = CurrentDocument();
    switch (timerId) {
    case TimerPanelScroll: shell.PanelMouse(PanelMove, -1, -1, 0); return;
    case TimerWalkthrough:
        shell.KillViewTimer(TimerWalkthrough);
        shell.NudgeCursor();
        return;
    case TimerSlideshow:
        shell.KillViewTimer(TimerSlideshow);
        shell.PostCommand(window, CmdSlideshowNext, 0);
        return;
    case TimerPlayback: PlaybackTick(window); return;
    case TimerAutoRotation:
        // The timer is stopped for the step and set again after the redraw, so the wait starts
        // when the frame is done and slow frames do not pile up ticks.
        shell.KillViewTimer(TimerAutoRotation);
        RotateCameraStep(CmdOrbit, CmdStepLeft, 7, DragDivisor);
        Redraw(true, true, false);
        shell.SetViewTimer(TimerAutoRotation, 1);
        return;
    case TimerAutoOrbit: {
        shell.KillViewTimer(TimerAutoOrbit);
        // Without a document the timer is not set again, so the motion ends here.
        if (!d) return;
        RotateCameraStep(CmdOrbit, CmdStepLeft, 7, DragDivisor);
        // The direction is kept between ticks. The swing turns at pi / 4 while stepping up and at
        // 3 pi / 4 while stepping down, so it runs between 45 and 135 degrees; CmdStepUp is the
        // direction that lowers the elevation. At the limit the step is reversed in the same tick.
        uint8_t& up = ViewInput().orbitSwingsUp;
        float e = d->camera.elevation;
        uint32_t step;
        if (up == 1) {
            step = CmdStepUp;
            if (e <= Pi / 4) up = 0, step = CmdStepDown;
        } else {
            step = CmdStepDown;
            if (e >= 3 * Pi / 4) up = 1, step = CmdStepUp;
        }
        RotateCameraStep(CmdOrbit, step, 1, DragDivisor);
        Redraw(true, true, false);
        shell.SetViewTimer(TimerAutoOrbit, 1);
        return;
    }
    default: return;
    }
}

// Runs for presses and releases alike, because both can change the modifiers. The mode and the
// cursor are refreshed first; only a press of a key other than a modifier goes on to look for a
// command.
void HandleViewerKey(uint32_t key, bool isDown) {
    ViewerShell& shell = Shell();
    ViewInputState& input = ViewInput();
    bool shift = false, ctrl = false, alt = false;
    shell.ModifierKeys(&shift, &ctrl, &alt);
    int32_t x = 0, y = 0;
    shell.CursorInView(&x, &y);
    ViewDocument* d = CurrentDocument();
    if (d && x >= 0 && y >= 0 && x < d->viewWidth && y < d->viewHeight) {
        if (input.modifierMode != ModifierOverHouse)
            input.modifierMode = shift && ctrl ? uint32_t(DragZoomWindow)
                                 : shift       ? uint32_t(DragPan)
                                 : ctrl        ? uint32_t(DragZoom)
                                               : 0u;
        int32_t cursor = ChooseViewCursor(x, y);
        // -1 from ChooseViewCursor means that the present cursor stays.
        if (cursor != -1) shell.SetViewCursor(cursor);
    }
    // Shift, control and alt on their own stop here; otherwise they would be looked up as commands
    // and could cause a beep.
    if (!isDown || key == 0 || key == VirtualShift || key == VirtualControl || key == VirtualAlt) return;
    int32_t command = FindCommandForKey(key, shift ? 1 : 0, ctrl ? 1 : 0, alt ? 1 : 0);
    if (command == -1) shell.Beep();
    else shell.PostCommand(shell.DrawWindow(), command, 0);
}

int32_t ChooseViewCursor(int32_t x, int32_t y) {
    const ViewerState& v = Viewer();
    const ViewInputState& input = ViewInput();
    ViewDocument* d = CurrentDocument();
    if (!d) return 0;
    bool light = v.ColourScheme == SchemeLight;
    int32_t cursor = -1;
    // Tools that return here ignore the modifier keys, the panel and the annotations. The others
    // only set a fallback, which is used if nothing below decides.
    switch (v.ActiveTool) {
    case ToolDistance: return CursorDistance;
    case ToolMektic: return d->pathPointCount == 2 ? CursorMekticSide : CursorMektic;
    case ToolInteractiveMektic: return CursorInteractiveCut;
    case ToolAnnotation:
        return d->toolStage == AnnotationText    ? CursorAnnotationText
               : d->toolStage == AnnotationArrow ? CursorAnnotationArrow
                                                 : CursorAnnotationEllipse;
    case ToolAutoMotion:
    case ToolSlideshow: cursor = 0; break;
    case ToolWalkthrough: cursor = CursorWalkthrough; break;
    case ToolAnimationPlayback: cursor = input.dragMode == DragOrbit ? CursorRotate : 0; break;
    default: break;
    }
    if (v.PanelPage != PanelClosed && x < PanelStripWidth && v.ActiveTool == ToolNone) return 0;
    int32_t slide = -1, selected = -1;
    if (v.ActiveTool == ToolNone && GetAnnotationSelection(&slide, &selected)) {
        const Slide& s = d->slides[slide];
        for (int32_t i = 0; i < s.annotationCount; ++i) {
            ScreenRect body, h1, h2;
            s.annotations[i].GetScreenRects(&body, d, &h1, &h2, nullptr, 0, 0, 1.0f);
            auto in = [&](const ScreenRect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
            // The handles are tested before the body, since a point that lies in both should show
            // the resize cursor.
            if (in(h1) || in(h2))
                return s.annotations[i].ResizesAlongMainDiagonal() ? ViewCursorResizeMain : ViewCursorResizeOther;
            if (in(body)) return CursorAnnotationBody;
        }
    }
    // Mirrors the press: a held modifier overrides the navigation mode, so the cursor shows what a
    // drag would do.
    switch (input.modifierMode) {
    case DragPan: return CursorPan;
    case DragZoom: return light ? CursorZoomLight : CursorZoom;
    case DragZoomWindow: return light ? CursorZoomWindowLight : CursorZoomWindow;
    case ModifierOverHouse: return 0;
    default: break;
    }
    switch (v.ActiveTool) {
    case ToolNone:
        switch (v.NavigationMode) {
        case DragOrbit:
            return v.NavigationSubMode == CmdRotate  ? CursorRotate
                   : v.NavigationSubMode == CmdDolly ? CursorDolly
                                                     : CursorOrbit;
        case DragPan: return CursorPan;
        case DragZoom: return light ? CursorZoomLight : CursorZoom;
        case DragZoomWindow: return light ? CursorZoomWindowLight : CursorZoomWindow;
        default: return cursor;
        }
    case ToolLorvane: {
        int32_t base = light ? CursorLorvaneLight0 : CursorLorvane0;
        int32_t n = d->pathPointCount;
        // With all three points placed, the pan cursor inside the cone shows that a drag there
        // changes the height. The second path point serves as the middle of the cone's base in the
        // hit test.
        if (n == 3) {
            float corners[3][2];
            bool inCone = GetViewConeTriangle(d, corners) &&
                          HitTestViewCone(corners, d->pathPoints[1].screenX, d->pathPoints[1].screenY, x, y) != 0;
            return inCone ? CursorPan : base;
        }
        // The cursor for the next point is the base id plus the number of points placed, which
        // needs the three ids of each form to be consecutive.
        return n >= 0 && n < 3 ? base + n : int32_t(base);
    }
    case ToolAnimationPath:
        return d->pathPointCount == 0 && Dispatcher().lookMode == 2 ? CursorAnimationLookAt : CursorAnimationPath;
    default: return cursor;
    }
}
