// The default colour table of DGN version 7: entry 0 is the background,
// entry n + 1 design colour n. make_default_colours.py writes the values.
#pragma once

#include <cstdint>

extern const uint8_t DgnDefaultColours[256][3];
