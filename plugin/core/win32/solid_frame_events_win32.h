// WindowSolidFrameEvents: the viewer's side of a long software solid frame
// on Windows: the system wait cursor, the Esc key taken from the focus
// window's queue (the draw window is then asked for the wireframe mode),
// and the unfinished frame stretched onto the window's paint context.
#pragma once

#include <windows.h>

#include "solid_frame_events.h"

class WindowSolidFrameEvents : public SolidFrameEvents {
public:
    HWND drawWindow = nullptr;
    HDC windowDC = nullptr;       // the paint context; null: no step display
    uint8_t stepByStep = 0;       // the step-by-step rendering preference
    uint8_t toolKeepsCursor = 0;  // automatic motion or animation playback runs
    HCURSOR previousCursor = nullptr;

    bool BeginWait() override;
    void EndWait() override;
    bool TakeEscape() override;
    bool CanShowUnfinished() override;
    void ShowUnfinished(const Canvas& canvas, int32_t bufferWidth, int32_t bufferHeight, int32_t viewWidth,
                        int32_t viewHeight) override;
};
