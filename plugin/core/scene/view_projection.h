// Projection of single vertices and points, in single precision.
//
// Camera space, with d = vertex - target: viewX = d.R, viewY = d.U and
// depth = distance - d.E, where R = (-sinAz, cosAz, 0) points right,
// U = (-cosEl cosAz, -cosEl sinAz, sinEl) up and E from the target to the
// eye. Screen space is the render buffer's pixels, y downwards, with the
// projection centre at (centreX + panX, centreY + panY).
#pragma once

struct MeshVertex;
struct ViewCamera;

// screenX, screenY from the camera-space fields (after ToCameraSpace when
// transformFirst). Nothing is clipped: a vertex at or behind the eye gets a
// meaningless position.
void ProjectVertex(MeshVertex& vertex, const ViewCamera& camera, bool transformFirst);
// x, y, z from viewX, viewY, depth (fromCameraSpace) or from screenX,
// screenY on the plane through the target facing the camera.
void UnprojectVertex(MeshVertex& vertex, const ViewCamera& camera, bool fromCameraSpace);
// x, y, z from screenX, screenY at the given depth.
void UnprojectAtDepth(MeshVertex& vertex, const ViewCamera& camera, float depth);

// Turns the point by angle (right-handed) about the line from p to q.
void RotatePointAboutAxis(float point[3], const float p[3], const float q[3], float angle);
// The point where the line through p and q meets the plane; p itself for a
// line parallel to the plane.
void IntersectLinePlane(float result[3], const float plane[4], const float p[3], const float q[3]);

// (x, y, z) = (x, y, z, 1) x M, or (origX, origY, origZ, 1) x M; M row-major
// with the translation in elements 12 to 14, no division by w.
void TransformVertex(MeshVertex& vertex, const float matrix[16]);
void TransformVertexFromOriginal(MeshVertex& vertex, const float matrix[16]);
