// Wall-clock stopwatches of the viewer, ten slots of which each user owns
// one: 2 the solid renderer's step-by-step redraw, 8 the OpenGL frame and
// the orientation widget's document, 9 a drawing's document.
#pragma once

#include <cstdint>

constexpr int32_t StopwatchSlotCount = 10;
constexpr int32_t StopwatchBadSlot = 0x7FFFFFFF;

// start = 1 starts the slot and returns 0; any other start returns the
// milliseconds since the slot was last started. A slot outside 0..9
// returns StopwatchBadSlot and touches nothing.
int32_t StopwatchMs(int32_t slot, int32_t start);
