// Clipping at the near plane of a perspective view.
//
// A perspective projection divides by the camera depth, so a point at or
// behind the eye has no meaningful screen position: projected as it is, it
// lands mirrored through the centre of the view. Triangles and lines are
// therefore cut, in camera space and before the division, at a near plane
// a little in front of the eye; what lies in front of it is drawn as it
// projects. The near plane stands a hundred-thousandth of the scene's
// largest side in front of the eye: a site a kilometre wide is cut a
// centimetre from the eye, so walls and ground stay whole while the eye
// walks among them, and a cut corner projects at most some 1e5 focal
// lengths off the view, which the scan (walking sides in double
// precision) and the canvas's line clipping still place to a small
// fraction of a pixel. A parallel view divides by nothing and cuts
// nothing: it shows the scene wherever the eye stands.
#pragma once

#include "mesh_records.h"

struct ViewCamera;
class ViewDocument;

constexpr float NearPlaneShare = 1.0e-5f;  // of the scene's largest side

// The camera depth below which a frame of the document cuts its triangles
// and lines; -FLT_MAX in a parallel view (nothing is cut).
float NearPlaneDepth(const ViewDocument* document);

// A triangle corner with the normal the fill interpolates.
struct ClipCorner {
    MeshVertex v;
    float n[3];
};

// Cuts the triangle at the near depth. The part left is a convex polygon
// of 0, 3 or 4 corners in the triangle's order, written to out with the new
// corners projected with the camera (positions, camera-space fields and
// normals interpolated along the cut sides); a polygon of four is the
// triangles (0, 1, 2) and (0, 2, 3). Returns the corner count.
int ClipTriangleToNear(const ClipCorner (&in)[3], float nearDepth, const ViewCamera& camera, ClipCorner (&out)[4]);

// Cuts the segment a-b at the near depth, moving the end that lies behind it
// onto the plane (projected with the camera). False when both ends lie
// behind: nothing of the segment is seen.
bool ClipSegmentToNear(MeshVertex& a, MeshVertex& b, float nearDepth, const ViewCamera& camera);
