// Back-to-front order of camera-space polygons with a binary space
// partitioning tree, for painting solid faces on a printer where there is
// no depth buffer: a polygon that some plane cuts is split in two, so that
// every polygon ends wholly on one side of every splitter above it, and the
// tree is walked farther side first as seen from the eye.
//
// The splitter of a range is sampled, not searched: at most 50 candidates,
// chosen at random in ranges of more than 100 polygons; the first 90 % are
// refused as soon as they cut a polygon, the last ones as soon as they cut
// more than the best so far. Storage grows with the scene.
#pragma once

#include <cstdint>
#include <vector>

struct BspCorner {
    float p[3];          // camera space: viewX, viewY, depth
    uint8_t edgeHidden;  // the edge from this corner to the next one is not outlined
};

struct BspPolygon {
    std::vector<BspCorner> corners;
    float normal[3];  // unit, camera space
    float extent;     // largest distance from the first corner to another
    uint32_t colour;  // 0x00BBGGRR
    int32_t source;   // the caller's index of the polygon it comes from
};

constexpr float BspEpsilon = 0.005f;

// The extent of a polygon from its corners.
float BspPolygonExtent(const BspPolygon& polygon);

// The random index of a sampled candidate: (r * n) / 32768 for the runtime
// library's r in 0 .. 32767, 0 when it falls outside 0 .. n - 1.
int32_t BspRandomIndex(int32_t r, int32_t n);

struct BspProgress {
    virtual ~BspProgress() = default;
    virtual void Step(int32_t done, int32_t total) { (void)done, (void)total; }
};

// Sorts the polygons, which splitting may add to, into `order` (indices
// into polygons, farthest first). The eye is the camera-space origin; with
// parallel the view runs along +depth from infinitely far. False when
// memory ran out: order then holds nothing.
bool BspSortBackToFront(std::vector<BspPolygon>& polygons, bool parallel, std::vector<int32_t>& order,
                        BspProgress* progress = nullptr);
