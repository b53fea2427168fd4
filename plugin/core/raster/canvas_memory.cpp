// Canvas pixels in plain memory, for builds without GDI: no device context.
#include <cstdlib>

#include "canvas_surface.h"
#include "software_canvas.h"

int CreateCanvasSurface(Canvas& canvas) {
    // Zero-filled, as the memory of a new DIB section is.
    canvas.bits = static_cast<uint8_t*>(std::calloc(size_t(canvas.rows), size_t(canvas.stride)));
    return canvas.bits ? 1 : 0;
}

void FreeCanvasSurface(Canvas& canvas) { std::free(canvas.bits); }
