/*
 * Builds boxes up from nothing by widening them, then tests and measures them. A box has to pass
 * through Reset before anything is added, and the measuring methods do not look for an empty box,
 * so their results mean something only where IsEmpty is false.
 */
#include "bounding_box.h"

#include <cfloat>
#include <cmath>

#include "layer.h"

void BoundingBox::Reset(float box[6]) {
    for (int axis = 0; axis < 3; ++axis) {
        box[2 * axis] = FLT_MAX;
        box[2 * axis + 1] = -FLT_MAX;
    }
}

// The comparison is strict: a box around a single point, or a flat one, is not empty.
bool BoundingBox::IsEmpty(const float box[6]) { return box[0] > box[1] || box[2] > box[3] || box[4] > box[5]; }

// Bounds still as Reset left them change nothing here.
void BoundingBox::AddLayerBounds(float box[6], const Layer* layer) {
    for (int axis = 0; axis < 3; ++axis) {
        if (box[2 * axis] > layer->bounds[2 * axis]) box[2 * axis] = layer->bounds[2 * axis];
        if (box[2 * axis + 1] < layer->bounds[2 * axis + 1]) box[2 * axis + 1] = layer->bounds[2 * axis + 1];
    }
}

void BoundingBox::Centre(const float box[6], float r[3]) {
    r[0] = (box[0] + box[1]) * 0.5f;
    r[1] = (box[2] + box[3]) * 0.5f;
    r[2] = (box[4] + box[5]) * 0.5f;
}

float BoundingBox::LargestSide(const float box[6]) {
    float largest = box[1] - box[0];
    if (box[3] - box[2] > largest) largest = box[3] - box[2];
    if (box[5] - box[4] > largest) largest = box[5] - box[4];
    return largest;
}

float BoundingBox::Diagonal(const float box[6]) {
    // Doubles keep the squares in range: a side of 1e20 squares to 1e40, more than a float holds.
    double dx = double(box[0]) - box[1], dy = double(box[2]) - box[3], dz = double(box[4]) - box[5];
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}
