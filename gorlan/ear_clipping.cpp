// Ear cutting over a ring of the active nodes, laid counter-clockwise (a
// clockwise polygon is mirrored in y, so that its triangles, taken in ring
// order, still turn its own way).
//
// A node b between a and c is an ear when the triangle (a, b, c) turns the
// polygon's way and holds no other node, its boundary included; the nodes
// looked at are those whose z-order key lies between the keys of the
// triangle's box corners, found by walking the z-ordered list both ways
// from b. A node at the very place of a corner (the ends of a hole's
// bridge) blocks the ear only when the polygon's inside at that node
// overlaps the triangle's corner. A flat triangle (three nodes on a line,
// or a spike) is always cut: the region stays as it was, and every node
// is used, as the callers expect n - 2 triangles.
//
// After a cut the walk goes on past the next node, which gives fewer
// slivers. When a whole round cuts nothing (rounding on a nearly
// degenerate outline), nodes on a triangle's boundary no longer block;
// when a round cuts nothing again, what remains is cut as a fan from its
// first node in array order, every node covered at the price of triangles
// that may overlap.
#include "ear_clipping.h"

#include <algorithm>
#include <cstdlib>

#include "oc_heap.h"

namespace {

struct Vertex {
    double x, y;
    int32_t node;          // position in the caller's array
    int32_t prev, next;    // round the polygon still to cut
    int32_t prevZ, nextZ;  // along the z-order curve, -1 past its ends
    uint32_t z;
};

struct Dir {
    double x, y;
};

Dir From(const Vertex& o, const Vertex& p) { return {p.x - o.x, p.y - o.y}; }
double Cross(Dir d, Dir e) { return d.x * e.y - d.y * e.x; }
double Orient(const Vertex& a, const Vertex& b, const Vertex& c) { return Cross(From(a, b), From(a, c)); }
bool IsZero(Dir d) { return d.x == 0 && d.y == 0; }

// 0 when d lies in the half turn [0, pi) counter-clockwise from s, else 1.
int Half(Dir s, Dir d)
{
    const double cross = Cross(s, d);
    return cross > 0 || (cross == 0 && s.x * d.x + s.y * d.y > 0) ? 0 : 1;
}

// Whether direction d lies in the arc [s, e), counter-clockwise from s. An
// arc whose ends point the same way is empty or a whole turn, which cannot
// be told apart here: taken as whole, so that it blocks.
bool InArc(Dir d, Dir s, Dir e)
{
    const int hd = Half(s, d), he = Half(s, e);
    if (he == 0 && Cross(s, e) == 0)
        return true;
    return hd != he ? hd < he : Cross(d, e) > 0;
}

// The even bits of a 32-bit key from the low 16 bits of v.
uint32_t Spread(uint32_t v)
{
    v &= 0xFFFF;
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}

// The z-order key of a point: its x and y, each scaled into 16 bits over
// the polygon's box, interleaved. A key never decreases as x or y grows,
// so the nodes of a box have keys between those of its two corners.
struct ZCurve {
    double minX = 0, minY = 0, scaleX = 0, scaleY = 0;

    uint32_t operator()(double x, double y) const { return Spread(Step(x - minX, scaleX)) | Spread(Step(y - minY, scaleY)) << 1; }
    static uint32_t Step(double offset, double scale)
    {
        const double step = offset * scale;
        if (!(step > 0))
            return 0;
        return step >= 65535 ? 65535 : uint32_t(step);
    }
};

class EarCutter {
public:
    EarCutter(Vertex* v, TriNodePoint* nodes, int* triangles, TriangulationBudget* budget)
        : v(v), nodes(nodes), triangles(triangles), budget(budget)
    {
    }

    bool Run(int first, int remaining);  // false when the budget ran out
    int count = 0;
    ZCurve curve;

private:
    bool IsEar(int b, bool strict);
    bool Blocks(int p, int a, int b, int c, bool strict) const;
    bool CornerOverlaps(const Vertex& p, int a, int b, int c) const;
    void Emit(int a, int b, int c);
    void Remove(int b);
    void FanFromFirst(int any);

    Vertex* v;
    TriNodePoint* nodes;
    int* triangles;
    TriangulationBudget* budget;
    bool spent = false;
};

bool EarCutter::Run(int ear, int remaining)
{
    int stop = ear;
    bool strict = true;
    while (remaining > 2) {
        const int a = v[ear].prev, c = v[ear].next;
        if (IsEar(ear, strict)) {
            Emit(a, ear, c);
            Remove(ear);
            --remaining;
            ear = v[c].next;
            stop = ear;
            continue;
        }
        if (spent)
            return false;
        ear = c;
        if (ear == stop) {
            if (!strict) {
                FanFromFirst(ear);
                break;
            }
            strict = false;
        }
    }
    return true;
}

bool EarCutter::IsEar(int b, bool strict)
{
    if (!budget->Spend(1)) {
        spent = true;
        return false;
    }
    const int a = v[b].prev, c = v[b].next;
    const double turn = Orient(v[a], v[b], v[c]);
    if (turn < 0)
        return false;
    if (turn == 0)
        return true;
    const double minX = std::min({v[a].x, v[b].x, v[c].x}), maxX = std::max({v[a].x, v[b].x, v[c].x});
    const double minY = std::min({v[a].y, v[b].y, v[c].y}), maxY = std::max({v[a].y, v[b].y, v[c].y});
    const uint32_t low = curve(minX, minY), high = curve(maxX, maxY);
    int64_t looked = 0;
    bool blocked = false;
    for (int p = v[b].nextZ; p >= 0 && v[p].z <= high && !blocked; p = v[p].nextZ, ++looked)
        blocked = Blocks(p, a, b, c, strict);
    for (int p = v[b].prevZ; p >= 0 && v[p].z >= low && !blocked; p = v[p].prevZ, ++looked)
        blocked = Blocks(p, a, b, c, strict);
    if (!budget->Spend(looked)) {
        spent = true;
        return false;
    }
    return !blocked;
}

bool EarCutter::Blocks(int p, int a, int b, int c, bool strict) const
{
    if (p == a || p == c)
        return false;
    const Vertex& q = v[p];
    const double ab = Orient(v[a], v[b], q), bc = Orient(v[b], v[c], q), ca = Orient(v[c], v[a], q);
    if (!strict)
        return ab > 0 && bc > 0 && ca > 0;
    if (ab < 0 || bc < 0 || ca < 0)
        return false;
    for (int corner : {a, b, c})
        if (q.x == v[corner].x && q.y == v[corner].y)
            return CornerOverlaps(q, a, b, c);
    return true;
}

// Whether the polygon's inside at q, a node at the place of one of the
// triangle's corners, overlaps the triangle's angle at that corner: two
// arcs of directions, each from its first side counter-clockwise to its
// second, overlap when the start of one lies in the other.
bool EarCutter::CornerOverlaps(const Vertex& q, int a, int b, int c) const
{
    const int at = q.x == v[a].x && q.y == v[a].y ? a : q.x == v[b].x && q.y == v[b].y ? b : c;
    const int after = at == a ? b : at == b ? c : a;
    const int before = at == a ? c : at == b ? a : b;
    const Dir s1 = From(v[at], v[after]), e1 = From(v[at], v[before]);
    const Dir s2 = From(q, v[q.next]), e2 = From(q, v[q.prev]);
    if (IsZero(s1) || IsZero(e1) || IsZero(s2) || IsZero(e2))
        return true;
    return InArc(s1, s2, e2) || InArc(s2, s1, e1);
}

void EarCutter::Emit(int a, int b, int c)
{
    int* triple = triangles + 3 * count++;
    triple[0] = v[a].node;
    triple[1] = v[b].node;
    triple[2] = v[c].node;
}

void EarCutter::Remove(int b)
{
    Vertex& r = v[b];
    v[r.prev].next = r.next;
    v[r.next].prev = r.prev;
    if (r.prevZ >= 0)
        v[r.prevZ].nextZ = r.nextZ;
    if (r.nextZ >= 0)
        v[r.nextZ].prevZ = r.prevZ;
    nodes[r.node].active = false;
}

// The fan that ends a cut that found no ear: from the remaining node first
// in array order, over the others in order.
void EarCutter::FanFromFirst(int any)
{
    int first = any;
    for (int p = v[any].next; p != any; p = v[p].next)
        if (v[p].node < v[first].node)
            first = p;
    for (int c = v[first].next; v[c].next != first; c = v[c].next)
        Emit(first, c, v[c].next);
}

}  // namespace

EarAnswer ClipEars(int n, TriNodePoint* nodes, int* triangles, int* count, TriangulationBudget* budget)
{
    *count = 0;
    int m = 0;
    for (int i = 0; i < n; ++i)
        m += nodes[i].active ? 1 : 0;
    if (m < 3)
        return EarAnswer::Done;
    auto* v = static_cast<Vertex*>(OCHeap::MallocArray(size_t(m), sizeof(Vertex)));
    auto* order = static_cast<uint64_t*>(OCHeap::MallocArray(size_t(m), sizeof(uint64_t)));
    if (v == nullptr || order == nullptr) {
        std::free(v);
        std::free(order);
        return EarAnswer::NoMemory;
    }
    // The ring in array order; twice its area, taken from its first node
    // so that far coordinates lose no more than they must.
    double twiceArea = 0;
    for (int i = 0, k = 0; i < n; ++i) {
        if (!nodes[i].active)
            continue;
        v[k] = {nodes[i].x, nodes[i].y, i, k == 0 ? m - 1 : k - 1, k + 1 == m ? 0 : k + 1, -1, -1, 0};
        if (k >= 2)
            twiceArea += Orient(v[0], v[k - 1], v[k]);
        ++k;
    }
    double minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (int k = 0; k < m; ++k) {
        if (twiceArea < 0)
            v[k].y = -v[k].y;
        minX = std::min(minX, v[k].x), maxX = std::max(maxX, v[k].x);
        minY = std::min(minY, v[k].y), maxY = std::max(maxY, v[k].y);
    }
    EarCutter cutter(v, nodes, triangles, budget);
    cutter.curve = {minX, minY, maxX > minX ? 65535 / (maxX - minX) : 0, maxY > minY ? 65535 / (maxY - minY) : 0};
    for (int k = 0; k < m; ++k) {
        v[k].z = cutter.curve(v[k].x, v[k].y);
        order[k] = uint64_t(v[k].z) << 32 | uint32_t(k);
    }
    std::sort(order, order + m);
    for (int k = 0; k < m; ++k) {
        const int at = int(order[k] & 0xFFFFFFFF);
        v[at].prevZ = k > 0 ? int(order[k - 1] & 0xFFFFFFFF) : -1;
        v[at].nextZ = k + 1 < m ? int(order[k + 1] & 0xFFFFFFFF) : -1;
    }
    std::free(order);
    const bool done = budget->Spend(m) && cutter.Run(0, m);
    *count = cutter.count;
    std::free(v);
    return done ? EarAnswer::Done : EarAnswer::OverBudget;
}
