#include "image_filters.h"

#include <vector>

#include "software_canvas.h"

namespace {

bool Covers(const Canvas& canvas, int32_t width, int32_t height) {
    return canvas.bits && width > 0 && height > 0 && width <= canvas.width && height <= canvas.height;
}

uint32_t Byte(uint32_t pixel, int i) { return (pixel >> (8 * i)) & 0xFF; }

}  // namespace

void SmoothImage(Canvas& canvas, int32_t width, int32_t height) {
    if (!Covers(canvas, width, height)) return;
    // The filtered pixels go to a second image first, so every sum reads
    // unfiltered neighbours.
    std::vector<uint32_t> filtered(size_t(width) * size_t(height));
    for (int32_t y = 1; y <= height - 2; ++y) {
        for (int32_t x = 1; x <= width - 2; ++x) {
            uint32_t out = 0;
            for (int i = 0; i < 3; ++i) {
                uint32_t sum = 3 * Byte(*canvas.Pixel(x, y), i);  // the centre counts four times
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) sum += Byte(*canvas.Pixel(x + dx, y + dy), i);
                }
                out |= (sum / 12) << (8 * i);
            }
            filtered[size_t(y) * size_t(width) + size_t(x)] = out;
        }
    }
    for (int32_t y = 1; y <= height - 2; ++y) {
        for (int32_t x = 1; x <= width - 2; ++x) *canvas.Pixel(x, y) = filtered[size_t(y) * size_t(width) + size_t(x)];
    }
}

void ReduceImage(Canvas& canvas, int32_t width, int32_t height) {
    if (!Covers(canvas, width, height)) return;
    // Rows from the top, pixels from the left: each source block lies at or
    // after its target, so nothing is overwritten before it is read.
    for (int32_t y = 0; y < height / 2; ++y) {
        for (int32_t x = 0; x < width / 2; ++x) {
            uint32_t a = *canvas.Pixel(2 * x, 2 * y), b = *canvas.Pixel(2 * x + 1, 2 * y);
            uint32_t c = *canvas.Pixel(2 * x, 2 * y + 1), d = *canvas.Pixel(2 * x + 1, 2 * y + 1);
            uint32_t out = 0;
            for (int i = 0; i < 3; ++i) out |= ((Byte(a, i) + Byte(b, i) + Byte(c, i) + Byte(d, i)) / 4) << (8 * i);
            *canvas.Pixel(x, y) = out;
        }
    }
}
