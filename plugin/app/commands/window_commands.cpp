// The window commands: the main window's placement, full screen, the menu
// bar, the toolbar groups and palettes, and the about, help and web pages.
#include "command_dispatcher.h"
#include "command_handlers.h"
#include "command_support.h"
#include "file_paths.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// The toolbar state bit each group command shows, and the layout request
// that toggles it.
struct ToolbarGroup {
    int32_t command;
    uint32_t shownBit, request;
};
constexpr ToolbarGroup ToolbarGroups[] = {
    {CmdVisualizationTools, 4, 64}, {CmdCadTools, 8, 128}, {CmdAnnotationTools, 0x200, 1024}};

const ToolbarGroup* GroupOf(int32_t id) {
    for (const ToolbarGroup& g : ToolbarGroups)
        if (g.command == id) return &g;
    return nullptr;
}

}  // namespace

void RunClose(const CommandContext&) { Shell().CloseMainWindow(); }
void RunMaximise(const CommandContext&) { Shell().MaximiseMainWindow(); }
void RunIconize(const CommandContext&) { Shell().IconizeMainWindow(); }
void RunRestoreWindow(const CommandContext&) { Shell().RestoreMainWindow(); }
void RunShowMenuBar(const CommandContext&) { Shell().ShowMenuBar(); }
void RunAbout(const CommandContext&) { Shell().About(); }
// A help page that is not where it belongs, or that the platform could not
// open, is said to be so, rather than nothing happening.
void RunHelp(const CommandContext&) {
    switch (Shell().OpenHelp()) {
    case HelpPageOpening::Opened: break;
    case HelpPageOpening::Missing: Shell().ShowMessage(StringHelpPageMissing, true); break;
    case HelpPageOpening::NotOpened: Shell().ShowMessage(StringHelpPageNotOpened, true); break;
    }
}
void RunWebSite(const CommandContext&) { Shell().OpenWebSite(); }
void RunMenuPosition(const CommandContext&) { Shell().ToggleMenuPosition(); }

void RunFullScreen(const CommandContext& c) {
    ViewerShell& shell = Shell();
    if (shell.IsFullScreen()) {
        shell.Beep();
        return;
    }
    shell.EnterFullScreen();
    if (c.param == 0) shell.CreateCornerPalette(CmdExitFullScreen, 1419);
}

void RunExitFullScreen(const CommandContext&) {
    ViewerShell& shell = Shell();
    if (!shell.HasCornerPalette()) {
        shell.Beep();
        return;
    }
    shell.DestroyCornerPalette();
    shell.LeaveFullScreen();
}

void RunToolbarGroup(const CommandContext& c) {
    if (const ToolbarGroup* g = GroupOf(c.id)) Shell().UpdateToolbarLayout(g->request, true);
}

void RunPalette(const CommandContext& c) { Shell().OpenPalette(c.id, c.window, c.param); }
void RunContextPalette(const CommandContext& c) { Shell().OpenContextPalette(c.window); }

int32_t IsToolbarGroupShown(const CommandContext& c) {
    const ToolbarGroup* g = GroupOf(c.id);
    return Flag(g && (Shell().ToolbarState() & g->shownBit) != 0);
}
int32_t IsNavigationPaletteActive(const CommandContext&) { return Flag(Viewer().NavigationMode == OrbitFamily); }
int32_t IsRenderPaletteActive(const CommandContext& c) { return Flag(c.document->renderMode != RenderModeWireframe); }
int32_t IsZoomPaletteActive(const CommandContext&) {
    uint32_t mode = Viewer().NavigationMode;
    return Flag(mode == ZoomMode || mode == ZoomWindowMode);
}
int32_t IsAutoMotionPaletteActive(const CommandContext&) { return Flag(Viewer().ActiveTool == ToolAutoMotion); }
