// Colours between RGB, components 0..255, and hue, lightness and
// saturation on the 0..240 scale of the platform's colour dialog, in
// single precision. The rounding addends of the integer model are kept, so
// values are not rounded: pure red has lightness 120.5.
#pragma once

// h is 160 and s 0 for a grey, whose hue is undefined.
void RgbToHls(float r, float g, float b, float* h, float* l, float* s);
// One component from the two magnitudes of a colour at hue h.
float HueToRgb(float m1, float m2, float h);
// Components limited to 0..255 (white's lightness 240.5 would give 255.5).
void HlsToRgb(float h, float l, float s, float* r, float* g, float* b);
