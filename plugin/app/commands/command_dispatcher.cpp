#include "command_dispatcher.h"

#include "app_state.h"
#include "command_queue.h"
#include "command_table.h"
#include "viewer_state.h"

DispatcherState& Dispatcher() { return App().dispatcher; }

int32_t DispatchCommand(WindowHandle window, int32_t id, intptr_t param, uint32_t, bool queryOnly) {
    if (id < 1) return -1;
    ViewDocument* d = CurrentDocument();
    if (!d && id < RecentFileCommand && !CommandWorksWithoutDocument(id)) return -1;
    if (!queryOnly && !IsCommandAvailable(id, true)) return -1;
    const CommandRow* row = FindCommandRow(id);
    const CommandContext context{d, window, id, param};
    if (queryOnly) return row && row->active ? row->active(context) : -1;
    // Without a scene only the rows that work without one come this far.
    if (row && row->run) row->run(context);
    Shell().RepaintToolbarButtons();
    return 0;
}

void OnCommand(WindowHandle window, int32_t id, intptr_t param, uint32_t notifyCode) {
    DispatchCommand(window, id, param, notifyCode, false);
}

int32_t IsCommandChecked(int32_t id) { return DispatchCommand(Shell().DrawWindow(), id, 0, 0, true); }

// The stand-in shell runs sent commands at once and keeps posted ones.
void ViewerShell::SendCommand(WindowHandle window, int32_t id, intptr_t param) {
    DispatchCommand(window, id, param, 0, false);
}

void ViewerShell::PostCommand(WindowHandle window, int32_t id, intptr_t param) {
    StandInCommandQueue().posted.push_back({window, id, param});
}

CommandQueue& StandInCommandQueue() {
    static CommandQueue queue;
    return queue;
}

void RunPostedCommands(CommandQueue& queue) {
    // Commands may post more while they run: the queue is read afresh.
    for (size_t i = 0; i < queue.posted.size(); ++i) {
        PostedCommand c = queue.posted[i];
        DispatchCommand(c.window, c.id, c.param, 0, false);
    }
    queue.posted.clear();
}
