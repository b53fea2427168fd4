/*
 * Does the vector and plane arithmetic on float arrays that belong to the caller, and computes
 * triangle normals from a layer's vertices. Planes and normals are built the same way: two edges
 * from Subtract3, their product from Cross3, then Normalize3. No state is kept between calls, so
 * the order of calls matters only where one result feeds the next.
 */
#include "vector_math.h"

#include <cmath>

#include "layer.h"

void Normalize3(float v[3]) {
    double length = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    // Guards the divisions below; a triangle without area reaches this point and ends up with a
    // zero normal.
    if (length == 0.0) {
        v[0] = v[1] = v[2] = 0.0f;
        return;
    }
    v[0] = float(v[0] / length);
    v[1] = float(v[1] / length);
    v[2] = float(v[2] / length);
}

float Length3(const float v[3]) {
    return float(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]));
}

void Cross3(float r[3], const float a[3], const float b[3]) {
    // Computed into locals so that r may be a or b.
    float x = float(double(a[1]) * b[2] - double(a[2]) * b[1]);
    float y = float(double(a[2]) * b[0] - double(a[0]) * b[2]);
    float z = float(double(a[0]) * b[1] - double(a[1]) * b[0]);
    r[0] = x;
    r[1] = y;
    r[2] = z;
}

void Negate3(float v[3]) {
    v[0] = -v[0];
    v[1] = -v[1];
    v[2] = -v[2];
}

void Sum3(float r[3], const float a[3], const float b[3]) {
    r[0] = a[0] + b[0];
    r[1] = a[1] + b[1];
    r[2] = a[2] + b[2];
}

// Sum3 can write over its own input because each component depends only on the same component of a
// and b.
void AddVector3(float a[3], const float b[3]) { Sum3(a, a, b); }

float Dot3(const float a[3], const float b[3]) {
    return float(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]);
}

void Scale3(float v[3], float k) {
    v[0] *= k;
    v[1] *= k;
    v[2] *= k;
}

const float* Subtract3(float r[3], const float a[3], const float b[3]) {
    r[0] = a[0] - b[0];
    r[1] = a[1] - b[1];
    r[2] = a[2] - b[2];
    return a;
}

void PlaneFromPoints(float plane[4], const float p1[3], const float p2[3], const float p3[3]) {
    float u[3], v[3];
    Subtract3(u, p1, p2);
    Subtract3(v, p1, p3);
    Cross3(plane, u, v);
    Normalize3(plane);
    // Must follow the normalising, so that d matches the unit normal and p1 gets distance 0. With
    // normal (0, 0, 1) and p1 at z = 2, d is -2.
    plane[3] = -Dot3(plane, p1);
}

void FlipPlane(float plane[4]) {
    Negate3(plane);
    // Changing d along with the normal keeps the same points on the plane; only the sign of
    // PlaneDistance turns.
    plane[3] = -plane[3];
}

float PlaneDistance(const float plane[4], const float p[3]) { return Dot3(plane, p) + plane[3]; }

static void CornerPosition(float out[3], const MeshVertex& v, bool cameraSpace) {
    out[0] = cameraSpace ? v.viewX : v.x;
    out[1] = cameraSpace ? v.viewY : v.y;
    out[2] = cameraSpace ? v.depth : v.z;
}

void ComputeTriangleNormal(MeshTriangle* triangle, const Layer* layer, bool negate, bool cameraSpace) {
    float p0[3], p1[3], p2[3];
    CornerPosition(p0, layer->vertices[triangle->VertexOf(0)], cameraSpace);
    CornerPosition(p1, layer->vertices[triangle->VertexOf(1)], cameraSpace);
    CornerPosition(p2, layer->vertices[triangle->VertexOf(2)], cameraSpace);
    float u[3], v[3], n[3];
    Subtract3(u, p1, p0);
    Subtract3(v, p2, p0);
    Cross3(n, u, v);
    Normalize3(n);
    if (negate) Negate3(n);
    triangle->nx = n[0];
    triangle->ny = n[1];
    triangle->nz = n[2];
}
