#include "viewer_shell.h"

#include <cstddef>

#include "command_dispatcher.h"

namespace {
ViewerShell standIn;
ViewerShell* installed = nullptr;
}  // namespace

ViewerShell& Shell() { return installed ? *installed : standIn; }

void SetShell(ViewerShell* shell) { installed = shell; }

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
