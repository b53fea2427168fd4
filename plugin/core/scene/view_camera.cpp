/*
 * Keeps a camera's eye, target, spherical angles and cached sines consistent while it is set up,
 * turned, moved, panned, zoomed or re-aimed. Update is the hub: its flags tell which values are
 * fresh, and it derives the others from them in a fixed order, from angles through sines and
 * products to positions. Turning changes an angle and then calls Update, while dollying and
 * panning shift eye and target together, which leaves distance and angles valid. Pan and
 * FitVisibleLayers also rely on projection results kept in the vertices.
 */
#include "view_camera.h"

#include <cmath>

#include "angles.h"
#include "bounding_box.h"
#include "command_ids.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_projection.h"
#include "vector_math.h"
#include "view_projection.h"

namespace {

constexpr float ThreeHalvesPi = 3 * HalfPi;
constexpr float OrbitStep = 0.0175f;  // one keyboard step of orbiting, radians

}  // namespace

void FittingBox(const LayerList* layers, float box[6]) {
    if (!layers || BoundingBox::IsEmpty(layers->bounds)) {
        const float unit[6] = {-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f};
        for (int i = 0; i < 6; ++i) box[i] = unit[i];
        return;
    }
    for (int i = 0; i < 6; ++i) box[i] = layers->bounds[i];
    // A box flat along one or two axes is kept as it is; only one with no extent at all is grown.
    if (BoundingBox::LargestSide(box) == 0.0f) {
        // Even entries are minima and odd ones maxima, so a point at 5 becomes 4.5 to 5.5.
        for (int i = 0; i < 6; ++i) box[i] += (i % 2 == 0) ? -0.5f : 0.5f;
    }
}

namespace {

// Azimuth of the eye about the target from v = eye - target.
void DeriveAzimuth(float& azimuth, const float v[3]) {
    // Avoids dividing by a tiny x. When x is tiny and y is exactly zero, the eye is straight above
    // or below the target, no azimuth is defined, and the previous one is kept.
    if (std::fabs(v[0]) >= 1e-6f) {
        float a = std::atan(v[1] / v[0]);
        // atan covers only the half plane of positive x, so the other half needs a half turn: v =
        // (-1, 1) gives -45 degrees, then 135.
        if (v[0] <= 0.0f) a += (v[1] <= 0.0f) ? -Pi : Pi;
        azimuth = float(WrapAngle(a));
    } else if (v[1] > 0.0f) {
        azimuth = HalfPi;
    } else if (v[1] < 0.0f) {
        azimuth = ThreeHalvesPi;
    }
}

// Elevation of the eye from +Z, from v = eye - target.
float DeriveElevation(const float v[3]) {
    if (std::fabs(v[2]) < 1e-6f) return HalfPi;
    float e = std::atan(std::sqrt(v[0] * v[0] + v[1] * v[1]) / v[2]);
    // Below the target atan turns negative: v = (1, 0, -1) gives -45 degrees, and adding Pi makes
    // it 135 from +Z.
    if (v[2] <= 0.0f) e += Pi;
    return float(WrapAngle(e));
}

}  // namespace

void ViewCamera::Init(const LayerList* layers, int width, int height) {
    SetScreenCentre(width, height);
    panX = panY = 0.0f;
    float box[6];
    FittingBox(layers, box);
    // Two percent of the three sides' sum, so the unit box gives 0.06.
    step = 0.02f * ((box[1] - box[0]) + (box[3] - box[2]) + (box[5] - box[4]));
}

void ViewCamera::SetScreenCentre(int width, int height) {
    centreX = float(width) * 0.5f;
    centreY = float(height) * 0.5f;
}

void ViewCamera::Update(uint32_t flags) {
    if (flags & CameraFromEyeTarget) {
        float e[3], t[3], v[3];
        GetPosition(eye, e);
        GetPosition(target, t);
        Subtract3(v, e, t);
        distance = Length3(v);
        DeriveAzimuth(azimuth, v);
        elevation = DeriveElevation(v);
    }
    if (flags & (CameraAzimuthChanged | CameraFromEyeTarget)) {
        sinAzimuth = std::sin(azimuth);
        cosAzimuth = std::cos(azimuth);
    }
    if (flags & (CameraElevationChanged | CameraFromEyeTarget)) {
        sinElevation = std::sin(elevation);
        cosElevation = std::cos(elevation);
    }
    if (flags & (CameraAzimuthChanged | CameraElevationChanged | CameraFromEyeTarget)) {
        basis[0] = cosElevation * cosAzimuth;
        basis[1] = cosElevation * sinAzimuth;
        basis[2] = sinElevation * cosAzimuth;
        basis[3] = sinElevation * sinAzimuth;
    }
    // Built from cached products, so a caller that changed only distance can pass CameraMoveEye
    // alone, but a changed angle needs its own flag too.
    float toEye[3] = {distance * basis[2], distance * basis[3], distance * cosElevation};
    if (flags & CameraMoveEye) {
        eye.x = target.x + toEye[0];
        eye.y = target.y + toEye[1];
        eye.z = target.z + toEye[2];
    }
    if (flags & CameraMoveTarget) {
        target.x = eye.x - toEye[0];
        target.y = eye.y - toEye[1];
        target.z = eye.z - toEye[2];
    }
}

void ViewCamera::RotateByCommand(uint32_t mode, uint32_t command, int steps, float stepAngle) {
    if (command < CmdStepRight || command > CmdStepDown) return;
    // Eye and target shift by the same vector, so distance and angles hold and no Update is
    // needed.
    if (mode == CmdDolly) {
        if (command != CmdStepUp && command != CmdStepDown) return;
        float e[3], t[3], forward[3];
        GetPosition(eye, e);
        GetPosition(target, t);
        Subtract3(forward, t, e);
        Normalize3(forward);
        Scale3(forward, float(command == CmdStepUp ? -steps : steps) * step);
        AddVector3(e, forward);
        AddVector3(t, forward);
        SetPosition(eye, e);
        SetPosition(target, t);
        return;
    }
    float angle;
    uint32_t moved;
    // Orbiting swings the eye about the target by a fixed step and ignores stepAngle; rotating
    // swings the target about the eye.
    if (mode == CmdOrbit) {
        angle = float(steps) * OrbitStep;
        moved = CameraMoveEye;
    } else if (mode == CmdRotate) {
        angle = float(steps) * stepAngle;
        moved = CameraMoveTarget;
    } else {
        return;
    }
    if (command == CmdStepRight || command == CmdStepLeft) {
        azimuth = float(WrapAngle(command == CmdStepRight ? azimuth + angle : azimuth - angle));
        Update(CameraAzimuthChanged | moved);
    } else {
        elevation = float(WrapAngle(command == CmdStepUp ? elevation - angle : elevation + angle));
        Update(CameraElevationChanged | moved);
    }
}

void ViewCamera::Pan(int dx, int dy) {
    MeshVertex probe = target;
    ProjectVertex(probe, *this, true);
    float sx0 = probe.screenX, sy0 = probe.screenY;
    // Measures the scale at the target's depth by shifting a copy 1000 view units. If that spans
    // 500 pixels, dx = 50 gives kx = 0.1, a shift of 100 units. The signed ratio also carries each
    // screen axis's direction.
    probe.viewX += 1000.0f;
    probe.viewY += 1000.0f;
    UnprojectVertex(probe, *this, true);
    ProjectVertex(probe, *this, true);
    float kx = float(dx) / (probe.screenX - sx0);
    float ky = float(dy) / (probe.screenY - sy0);
    // The target first: the eye is then placed relative to the moved target,
    // which keeps it on the same line of sight.
    MeshVertex* moved[2] = {&target, &eye};
    for (MeshVertex* point : moved) {
        MeshVertex v = *point;
        ToCameraSpace(v);
        // The camera moves against the drag, so the model appears to follow it.
        v.viewX -= kx * 1000.0f;
        v.viewY -= ky * 1000.0f;
        UnprojectVertex(v, *this, true);
        point->x = v.x;
        point->y = v.y;
        point->z = v.z;
    }
}

void ViewCamera::Zoom(float factor) {
    // The view cannot be zoomed out below a focal length of 70 pixels.
    if (focal <= 70.0f && factor <= 1.0f) return;
    focal *= factor;
}

bool ViewCamera::Equals(const ViewCamera& other, uint8_t halveOther) const {
    // With halveOther set to 1, the other camera's focal of 1400 matches 700 here, as when its
    // buffer has double resolution. Values are compared exactly; name, pan, screen centre and step
    // are ignored.
    float otherFocal = halveOther == 1 ? other.focal * 0.5f : other.focal;
    return viewKind == other.viewKind && focal == otherFocal && eye.x == other.eye.x && eye.y == other.eye.y &&
           eye.z == other.eye.z && target.x == other.target.x && target.y == other.target.y &&
           target.z == other.target.z && distance == other.distance && azimuth == other.azimuth &&
           elevation == other.elevation && parallel == other.parallel;
}

void ViewCamera::FitVisibleLayers(const SceneProjection& projection) {
    float box[6];
    BoundingBox::Reset(box);
    // Screen positions are render-buffer pixels, so the buffer size bounds
    // what is on screen (the view size would keep only a quarter of it in
    // double resolution).
    float width = float(projection.bufferWidth), height = float(projection.bufferHeight);
    const LayerList* layers = projection.layers;
    for (int i = 0; layers && i < layers->layerCount; ++i) {
        const Layer* layer = layers->layers[i];
        if (!layer->IsShown(projection.layerMode, i == projection.currentLayer)) continue;
        for (int k = 0; k < layer->vertexCount; ++k) {
            const MeshVertex& v = layer->vertices[k];
            // Reads the positions left by the last projection, so the vertices must have been
            // projected with the current camera beforehand.
            if (v.screenX >= 0.0f && v.screenX <= width && v.screenY >= 0.0f && v.screenY <= height) {
                float p[3];
                GetPosition(v, p);
                BoundingBox::AddPoint(box, p);
            }
        }
    }
    float c[3], e[3], u[3], toCentre[3];
    BoundingBox::Centre(box, c);
    GetPosition(eye, e);
    GetPosition(target, u);
    Subtract3(u, u, e);
    Normalize3(u);
    Subtract3(toCentre, c, e);
    // Length of the centre's offset along the line of sight: looking along +X from the origin, a
    // centre at (5, 2, 0) gives t = 5 and a target at (5, 0, 0).
    float t = Dot3(u, toCentre);
    // A centre level with the eye or behind it would flip or collapse the view direction, so the
    // target then stays put.
    if (t > 1e-6f) {
        Scale3(u, t);
        AddVector3(e, u);
        SetPosition(target, e);
    }
}
