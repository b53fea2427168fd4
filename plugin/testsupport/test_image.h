// Pictures drawn by the renderers' tests, kept for a person to look at:
// with HV_TEST_IMAGES naming a folder, each picture is written there as a
// binary PPM; without it nothing is written.
#pragma once

#include <cstdint>
#include <vector>

// pixels: width x height values, top row first, 0x00RRGGBB.
void SaveTestImage(const char* name, const std::vector<uint32_t>& pixels, int width, int height);
