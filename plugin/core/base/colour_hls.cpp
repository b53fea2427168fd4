/*
 * Converts colours in both directions through the largest and smallest component. RgbToHls derives
 * lightness from their sum, saturation from their difference and hue from which component is
 * largest; HlsToRgb rebuilds the two magnitudes and asks HueToRgb for each component, a third of
 * the circle apart.
 */
#include "colour_hls.h"

#include <algorithm>

namespace {
constexpr float HlsMax = 240.0f;
constexpr float RgbMax = 255.0f;
constexpr float InverseHlsMax = 0.004166667f;        // 1 / 240
constexpr float InverseTwiceRgbMax = 0.0019607844f;  // 1 / 510

float ClampComponent(float c) { return std::clamp(c, 0.0f, RgbMax); }
}  // namespace

void RgbToHls(float r, float g, float b, float* h, float* l, float* s) {
    float cmax = std::max({r, g, b}), cmin = std::min({r, g, b});
    float sum = cmax + cmin, range = cmax - cmin;
    *l = (sum * HlsMax + RgbMax) * InverseTwiceRgbMax;
    // Greys must leave here: range is 0 and would be divided by below.
    if (cmax == cmin) {
        *s = 0.0f;
        *h = 160.0f;
        return;
    }
    // Pure red has sum and range 255 and lightness 120.5, so it takes the second branch and gets
    // saturation 240.5.
    if (*l <= HlsMax / 2) *s = (range * HlsMax + sum * 0.5f) / sum;
    else *s = (range * HlsMax + (2 * RgbMax - sum) * 0.5f) / (2 * RgbMax - sum);

    float rd = ((cmax - r) * (HlsMax / 6) + range * 0.5f) / range;
    float gd = ((cmax - g) * (HlsMax / 6) + range * 0.5f) / range;
    float bd = ((cmax - b) * (HlsMax / 6) + range * 0.5f) / range;
    // Each largest component has its own base hue: red 0, green 80, blue 160. Pure green gives 80
    // + 40.5 - 40.5 = 80.
    if (r == cmax) *h = bd - gd;
    else if (g == cmax) *h = HlsMax / 3 + rd - bd;
    else *h = 2 * HlsMax / 3 + gd - rd;
    if (*h < 0.0f) *h += HlsMax;
    if (*h > HlsMax) *h -= HlsMax;
}

float HueToRgb(float m1, float m2, float h) {
    // Callers pass hues shifted by up to 80 either way, so one turn is enough to bring them back.
    if (h < 0.0f) h += HlsMax;
    if (h > HlsMax) h -= HlsMax;
    if (h < HlsMax / 6) return m1 + ((m2 - m1) * h + HlsMax / 12) * 0.025f;
    if (h < HlsMax / 2) return m2;
    if (h < 2 * HlsMax / 3) return m1 + ((m2 - m1) * (2 * HlsMax / 3 - h) + HlsMax / 12) * 0.025f;
    return m1;
}

void HlsToRgb(float h, float l, float s, float* r, float* g, float* b) {
    if (s == 0.0f) {
        *r = *g = *b = ClampComponent(l * RgbMax * InverseHlsMax);
        return;
    }
    float m2 = l <= HlsMax / 2 ? (l * (HlsMax + s) + HlsMax / 2) * InverseHlsMax
                               : l + s - (l * s + HlsMax / 2) * InverseHlsMax;
    float m1 = 2 * l - m2;
    *r = ClampComponent((HueToRgb(m1, m2, h + HlsMax / 3) * RgbMax + HlsMax / 2) * InverseHlsMax);
    *g = ClampComponent((HueToRgb(m1, m2, h) * RgbMax + HlsMax / 2) * InverseHlsMax);
    *b = ClampComponent((HueToRgb(m1, m2, h - HlsMax / 3) * RgbMax + HlsMax / 2) * InverseHlsMax);
}
