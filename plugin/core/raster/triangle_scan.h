// TriangleScan: scan conversion of one screen triangle into spans, shared
// by the solid renderer and the shadow map.
//
// Each corner brings its screen position, a depth value (camera depth, or
// its reciprocal in perspective, both linear across the screen) and,
// optionally, a normal. The sides are walked row by row into a table of
// leftmost and rightmost entries, one pair per buffer row; each row's span
// then runs from the left entry up to, not including, the right entry's
// pixel, so triangles sharing a side never draw its pixels twice. The
// interpolated normal is not renormalised.
//
// The table has one row per buffer row and is allocated once per frame;
// nothing is allocated per triangle.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "software_canvas.h"

struct ScanCorner {
    float x, y;  // screen position
    float d;     // depth value
    float n[3];  // normal (unused without normals)
};

// The triangle's screen box clamped to the buffer.
struct ScanBox {
    int32_t x0, x1, y0, y1;
};

// A triangle's screenBox (xmin, xmax, ymin, ymax) clamped to a buffer of
// width x height.
inline ScanBox ClampToBuffer(const int16_t screenBox[4], int32_t width, int32_t height) {
    return {std::max<int32_t>(screenBox[0], 0), std::min<int32_t>(screenBox[1], width - 1),
            std::max<int32_t>(screenBox[2], 0), std::min<int32_t>(screenBox[3], height - 1)};
}

class TriangleScan {
public:
    explicit TriangleScan(int32_t bufferHeight) : left(size_t(std::max(bufferHeight, 0))), right(left.size()) {}

    int32_t Rows() const { return int32_t(left.size()); }

    // Calls pixel(x, row, d, n) for every pixel of the triangle inside box
    // (columns as given, rows within the table).
    template <bool WithNormals, class Pixel>
    void Fill(const ScanCorner (&c)[3], ScanBox box, Pixel pixel) {
        box.y0 = std::max(box.y0, 0);
        box.y1 = std::min(box.y1, Rows() - 1);
        for (int32_t r = box.y0; r <= box.y1; ++r) {
            left[size_t(r)].x = FLT_MAX;
            right[size_t(r)].x = -FLT_MAX;
        }
        for (int k = 0; k < 3; ++k) WalkSide<WithNormals>(c[k], c[(k + 1) % 3], box);
        for (int32_t r = box.y0; r <= box.y1; ++r) {
            const Entry& l = left[size_t(r)];
            const Entry& rt = right[size_t(r)];
            if (l.x == FLT_MAX) continue;  // no side crossed this row
            int32_t xl = TruncatePixel(l.x), xr = TruncatePixel(rt.x);
            float dStep = 0.0f, nStep[3] = {0.0f, 0.0f, 0.0f};
            if (xr != xl) {
                dStep = (rt.d - l.d) / float(xr - xl);
                if (WithNormals) {
                    float dx = rt.x - l.x;
                    for (int i = 0; i < 3; ++i) nStep[i] = (rt.n[i] - l.n[i]) / dx;
                }
            }
            int32_t xStart = std::max(xl, box.x0), xEnd = std::min(xr - 1, box.x1);
            float skipped = float(xStart - xl);
            float d = l.d + skipped * dStep;
            float n[3] = {0.0f, 0.0f, 0.0f};
            if (WithNormals) {
                for (int i = 0; i < 3; ++i) n[i] = l.n[i] + skipped * nStep[i];
            }
            for (int32_t x = xStart; x <= xEnd; ++x) {
                pixel(x, r, d, n);
                d += dStep;
                if (WithNormals) {
                    for (int i = 0; i < 3; ++i) n[i] += nStep[i];
                }
            }
        }
    }

private:
    struct Entry {
        float x, d, n[3];
    };
    std::vector<Entry> left, right;

    template <bool WithNormals>
    void Widen(int32_t r, float x, float d, const float* n) {
        Entry& l = left[size_t(r)];
        Entry& rt = right[size_t(r)];
        if (x < l.x) Set<WithNormals>(l, x, d, n);
        if (x > rt.x) Set<WithNormals>(rt, x, d, n);
    }

    template <bool WithNormals>
    static void Set(Entry& e, float x, float d, const float* n) {
        e.x = x;
        e.d = d;
        if (WithNormals) std::copy(n, n + 3, e.n);
    }

    template <bool WithNormals>
    void WalkSide(const ScanCorner& p, const ScanCorner& q, const ScanBox& box) {
        if (p.y == q.y) {
            int32_t r = TruncatePixel(p.y);
            if (r < box.y0 || r > box.y1) return;
            Widen<WithNormals>(r, p.x, p.d, p.n);
            Widen<WithNormals>(r, q.x, q.d, q.n);
            return;
        }
        const ScanCorner& a = p.y < q.y ? p : q;
        const ScanCorner& b = p.y < q.y ? q : p;
        float dy = a.y - b.y;
        float xSlope = (a.x - b.x) / dy, dSlope = (a.d - b.d) / dy;
        float nSlope[3] = {0.0f, 0.0f, 0.0f};
        if (WithNormals) {
            for (int i = 0; i < 3; ++i) nSlope[i] = (a.n[i] - b.n[i]) / dy;
        }
        float xMin = std::min(a.x, b.x), xMax = std::max(a.x, b.x);
        int32_t first = std::max(TruncatePixel(a.y), box.y0), last = std::min(TruncatePixel(b.y), box.y1);
        for (int32_t r = first; r <= last; ++r) {
            float t = float(r) - a.y;
            float x = a.x + t * xSlope;
            if (x < xMin || x > xMax) continue;  // outside the side: no entry
            float n[3] = {0.0f, 0.0f, 0.0f};
            if (WithNormals) {
                for (int i = 0; i < 3; ++i) n[i] = a.n[i] + t * nSlope[i];
            }
            Widen<WithNormals>(r, x, a.d + t * dSlope, n);
        }
    }
};
