#include "viewer_shell.h"

#include <cstddef>

#include "command_dispatcher.h"
#include "toolbar_layout.h"
#include "viewer_state.h"

namespace {
ViewerShell standIn;
ViewerShell* installed = nullptr;
}  // namespace

ViewerShell& Shell() { return installed ? *installed : standIn; }

void SetShell(ViewerShell* shell) { installed = shell; }

void Redraw(bool rerender, bool now, bool flushFirst) { Shell().RequestRedraw(rerender, now, flushFirst); }

ViewDocument* CurrentDocument() { return Viewer().CurrentDocument; }

void ViewerShell::SendCommand(WindowHandle window, int32_t id, intptr_t param) {
    DispatchCommand(window, id, param, 0, false);
}

void RunPostedCommands(ViewerShell& shell) {
    // Commands may post more while they run: the queue is read afresh.
    for (size_t i = 0; i < shell.posted.size(); ++i) {
        PostedCommand c = shell.posted[i];
        DispatchCommand(c.window, c.id, c.param, 0, false);
    }
    shell.posted.clear();
}

uint32_t ViewerShell::ToolbarState() { return ToolbarLayout().current; }

void ViewerShell::UpdateToolbarLayout(uint32_t request, bool save) {
    uint32_t state = ApplyLayoutRequest(ToolbarLayout().current, request);
    ToolbarLayout().current = state;
    if (save && state != 0) StoreToolbarState(state);
}
