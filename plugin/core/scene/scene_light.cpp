/*
 * Turns the sun's two angles into the direction its light travels, and steps those angles by
 * command, recomputing the direction after each step.
 */
#include "scene_light.h"

#include <cmath>

#include "angles.h"
#include "command_ids.h"

namespace {
constexpr float SunStepAngle = 0.0349f;  // about two degrees a pixel of drag
}  // namespace

void SceneLight::UpdateDirection() {
    float sinElevation = std::sin(elevation);
    // Negated because the angles point towards the sun: azimuth 0 with elevation pi/2 gives about
    // (-1, 0, 0).
    direction[0] = -std::cos(azimuth) * sinElevation;
    direction[1] = -std::sin(azimuth) * sinElevation;
    direction[2] = -std::cos(elevation);
}

void SceneLight::StepByCommand(uint32_t command, int steps) {
    float step = float(steps) * SunStepAngle;
    switch (command) {
    case CmdStepRight: azimuth = float(WrapAngle(azimuth - step)); break;
    case CmdStepLeft: azimuth = float(WrapAngle(azimuth + step)); break;
    case CmdStepUp: elevation = float(WrapAngle(elevation + step)); break;
    case CmdStepDown: elevation = float(WrapAngle(elevation - step)); break;
    default: break;
    }
    UpdateDirection();
}
