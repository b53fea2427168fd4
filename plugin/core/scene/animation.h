// Animation: a camera path recorded on the plan, played back along a
// spline under tension.
//
// Animations live in a plain array of the document that grows and shrinks
// by one record; each owns its point array, which Free releases.
#pragma once

#include <cstdint>

#include "mesh_records.h"

constexpr int AnimationNameSize = 40;

// Bits of Animation::lookFlags.
constexpr uint32_t AnimationLooksAhead = 0x1;  // along the path
constexpr uint32_t AnimationLooksAtFirstPoint = 0x2;

struct Animation {
    char name[AnimationNameSize];
    int32_t pointCount;
    MeshVertex* points;      // malloc-allocated, owned
    MeshVertex heightPoint;  // its z is the eye height of the path
    MeshVertex spareVertex;  // stored and read back only
    uint32_t lookFlags;
    uint32_t imageCount;    // playback steps
    uint32_t duration;      // stored and read back
    uint32_t currentStep;   // playback position, not saved
    float modelMatrix[16];  // the layer list's model matrix when recorded

    void Free();
};
