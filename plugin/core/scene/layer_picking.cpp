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
    // -2^31 is the least int; 2^31 is the first value past the greatest.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return false;
    *pixel = int64_t(value);
    return true;
}

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// The sign of a * b - c * d. The factors are differences of int values,
// below 2^32 in magnitude, so each product's magnitude fits an unsigned
// 64-bit integer where a signed product could overflow.
int SignOfDifference(int64_t a, int64_t b, int64_t c, int64_t d) {
    int first = Sign(a) * Sign(b), second = Sign(c) * Sign(d);
    if (first != second) return first > second ? 1 : -1;
    if (first == 0) return 0;
    auto magnitude = [](int64_t v) { return uint64_t(v < 0 ? -v : v); };
    uint64_t m1 = magnitude(a) * magnitude(b), m2 = magnitude(c) * magnitude(d);
    if (m1 == m2) return 0;
    return (m1 > m2) == (first > 0) ? 1 : -1;
}

// Whether pixel (x, y) lies in the triangle with integer corners, as the
// platform's winding-mode polygon region has it: a pixel on an edge belongs
// to the triangle only when the edge is a left edge (the inside lies to its
// right) or a horizontal top edge (the inside lies below it), so pixels on
// the right and bottom edges, and the top and bottom corners, are left out.
// Two triangles sharing an edge thus never both hold a pixel of it. A
// triangle of no area contains nothing.
bool TriangleContains(const int64_t px[3], const int64_t py[3], int x, int y) {
    int turn = SignOfDifference(px[1] - px[0], py[2] - py[0], py[1] - py[0], px[2] - px[0]);
    if (turn == 0) return false;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int64_t dx = px[j] - px[i], dy = py[j] - py[i];
        // Positive inside, whichever way the corners turn.
        int side = turn * SignOfDifference(dx, y - py[i], dy, x - px[i]);
        if (side > 0) continue;
        if (side < 0) return false;
        // On the edge's line: the inside lies towards larger x when
        // -dy * turn > 0, below a horizontal edge when dx * turn > 0.
        int towardsX = -Sign(dy) * turn, towardsY = Sign(dx) * turn;
        if (!(towardsX > 0 || (towardsX == 0 && towardsY > 0))) return false;
    }
    return true;
}

// A vertex behind the eye projects mirrored through the centre of the
// view: its screen position shows nothing there.
bool BehindEye(const MeshVertex& v) { return v.depth < 0.0f; }

}  // namespace

float Layer::PickVertex(int x, int y, int* index, float radius) const {
    if (!InBox(screenBounds, float(x), float(y), 0.0f)) return FLT_MAX;
    float bound = radius * radius;
    float best = FLT_MAX;
    for (int i = 0; i < vertexCount; ++i) {
        const MeshVertex& v = vertices[i];
        // A distance that is no number (a vertex on the eye plane of a
        // perspective view) lies within no radius.
        if ((v.flags & VertexHidden) || BehindEye(v) || !(SquaredDistance(v, x, y) <= bound)) continue;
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
        if ((v.flags & VertexHidden) || BehindEye(v)) continue;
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
            // A triangle with a corner behind the eye is not the triangle its
            // projected corners outline on the screen: it is left out.
            usable =
                !(v.flags & VertexHidden) && !BehindEye(v) && ToPixel(v.screenX, &px[c]) && ToPixel(v.screenY, &py[c]);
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
