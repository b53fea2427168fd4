/*
 * Records a camera path from clicks, samples the curve through its points, and drives the
 * document's camera along it. StartAnimationPlayback copies an animation into the one static slot,
 * saves the step-by-step setting and arms the timer; each PlaybackTick then moves the camera
 * through StepCameraAnimation, counts the step, and arms the timer again or posts CmdCancelTool.
 * EndAnimationPlayback restores the setting and frees the slot, so it belongs after a start. Path
 * clicks and hover share the floating vertex in ClickTools().
 */
#include "camera_animation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "angles.h"
#include "animation.h"
#include "click_tools.h"
#include "command_dispatcher.h"
#include "path_spline.h"
#include "view_camera.h"
#include "view_document.h"
#include "view_projection.h"
#include "view_state.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t PlaybackPeriod = 10;

// The points of a path with their spline: the coefficients are computed
// once, on a copy, since making the points distinct may move them.
struct PathCurve {
    std::vector<MeshVertex> points;
    std::vector<float> coefficients;
    float length = 0.0f;

    PathCurve(int32_t n, const MeshVertex* source) {
        // Fewer than two points leave both vectors empty, so callers rule that out before they
        // call At.
        if (n < 2 || !source) return;
        points.assign(source, source + n);
        coefficients.assign(size_t(n + 1) * 3, 0.0f);
        PathSplineCoefficients(n, points.data(), Triples(), &length);
    }
    float (*Triples())[3] { return reinterpret_cast<float(*)[3]>(coefficients.data()); }

    MeshVertex At(float t) {
        MeshVertex result = {};
        int32_t n = int32_t(points.size());
        if (n == 2) {
            // A path of two points is its segment: the spline's own curve
            // with its zero coefficients, rather than the far end at once.
            const MeshVertex &a = points[0], &b = points[1];
            result.x = a.x + (b.x - a.x) * t;
            result.y = a.y + (b.y - a.y) * t;
            result.z = a.z + (b.z - a.z) * t;
            return result;
        }
        int interval = 2;
        PathSplinePoint(n, points.data(), Triples(), length, t, &result, &interval);
        return result;
    }
};

bool StillRecordingPoints(const ViewDocument* d) {
    return Viewer().ActiveTool == ToolAnimationPath && d->toolStage == 1;
}

}  // namespace

std::vector<MeshVertex> CameraPathSamples(int32_t n, const MeshVertex* points, int32_t steps) {
    std::vector<MeshVertex> samples;
    if (n < 2 || !points || steps < 1) return samples;
    PathCurve curve(n, points);
    float t = 0.0f;
    // Both ends are sampled: 4 steps give t = 0, 0.25, 0.5, 0.75 and 1.
    for (int32_t i = 0; i <= steps; ++i) {
        samples.push_back(curve.At(t));
        t += 1.0f / float(steps);
    }
    return samples;
}

MeshVertex CameraPathPoint(int32_t n, const MeshVertex* points, float t) {
    if (n < 2 || !points) return n == 1 && points ? points[0] : MeshVertex{};
    PathCurve curve(n, points);
    return curve.At(t);
}

void AnimationPathClick(ViewDocument* d, WindowHandle window, bool doubleClick, int32_t x, int32_t y) {
    if (d->toolStage == 2 || (doubleClick && d->toolStage == 1)) {
        Shell().PostCommand(window, CmdAnimationPoint, 0);
        return;
    }
    if (!StillRecordingPoints(d)) return;
    MeshVertex* p = d->AddPathPoint();
    p->screenX = float(x);
    p->screenY = float(y);
    UnprojectVertex(*p, d->camera, false);
    // The point under the cursor starts on the new point: no extra segment
    // until the cursor moves.
    ClickTools().floating = *p;
    ClickTools().hasFloating = 1;
}

void AnimationPathHover(ViewDocument* d, int32_t x, int32_t y) {
    if (d->toolStage == 2) {
        Shell().RequestRedraw(false, true, false);
        return;
    }
    if (!StillRecordingPoints(d) || d->pathPointCount < 1) return;
    MeshVertex& f = ClickTools().floating;
    f = MeshVertex{};
    f.screenX = float(x);
    f.screenY = float(y);
    UnprojectVertex(f, d->camera, false);
    ClickTools().hasFloating = 1;
    Shell().RequestRedraw(false, true, false);
}

namespace {
// Holds the setting for the length of a playback. A start sets the live value to 0, so one
// playback has to end before the next starts, or 0 is what gets saved.
uint8_t stepByStepBeforePlayback = 0;
}

Animation& PlaybackSlot() {
    static Animation slot = {};
    return slot;
}

void StartAnimationPlayback(const Animation& animation) {
    ViewerShell& shell = Shell();
    ViewerState& v = Viewer();
    if (!v.CurrentDocument) return;
    if (v.PanelPage != PanelClosed) shell.SendCommand(shell.DrawWindow(), CmdTogglePanel, 0);
    // The slot owns a copy of the points: the stored animation may be
    // deleted while it plays.
    Animation& slot = PlaybackSlot();
    // Freed before the assignment below, which would otherwise overwrite the only pointer to the
    // previous copy's points.
    slot.Free();
    slot = animation;
    // The assignment also copied the caller's pointer; clearing it keeps the slot from freeing the
    // caller's array. If malloc then fails, the slot stays without points and with a count of 0.
    slot.points = nullptr;
    slot.pointCount = 0;
    if (animation.points && animation.pointCount > 0) {
        size_t bytes = sizeof(MeshVertex) * size_t(animation.pointCount);
        slot.points = static_cast<MeshVertex*>(std::malloc(bytes));
        if (slot.points) {
            std::memcpy(slot.points, animation.points, bytes);
            slot.pointCount = animation.pointCount;
        }
    }
    slot.currentStep = 0;
    SetModelMatrix(slot.modelMatrix, true);
    v.ActiveTool = ToolAnimationPlayback;
    stepByStepBeforePlayback = v.StepByStepRendering;
    v.StepByStepRendering = 0;
    shell.SetViewTimer(TimerPlayback, PlaybackPeriod);
}

void StepCameraAnimation(Animation& animation) {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d || !animation.points || animation.imageCount == 0) return;
    const MeshVertex* p = animation.points;
    int32_t n = animation.pointCount;
    bool looksAtFirst = (animation.lookFlags & AnimationLooksAtFirstPoint) != 0;
    // The first point is then only the place to look at and the path starts at the second, so at
    // least three points are needed.
    if (looksAtFirst) {
        ++p;
        --n;
    }
    if (n < 2) return;
    PathCurve curve(n, p);
    ViewCamera& c = d->camera;
    // Measured before the eye moves: distance keeps the target as far off as it was, and dx and dy
    // serve when the path gives no direction.
    float dx = c.target.x - c.eye.x, dy = c.target.y - c.eye.y, dz = c.target.z - c.eye.z;
    float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    float images = float(animation.imageCount);
    // With imageCount 100 and currentStep 25, a is at t = 0.25 and b at 0.26; b only gives the
    // direction to look in.
    MeshVertex a = curve.At(float(animation.currentStep) / images);
    MeshVertex b = curve.At(float(animation.currentStep + 1) / images);
    float h = animation.heightPoint.z;
    c.eye.x = a.x;
    c.eye.y = a.y;
    // Eye and target share this height, whatever z the curve has, so the view is level.
    c.eye.z = h;
    if (looksAtFirst) {
        c.target.x = animation.points[0].x;
        c.target.y = animation.points[0].y;
        c.target.z = h;
    } else {
        float ax = b.x - a.x, ay = b.y - a.y;
        float length = std::sqrt(ax * ax + ay * ay);
        // At the very end the path has no step ahead: the view keeps its
        // direction.
        if (length > 0.0f) {
            // With ax = 3, ay = 4 and distance 10, length is 5 and the target lies 6 and 8 beyond
            // the eye.
            c.target.x = a.x + distance * ax / length;
            c.target.y = a.y + distance * ay / length;
        } else {
            c.target.x = a.x + dx;
            c.target.y = a.y + dy;
        }
        c.target.z = h;
    }
    // Half the width over tan 60 degrees: a width of 800 gives 400 / 1.732, about 231.
    c.focal = float(d->bufferWidth / 2) / std::tan(Pi / 3.0f);
    c.Update(CameraFromEyeTarget);
    c.parallel = 0;
    SyncHouseCamera(c);
    d->ProjectAll();
    d->UpdateVisibleBounds();
    Shell().RequestRedraw(true, true, false);
}

void PlaybackTick(WindowHandle window) {
    ViewerShell& shell = Shell();
    // Stopped on each tick and armed again only while steps remain, so a late tick after a tool
    // change starts no further one.
    shell.KillViewTimer(TimerPlayback);
    if (Viewer().ActiveTool != ToolAnimationPlayback) return;
    Animation& slot = PlaybackSlot();
    StepCameraAnimation(slot);
    ++slot.currentStep;
    // With imageCount 3, steps 0, 1 and 2 are played; the third tick makes currentStep 3 and ends
    // the run.
    if (slot.currentStep < slot.imageCount) {
        shell.SetViewTimer(TimerPlayback, PlaybackPeriod);
        return;
    }
    shell.PostCommand(window, CmdCancelTool, 0);
}

void EndAnimationPlayback() {
    Viewer().StepByStepRendering = stepByStepBeforePlayback;
    PlaybackSlot().Free();
}
