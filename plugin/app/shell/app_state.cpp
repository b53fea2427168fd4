/*
 * Keeps the one application record, built when App() is first called.
 */
#include "app_state.h"

#include "viewer_state.h"

AppState& App() {
    static AppState state;
    return state;
}

void ResetAppState() {
    App() = AppState{};
    Viewer() = ViewerState{};
}
