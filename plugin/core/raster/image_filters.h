// The two image post-processes of the software frame, on the canvas's top
// left width x height pixels (the render buffer).
#pragma once

#include <cstdint>

struct Canvas;

// 3 x 3 smoothing: each pixel inside the one-pixel border becomes, per
// colour byte, (4 x itself + its eight neighbours) / 12, truncated; the
// border keeps its pixels. Nothing happens when the canvas is smaller.
void SmoothImage(Canvas& canvas, int32_t width, int32_t height);

// Double-resolution reduction in place: pixel (x, y) of the top-left
// quarter becomes, per colour byte, the truncated mean of the 2 x 2 pixels
// from (2x, 2y). Nothing happens when the canvas is smaller.
void ReduceImage(Canvas& canvas, int32_t width, int32_t height);
