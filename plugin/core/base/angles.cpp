/*
 * Brings angles within one turn and finds segment directions, treating non-finite and
 * axis-parallel cases apart.
 */
#include "angles.h"

#include <cmath>

double WrapAngle(float a) {
    double wrapped = std::fmod(double(a), TwoPiDouble);
    return std::isfinite(wrapped) ? wrapped : 0.0;
}

float SegmentAngle(float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0;
    // Coincident points also end here and give -pi/2.
    if (dx == 0.0f) return y1 <= y0 ? -HalfPi : HalfPi;
    if (dy != 0.0f) return std::atan2(dy, dx);
    return x1 <= x0 ? Pi : 0.0f;
}
