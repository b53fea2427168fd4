// Single-precision vectors (float[3]) and planes (float[4]: a, b, c, d with
// a*x + b*y + c*z + d = 0), worked on in place inside the scene records.
// Products are taken in double precision, results stored as floats.
#pragma once

struct MeshTriangle;
class Layer;

void Normalize3(float v[3]);  // a zero-length v becomes (0, 0, 0)
float Length3(const float v[3]);
void Cross3(float r[3], const float a[3], const float b[3]);
void Negate3(float v[3]);
void Sum3(float r[3], const float a[3], const float b[3]);
void AddVector3(float a[3], const float b[3]);
float Dot3(const float a[3], const float b[3]);
void Scale3(float v[3], float k);
const float* Subtract3(float r[3], const float a[3], const float b[3]);  // r = a - b; returns a

// n = (p1 - p2) x (p1 - p3) normalised, d = -n.p1.
void PlaneFromPoints(float plane[4], const float p1[3], const float p2[3], const float p3[3]);
void FlipPlane(float plane[4]);
// a*x + b*y + c*z + d: the signed distance for a unit normal.
float PlaneDistance(const float plane[4], const float p[3]);

// The unit normal of (P1 - P0) x (P2 - P0) from the triangle's corners in
// the layer, taken at their model positions or, with cameraSpace, at
// (viewX, viewY, depth); negated on request; stored in nx, ny, nz. The
// corner slots are masked, so triangles that carry outline edge bits work.
void ComputeTriangleNormal(MeshTriangle* triangle, const Layer* layer, bool negate, bool cameraSpace);
