#include "near_clip.h"

#include <cfloat>

#include "bounding_box.h"
#include "layer_list.h"
#include "view_camera.h"
#include "view_document.h"
#include "view_projection.h"

namespace {

// The point at share t from a to b, in model and camera space, on the near
// plane (its depth exactly nearDepth), projected.
MeshVertex Between(const MeshVertex& a, const MeshVertex& b, float t, float nearDepth, const ViewCamera& camera) {
    MeshVertex v = a;
    v.x = a.x + t * (b.x - a.x);
    v.y = a.y + t * (b.y - a.y);
    v.z = a.z + t * (b.z - a.z);
    v.viewX = a.viewX + t * (b.viewX - a.viewX);
    v.viewY = a.viewY + t * (b.viewY - a.viewY);
    v.depth = nearDepth;
    ProjectVertex(v, camera, false);
    return v;
}

// The share of the way from a (in front) to b (behind) where the depth
// reaches the near plane.
float CrossingShare(const MeshVertex& a, const MeshVertex& b, float nearDepth) {
    return (a.depth - nearDepth) / (a.depth - b.depth);
}

}  // namespace

float NearPlaneDepth(const ViewDocument* document) {
    const ViewCamera& camera = document->camera;
    if (camera.parallel == 1) return -FLT_MAX;
    const LayerList* layers = document->layers;
    float reach = layers && !BoundingBox::IsEmpty(layers->bounds) ? BoundingBox::LargestSide(layers->bounds) : 0.0f;
    if (!(reach > 0.0f)) reach = camera.distance;  // a scene without extent: the camera's own scale
    if (!(reach > 0.0f && reach < FLT_MAX)) reach = 1.0f;
    return reach * NearPlaneShare;
}

int ClipTriangleToNear(const ClipCorner (&in)[3], float nearDepth, const ViewCamera& camera, ClipCorner (&out)[4]) {
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        const ClipCorner& a = in[k];
        const ClipCorner& b = in[(k + 1) % 3];
        bool aIn = a.v.depth >= nearDepth, bIn = b.v.depth >= nearDepth;
        if (aIn) out[count++] = a;
        if (aIn == bIn) continue;
        // The side crosses the plane: a corner on it, measured from the end
        // in front so that the crossing does not depend on the side's direction.
        const ClipCorner& front = aIn ? a : b;
        const ClipCorner& back = aIn ? b : a;
        float t = CrossingShare(front.v, back.v, nearDepth);
        ClipCorner& c = out[count++];
        c.v = Between(front.v, back.v, t, nearDepth, camera);
        for (int i = 0; i < 3; ++i) c.n[i] = front.n[i] + t * (back.n[i] - front.n[i]);
    }
    return count;
}

bool ClipSegmentToNear(MeshVertex& a, MeshVertex& b, float nearDepth, const ViewCamera& camera) {
    bool aIn = a.depth >= nearDepth, bIn = b.depth >= nearDepth;
    if (!aIn && !bIn) return false;
    if (!aIn) a = Between(b, a, CrossingShare(b, a, nearDepth), nearDepth, camera);
    else if (!bIn) b = Between(a, b, CrossingShare(a, b, nearDepth), nearDepth, camera);
    return true;
}
