// Colours between RGB and hue, lightness and saturation on 0..240: the
// values of the platform's colour dialog, and round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "colour_hls.h"

namespace {

// A colour in one model and the values expected in the other.
struct ColourCase {
    const char* name;
    float from[3];
    float to[3];
};

void ExpectConversions(const ColourCase* cases, size_t count,
                       void (*convert)(float, float, float, float*, float*, float*)) {
    for (size_t i = 0; i < count; ++i) {
        const ColourCase& c = cases[i];
        float to[3] = {-1, -1, -1};
        convert(c.from[0], c.from[1], c.from[2], &to[0], &to[1], &to[2]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(to[k], c.to[k], 0.01f) << c.name << " value " << k;
    }
}

TEST(ColourHls, RgbGivesTheColourDialogsValues) {
    const ColourCase cases[] = {
        // r, g, b -> h, l, s
        // The rounding addends of the integer model stay in the values.
        {"red", {255, 0, 0}, {0, 120.5f, 240.5f}},
        {"orange", {255, 128, 0}, {20.08f, 120.5f, 240.5f}},
        {"yellow", {255, 255, 0}, {40, 120.5f, 240.5f}},
        {"green", {0, 255, 0}, {80, 120.5f, 240.5f}},
        {"cyan", {0, 255, 255}, {120, 120.5f, 240.5f}},
        {"blue", {0, 0, 255}, {160, 120.5f, 240.5f}},
        {"magenta", {255, 0, 255}, {200, 120.5f, 240.5f}},
        {"dark red", {100, 50, 50}, {0, 71.09f, 80.5f}},
        {"pale blue", {200, 210, 250}, {152, 212.26f, 200.5f}},
        {"grey", {128, 128, 128}, {160, 120.97f, 0}},
        {"white", {255, 255, 255}, {160, 240.5f, 0}},
        {"black", {0, 0, 0}, {160, 0.5f, 0}},
    };
    ExpectConversions(cases, std::size(cases), RgbToHls);
}

TEST(ColourHls, HlsGivesComponentsWithinRange) {
    const ColourCase cases[] = {
        // h, l, s -> r, g, b
        {"red", {0, 120, 240}, {255, 0.5f, 0}},
        {"green", {80, 120, 240}, {0, 255, 0.5f}},
        {"hue past a turn", {320, 120, 240}, {0, 255, 0}},
        {"grey", {160, 120, 0}, {127.5f, 127.5f, 127.5f}},
        {"lightness above white", {0, 240.5f, 0}, {255, 255, 255}},
    };
    ExpectConversions(cases, std::size(cases), HlsToRgb);
}

// The addends that round the integer model push each conversion up a
// little, so a round trip in floats comes back within three of each 0..255
// component, never further (over the whole cube; a grid of it here).
TEST(ColourHls, RoundTripComesBackWithinThreeSteps) {
    float worst = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                float h, l, s, backR, backG, backB;
                RgbToHls(float(r), float(g), float(b), &h, &l, &s);
                ASSERT_TRUE(h >= 0 && h <= 240 && l >= 0 && l <= 241 && s >= 0 && s <= 241)
                    << r << " " << g << " " << b;
                HlsToRgb(h, l, s, &backR, &backG, &backB);
                float miss = std::max({std::fabs(backR - r), std::fabs(backG - g), std::fabs(backB - b)});
                worst = std::max(worst, miss);
                ASSERT_LE(miss, 3.0f) << r << " " << g << " " << b;
            }
    EXPECT_GT(worst, 0.5f);  // most colours do not come back exactly
}

}  // namespace
