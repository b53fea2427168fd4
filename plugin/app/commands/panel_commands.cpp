// The control panel's commands: the panel shown and hidden, its pages, the
// sunlight system's node, and which layers are shown.
#include "command_dispatcher.h"
#include "command_handlers.h"
#include "command_support.h"
#include "view_document.h"
#include "viewer_state.h"

// Closing saves the open page in rememberedPage before PanelPage is overwritten, so the next
// toggle opens the same page again.
void RunTogglePanel(const CommandContext& c) {
    ViewerState& v = Viewer();
    if (v.PanelPage != PanelClosed) {
        Dispatcher().rememberedPage = v.PanelPage;
        v.PanelPage = PanelClosed;
    } else {
        v.PanelPage = Dispatcher().rememberedPage;
    }
    Shell().ShowPanelPage(v.PanelPage);
    Redraw(c.document->renderMode == RenderModeOpenGL, false, false);
}

// The toolbar is laid out from the layerMode the document holds after SetLayerMode, not from the
// command id.
void RunLayerMode(const CommandContext& c) {
    c.document->SetLayerMode(uint32_t(c.id));
    Shell().UpdateToolbarLayout(c.document->layerMode == CmdLayerModeCurrent ? 16 : 32, false);
    Redraw(true, false, false);
}

// Works as a switch: with the preferences page already open at the sunlight node, it posts the
// toggle that closes the panel. Otherwise the node is selected first, and the page is opened by a
// posted command if another page, or none, is showing.
void RunSunlightSystem(const CommandContext& c) {
    ViewerShell& shell = Shell();
    if (Viewer().PanelPage == PreferencesPage && shell.SunlightNodeSelected()) {
        Post(c.window, CmdTogglePanel);
        return;
    }
    shell.SelectSunlightNode();
    if (Viewer().PanelPage == PreferencesPage) Redraw(false, false, false);
    else Post(c.window, CmdPanelPreferences);
}

void RunPanelPage(const CommandContext& c) {
    // The page number is the id's distance from CmdPanelPreferences, so the page commands must
    // keep consecutive ids in the order of the page numbers.
    Viewer().PanelPage = c.id - CmdPanelPreferences;
    Shell().ShowPanelPage(Viewer().PanelPage);
    Redraw(false, false, false);
}

int32_t IsPanelOpen(const CommandContext&) { return Flag(Viewer().PanelPage != PanelClosed); }
int32_t IsLayerMode(const CommandContext& c) { return Flag(c.document->layerMode == uint32_t(c.id)); }
int32_t IsSunlightShown(const CommandContext&) {
    return Flag(Viewer().PanelPage == PreferencesPage && Shell().SunlightNodeSelected());
}
