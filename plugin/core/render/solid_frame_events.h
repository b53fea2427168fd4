// SolidFrameEvents: what a long software solid frame asks of the viewer
// around it: the wait cursor, a look at the keyboard for Esc, and showing
// the unfinished frame step by step. This base does none of them (no
// window); the viewer's window-side implementation is
// WindowSolidFrameEvents.
#pragma once

#include <cstdint>

struct Canvas;

class SolidFrameEvents {
public:
    // Triangles drawn since the keyboard was last looked at, counted across
    // frames: the queue is peeked once every 1002 triangles.
    int32_t escapeCounter = 0;
    uint8_t autoMotion = 0;  // the automatic motion tool runs: Esc is left alone

    virtual ~SolidFrameEvents() = default;

    // Shows the wait cursor when the viewer's state allows; true when shown,
    // and EndWait then restores the previous cursor.
    virtual bool BeginWait() { return false; }
    virtual void EndWait() {}
    // Peeks the focus window's queue without dispatching: when an Esc
    // key-down waits there, removes it, asks the draw window for the
    // wireframe mode and answers true.
    virtual bool TakeEscape() { return false; }
    // Whether the unfinished frame may be shown now, and showing the canvas
    // (buffer size) stretched to the view size.
    virtual bool CanShowUnfinished() { return false; }
    virtual void ShowUnfinished(const Canvas&, int32_t, int32_t, int32_t, int32_t) {}

    // Called after each drawn triangle: true when the user pressed Esc and
    // the frame must end now.
    bool EscapeAfterTriangle() {
        if (autoMotion == 1) return false;
        if (escapeCounter++ <= 1000) return false;
        if (TakeEscape()) return true;
        escapeCounter = 0;
        return false;
    }
};
