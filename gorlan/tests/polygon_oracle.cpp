// The triangulation oracle; see polygon_oracle.h.
#include "polygon_oracle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

namespace {

// Twice the signed area of the triangle, positive when a, b, c turn counter-clockwise: (0, 0), (1,
// 0), (0, 1) gives 1, and swapping two corners gives -1.
double Orient(Pt a, Pt b, Pt c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether the interiors of two triangles share any area: they do unless
// one of the six edge directions separates them, touching allowed. Uses a
// separating-axis test on the edge normals with a small tolerance.
bool InteriorsOverlap(const Pt* t1, const Pt* t2, double eps)
{
    const Pt* tris[2] = {t1, t2};
    // The edges of both triangles have to be tried, since the separating direction may belong to
    // either one.
    for (const Pt* owner : tris) {
        for (int e = 0; e < 3; ++e) {
            Pt p = owner[e], q = owner[(e + 1) % 3];
            double nx = -(q.y - p.y), ny = q.x - p.x;
            double length = std::hypot(nx, ny);
            // An edge between coinciding points has no direction and cannot separate anything; it
            // would also divide by zero below.
            if (length == 0)
                continue;
            // With a normal of unit length the projections are true distances, so eps is a length
            // whatever the size of the edge.
            nx /= length;
            ny /= length;
            double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
            for (int t = 0; t < 2; ++t)
                for (int v = 0; v < 3; ++v) {
                    double d = tris[t][v].x * nx + tris[t][v].y * ny;
                    lo[t] = std::min(lo[t], d);
                    hi[t] = std::max(hi[t], d);
                }
            // The two intervals count as apart when one ends where the other begins, or overlaps
            // it by no more than eps. Triangles on opposite sides of a shared edge project to
            // intervals that meet in one value, so they pass as separate.
            if (hi[0] <= lo[1] + eps || hi[1] <= lo[0] + eps)
                return false;
        }
    }
    return true;
}

// Even-odd ray casting.
bool InsidePolygon(const std::vector<Pt>& polygon, Pt p)
{
    bool inside = false;
    const size_t n = polygon.size();
    // j trails i by one and starts at the last point, so the closing edge is included. For an
    // empty polygon n - 1 wraps round, but the loop does not run.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Pt a = polygon[i], b = polygon[j];
        // An edge counts when just one of its ends is strictly above p. A corner at the height of
        // p is thus not counted twice where the outline passes through it, and a horizontal edge
        // is skipped, which keeps the division below from being by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

}  // namespace

std::vector<TriNodePoint> MakeNodes(const std::vector<Pt>& polygon)
{
    std::vector<TriNodePoint> nodes(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i) {
        nodes[i].id = static_cast<int32_t>(i);
        nodes[i].x = polygon[i].x;
        nodes[i].y = polygon[i].y;
    }
    return nodes;
}

// Sums the cross product of each edge's ends, closing the outline through the modulo. The unit
// square taken counter-clockwise gives 2 / 2 = 1; an empty polygon gives 0.
double ShoelaceArea(const std::vector<Pt>& polygon)
{
    double twice = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        Pt a = polygon[i], b = polygon[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

std::string CheckIndices(int n, const int* triangles, int count)
{
    std::ostringstream out;
    // Below two nodes the limit is held at 0 instead of going negative, so no triangles is an
    // acceptable answer for any input.
    if (count < 0 || count > std::max(0, n - 2))
        out << "triangle count " << count << " for " << n << " nodes";
    else if ((count == 0) != (triangles == nullptr))
        out << "count " << count << " does not match the array";
    // An earlier fault keeps the loop from starting, so a null array with a positive count is
    // reported and not read. The first bad index ends it for the same reason.
    for (int i = 0; out.str().empty() && i < 3 * count; ++i)
        if (triangles[i] < 0 || triangles[i] >= n)
            out << "index " << triangles[i] << " out of range at " << i;
    return out.str();
}

namespace {

// The indices in range and the n - 2 triangles a simple polygon cuts into.
std::string CheckWholeCount(int n, const int* triangles, int count)
{
    std::string indices = CheckIndices(n, triangles, count);
    // One return serves both outcomes: either the string holds the fault already found, or it is
    // empty and the count is right.
    if (!indices.empty() || count == n - 2)
        return indices;
    return std::to_string(count) + " triangles for " + std::to_string(n) + " nodes";
}

}  // namespace

std::string CheckTriangulation(const std::vector<Pt>& polygon, const int* triangles, int count)
{
    const int n = static_cast<int>(polygon.size());
    // Has to come first, as everything below uses the indices to read the polygon without checking
    // them again.
    std::string whole = CheckWholeCount(n, triangles, count);
    if (!whole.empty())
        return whole;
    std::ostringstream out;

    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (Pt p : polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double scale = std::max(maxX - minX, maxY - minY);
    const double area = ShoelaceArea(polygon);
    // Multiplying by this sign lets the same tests serve outlines of either direction.
    const double sign = area > 0 ? 1 : -1;
    // An area tolerance grows with the square of the size: an outline 100 across allows 1e-8, one
    // of size 1 allows 1e-12.
    const double areaEps = 1e-12 * scale * scale;

    std::vector<std::vector<Pt>> tris;
    double sum = 0;
    for (int t = 0; t < count; ++t) {
        const int* ix = triangles + 3 * t;
        // Compares positions and not coordinates, so two different nodes at the same place may
        // still share a triangle.
        if (ix[0] == ix[1] || ix[1] == ix[2] || ix[0] == ix[2]) {
            out << "triangle " << t << " repeats a node";
            return out.str();
        }
        std::vector<Pt> tri = {polygon[ix[0]], polygon[ix[1]], polygon[ix[2]]};
        double twice = Orient(tri[0], tri[1], tri[2]);
        if (twice * sign < -areaEps) {
            out << "triangle " << t << " (" << ix[0] << ", " << ix[1] << ", " << ix[2]
                << ") turns against the polygon";
            return out.str();
        }
        sum += std::fabs(twice) / 2;
        // The centroid of a flat triangle may lie right on the outline, where ray casting can
        // answer either way, so only triangles with area are tested.
        if (std::fabs(twice) > areaEps) {
            Pt centroid{(tri[0].x + tri[1].x + tri[2].x) / 3, (tri[0].y + tri[1].y + tri[2].y) / 3};
            if (!InsidePolygon(polygon, centroid)) {
                out << "triangle " << t << " (" << ix[0] << ", " << ix[1] << ", " << ix[2]
                    << ") lies outside the polygon";
                return out.str();
            }
        }
        // Each triangle that passes is stored under its own number, flat ones too, so the indices
        // in the overlap messages match the caller's array.
        tris.push_back(tri);
    }
    // The right total alone would not rule out an overlap that makes up for a gap, which is why
    // the pairs are still compared below.
    if (std::fabs(sum - std::fabs(area)) > 1e-9 * std::fabs(area) + areaEps) {
        out << "triangle areas add up to " << sum << ", the polygon has " << std::fabs(area);
        return out.str();
    }
    // A triangle of no area has no interior to overlap with.
    auto flat = [&](int t) {
        return std::fabs(Orient(tris[t][0], tris[t][1], tris[t][2])) <= areaEps;
    };
    // Comparing every pair takes quadratic time; CheckTiling judges by edges instead.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (!flat(i) && !flat(j) && InteriorsOverlap(tris[i].data(), tris[j].data(), 1e-12 * scale)) {
                out << "triangles " << i << " and " << j << " overlap";
                return out.str();
            }
    return std::string();
}

std::string CheckTiling(const std::vector<Pt>& polygon, const std::vector<int>& ids, const int* triangles, int count)
{
    const int n = static_cast<int>(polygon.size());
    std::string whole = CheckWholeCount(n, triangles, count);
    if (!whole.empty())
        return whole;
    std::ostringstream out;
    double scale = 0;
    for (Pt p : polygon)
        scale = std::max({scale, std::fabs(p.x - polygon[0].x), std::fabs(p.y - polygon[0].y)});
    const double area = ShoelaceArea(polygon), sign = area > 0 ? 1 : -1;
    const double areaEps = 1e-12 * scale * scale;
    // The winding of each unordered pair of ids: +1 for an edge from the
    // smaller id to the larger, -1 the other way; the triangles' edges less
    // the outline's must leave nothing.
    std::map<std::pair<int, int>, int> winding;
    // The smaller id always comes first in the key, so both directions of an edge meet in one
    // entry with opposite signs.
    auto add = [&](int from, int to, int times) {
        // Two nodes with one id are the same point, and the edge between them has no length.
        if (ids[from] == ids[to])
            return;
        if (ids[from] < ids[to])
            winding[{ids[from], ids[to]}] += times;
        else
            winding[{ids[to], ids[from]}] -= times;
    };
    // The outline is entered negatively, and a bridge walked both ways cancels itself here. For a
    // square cut into (0, 1, 2) and (0, 2, 3), the side 0-1 gets -1 here and +1 from the first
    // triangle, while the diagonal gets -1 and +1 from the two triangles.
    for (int i = 0; i < n; ++i)
        add(i, (i + 1) % n, -1);
    double sum = 0;
    for (int t = 0; t < count; ++t) {
        const int* ix = triangles + 3 * t;
        const double twice = (polygon[ix[1]].x - polygon[ix[0]].x) * (polygon[ix[2]].y - polygon[ix[0]].y)
                             - (polygon[ix[1]].y - polygon[ix[0]].y) * (polygon[ix[2]].x - polygon[ix[0]].x);
        if (twice * sign < -areaEps) {
            out << "triangle " << t << " (" << ix[0] << ", " << ix[1] << ", " << ix[2] << ") turns against the polygon";
            return out.str();
        }
        sum += std::fabs(twice) / 2;
        for (int k = 0; k < 3; ++k)
            add(ix[k], ix[(k + 1) % 3], 1);
    }
    for (const auto& [pair, left] : winding)
        if (left != 0) {
            out << "the edge between ids " << pair.first << " and " << pair.second << " is left " << left
                << " times over";
            return out.str();
        }
    // Every triangle may add a rounding error of its own, so the absolute allowance grows with the
    // number of nodes.
    if (std::fabs(sum - std::fabs(area)) > 1e-9 * std::fabs(area) + n * areaEps) {
        out << "triangle areas add up to " << sum << ", the polygon has " << std::fabs(area);
        return out.str();
    }
    return std::string();
}
