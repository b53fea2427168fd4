/*
 * Orders polygons back to front for drawing by building a binary space partition: one polygon's
 * plane divides the rest into a front and a back part, and each part is divided in turn until a
 * range holds one polygon. A polygon that crosses a plane is cut, which grows the caller's own
 * list, so polygons and nodes are held by index throughout. The finished tree is then walked from
 * the eye's position, farther part first. Normals and extents of the incoming polygons are read as
 * given and must be set beforehand.
 */
#include "bsp_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

struct Plane {
    float n[3];
    float offset;  // N.Q for the splitter's first corner Q
};

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Signed: positive on the side the normal points to. It is a true length, comparable with
// BspEpsilon and a polygon's extent, only when the normal has unit length.
float Distance(const Plane& plane, const float p[3]) { return Dot(plane.n, p) - plane.offset; }

Plane PlaneOf(const BspPolygon& polygon) {
    Plane plane{{polygon.normal[0], polygon.normal[1], polygon.normal[2]}, 0.0f};
    plane.offset = polygon.corners.empty() ? 0.0f : Dot(plane.n, polygon.corners[0].p);
    return plane;
}

// The values are bits to be combined: front | back gives SideBoth, and a corner on the plane adds
// nothing.
enum Side : uint8_t { SideOn = 0, SideFront = 1, SideBack = 2, SideBoth = 3 };

// Where a polygon lies against the plane. The first corner decides alone
// when it stands farther from the plane than the polygon's extent.
Side Classify(const BspPolygon& polygon, const Plane& plane) {
    uint8_t seen = 0;
    for (size_t i = 0; i < polygon.corners.size(); ++i) {
        float d = Distance(plane, polygon.corners[i].p);
        if (std::fabs(d) < BspEpsilon) continue;
        uint8_t side = d > 0.0f ? SideFront : SideBack;
        // No corner is farther from the first than extent, so none can reach the other side: with
        // extent 2 and d = 3, the others are still at least 1 in front. An extent that is too
        // small would hide a crossing.
        if (i == 0 && std::fabs(d) >= polygon.extent) return Side(side);
        seen |= side;
        if (seen == SideBoth) break;
    }
    return Side(seen);
}

struct Polygons {
    std::vector<BspPolygon>& list;
    std::vector<uint8_t> fromSplit;  // the polygon was made by a split
};

struct Evaluation {
    int32_t splits = 0, imbalance = 0, resplits = 0;
};

// Splits cut by the candidate's plane, or -1 when the candidate is refused
// (strict and cutting anything, or cutting more than limit).
bool Evaluate(const Polygons& p, const std::vector<int32_t>& range, size_t candidate, bool strict, int32_t limit,
              Evaluation& e) {
    Plane plane = PlaneOf(p.list[size_t(range[candidate])]);
    int32_t front = 0, back = 0;
    e = {};
    for (size_t k = 0; k < range.size(); ++k) {
        if (k == candidate) continue;
        int32_t i = range[k];
        switch (Classify(p.list[size_t(i)], plane)) {
        case SideBoth:
            // Reaching limit is still allowed, so that a candidate equal to the best in splits can
            // win on balance. After a refusal e is only partly counted and must not be used.
            if (strict || ++e.splits > limit) return false;
            if (p.fromSplit[size_t(i)]) ++e.resplits;
            break;
        case SideFront: ++front; break;
        case SideBack: ++back; break;
        default: (back > front ? back : front) += 1; break;
        }
    }
    e.imbalance = std::abs(back - front);
    return true;
}

size_t ChooseSplitter(const Polygons& p, const std::vector<int32_t>& range) {
    int32_t n = int32_t(range.size());
    int32_t candidates = std::min(n, 50);
    // For n = 200 an imbalance of 20 is acceptable, and 50 candidates are tried: strictCount
    // starts at 45 and drops to 43, leaving the last 7 free to cut polygons. With 7 candidates or
    // fewer none is strict. The first free candidate passes if nothing was found before it, since
    // its limit is n and it can cut at most n - 1.
    int32_t acceptable = std::max(1, int32_t(n * (n > 5000 ? 0.02 : 0.1)));
    int32_t strictCount = int32_t(candidates * 0.9);
    if (candidates - strictCount < 7) strictCount = std::max(0, candidates - 7);
    Evaluation best{n, n, 0};
    size_t bestIndex = 0;
    bool found = false;
    for (int32_t k = 0; k < candidates; ++k) {
        // Small ranges are tried in order; above 100 polygons the picks are random and may repeat.
        size_t index = size_t(n > 100 ? BspRandomIndex(std::rand(), n) : k);
        if (found && best.splits == 0) {
            // Once a candidate without cuts is known, the demand for balance relaxes with each
            // further try, 20, 40, 80 and so on up to n, so the search ends early.
            acceptable = std::min(2 * acceptable, n);
            if (best.imbalance <= acceptable) break;
        }
        Evaluation e;
        if (!Evaluate(p, range, index, k < strictCount, best.splits, e)) continue;
        // Fewer splits come first, then better balance, then more cuts through polygons that were
        // already cut.
        bool better = !found || e.splits < best.splits ||
                      (e.splits == best.splits &&
                       (e.imbalance < best.imbalance || (e.imbalance == best.imbalance && e.resplits > best.resplits)));
        if (better) best = e, bestIndex = index, found = true;
        if (best.splits == 0 && best.imbalance <= acceptable) break;
    }
    return bestIndex;
}

// One point of a part being built: its corner, whether it lies on the
// splitting plane, and the hidden mark of the polygon edge it starts.
struct PartPoint {
    BspCorner corner;
    bool onPlane;
};

// Drops a point equal to the one before it, as a zero-length edge would be; MakePart does the same
// where the ring closes.
void AddPoint(std::vector<PartPoint>& part, const PartPoint& point) {
    if (!part.empty()) {
        const float* last = part.back().corner.p;
        if (last[0] == point.corner.p[0] && last[1] == point.corner.p[1] && last[2] == point.corner.p[2]) return;
    }
    part.push_back(point);
}

BspPolygon MakePart(const BspPolygon& from, std::vector<PartPoint>& part) {
    if (part.size() > 1) {
        const float* a = part.front().corner.p;
        const float* b = part.back().corner.p;
        if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) part.pop_back();
    }
    BspPolygon polygon;
    polygon.corners.reserve(part.size());
    for (size_t i = 0; i < part.size(); ++i) {
        BspCorner c = part[i].corner;
        // The edge that runs along the cut is no edge of the scene.
        if (part[i].onPlane && part[(i + 1) % part.size()].onPlane) c.edgeHidden = 1;
        polygon.corners.push_back(c);
    }
    // The normal is copied, not recomputed from the cut corners, so both parts keep the facing of
    // the whole polygon.
    std::copy(from.normal, from.normal + 3, polygon.normal);
    polygon.colour = from.colour;
    polygon.source = from.source;
    polygon.extent = BspPolygonExtent(polygon);
    return polygon;
}

// Cuts the polygon in two along the plane: the front part replaces it and
// the back part is appended; answers the back part's index.
int32_t Split(Polygons& p, int32_t index, const Plane& plane) {
    const BspPolygon& polygon = p.list[size_t(index)];
    size_t n = polygon.corners.size();
    std::vector<float> d(n);
    std::vector<uint8_t> side(n);
    for (size_t i = 0; i < n; ++i) {
        d[i] = Distance(plane, polygon.corners[i].p);
        side[i] = std::fabs(d[i]) < BspEpsilon ? SideOn : (d[i] > 0.0f ? SideFront : SideBack);
    }
    std::vector<PartPoint> front, back;
    for (size_t i = 0; i < n; ++i) {
        const BspCorner& a = polygon.corners[i];
        const BspCorner& b = polygon.corners[(i + 1) % n];
        PartPoint point{a, side[i] == SideOn};
        if (side[i] != SideBack) AddPoint(front, point);
        if (side[i] != SideFront) AddPoint(back, point);
        // True only when the two ends lie strictly on opposite sides, so the divisor below is
        // never zero. A corner on the plane needs no cut: it has already gone into both parts.
        if ((side[i] | side[(i + 1) % n]) == SideBoth) {
            // For a square with x from 0 to 4 and the plane x = 1 facing +x, the edge from d = -1
            // to d = 3 gives t = 0.25, hence x = 1. The cut point inherits the edge's hidden mark
            // because it starts the rest of that edge; MakePart overrides it where the cut line
            // itself begins.
            float t = d[i] / (d[i] - d[(i + 1) % n]);
            PartPoint cut{
                {{a.p[0] + t * (b.p[0] - a.p[0]), a.p[1] + t * (b.p[1] - a.p[1]), a.p[2] + t * (b.p[2] - a.p[2])},
                 a.edgeHidden},
                true};
            AddPoint(front, cut);
            AddPoint(back, cut);
        }
    }
    BspPolygon frontPart = MakePart(polygon, front);
    BspPolygon backPart = MakePart(polygon, back);
    // Both parts must be complete before this line: polygon refers to the slot being overwritten,
    // and the push_back may move the whole list.
    p.list[size_t(index)] = std::move(frontPart);
    p.fromSplit[size_t(index)] = 1;
    p.list.push_back(std::move(backPart));
    p.fromSplit.push_back(1);
    return int32_t(p.list.size() - 1);
}

struct Node {
    int32_t polygon;
    int32_t front = -1, back = -1;
};

struct Pending {
    std::vector<int32_t> range;
    int32_t parent;  // -1 for the root
    bool isFront;
};

// Builds the tree without recursion: ranges wait on a stack, each becoming
// a node whose two parts wait in turn.
void BuildTree(Polygons& p, std::vector<int32_t> all, std::vector<Node>& nodes, BspProgress* progress) {
    int32_t total = int32_t(all.size()), done = 0;
    std::vector<Pending> stack;
    stack.push_back({std::move(all), -1, false});
    while (!stack.empty()) {
        Pending item = std::move(stack.back());
        stack.pop_back();
        int32_t nodeIndex = int32_t(nodes.size());
        // A node's index is known only when its range is taken off the stack, so the child enters
        // itself in its parent here.
        if (item.parent >= 0)
            (item.isFront ? nodes[size_t(item.parent)].front : nodes[size_t(item.parent)].back) = nodeIndex;
        if (item.range.size() == 1) {
            nodes.push_back({item.range[0]});
            continue;
        }
        size_t chosen = ChooseSplitter(p, item.range);
        int32_t splitter = item.range[chosen];
        nodes.push_back({splitter});
        Plane plane = PlaneOf(p.list[size_t(splitter)]);
        std::vector<int32_t> front, back;
        int32_t frontCount = 0, backCount = 0;
        for (size_t k = 0; k < item.range.size(); ++k) {
            // Leaving out the splitter makes each part shorter than its range, even when every
            // other polygon is cut, so the building ends.
            if (k == chosen) continue;
            int32_t i = item.range[k];
            switch (Classify(p.list[size_t(i)], plane)) {
            case SideFront: front.push_back(i), ++frontCount; break;
            case SideBack: back.push_back(i), ++backCount; break;
            case SideBoth:
                // The front part keeps index i. The counts are left alone: a cut adds one polygon
                // to each side and would not change their comparison.
                back.push_back(Split(p, i, plane));
                front.push_back(i);
                break;
            default:
                // A polygon in the splitter's plane can go either way, so it goes where fewer are.
                if (frontCount <= backCount) front.push_back(i), ++frontCount;
                else back.push_back(i), ++backCount;
                break;
            }
        }
        if (progress) progress->Step(++done, total);
        // The back part is built first: it goes on the stack last.
        if (!front.empty()) stack.push_back({std::move(front), nodeIndex, true});
        if (!back.empty()) stack.push_back({std::move(back), nodeIndex, false});
    }
}

// The eye lies on the polygon's front side: at the camera-space origin, or
// for a parallel view infinitely far towards -depth.
bool EyeInFront(const BspPolygon& polygon, bool parallel) {
    // A polygon seen edge-on in a parallel view has no depth in its normal and falls through to
    // the test against the origin.
    if (parallel && polygon.normal[2] != 0.0f) return -polygon.normal[2] >= 0.0f;
    return -PlaneOf(polygon).offset >= 0.0f;
}

void OrderBackToFront(const std::vector<BspPolygon>& polygons, const std::vector<Node>& nodes, bool parallel,
                      std::vector<int32_t>& order) {
    struct Entry {
        int32_t node;
        bool emit;
    };
    std::vector<Entry> stack;
    if (!nodes.empty()) stack.push_back({0, false});
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        const Node& node = nodes[size_t(e.node)];
        if (e.emit) {
            order.push_back(node.polygon);
            continue;
        }
        bool eyeFront = EyeInFront(polygons[size_t(node.polygon)], parallel);
        int32_t nearer = eyeFront ? node.front : node.back;
        int32_t farther = eyeFront ? node.back : node.front;
        // Pushed in reverse of the drawing order: the farther part is popped and finished first,
        // then the node's own polygon, then the nearer part.
        if (nearer >= 0) stack.push_back({nearer, false});
        stack.push_back({e.node, true});
        if (farther >= 0) stack.push_back({farther, false});
    }
}

}  // namespace

// The greatest distance from the first corner, not between any two; Classify relies on exactly
// this. It is 0 for fewer than two corners.
float BspPolygonExtent(const BspPolygon& polygon) {
    float extent = 0.0f;
    for (size_t i = 1; i < polygon.corners.size(); ++i) {
        const float* a = polygon.corners[0].p;
        const float* b = polygon.corners[i].p;
        float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
        extent = std::max(extent, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return extent;
}

int32_t BspRandomIndex(int32_t r, int32_t n) {
    // The product in 64 bits: r * n overflows 32 bits past 65536 polygons.
    int64_t index = (int64_t(r) * int64_t(n)) >> 15;
    // Scales r from 0..32767 to 0..n - 1: r = 16384 with n = 200 gives 100. Where rand() returns
    // more, the index can pass the end, as r = 40000 gives 244, and 0 is taken instead.
    return index >= n || index < 0 ? 0 : int32_t(index);
}

// The indices in order refer to polygons as it stands afterwards, with the cut parts included.
// When memory runs out the answer is false and order is empty, but polygons may already be partly
// cut.
bool BspSortBackToFront(std::vector<BspPolygon>& polygons, bool parallel, std::vector<int32_t>& order,
                        BspProgress* progress) {
    order.clear();
    if (polygons.empty()) return true;
    try {
        Polygons p{polygons, std::vector<uint8_t>(polygons.size(), 0)};
        std::vector<int32_t> all(polygons.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = int32_t(i);
        std::vector<Node> nodes;
        nodes.reserve(polygons.size() + polygons.size() / 5);
        BuildTree(p, std::move(all), nodes, progress);
        order.reserve(polygons.size());
        OrderBackToFront(polygons, nodes, parallel, order);
    } catch (const std::bad_alloc&) {
        order.clear();
        return false;
    }
    return true;
}
