/*
 * Computes the colour of a lit pixel in two stages. SetUpFrameLight runs once the camera and light
 * are known; its result then feeds LightValue, whose s goes on to ShadeColour with the same normal
 * and FrameLight.
 */
#include "solid_shading.h"

#include <algorithm>

#include "colour_hls.h"
#include "vector_math.h"
#include "view_camera.h"

namespace {

constexpr float StrongLight = 0.8f;       // intensities above whiten lit faces
constexpr float GlossCosine = 0.95f;      // the highlight's cone about H
constexpr float GlossScale = 19.999996f;  // 1 / (1 - GlossCosine)
constexpr float HlsWhite = 240.0f;

// Raises the lightness of an RGB colour towards white by the share k.
void Whiten(float rgb[3], float k, float maxLightness) {
    float h, l, s;
    RgbToHls(rgb[0], rgb[1], rgb[2], &h, &l, &s);
    l = std::clamp(l + (HlsWhite - l) * k, 0.0f, maxLightness);
    HlsToRgb(h, l, s, &rgb[0], &rgb[1], &rgb[2]);
}

}  // namespace

FrameLight SetUpFrameLight(const SceneLight& light, uint8_t lightVisible, const ViewCamera& camera) {
    FrameLight f = {};
    f.light = light;
    if (lightVisible == 0) {
        f.light.azimuth = camera.azimuth;
        f.light.elevation = camera.elevation;
        // The direction must follow the new angles before the half vector below is built from it.
        f.light.UpdateDirection();
    }
    float eye[3], target[3];
    GetPosition(camera.eye, eye);
    GetPosition(camera.target, target);
    Subtract3(f.view, target, eye);
    Normalize3(f.view);
    Sum3(f.half, f.light.direction, f.view);
    Normalize3(f.half);
    // An intensity of 1.0 gives 0.2 * 2.5 = 0.5, the share of the way to white at s = 1.
    f.brighten = f.light.intensity > StrongLight ? (f.light.intensity - StrongLight) * 2.5000002f : 0.0f;
    return f;
}

float LightValue(const float n[3], const FrameLight& light, bool opaque, uint8_t autoOriented) {
    if (!opaque) return light.light.intensity * 0.5f;
    float s = Dot3(n, light.light.direction);
    if (s < 0.0f) s = autoOriented == 1 ? -s : 0.0f;
    return s;
}

void ShadeColour(uint32_t colour, float s, const float n[3], const FrameLight& light, float rgb[3]) {
    const SceneLight& l = light.light;
    // At intensity 0.8 and s = 1 the diffuse factor is exactly 1, so the colour shows unchanged
    // before ambiance is added.
    float f = s * l.intensity * 1.25f + l.ambiance;
    for (int i = 0; i < 3; ++i) rgb[i] = std::min(float((colour >> (8 * i)) & 0xFF) * f, 255.0f);
    if (l.intensity > StrongLight && s > 0.0f) Whiten(rgb, s * light.brighten, 1.0e30f);
    if (l.glossiness == 1) {
        // The normal is not flipped here, so a turned face gets no highlight even when LightValue
        // lit it.
        float g = Dot3(n, light.half);
        if (g > GlossCosine) {
            // t runs from 0 at the cone's rim to 1 at its axis; squaring softens the rim: g =
            // 0.975 gives t = 0.5 and a share of 0.25 times the intensity.
            float t = (g - GlossCosine) * GlossScale;
            Whiten(rgb, t * t * l.intensity, HlsWhite - 1.0f);
        }
    }
}
