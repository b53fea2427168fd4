// The fills of closed elements: the ring fill of generated rings (ellipses)
// and the polygon fill of outlines taken from the file, which drops repeated
// and collinear points and cuts a polygon that does not lie in one plane
// into planar pieces before the ear cutting.
#include <algorithm>
#include <cmath>

#include "dgn_importer.h"
#include "triangulation.h"

namespace {

constexpr double SameTolerance = 1e-5;
constexpr double ParallelTolerance = 0.001;

struct Vec {
    double x, y, z;
};

Vec Sub(const TriNodePoint& a, const TriNodePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool Normalise(Vec* v) {
    const double length = std::sqrt(Dot(*v, *v));
    if (!(length > 0) || !std::isfinite(length)) return false;
    *v = {v->x / length, v->y / length, v->z / length};
    return true;
}
bool Same(const TriNodePoint& a, const TriNodePoint& b) {
    return std::fabs(a.x - b.x) < SameTolerance && std::fabs(a.y - b.y) < SameTolerance &&
           std::fabs(a.z - b.z) < SameTolerance;
}
// |1 - |u . v|| below the tolerance: on one line, or in one plane.
bool Parallel(Vec u, Vec v) { return std::fabs(1 - std::fabs(Dot(u, v))) < ParallelTolerance; }
// Unit vectors from a corner to its neighbours that point opposite ways:
// the outline goes straight on there. (Pointing the same way is a spike,
// a corner of the outline.)
bool Straight(Vec u, Vec v) { return 1 + Dot(u, v) < ParallelTolerance; }

// One walk around the ring, from the node after the first and ending with
// the first: a node stays when the outline turns there, seen from the last
// node kept, and goes when it continues straight on or repeats that node.
// The nodes kept are written to `kept`, which then becomes the ring.
void DropStraightCorners(std::vector<TriNodePoint>* ring, std::vector<TriNodePoint>* kept) {
    const size_t n = ring->size();
    kept->clear();
    if (n < 3) return;
    const std::vector<TriNodePoint>& r = *ring;
    const TriNodePoint* reference = &r[0];
    for (size_t i = 1; i <= n; ++i) {
        const TriNodePoint& c = r[i % n];
        // The next node still in the ring: for the first node, the first
        // one kept after it.
        const TriNodePoint& d = i + 1 < n ? r[i + 1] : i + 1 == n ? r[0] : kept->empty() ? r[1] : kept->front();
        Vec u = Sub(*reference, c), v = Sub(d, c);
        if (!Normalise(&u) || !Normalise(&v) || Straight(u, v)) continue;
        kept->push_back(c);
        reference = &c;
    }
    // The first node, when it stays, stays first.
    if (kept->size() > 1 && reference == &r[0]) std::rotate(kept->begin(), kept->end() - 1, kept->end());
    ring->swap(*kept);
}

// The unit normal of the triangle (a, b, c); false for a degenerate one.
bool TriangleNormal(const TriNodePoint& a, const TriNodePoint& b, const TriNodePoint& c, Vec* n) {
    *n = Cross(Sub(b, a), Sub(c, a));
    return Normalise(n);
}

}  // namespace

void DgnImporter::RingCorners(int32_t base, int32_t n, std::vector<int32_t>* corners) {
    if (n < 3) return;
    int32_t f = base, k = base + n - 1;
    for (int32_t made = 0; made < n - 2;) {
        corners->insert(corners->end(), {f, f + 1, k});
        if (++made == n - 2) break;
        corners->insert(corners->end(), {f + 1, k - 1, k});
        ++made;
        ++f;
        --k;
    }
}

void DgnImporter::FillRing(Layer* layer, int32_t base, int32_t n, uint32_t colour) {
    std::vector<int32_t> corners;
    RingCorners(base, n, &corners);
    SendTriangles(layer, corners, colour);
}

void DgnImporter::FillPolygon(Layer* layer, int32_t base, const std::vector<DgnPoint>& points, uint32_t colour) {
    std::vector<int32_t> ids(points.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = base + int32_t(i);
    FillPolygon(layer, ids, points, colour);
}

void DgnImporter::FillPolygon(Layer* layer, const std::vector<int32_t>& ids, const std::vector<DgnPoint>& points,
                              uint32_t colour) {
    const int n = int(std::min(points.size(), ids.size()));
    if (n < 3) return;
    // Each node keeps the index of the vertex sent for its point, whatever
    // the fill drops afterwards; its coordinates are that vertex's.
    std::vector<TriNodePoint>& nodes = fillNodes;
    nodes.assign(static_cast<size_t>(n), TriNodePoint());
    for (int i = 0; i < n; ++i) {
        const DgnPoint p = Place(points[size_t(i)]);
        nodes[size_t(i)].id = ids[size_t(i)];
        nodes[size_t(i)].x = p.x;
        nodes[size_t(i)].y = p.y;
        nodes[size_t(i)].z = p.z;
    }
    // Repeated points, and the closing copy of the first.
    for (int i = 1; i < n; ++i)
        if (Same(nodes[size_t(i)], nodes[size_t(i - 1)])) nodes[size_t(i - 1)].active = false;
    if (Same(nodes[size_t(n - 1)], nodes[0])) nodes[size_t(n - 1)].active = false;
    // The active nodes in ring order, then the corners that go straight on
    // dropped.
    std::vector<TriNodePoint>& ring = fillRing;
    ring.clear();
    for (const TriNodePoint& p : nodes)
        if (p.active) ring.push_back(p);
    DropStraightCorners(&ring, &fillPiece);
    if (ring.size() < 3) return;
    // Planar pieces: fans from the first node, each growing while the next
    // triangle lies in the plane of the piece's first one; each piece's
    // triangles go to the host as they are cut (the host's arrays then grow
    // as they always have, which keeps the import's peak where it was).
    std::vector<int32_t>& corners = fillCorners;
    std::vector<TriNodePoint>& piece = fillPiece;
    Triangulation triangulation;
    size_t h = 1;
    while (h + 1 < ring.size()) {
        Vec normal;
        if (!TriangleNormal(ring[0], ring[h], ring[h + 1], &normal)) {
            ++h;
            continue;
        }
        size_t end = h + 1;
        Vec next;
        while (end + 1 < ring.size() && TriangleNormal(ring[0], ring[end], ring[end + 1], &next) &&
               Parallel(next, normal))
            ++end;
        if (end == h + 1) {
            // A piece of one triangle (its corners finite, since it has a
            // normal) is that triangle, in its order, as the triangulation
            // would cut it.
            corners.assign({ring[0].id, ring[h].id, ring[h + 1].id});
            SendTriangles(layer, corners, colour);
            h = end;
            continue;
        }
        piece.clear();
        piece.push_back(ring[0]);
        for (size_t i = h; i <= end; ++i) piece.push_back(ring[i]);
        for (TriNodePoint& p : piece) p.active = true;
        Triangulation::RabatPolyDansXOY(int(piece.size()), piece.data(), OCVector(normal.x, normal.y, normal.z));
        int* triples = nullptr;
        int count = 0;
        if (triangulation.Triangulate(int(piece.size()), piece.data(), &triples, &count) == TriangulationOverBudget)
            ++unfilledFaces;
        corners.clear();
        for (int t = 0; t < 3 * count; ++t) {
            const int at = triples[t];
            if (at < 0 || at >= int(piece.size())) {
                corners.clear();
                break;
            }
            corners.push_back(piece[size_t(at)].id);
        }
        triangulation.FreeTripleNodeIndex(triples);
        SendTriangles(layer, corners, colour);
        h = end;
    }
}
