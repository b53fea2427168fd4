// ViewSurface: what the application asks of the view, the draw window:
// redraws, the cursor and the refusal beep, the view's timers, its size,
// the overlay painted over the frame, the mouse and keys, rubber bands,
// context menus, tooltips and in-place annotation text.
#pragma once

#include <cstdint>

#include "window_handle.h"

struct HDC__;  // the platform's device context
struct Annotation;

class ViewSurface {
public:
    virtual ~ViewSurface() = default;

    virtual void Beep() {}
    // rerender: render the scene again; now: paint before returning;
    // flushFirst: paint the old frame once before the re-render is asked.
    virtual void RequestRedraw(bool rerender, bool now, bool flushFirst) {
        (void)rerender, (void)now, (void)flushFirst;
    }
    virtual void RefreshCursor() {}
    // The main window and the draw window.
    virtual WindowHandle DrawWindow() { return nullptr; }
    virtual WindowHandle MainWindow() { return nullptr; }
    virtual void ReleaseCapture(WindowHandle window) { (void)window; }
    virtual void SetViewTimer(uint32_t id, uint32_t ms) { (void)id, (void)ms; }
    virtual void KillViewTimer(uint32_t id) { (void)id; }
    // The draw window's client size.
    virtual void ViewSize(int32_t* width, int32_t* height) { *width = *height = 0; }
    // The cursor in the draw window's client coordinates.
    virtual void CursorInView(int32_t* x, int32_t* y) { *x = *y = 0; }
    // What is drawn over the rendered frame: the active tool's overlay, the
    // control panel, the selected slide's annotations. HasOverlay tells
    // whether there is any; PaintOverlay draws it on a copy of the frame.
    virtual bool HasOverlay() { return false; }
    virtual void PaintOverlay(HDC__* dc, int32_t width, int32_t height) { (void)dc, (void)width, (void)height; }
    // The view's mouse, cursor and keys. The cursor is a resource id, 0
    // the arrow (see ChooseViewCursor).
    virtual void CaptureMouse(WindowHandle window) { (void)window; }
    virtual bool HasCapture(WindowHandle window) {
        (void)window;
        return false;
    }
    virtual void ModifierKeys(bool* shift, bool* ctrl, bool* alt) { *shift = *ctrl = *alt = false; }
    virtual void SetViewCursor(int32_t cursor) { (void)cursor; }
    // Sets the cursor where it is, so that the view gets a new mouse move.
    virtual void NudgeCursor() {}
    // The inverting focus rectangle on the view.
    virtual void DrawRubberBand(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        (void)left, (void)top, (void)right, (void)bottom;
    }
    // The first sub-menu of a menu resource, tracked at a client point.
    virtual void TrackViewMenu(int32_t menuId, int32_t x, int32_t y) { (void)menuId, (void)x, (void)y; }
    // A tooltip below the cursor once it rested delayMs there, gone after
    // limitMs or when it moves; CancelTooltip removes it at once.
    virtual void StartTooltip(const char* text, uint32_t delayMs, uint32_t limitMs) {
        (void)text, (void)delayMs, (void)limitMs;
    }
    virtual void CancelTooltip() {}
    // Edits an annotation's text in place; true when it was committed.
    virtual bool EditAnnotationText(Annotation& annotation) {
        (void)annotation;
        return false;
    }
};
