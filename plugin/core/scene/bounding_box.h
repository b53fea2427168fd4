// Axis-aligned boxes as float[6]: xmin, xmax, ymin, ymax, zmin, zmax. An
// empty box holds FLT_MAX in the minima and -FLT_MAX in the maxima, so the
// first point added sets both.
#pragma once

class Layer;

struct BoundingBox {
    static void Reset(float box[6]);
    static bool IsEmpty(const float box[6]);  // some minimum above its maximum
    // Inline: bounds passes run it for every vertex of a scene.
    static void AddPoint(float box[6], const float p[3]) {
        for (int axis = 0; axis < 3; ++axis) {
            if (box[2 * axis] > p[axis]) box[2 * axis] = p[axis];
            if (box[2 * axis + 1] < p[axis]) box[2 * axis + 1] = p[axis];
        }
    }
    static void AddLayerBounds(float box[6], const Layer* layer);
    static void Centre(const float box[6], float r[3]);
    static float LargestSide(const float box[6]);
    static float Diagonal(const float box[6]);
};
