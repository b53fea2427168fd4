// What a rendition's clip planes, lights and material ask of GL, worked
// out without GL: the classes that decide whether GL can draw them, the
// parameters of each GL light, the light-model ambient, and the material
// colours by kind.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_lighting.h"

// 0 none, 1 GL can clip, 2 too many planes.
int32_t ClassifyClipPlanes(const HT_Clip_Plane_Set* set, int32_t max_clip_planes);

// 0 none, 1 GL can light, 2 an unknown kind or more lights than GL has.
// Ambient lights take no GL light.
int32_t ClassifyLightSet(const HT_Light_Set* set, int32_t max_lights);

struct GLLightParameters {
    float diffuse[4];
    float specular[4];
    float position[4];
    bool has_attenuation;
    float attenuation[3];  // constant, linear, quadratic
    bool is_spot;
    float spot_direction[3];
    float spot_exponent;
    float spot_cutoff;  // degrees
};

struct GLLightSetup {
    std::vector<GLLightParameters> lights;  // GL_LIGHT0 onwards
    float ambient[4];                       // the light-model ambient
};

// The GL lights of a set, given the window's view matrix (row vectors) and
// the eye distance of a perspective camera (0 for a parallel one). Positions
// and directions come out in eye coordinates, for an identity modelview.
GLLightSetup ComputeLightSetup(const HT_Light_Set& set, const float view[4][4], float perspective_distance);

float SpotCutoffDegrees(float radians);
float SpotExponent(float exponent);
// GL's shininess of the framework's value: four times it, at most 128.
float GLShininess(float shininess);

struct MaterialColors {
    bool has_diffuse, has_ambient, has_specular, has_emission;
    float diffuse[4], ambient[4], specular[4], emission[4];
    float shininess;
};

// The colours a material of kind 1 to 4 sets (kind 1's diffuse and ambient
// follow the drawing colour, sent apart).
MaterialColors MaterialColorsOf(const HT_Material& material);
