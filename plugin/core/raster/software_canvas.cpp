#include "software_canvas.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "canvas_surface.h"
#include "mesh_records.h"

namespace {

// A line being clipped to 0 <= x < width, 0 <= y < height.
struct LineEnds {
    int x0, y0, x1, y1;
};

// base + trunc(num * (a - b) / den) in double precision, as the clip steps
// move one end along the line. The result lies between the two ends, so it
// fits an int; the step itself may not, hence the 64-bit sum.
int Interpolate(int base, double num, int a, int b, double den) {
    return int(int64_t(base) + int64_t(num * (double(a) - double(b)) / den));
}

bool BothOutside(int a, int b, int size) { return (a < 0 && b < 0) || (a >= size && b >= size); }

// Moves the ends onto the canvas edges; false when nothing of the line is
// on the canvas.
bool ClipLine(LineEnds& l, int width, int height) {
    if (BothOutside(l.y0, l.y1, height) || BothOutside(l.x0, l.x1, width)) return false;
    if (l.y0 < 0) {
        l.x0 = Interpolate(l.x1, l.y1, l.x0, l.x1, double(l.y1) - l.y0);
        l.y0 = 0;
    } else if (l.y1 < 0) {
        l.x1 = Interpolate(l.x0, l.y0, l.x1, l.x0, double(l.y0) - l.y1);
        l.y1 = 0;
    }
    if (BothOutside(l.x0, l.x1, width)) return false;
    if (l.y0 >= height) {
        l.x0 = Interpolate(l.x1, double(l.y1) - height + 1, l.x0, l.x1, double(l.y1) - l.y0);
        l.y0 = height - 1;
    } else if (l.y1 >= height) {
        l.x1 = Interpolate(l.x0, double(l.y0) - height + 1, l.x1, l.x0, double(l.y0) - l.y1);
        l.y1 = height - 1;
    }
    if (BothOutside(l.x0, l.x1, width)) return false;
    if (l.x0 < 0) {
        l.y0 = Interpolate(l.y1, l.x1, l.y0, l.y1, double(l.x1) - l.x0);
        l.x0 = 0;
    } else if (l.x1 < 0) {
        l.y1 = Interpolate(l.y0, l.x0, l.y1, l.y0, double(l.x0) - l.x1);
        l.x1 = 0;
    }
    if (l.x0 >= width) {
        l.y0 = Interpolate(l.y1, double(l.x1) - width + 1, l.y0, l.y1, double(l.x1) - l.x0);
        l.x0 = width - 1;
    } else if (l.x1 >= width) {
        l.y1 = Interpolate(l.y0, double(l.x0) - width + 1, l.y1, l.y0, double(l.x0) - l.x1);
        l.x1 = width - 1;
    }
    // The steps above keep both ends inside; the check costs one test a line
    // and guarantees that no pixel outside the canvas is ever addressed.
    return l.x0 >= 0 && l.x0 < width && l.x1 >= 0 && l.x1 < width && l.y0 >= 0 && l.y0 < height && l.y1 >= 0 &&
           l.y1 < height;
}

// Calls plot(x, y, k) for the start pixel and every pixel up to, not
// including, the end pixel; k counts the unit steps in x and in y from the
// start (a diagonal step counts two).
template <class Plot>
void RasteriseLine(const LineEnds& l, Plot plot) {
    int dx = std::abs(l.x1 - l.x0), dy = std::abs(l.y1 - l.y0);
    int sx = l.x1 > l.x0 ? 1 : -1, sy = l.y1 > l.y0 ? 1 : -1;
    plot(l.x0, l.y0, 0);
    if (dx == 0 || dy == 0) {
        for (int k = 1; k < dx + dy; ++k) plot(l.x0 + (dx ? sx * k : 0), l.y0 + (dy ? sy * k : 0), k);
        return;
    }
    // Bresenham along the major axis.
    bool xMajor = dx >= dy;
    int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int e = 2 * minor - major, x = l.x0, y = l.y0, k = 0;
    for (int i = 1; i < major; ++i) {
        if (e < 0) {
            e += 2 * minor;
        } else {
            e += 2 * (minor - major);
            x += xMajor ? 0 : sx;
            y += xMajor ? sy : 0;
            ++k;
        }
        x += xMajor ? sx : 0;
        y += xMajor ? 0 : sy;
        ++k;
        plot(x, y, k);
    }
}

double Distance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

}  // namespace

int Canvas::Create(int w, int h) {
    Free();
    // Rows are addressed with 32-bit strides: the whole surface must fit.
    if (w <= 0 || h <= 0 || int64_t(w) * 4 * int64_t(h) > INT32_MAX) return 0;
    width = w;
    height = h;
    bytesPerPixel = 4;
    stride = w * 4;
    rows = h;
    if (!CreateCanvasSurface(*this)) {
        Free();
        return 0;
    }
    if (keepSaveBuffer == 1) {
        saveBuffer = static_cast<uint32_t*>(std::malloc(size_t(w) * size_t(h) * 4));
        if (saveBuffer) saveBuffer[0] = 0xFFFFFFFF;  // nothing saved yet
    }
    return 1;
}

void Canvas::Free() {
    if (bits) FreeCanvasSurface(*this);
    bits = nullptr;
    dc = nullptr;
    oldBitmap = nullptr;
    width = height = stride = rows = 0;
    std::free(saveBuffer);
    saveBuffer = nullptr;
}

void Canvas::LineTo(int x, int y) {
    LineEnds l = {penX, penY, x, y};
    penX = x;
    penY = y;
    if (!bits || !ClipLine(l, width, height)) return;
    uint32_t colour = penColour;
    RasteriseLine(l, [&](int px, int py, int) { *Pixel(px, py) = colour; });
}

void Canvas::DepthLineTo(int x, int y, float depth, uint8_t parallel) {
    float zs = parallel == 1 ? penDepth : 1.0f / penDepth;
    float ze = parallel == 1 ? depth : 1.0f / depth;
    LineEnds l = {penX, penY, x, y};
    const LineEnds unclipped = l;
    penX = x;
    penY = y;
    penDepth = depth;
    if (!bits || !depthBuffer || (parallel != 0 && parallel != 1)) return;
    if (!ClipLine(l, width, height)) return;
    double length = Distance(unclipped.x1, unclipped.y1, unclipped.x0, unclipped.y0);
    if (length > 0.0) {
        // Depths follow the ends that the clip moved.
        float zStart = zs;
        if (l.x0 != unclipped.x0 || l.y0 != unclipped.y0) {
            zs += float((ze - zs) * Distance(l.x0, l.y0, unclipped.x0, unclipped.y0) / length);
        }
        if (l.x1 != unclipped.x1 || l.y1 != unclipped.y1) {
            ze += float((zStart - ze) * Distance(l.x1, l.y1, unclipped.x1, unclipped.y1) / length);
        }
    }
    int units = std::abs(l.x1 - l.x0) + std::abs(l.y1 - l.y0);
    float step = units > 0 ? (ze - zs) / float(units) : 0.0f;
    uint32_t colour = penColour;
    RasteriseLine(l, [&](int px, int py, int k) {
        float z = zs + float(k) * step;
        float& stored = depthBuffer[ptrdiff_t(py) * depthRowWidth + px];
        if (parallel == 1 ? z < stored : z > stored) {
            stored = z;
            *Pixel(px, py) = colour;
        }
    });
}

void Canvas::MoveToF(float x, float y) {
    penX = TruncatePixel(x);
    penY = TruncatePixel(y);
}

void Canvas::LineToF(float x, float y) { LineTo(TruncatePixel(x), TruncatePixel(y)); }

void Canvas::DepthMoveToF(float x, float y, float depth) {
    MoveToF(x, y);
    penDepth = depth;
}

void Canvas::DepthLineToF(float x, float y, float depth, uint8_t parallel) {
    DepthLineTo(TruncatePixel(x), TruncatePixel(y), depth, parallel);
}

void Canvas::FillPolygon(int count, const MeshVertex* points, uint32_t colour, float opacity) {
    if (!bits || !points || count <= 0) return;
    // One row entry per canvas row, so any canvas height is filled.
    std::vector<float> left(size_t(height), FLT_MAX), right(size_t(height), -FLT_MAX);
    int minRow = INT32_MAX, maxRow = -INT32_MAX;
    auto widen = [&](int r, float x) {
        if (left[size_t(r)] > x) left[size_t(r)] = x;
        if (right[size_t(r)] < x) right[size_t(r)] = x;
        if (minRow > r) minRow = r;
        if (maxRow < r) maxRow = r;
    };
    for (int i = 0; i < count; ++i) {
        const MeshVertex& a = points[i];
        const MeshVertex& b = points[(i + 1) % count];
        float x0 = a.screenX, y0 = a.screenY, x1 = b.screenX, y1 = b.screenY;
        if (y0 == y1) {
            int r = TruncatePixel(y0);
            if (r < 0 || r >= height) continue;
            widen(r, x0);
            widen(r, x1);
            continue;
        }
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        float slope = (x0 - x1) / (y0 - y1);
        float lo = x0 < x1 ? x0 : x1, hi = x0 < x1 ? x1 : x0;
        int first = std::max(TruncatePixel(y0), 0), last = std::min(TruncatePixel(y1), height - 1);
        for (int r = first; r <= last; ++r) {
            float x = (float(r) - y0) * slope + x0;
            if (lo <= x && x <= hi) widen(r, x);
        }
    }
    if (minRow > height - 1 || maxRow < 0) return;
    float c[3] = {float((colour >> 16) & 0xFF), float((colour >> 8) & 0xFF), float(colour & 0xFF)};  // B, G, R
    for (int r = std::max(minRow, 0); r <= std::min(maxRow, height - 1); ++r) {
        if (left[size_t(r)] == FLT_MAX) continue;
        int xl = TruncatePixel(left[size_t(r)]), xr = TruncatePixel(right[size_t(r)]);
        if (xl > width - 1 || xr < 0) continue;
        xl = std::max(xl, 0);
        xr = std::min(xr, width - 1);
        for (int x = xl; x <= xr; ++x) {
            uint8_t* p = reinterpret_cast<uint8_t*>(Pixel(x, r));
            for (int k = 0; k < 3; ++k) p[k] = BlendByte(c[k], p[k], opacity);
        }
    }
}
