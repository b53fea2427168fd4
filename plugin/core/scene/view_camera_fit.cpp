// ViewCamera::FitScene: the camera placed to show the whole scene.
//
// The eye looks at the centre of the scene's box from above its +X -Y
// side. The side's azimuth turns towards the box's long side, so that a
// long row is seen across, not end-on; the elevation is high over a flat
// scene and lower over a tall one, so that a plan is never seen edge-on.
// The fit mode sets the angle of view (wide, normal, telephoto), and the
// eye then stands back just far enough for every corner of the box to
// project inside the buffer with a margin, through the camera's own
// projection (perspective or parallel).
#include <algorithm>
#include <cmath>

#include "angles.h"
#include "bounding_box.h"
#include "command_ids.h"
#include "scene_projection.h"
#include "view_camera.h"

namespace {

constexpr float Degree = Pi / 180.0f;

// A fit mode's half angle of view across the buffer's width.
struct FitMode {
    uint32_t mode;
    double halfAngle;
};
constexpr FitMode FitModes[] = {{CmdFitMode1125, 0.8975979010256552},    // 51.43 degrees: wide
                                {CmdFitMode1126, 0.5235987755982988},    // 30 degrees: normal
                                {CmdFitMode1127, 0.10471975511965977}};  // 6 degrees: telephoto

// The box's corners stay within this part of the half buffer.
constexpr float FrameFill = 0.9f;
// Azimuths of the +X -Y side, from a view along the X axis to one along Y.
constexpr float SideFirst = -70.0f * Degree, SideLast = -20.0f * Degree;
// Elevations from +Z: over a flat box, and over one at least as tall as wide.
constexpr float FlatElevation = 35.0f * Degree, TallElevation = 55.0f * Degree;
// The eye stays this part of the box's diagonal before its nearest corner.
constexpr float NearGap = 0.05f;

// Looks across the box's longer horizontal side: -45 degrees for a square
// (or no) footprint, towards -90 (from -Y) for a row along X, towards 0
// (from +X) for a row along Y.
float FitAzimuth(const float box[6]) {
    float dx = box[1] - box[0], dy = box[3] - box[2];
    if (!(dx > 0.0f) && !(dy > 0.0f)) return -45.0f * Degree;
    return std::clamp(-std::atan2(dx, dy), SideFirst, SideLast);
}

float FitElevation(const float box[6]) {
    float footprint = std::max(box[1] - box[0], box[3] - box[2]), height = box[5] - box[4];
    float tallness = footprint > 0.0f ? std::min(height / footprint, 1.0f) : 1.0f;
    return FlatElevation + (TallElevation - FlatElevation) * tallness;
}

// The distance from the target at which every corner of the box lies
// inside tanX and tanY (the half buffer over the focal length) times the
// fill, and before the eye. In perspective a corner at view position
// (x, y) and at e towards the eye needs |x| / (distance - e) <= fill tanX.
// A parallel view shows |x| / distance <= fill tanX: where the eye must
// stand farther back than that to stay out of the box, *zoom tells how
// much the focal length grows for the box to fill the frame all the same.
float FitDistance(const ViewCamera& c, const float box[6], float tanX, float tanY, float* zoom) {
    const float centre[3] = {(box[0] + box[1]) * 0.5f, (box[2] + box[3]) * 0.5f, (box[4] + box[5]) * 0.5f};
    const float right[3] = {-c.sinAzimuth, c.cosAzimuth, 0.0f};
    const float up[3] = {-c.basis[0], -c.basis[1], c.sinElevation};
    const float toEye[3] = {c.basis[2], c.basis[3], c.cosElevation};
    const float gap = NearGap * BoundingBox::Diagonal(box);
    const float limitX = FrameFill * tanX, limitY = FrameFill * tanY;
    float distance = 0.0f, outside = 0.0f, spread = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const float d[3] = {box[corner & 1] - centre[0], box[2 + (corner >> 1 & 1)] - centre[1],
                            box[4 + (corner >> 2 & 1)] - centre[2]};
        float x = std::fabs(d[0] * right[0] + d[1] * right[1]);
        float y = std::fabs(d[0] * up[0] + d[1] * up[1] + d[2] * up[2]);
        float e = d[0] * toEye[0] + d[1] * toEye[1] + d[2] * toEye[2];
        float s = std::max(x / limitX, y / limitY);
        outside = std::max(outside, e + gap);
        spread = std::max(spread, s);
        distance = std::max(distance, e + s);
    }
    *zoom = 1.0f;
    if (c.parallel != 1) return std::max(distance, outside);
    if (outside > spread && spread > 0.0f) *zoom = outside / spread;
    return std::max(outside, spread);
}

}  // namespace

void ViewCamera::FitScene(const SceneProjection& projection, uint32_t fitMode) {
    float box[6], centre[3];
    FittingBox(projection.layers, box);
    BoundingBox::Centre(box, centre);
    SetPosition(target, centre);
    const FitMode* mode = nullptr;
    for (const FitMode& m : FitModes) {
        if (m.mode == fitMode) mode = &m;
    }
    if (!mode) {  // only turned to the centre
        Update(CameraFromEyeTarget);
        return;
    }
    focal = float((projection.bufferWidth / 2) / std::tan(mode->halfAngle));
    // The buffer's half sides over the focal length: the angle of view
    // across and up; a buffer of no size is taken as square.
    float tanX = float(std::tan(mode->halfAngle)), tanY = tanX;
    if (projection.bufferWidth >= 2 && projection.bufferHeight > 0) {
        tanX = float(projection.bufferWidth) * 0.5f / focal;
        tanY = float(projection.bufferHeight) * 0.5f / focal;
    }
    azimuth = FitAzimuth(box);
    elevation = FitElevation(box);
    Update(CameraAzimuthChanged | CameraElevationChanged);
    float zoom;
    distance = FitDistance(*this, box, tanX, tanY, &zoom);
    focal *= zoom;
    Update(CameraMoveEye);
}
