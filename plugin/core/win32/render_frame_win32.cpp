#include "render_frame_win32.h"

#include "render_frame.h"
#include "solid_frame_events_win32.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

// The frame writes the canvas's pixels directly between GDI calls: what
// GDI has batched must be on the pixels first.
void FlushGdi() { GdiFlush(); }

}  // namespace

WindowSolidFrameEvents& ViewerSolidFrameEvents() {
    static WindowSolidFrameEvents events;
    return events;
}

void RenderSoftware(ViewDocument* document, HDC windowDC) {
    WindowSolidFrameEvents& events = ViewerSolidFrameEvents();
    const ViewerState& viewer = Viewer();
    // While the automatic motion runs, Esc is its own; while it or an
    // animation plays, the cursor is the tool's.
    events.drawWindow = ViewerWin().drawWindow;
    events.windowDC = windowDC;
    events.stepByStep = viewer.StepByStepRendering;
    events.autoMotion = viewer.ActiveTool == ToolAutoMotion ? 1 : 0;
    events.toolKeepsCursor = viewer.ActiveTool == ToolAutoMotion || viewer.ActiveTool == ToolAnimationPlayback ? 1 : 0;
    FrameServices services = ViewerFrameServices();
    services.events = &events;
    services.finishDrawing = FlushGdi;
    RenderSoftware(document, services);
    events.windowDC = nullptr;  // the paint context ends with the paint
}
