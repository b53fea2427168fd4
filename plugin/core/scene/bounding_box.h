// Axis-aligned boxes as float[6]: xmin, xmax, ymin, ymax, zmin, zmax. An
// empty box holds FLT_MAX in the minima and -FLT_MAX in the maxima, so the
// first point added sets both.
#pragma once

class Layer;

struct BoundingBox {
    static void Reset(float box[6]);
    static bool IsEmpty(const float box[6]);  // some minimum above its maximum
    static void AddPoint(float box[6], const float p[3]);
    static void AddLayerBounds(float box[6], const Layer* layer);
    static void Centre(const float box[6], float r[3]);
    static float LargestSide(const float box[6]);
    static float Diagonal(const float box[6]);
};
