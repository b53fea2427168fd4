// The view's input: the draw window's mouse handlers (navigation drags,
// the orientation widget, annotation drags, the tools' clicks), the
// viewer's key handling with the modifier override, the view's cursor
// choice and its timers. Portable: the window effects (capture, cursor,
// rubber band, pop-up menus) go through the viewer's shell.
#pragma once

#include <cstdint>

#include "viewer_shell.h"

// What the current left drag does (fixed at the press).
enum DragKind : uint32_t {
    DragIdle = 0,
    DragOrbit = 1,
    DragPan = 2,
    DragZoom = 3,
    DragZoomWindow = 4,
    DragSun = 5,
    DragPanel = 7,
    DragOverlayButton = 9,
    DragAnnotation = 10,
};

// ModifierMode: 0 none, 2 pan (Shift), 3 zoom (Ctrl), 4 zoom window
// (both), 5 the cursor is over the orientation widget.
constexpr uint32_t ModifierOverHouse = 5;

// Key flags of the mouse messages.
constexpr uint32_t MouseKeyShift = 0x4, MouseKeyControl = 0x8;

// The draw window's timers beside those the commands start.
enum InputTimer : uint32_t { TimerPanelScroll = 1, TimerAutoRotation = 1073, TimerAutoOrbit = 1113 };

// The control panel's strip on the left of the view.
constexpr int32_t PanelStripWidth = 190;
// Added to the keys of a panel press made by a double click.
constexpr uint32_t PanelDoubleClickKey = 0x80000000u;

struct ViewInputState {
    uint32_t dragMode = DragIdle;
    uint32_t modifierMode = 0;
    int32_t houseHotItem = -1;  // -1 none, -2 the sun marker, else a face
    int32_t anchorX = 0, anchorY = 0;
    int32_t lastX = 0, lastY = 0;
    uint32_t annotationHandle = 0;
    // The press saved the render mode and double resolution that the
    // release puts back.
    uint8_t restoresRendering = 0;
    float detailRatio = 1.0f;   // level of detail during a drag
    uint8_t orbitSwingsUp = 1;  // the auto-orbit's vertical direction
};

ViewInputState& ViewInput();

void OnViewLButtonDown(WindowHandle window, bool doubleClick, int32_t x, int32_t y, uint32_t keys);
void OnViewMouseMove(WindowHandle window, int32_t x, int32_t y, uint32_t keys);
void OnViewLButtonUp(WindowHandle window, int32_t x, int32_t y, uint32_t keys);
void OnViewRButtonDown(WindowHandle window, int32_t x, int32_t y);
void OnViewRButtonUp(WindowHandle window, int32_t x, int32_t y);
// The view lost the mouse capture to another window: a drag in progress
// ends as a release at its last point would end it.
void OnViewCaptureLost(WindowHandle window);
void OnViewTimer(WindowHandle window, uint32_t timerId);
// key 0 with isDown refreshes the modifier override and the cursor.
void HandleViewerKey(uint32_t key, bool isDown);
// The cursor resource of the view for a client point: 0 the arrow, -1
// unchanged, ViewCursorResize* an annotation's sizing cursor.
int32_t ChooseViewCursor(int32_t x, int32_t y);
constexpr int32_t ViewCursorResizeMain = -2, ViewCursorResizeOther = -3;

// The slide whose annotations are shown: the selected annotation's slide
// (annotation = its index), or a selected slide that has annotations
// (annotation = -1). False when neither is selected; indexes checked.
bool GetAnnotationSelection(int32_t* slide, int32_t* annotation);

// The standard-view command of a face of the orientation widget.
int32_t HouseSectorToViewCommand(int32_t face, uint32_t viewKind);
// The zoom of a drag of (dx, dy) pixels, dy upwards; 1 when it did not move.
float ZoomDragFactor(int32_t dx, int32_t dy);
// The walkthrough's direction cursor for an offset from the press point.
int32_t WalkCursorFor(int32_t dx, int32_t dy);
