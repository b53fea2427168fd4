// Picking a layer's vertices and triangles by screen position. Each pick is
// a linear scan guarded by the layer's screen box.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "layer.h"

namespace {

bool InBox(const float box[4], float x, float y, float margin) {
    return x >= box[0] - margin && x <= box[1] + margin && y >= box[2] - margin && y <= box[3] + margin;
}

float SquaredDistance(const MeshVertex& v, int x, int y) {
    float dx = v.screenX - float(x), dy = v.screenY - float(y);
    return dx * dx + dy * dy;
}

// Truncates a screen coordinate to a whole pixel, as the platform's polygon
// regions take them; false when it is no number an int can hold (a vertex
// projected from the eye plane).
bool ToPixel(float value, int64_t* pixel) {
    if (!(std::fabs(value) < 1.0e9f)) return false;
    *pixel = int64_t(value);
    return true;
}

// Whether pixel (x, y) lies in the triangle with integer corners, its edges
// included; a triangle of no area contains nothing.
bool TriangleContains(const int64_t px[3], const int64_t py[3], int x, int y) {
    int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (area == 0) return false;
    bool anyNegative = false, anyPositive = false;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int64_t side = (px[j] - px[i]) * (y - py[i]) - (py[j] - py[i]) * (x - px[i]);
        anyNegative = anyNegative || side < 0;
        anyPositive = anyPositive || side > 0;
    }
    return !(anyNegative && anyPositive);
}

}  // namespace

float Layer::PickVertex(int x, int y, int* index, float radius) const {
    if (!InBox(screenBounds, float(x), float(y), 0.0f)) return FLT_MAX;
    float bound = radius * radius;
    float best = FLT_MAX;
    for (int i = 0; i < vertexCount; ++i) {
        const MeshVertex& v = vertices[i];
        if ((v.flags & VertexHidden) || SquaredDistance(v, x, y) > bound) continue;
        if (v.depth < best) {
            best = v.depth;
            *index = i;
        }
    }
    return best;
}

float Layer::PickNearestVertex(int x, int y, int* index, float radius) const {
    if (!InBox(screenBounds, float(x), float(y), 25.0f)) return FLT_MAX;
    float best = radius * radius;
    int found = -1;
    for (int i = 0; i < vertexCount; ++i) {
        const MeshVertex& v = vertices[i];
        if (v.flags & VertexHidden) continue;
        float d = SquaredDistance(v, x, y);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0) return FLT_MAX;
    if (index) *index = found;
    return std::sqrt(best);
}

float Layer::PickTriangle(int x, int y, int* index) const {
    if (!InBox(screenBounds, float(x), float(y), 0.0f)) return FLT_MAX;
    float best = FLT_MAX;
    for (int i = 0; i < triangleCount; ++i) {
        const MeshTriangle& t = triangles[i];
        int64_t px[3], py[3];
        float depthSum = 0.0f;
        bool usable = true;
        for (int c = 0; c < 3 && usable; ++c) {
            const MeshVertex& v = vertices[t.VertexOf(c)];
            usable = !(v.flags & VertexHidden) && ToPixel(v.screenX, &px[c]) && ToPixel(v.screenY, &py[c]);
            depthSum += v.depth;
        }
        if (!usable || !TriangleContains(px, py, x, y)) continue;
        float depth = depthSum * 0.33333334f;
        if (depth < best) {
            best = depth;
            *index = i;
        }
    }
    return best;
}
