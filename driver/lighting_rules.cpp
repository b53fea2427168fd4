/*
 * Turns clip planes, lights and materials into the numbers OpenGL takes, without calling OpenGL.
 * The two classifiers decide whether a set fits GL's limits; ComputeLightSetup then converts the
 * lights to eye coordinates and merges the ambient ones into a single colour. The small
 * conversions keep angles, exponents and shininess within the ranges GL accepts. Nothing is kept
 * between calls.
 */
#include "lighting_rules.h"

#include "projection_math.h"

int32_t ClassifyClipPlanes(const HT_Clip_Plane_Set* set, int32_t max_clip_planes) {
    if (!set || set->count() < 1) return 0;
    // With a limit of 6, six planes give 1 and seven give 2.
    return set->count() <= max_clip_planes ? 1 : 2;
}

int32_t ClassifyLightSet(const HT_Light_Set* set, int32_t max_lights) {
    if (!set || set->count() < 1) return 0;
    int32_t counted = 0;
    for (const HT_Light& light : set->lights) {
        switch (light.kind) {
        case HT_AMBIENT_LIGHT: break;
        case HT_DISTANT_LIGHT:
        case HT_POINT_LIGHT:
        case HT_SPOT_LIGHT: ++counted; break;
        // One unknown kind decides the whole set, however few lights it holds.
        default: return 2;
        }
    }
    // A set of ambient lights alone counts 0 and still gives 1, even when the limit is 0.
    return counted > max_lights ? 2 : 1;
}

float SpotCutoffDegrees(float radians) {
    // GL takes a cutoff of 0 to 90 degrees, or exactly 180 for a light without a cone. So pi alone
    // becomes 180, while 2 radians, about 114.6 degrees, is lowered to 90.
    if (radians == 3.1415927f) return 180.0f;
    const float degrees = radians * 57.295776f;
    return degrees > 90.0f ? 90.0f : degrees;
}

float SpotExponent(float exponent) { return exponent > 128.0f ? 128.0f : exponent; }

float GLShininess(float shininess) {
    const float value = shininess * 4.0f;
    // A framework value of 20 gives 80; 40 would give 160 and is held at 128, GL's upper limit.
    return value > 128.0f ? 128.0f : value;
}

namespace {

void Adjoint(const float m[4][4], float adjoint[3][3]) {
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            // The cyclic indices yield the cofactors with their signs and already transposed:
            // adjoint[0][1] is m[2][1]*m[0][2] - m[2][2]*m[0][1]. Nothing is divided by the
            // determinant, so the result is the inverse of the upper 3x3 part times that
            // determinant.
            const int32_t r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            adjoint[r][c] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
        }
    }
}

}  // namespace

GLLightSetup ComputeLightSetup(const HT_Light_Set& set, const float view[4][4], float perspective_distance) {
    GLLightSetup setup = {};
    float adjoint[3][3];
    Adjoint(view, adjoint);
    float ambient_sum[4] = {0, 0, 0, 0};
    int32_t ambient_count = 0;
    for (const HT_Light& light : set.lights) {
        if (light.kind == HT_AMBIENT_LIGHT) {
            for (int32_t i = 0; i < 3; ++i) ambient_sum[i] += light.color[i];
            // Alpha counts the ambient lights, so the average below brings it back to 1. Reds of
            // 0.2 and 0.6 sum to 0.8 and average 0.4, with alpha 2/2. Without ambient lights all
            // four values stay 0.
            ambient_sum[3] += 1.0f;
            ++ambient_count;
            continue;
        }
        if (light.kind != HT_DISTANT_LIGHT && light.kind != HT_POINT_LIGHT && light.kind != HT_SPOT_LIGHT) continue;
        GLLightParameters p = {};
        for (int32_t i = 0; i < 3; ++i) p.diffuse[i] = p.specular[i] = light.color[i];
        p.diffuse[3] = p.specular[3] = 1.0f;
        if (light.kind != HT_DISTANT_LIGHT) {
            // The value picks the one term set to 1: 0 constant, 1 linear, 2 quadratic. For other
            // values the flag stays false.
            p.has_attenuation = light.attenuation >= 0 && light.attenuation <= 2;
            if (p.has_attenuation) p.attenuation[light.attenuation] = 1.0f;
        }
        if (light.kind == HT_DISTANT_LIGHT) {
            float d[3];
            TransformByAdjoint(adjoint, light.direction, d);
            p.position[0] = d[0];
            p.position[1] = d[1];
            // GL's eye looks along negative z, hence the changed sign; w of 0 makes the light
            // directional.
            p.position[2] = -d[2];
            p.position[3] = 0.0f;
        } else {
            float q[3];
            TransformPoint(view, light.position, q);
            p.position[0] = q[0];
            p.position[1] = q[1];
            // The eye distance is added before the sign changes: a transformed z of 2 with a
            // distance of 5 gives -7.
            p.position[2] = -(q[2] + perspective_distance);
            p.position[3] = 1.0f;
        }
        if (light.kind == HT_SPOT_LIGHT) {
            float d[3];
            TransformByAdjoint(adjoint, light.direction, d);
            p.is_spot = true;
            p.spot_direction[0] = d[0];
            p.spot_direction[1] = d[1];
            p.spot_direction[2] = -d[2];
            p.spot_exponent = SpotExponent(light.spot_exponent);
            p.spot_cutoff = SpotCutoffDegrees(light.spot_cutoff);
        }
        setup.lights.push_back(p);
    }
    for (int32_t i = 0; i < 4; ++i)
        setup.ambient[i] = ambient_count > 1 ? ambient_sum[i] / static_cast<float>(ambient_count) : ambient_sum[i];
    return setup;
}

MaterialColors MaterialColorsOf(const HT_Material& m) {
    MaterialColors c = {};
    auto take = [&m](int32_t index, float alpha, float out[4]) {
        for (int32_t i = 0; i < 3; ++i) out[i] = m.colors[index][i];
        out[3] = alpha;
    };
    // Kinds 1 and 3 are opaque and ignore the material's alpha; kinds 2 and 4 pass it to each
    // colour. Kind 3 uses its first colour for both diffuse and ambient. For an unknown kind no
    // flag is set.
    switch (m.kind) {
    case 1:
        c.has_specular = true;
        take(0, 1.0f, c.specular);
        break;
    case 2:
        c.has_diffuse = c.has_ambient = c.has_specular = true;
        take(0, m.alpha, c.diffuse);
        take(1, m.alpha, c.ambient);
        take(2, m.alpha, c.specular);
        break;
    case 3:
        c.has_diffuse = c.has_ambient = c.has_specular = true;
        take(0, 1.0f, c.diffuse);
        take(0, 1.0f, c.ambient);
        take(1, 1.0f, c.specular);
        break;
    case 4:
        c.has_diffuse = c.has_ambient = c.has_specular = c.has_emission = true;
        take(0, m.alpha, c.diffuse);
        take(1, m.alpha, c.ambient);
        take(2, m.alpha, c.specular);
        take(3, m.alpha, c.emission);
        break;
    default: break;
    }
    // Passed on unscaled; GLShininess makes the GL value from it.
    c.shininess = m.shininess;
    return c;
}
