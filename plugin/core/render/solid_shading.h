// The light of the software solid renderer: the frame's light set-up and
// the colour of one lit pixel.
#pragma once

#include <cstdint>

#include "scene_light.h"

struct ViewCamera;

struct FrameLight {
    SceneLight light;  // the document's light, or the viewer's direction
    float view[3];     // V: unit, from the eye towards the target
    float half[3];     // H: normalised D + V, the glossy highlight
    float brighten;    // X: how strongly a light above 0.8 whitens lit faces
};

// With lightVisible 0 the light comes from the viewer: it takes the
// camera's azimuth and elevation.
FrameLight SetUpFrameLight(const SceneLight& light, uint8_t lightVisible, const ViewCamera& camera);

// The light value s of a pixel with the interpolated normal n: the cosine
// with the light for an opaque layer (turned faces lit as well when
// autoOriented is 1, dark otherwise), a constant for a transparent one.
float LightValue(const float n[3], const FrameLight& light, bool opaque, uint8_t autoOriented);

// The colour of a lit pixel as R, G, B floats 0..255, from the triangle's
// colour (0x00BBGGRR), the light value and the interpolated normal: ambient
// plus diffuse, whitened under a strong light, with the glossy highlight.
void ShadeColour(uint32_t colour, float s, const float n[3], const FrameLight& light, float rgb[3]);
