// The view-state operations that the dispatcher, the mouse and the panel
// share: the orientation widget following the camera, a camera put into
// the view, a slide applied, the model matrix set, the view history for
// Previous and Next view, and one rotation step of the camera. They work
// on the viewer's current document; the redraws they ask for go through
// the viewer's shell.
#pragma once

#include <cstdint>

struct Slide;
struct ViewCamera;

// The widget's camera takes the camera's view code, azimuth and elevation.
void SyncHouseCamera(const ViewCamera& camera);
// The camera becomes the current one (the perspective camera kept when a
// standard view replaces it), fitted to the buffer, doubled in double
// resolution; navigation follows the projection.
void SetViewCamera(const ViewCamera& camera, bool redraw);
// Takes over what the slide's flags select; false when they select nothing.
bool ApplySlide(const Slide& slide, bool redraw);
// Re-transforms every vertex by the matrix unless it is the one in place.
void SetModelMatrix(const float matrix[16], bool redraw);
// Records the current view (not while a tool runs), dropping the entries
// after the current one.
void PushViewHistory();
// One rotation step of the camera by the half field of view / divisor.
void RotateCameraStep(uint32_t navigationCommand, uint32_t stepCommand, int32_t count, float divisor);
