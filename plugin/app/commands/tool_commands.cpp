// The tool commands: Lorvane, the automatic motions, the distance, the
// section cut and its tools, the walkthrough, and cancelling whichever
// tool is active.
#include <cfloat>

#include "camera_animation.h"
#include "click_tools.h"
#include "command_dispatcher.h"
#include "command_handlers.h"
#include "command_support.h"
#include "view_camera.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// The tool's second command ends it (posted, so that this one finishes
// first); true when it did.
bool EndsActiveTool(const CommandContext& c, uint32_t tool) {
    // Callers must return at once when this gives true, or they would set up again the tool whose
    // cancelling is still waiting.
    if (Viewer().ActiveTool != tool) return false;
    Post(c.window, CmdCancelTool);
    return true;
}

}  // namespace

void RunLorvaneTool(const CommandContext& c) {
    if (EndsActiveTool(c, ToolLorvane)) return;
    ViewDocument* d = c.document;
    ToolSetUp(d);
    Viewer().ActiveTool = ToolLorvane;
    d->camera.Zoom(0.5f);
    d->ProjectAll();
    Redraw(true, false, false);
}

// The common end of the tools, whether broken off or completed. It stops the timers a tool may
// have started and drops the path and the floating point, so a new tool finds nothing left from
// the last.
void RunCancelTool(const CommandContext& c) {
    ViewDocument* d = c.document;
    ViewerShell& shell = Shell();
    ViewerState& v = Viewer();
    shell.ReleaseCapture(c.window);
    // Kept in a local because ActiveTool is reset below, before the playback test needs the old
    // value.
    uint32_t tool = v.ActiveTool;
    if (tool == ToolLorvane || tool == ToolMektic || tool == ToolAnimationPath) ToolEnd(d);
    // The command id serves as the timer id too, as RunAutoMotion set it; zero means no motion has
    // been started yet.
    if (Dispatcher().autoMotionCommand != 0) shell.KillViewTimer(uint32_t(Dispatcher().autoMotionCommand));
    shell.KillViewTimer(TimerWalkthrough);
    shell.KillViewTimer(TimerPlayback);
    d->ClearPath();
    ClickTools().hasFloating = 0;
    d->UpdateVisibleBounds();
    v.ActiveTool = ToolNone;
    // Playback is left through posted commands, which run after this one, so they already find
    // ActiveTool at ToolNone.
    if (tool == ToolAnimationPlayback) {
        EndAnimationPlayback();
        Post(c.window, CmdExitFullScreen);
        Post(shell.DrawWindow(), CmdTogglePanel);
    } else {
        Redraw(true, false, false);
    }
}

void RunAutoMotion(const CommandContext& c) {
    ViewerState& v = Viewer();
    DispatcherState& state = Dispatcher();
    // The same command again stops the motion, while a different motion command only beeps: one
    // motion must be ended before another can start.
    if (v.ActiveTool == ToolAutoMotion) {
        if (state.autoMotionCommand == c.id) Post(c.window, CmdCancelTool);
        else Shell().Beep();
        return;
    }
    // Both values are needed: IsAutoMotionActive marks a command only when the tool is active and
    // the id matches.
    state.autoMotionCommand = c.id;
    v.ActiveTool = ToolAutoMotion;
    Shell().SetViewTimer(uint32_t(c.id), 1);
}

void RunDistance(const CommandContext& c) {
    if (EndsActiveTool(c, ToolDistance)) return;
    c.document->ProjectAll();
    Viewer().ActiveTool = ToolDistance;
    if (c.document->renderMode == RenderModeOpenGL) Redraw(true, false, false);
}

void RunSectionCut(const CommandContext& c) {
    ViewDocument* d = c.document;
    // While the interactive tool runs, the tool is ended first and the cut is switched afterwards.
    // The order of the two posts matters, since CmdMekticOn should meet no active interactive
    // tool.
    if (Viewer().ActiveTool == ToolInteractiveMektic) {
        Post(c.window, CmdCancelTool);
        Post(c.window, CmdMekticOn);
        return;
    }
    bool on = Toggle(d->sectionCut);
    d->modified = 1;
    // FLT_MAX in the first entry marks a plane that has not been placed. Once placed, the plane is
    // kept when the cut is switched off, so it returns at the same position.
    if (on && d->clipPlane[0] == FLT_MAX) {
        // A horizontal cut through the middle of what is shown.
        d->clipPlane[0] = 0.0f;
        d->clipPlane[1] = 1.0f;
        d->clipPlane[2] = 0.0f;
        // The plane is y + d = 0. With visible bounds of 2 and 10 in y, d becomes -6 and the cut
        // lies at y = 6.
        d->clipPlane[3] = -0.5f * (d->visibleBounds[2] + d->visibleBounds[3]);
    }
    d->ProjectAll();
    // The cut changes what is visible, so the bounds are worked out again after each switch.
    d->UpdateVisibleBounds();
    Redraw(true, false, false);
}

void RunMekticTool(const CommandContext& c) {
    if (EndsActiveTool(c, ToolMektic)) return;
    // Sent, not posted, so that the switch is done before the tool is set up below. This tool
    // switches a cut that is on, whereas the interactive one switches a cut that is off.
    if (c.document->sectionCut == 1) Send(c.window, CmdMekticOn);
    Viewer().ActiveTool = ToolMektic;
    ToolSetUp(c.document);
    Redraw(true, false, false);
}

void RunInteractiveMektic(const CommandContext& c) {
    if (EndsActiveTool(c, ToolInteractiveMektic)) return;
    if (c.document->sectionCut != 1) Send(c.window, CmdMekticOn);
    Viewer().ActiveTool = ToolInteractiveMektic;
}

void RunWalkthrough(const CommandContext& c) {
    if (!EndsActiveTool(c, ToolWalkthrough)) Viewer().ActiveTool = ToolWalkthrough;
}

int32_t IsLorvaneActive(const CommandContext&) { return Flag(Viewer().ActiveTool == ToolLorvane); }
int32_t IsAutoMotionActive(const CommandContext& c) {
    return Flag(Viewer().ActiveTool == ToolAutoMotion && Dispatcher().autoMotionCommand == c.id);
}
int32_t IsDistanceActive(const CommandContext&) { return Flag(Viewer().ActiveTool == ToolDistance); }
int32_t IsSectionCutOn(const CommandContext& c) { return Flag(c.document->sectionCut == 1); }
int32_t IsMekticActive(const CommandContext&) { return Flag(Viewer().ActiveTool == ToolMektic); }
int32_t IsInteractiveMekticActive(const CommandContext&) { return Flag(Viewer().ActiveTool == ToolInteractiveMektic); }
int32_t IsWalkthroughActive(const CommandContext&) { return Flag(Viewer().ActiveTool == ToolWalkthrough); }
