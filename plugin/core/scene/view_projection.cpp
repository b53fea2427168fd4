/*
 * Converts single vertices between model, camera and screen space, and supplies the rotation,
 * plane and matrix helpers for points. Projection goes through ToCameraSpace and then a scale that
 * depends on depth; unprojection runs the same steps backwards through ScreenToModel and
 * CameraSpaceToModel. Both directions share ProjectionScale and the camera's stored sines, cosines
 * and basis, so these must be up to date and a change to one direction needs its mirror in the
 * other.
 */
#include "view_projection.h"

#include <cmath>

#include "angles.h"
#include "mesh_records.h"
#include "view_camera.h"

// The target itself lands on (0, 0, distance); points nearer the eye get a smaller depth.
void ViewCamera::ToCameraSpace(MeshVertex& vertex) const {
    float dx = vertex.x - target.x, dy = vertex.y - target.y, dz = vertex.z - target.z;
    vertex.viewX = -dx * sinAzimuth + dy * cosAzimuth;
    vertex.viewY = -dx * basis[0] - dy * basis[1] + dz * sinElevation;
    vertex.depth = distance - (dx * basis[2] + dy * basis[3] + dz * cosElevation);
}

// Pixels per camera-space unit at the given depth.
static float ProjectionScale(const ViewCamera& camera, float depth) {
    // A parallel view uses the target's distance for every depth, so sizes at the target match
    // those in perspective. Focal 800 at distance 400 gives 2 pixels per unit.
    return camera.focal / (camera.parallel ? camera.distance : depth);
}

void ProjectVertex(MeshVertex& vertex, const ViewCamera& camera, bool transformFirst) {
    if (transformFirst) camera.ToCameraSpace(vertex);
    float s = ProjectionScale(camera, vertex.depth);
    vertex.screenX = s * vertex.viewX + camera.panX + camera.centreX;
    // The sign of viewY flips because screen y runs downwards: with scale 2, no pan and centreY
    // 300, viewY 10 lands on 280.
    vertex.screenY = camera.panY - s * vertex.viewY + camera.centreY;
}

// The exact inverse of ToCameraSpace.
static void CameraSpaceToModel(MeshVertex& vertex, const ViewCamera& camera) {
    // The camera axes are perpendicular unit vectors, so the inverse only swaps rows for columns;
    // e is the offset from the target away from the eye.
    float e = vertex.depth - camera.distance;
    const MeshVertex& t = camera.target;
    float x = -vertex.viewX * camera.sinAzimuth - vertex.viewY * camera.basis[0] - e * camera.basis[2] + t.x;
    float y = vertex.viewX * camera.cosAzimuth - vertex.viewY * camera.basis[1] - e * camera.basis[3] + t.y;
    float z = vertex.viewY * camera.sinElevation - e * camera.cosElevation + t.z;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
}

// Camera-space position of the screen point at the given depth, then model.
static void ScreenToModel(MeshVertex& vertex, const ViewCamera& camera, float depth) {
    float s = ProjectionScale(camera, depth);
    vertex.viewX = (vertex.screenX - camera.centreX - camera.panX) / s;
    vertex.viewY = (camera.panY + camera.centreY - vertex.screenY) / s;
    vertex.depth = depth;
    CameraSpaceToModel(vertex, camera);
}

void UnprojectVertex(MeshVertex& vertex, const ViewCamera& camera, bool fromCameraSpace) {
    if (fromCameraSpace) {
        CameraSpaceToModel(vertex, camera);
        return;
    }
    // A copy is transformed, since the camera is const and ToCameraSpace writes into its vertex.
    MeshVertex target = camera.target;
    camera.ToCameraSpace(target);
    ScreenToModel(vertex, camera, target.depth);
}

void UnprojectAtDepth(MeshVertex& vertex, const ViewCamera& camera, float depth) {
    ScreenToModel(vertex, camera, depth);
}

namespace {

// Turns (u, v) by angle in its own plane: u' = u cos - v sin, v' = u sin + v cos.
void Turn(float& u, float& v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Held back because the next line still needs the old u.
    float turnedU = u * c - v * s;
    v = u * s + v * c;
    u = turnedU;
}

// Rotations about the coordinate axes, right-handed.
void TurnAboutX(float r[3], float angle) { Turn(r[1], r[2], angle); }
// The pair is (z, x), not (x, z), to stay right-handed: a quarter turn takes +Z to +X.
void TurnAboutY(float r[3], float angle) { Turn(r[2], r[0], angle); }
void TurnAboutZ(float r[3], float angle) { Turn(r[0], r[1], angle); }

// Angle of the vector (u, v): atan2(v, u) with exact axis directions.
float VectorAngle(float u, float v) { return SegmentAngle(0.0f, 0.0f, u, v); }

}  // namespace

// Works relative to p and adds p back at the end. Coincident p and q define no axis and leave the
// point alone. An axis along a coordinate direction needs one turn, with the angle negated when it
// points the negative way.
void RotatePointAboutAxis(float point[3], const float p[3], const float q[3], float angle) {
    float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return;
    float r[3] = {point[0] - p[0], point[1] - p[1], point[2] - p[2]};
    if (d[1] == 0.0f && d[2] == 0.0f) {
        TurnAboutX(r, d[0] < 0.0f ? -angle : angle);
    } else if (d[0] == 0.0f && d[2] == 0.0f) {
        TurnAboutY(r, d[1] < 0.0f ? -angle : angle);
    } else if (d[0] == 0.0f && d[1] == 0.0f) {
        TurnAboutZ(r, d[2] < 0.0f ? -angle : angle);
    } else {
        // Bring the axis onto +Z, turn, and bring it back.
        float a1 = 0.0f, a2 = 0.0f;
        bool turnX = !(d[2] == 0.0f && d[1] == 0.0f);
        if (turnX) {
            a1 = VectorAngle(d[2], d[1]);
            // The axis is turned along with the point because a2 is measured on the result: (1, 1,
            // 0) gives a1 = 90 degrees and becomes (1, 0, 1), so a2 = 45 degrees.
            TurnAboutX(d, a1);
            TurnAboutX(r, a1);
        }
        bool turnY = !(d[2] == 0.0f && d[0] == 0.0f);
        if (turnY) {
            a2 = VectorAngle(d[2], d[0]);
            TurnAboutY(r, -a2);
        }
        TurnAboutZ(r, angle);
        // The alignment is undone in reverse order, Y before X.
        if (turnY) TurnAboutY(r, a2);
        if (turnX) TurnAboutX(r, -a1);
    }
    point[0] = p[0] + r[0];
    point[1] = p[1] + r[1];
    point[2] = p[2] + r[2];
}

void IntersectLinePlane(float result[3], const float plane[4], const float p[3], const float q[3]) {
    float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    float denominator = plane[0] * d[0] + plane[1] * d[1] + plane[2] * d[2];
    float t = 0.0f;
    if (denominator != 0.0f) {
        // For the plane (0, 0, 1, -5) with p at z = 1 and q at z = 3, t = 4 / 2 = 2 and the result
        // has z = 5. t is not limited to the stretch between p and q.
        t = -(plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3]) / denominator;
    }
    result[0] = p[0] + t * d[0];
    result[1] = p[1] + t * d[1];
    result[2] = p[2] + t * d[2];
}

// The coordinates come in by value, so writing vertex.x does not disturb the sums for y and z.
static void TransformPoint(MeshVertex& vertex, float x, float y, float z, const float m[16]) {
    vertex.x = x * m[0] + y * m[4] + z * m[8] + m[12];
    vertex.y = x * m[1] + y * m[5] + z * m[9] + m[13];
    vertex.z = x * m[2] + y * m[6] + z * m[10] + m[14];
}

void TransformVertex(MeshVertex& vertex, const float matrix[16]) {
    TransformPoint(vertex, vertex.x, vertex.y, vertex.z, matrix);
}

// Starts from the original position, so repeated calls do not accumulate.
void TransformVertexFromOriginal(MeshVertex& vertex, const float matrix[16]) {
    TransformPoint(vertex, vertex.origX, vertex.origY, vertex.origZ, matrix);
}
