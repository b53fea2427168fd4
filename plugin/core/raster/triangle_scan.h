// TriangleScan: scan conversion of one screen triangle into spans, shared
// by the solid renderer and the shadow map.
//
// Each corner brings its screen position, a depth value (camera depth, or
// its reciprocal in perspective, both linear across the screen) and,
// optionally, a normal. A pixel belongs to the triangle when its centre
// (x + 0.5, y + 0.5) lies inside; a centre exactly on a side belongs to it
// when the side is a top or a left one. So triangles sharing a side draw
// each of its pixels exactly once, and every value is sampled at a centre
// inside the triangle: depth never runs past a corner.
//
// The sides are walked row by row, at each row's centre line, into a table
// of leftmost and rightmost crossings, one pair per buffer row; each row's
// span then covers the centres from the left crossing up to, not including,
// the right one. The interpolated normal is not renormalised.
//
// The table has one row per buffer row and is allocated once per frame;
// nothing is allocated per triangle.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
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
    // (columns as given, rows within the table), with d and n sampled at the
    // pixel's centre.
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
            float width = rt.x - l.x;
            if (!(width > 0.0f)) continue;  // no side crossed this row, or no room between
            // Centres c with l.x <= c < rt.x: the left side's own, not the right's.
            int32_t xStart = std::max(FirstCentreFrom(l.x), box.x0);
            int32_t xEnd = std::min(FirstCentreFrom(rt.x) - 1, box.x1);
            if (xStart > xEnd) continue;
            float dStep = (rt.d - l.d) / width, nStep[3] = {0.0f, 0.0f, 0.0f};
            float offset = float(xStart) + 0.5f - l.x;
            float d = l.d + offset * dStep;
            float n[3] = {0.0f, 0.0f, 0.0f};
            if (WithNormals) {
                for (int i = 0; i < 3; ++i) {
                    nStep[i] = (rt.n[i] - l.n[i]) / width;
                    n[i] = l.n[i] + offset * nStep[i];
                }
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

    // The first pixel whose centre lies at or after v (on either axis).
    static int32_t FirstCentreFrom(float v) { return TruncatePixel(std::ceil(v - 0.5f)); }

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

    // Enters the side's crossings with the centre lines of the rows whose
    // centre lies from its upper end (included) to its lower end (not
    // included): a row's centre line crosses two sides of the triangle, or
    // none. A horizontal side crosses no centre line this way; a centre on
    // it belongs to the triangle below it, the triangle whose top side it is.
    // The upper end comes first whatever the side's direction, so two
    // triangles sharing a side compute the same crossings.
    template <bool WithNormals>
    void WalkSide(const ScanCorner& p, const ScanCorner& q, const ScanBox& box) {
        if (!(p.y != q.y)) return;
        const ScanCorner& a = p.y < q.y ? p : q;
        const ScanCorner& b = p.y < q.y ? q : p;
        // In double precision: a corner cut at the near plane may lie
        // millions of pixels off the view, and the crossings near the view
        // must still come out to a small fraction of a pixel.
        double dy = double(b.y) - double(a.y);
        double xSlope = (double(b.x) - a.x) / dy, dSlope = (double(b.d) - a.d) / dy;
        double nSlope[3] = {0.0, 0.0, 0.0};
        if (WithNormals) {
            for (int i = 0; i < 3; ++i) nSlope[i] = (double(b.n[i]) - a.n[i]) / dy;
        }
        int32_t first = std::max(FirstCentreFrom(a.y), box.y0);
        int32_t last = std::min(FirstCentreFrom(b.y) - 1, box.y1);
        for (int32_t r = first; r <= last; ++r) {
            double t = double(r) + 0.5 - a.y;
            float n[3] = {0.0f, 0.0f, 0.0f};
            if (WithNormals) {
                for (int i = 0; i < 3; ++i) n[i] = float(a.n[i] + t * nSlope[i]);
            }
            Widen<WithNormals>(r, float(a.x + t * xSlope), float(a.d + t * dSlope), n);
        }
    }
};
