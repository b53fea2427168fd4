// Camera path animation: the path tool's clicks and hover while a path is
// recorded on the top view, the curve through the path that the preview
// draws and the playback follows, and the playback of a stored animation,
// one camera position per tick of the playback timer.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh_records.h"
#include "viewer_shell.h"

class ViewDocument;
struct Animation;

void AnimationPathClick(ViewDocument* d, WindowHandle window, bool doubleClick, int32_t x, int32_t y);
void AnimationPathHover(ViewDocument* d, int32_t x, int32_t y);

// The curve through n points (x, y, z) at t samples of steps + 1, t from 0
// by 1 / steps; with two points the straight segment between them. Empty
// for fewer than two points or no steps.
std::vector<MeshVertex> CameraPathSamples(int32_t n, const MeshVertex* points, int32_t steps);
// The curve through n points at t in [0, 1].
MeshVertex CameraPathPoint(int32_t n, const MeshVertex* points, float t);

// Plays a copy of the animation: its model matrix, the playback tool and
// the playback timer.
void StartAnimationPlayback(const Animation& animation);
// The camera at the animation's current step, and a redraw.
void StepCameraAnimation(Animation& animation);
// The playback timer's tick: one step, then the next tick or the end.
void PlaybackTick(WindowHandle window);
// The playback ended, by its last step or by Esc: step-by-step rendering
// as it was before, the copy freed.
void EndAnimationPlayback();
// The copy being played.
Animation& PlaybackSlot();
