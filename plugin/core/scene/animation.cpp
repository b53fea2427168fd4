/*
 * Releases an animation's point array and leaves the record without points, so repeated calls are
 * harmless.
 */
#include "animation.h"

#include <cstdlib>

void Animation::Free() {
    std::free(points);
    points = nullptr;
    pointCount = 0;
}
