/*
 * Holds the single ViewerState that Viewer() returns by reference.
 */
#include "viewer_state.h"

namespace {
ViewerState viewerState;
}

ViewerState& Viewer() { return viewerState; }
