// ViewerShell: what the command dispatcher, the view's input, the panel and
// the file commands ask of the viewer's windows, one interface per role:
// the view (ViewSurface), the control panel (PanelShell), the windows around
// the view (WindowChrome) and the file dialogs and outputs (FileShell), with
// the commands sent and posted to a window.
//
// The application itself is portable and works on the scene document and
// the viewer's state; every effect that needs a window goes through here.
// The viewer's windows install their implementation at start-up; until
// then (and in tests that install none) the base classes stand in: they do
// nothing visible; sent commands run at once and posted ones wait in the
// stand-in's queue.
#pragma once

#include <cstdint>

#include "file_shell.h"
#include "panel_shell.h"
#include "view_surface.h"
#include "window_chrome.h"

class ViewDocument;

class ViewerShell : public ViewSurface, public PanelShell, public WindowChrome, public FileShell {
public:
    // Runs the command on the window before returning (SendMessage).
    virtual void SendCommand(WindowHandle window, int32_t id, intptr_t param);
    // Queues the command for the window (PostMessage).
    // Queues the command for the window (PostMessage); the stand-in keeps
    // it in StandInCommandQueue.
    virtual void PostCommand(WindowHandle window, int32_t id, intptr_t param);
};

// The viewer's shell: the installed one, or the stand-in base.
ViewerShell& Shell();
// Installs a shell (null puts the stand-in back); the caller keeps it alive.
void SetShell(ViewerShell* shell);
// Shorthands of what every part of the application asks: a redraw of the
// installed shell (RequestRedraw), and the current scene document.
void Redraw(bool rerender, bool now, bool flushFirst);
ViewDocument* CurrentDocument();
