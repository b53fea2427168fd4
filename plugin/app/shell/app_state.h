// The viewer application's state in one record: its own flags and settings,
// the dispatcher's, the click tools', the view input's, the toolbar layout
// and the print options. Each part keeps its accessor (ViewerApp(),
// Dispatcher(), ClickTools(), ...), which reads it here. ResetAppState puts
// every part, and the viewer core's state, back as they are at start: the
// tests begin with it.
#pragma once

#include "click_tools.h"
#include "command_dispatcher.h"
#include "print_options.h"
#include "toolbar_layout.h"
#include "view_input.h"
#include "viewer_app_state.h"

struct AppState {
    ViewerAppState app;
    DispatcherState dispatcher;
    ClickToolState clickTools;
    ViewInputState viewInput;
    ToolbarLayoutState toolbarLayout;
    PrintOptions print;
};

AppState& App();
void ResetAppState();
