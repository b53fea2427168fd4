// SceneLight: the sun of a scene, the light of both renderers.
//
// The filters' host writes this record by position inside the document, so
// its layout is the same in every build: four floats, a byte, the direction.
// Angles follow the viewer's convention: azimuth counter-clockwise from +X
// (east) in the XY plane, +Y north; elevation from the zenith (+Z), 0 for
// the sun overhead and pi/2 on the horizon.
#pragma once

#include <cstddef>
#include <cstdint>

struct SceneLight {
    float ambiance = 0.5f;   // share of ambient light (panel "Ambiance")
    float intensity = 0.8f;  // panel "Intensity"
    float azimuth = 0.0f;    // radians, towards the sun
    float elevation = 0.0f;  // radians from the zenith
    uint8_t glossiness = 0;  // command "Glossiness"
    uint8_t reserved17[3] = {};
    // Unit vector in which the light travels, from the sun into the scene;
    // derived from the two angles (here those of the sun overhead).
    float direction[3] = {0.0f, 0.0f, -1.0f};

    // direction from azimuth and elevation.
    void UpdateDirection();
    // The sun drag of the orientation widget: turns the sun by
    // steps x 0.0349 radians, right and left in azimuth (CmdStepRight,
    // CmdStepLeft), up and down in elevation (CmdStepUp, CmdStepDown). The
    // angle is wrapped to one turn; the direction is updated for any command.
    void StepByCommand(uint32_t command, int steps);
};

static_assert(sizeof(SceneLight) == 32);
static_assert(offsetof(SceneLight, intensity) == 4 && offsetof(SceneLight, azimuth) == 8);
static_assert(offsetof(SceneLight, elevation) == 12 && offsetof(SceneLight, glossiness) == 16);
static_assert(offsetof(SceneLight, direction) == 20);
