// Ear cutting over a ring of the active nodes, laid counter-clockwise (a
// clockwise polygon is mirrored in y, so that its triangles, taken in ring
// order, still turn its own way).
//
// A node b between a and c is an ear when the triangle (a, b, c) turns the
// polygon's way and holds no other node, its boundary included; the nodes
// looked at are those of the triangle's box, found through a z-order index
// (z_order_index.h). A node at the very place of a corner (the ends of a
// hole's bridge) does not block. A flat triangle (three nodes on a line,
// or a spike) is always cut: the region stays as it was, and every node
// is used, as the callers expect n - 2 triangles.
//
// When no node is left to try (rounding on a nearly degenerate outline),
// nodes on a triangle's boundary no longer block and every node is tried
// again; when that too ends without using up the polygon, what remains is
// cut as a fan from its first node in array order, every node covered at
// the price of triangles that may overlap.
#include "ear_clipping.h"

#include <algorithm>
#include <cstdlib>

#include "oc_heap.h"
#include "z_order_index.h"

namespace {

struct Vertex {
    double x, y;
    int32_t node;        // position in the caller's array
    int32_t prev, next;  // round the polygon still to cut
    // The node found in this one's triangle when it was last tried (-1:
    // none), and this one's place in that node's list of the nodes it
    // blocks, which starts at blockedFirst.
    int32_t blocker, prevBlocked, nextBlocked, blockedFirst;
    bool queued;
    bool deferred;  // sent to the back of the queue when its turn comes
};

// Twice the signed area of (a, b, c): positive when it turns
// counter-clockwise.
double Orient(const Vertex& a, const Vertex& b, const Vertex& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

class EarCutter {
public:
    EarCutter(Vertex* v, int32_t* queue, int m, ZOrderIndex& index, TriNodePoint* nodes, int* triangles,
              TriangulationBudget* budget)
        : v(v), queue(queue), m(m), index(index), nodes(nodes), triangles(triangles), budget(budget)
    {
    }

    bool Run();  // false when the budget ran out
    int count = 0;

private:
    bool IsEar(int b, bool strict);
    bool Blocks(int p, int a, int b, int c, bool strict) const;
    void Emit(int a, int b, int c);
    void Remove(int b);
    void FanFromFirst(int any);
    void Enqueue(int b);
    void BlockBy(int b, int blocker);
    void Unblock(int b);

    Vertex* v;
    int32_t* queue;  // a ring of m places
    int m;
    int head = 0, queued = 0;
    ZOrderIndex& index;
    TriNodePoint* nodes;
    int* triangles;
    TriangulationBudget* budget;
    bool spent = false;
    int lastBlocker = -1;
};

// The nodes to try wait in a queue, first in ring order. A node that is
// an ear is cut, and its two neighbours, whose triangles changed, are
// tried again. A node blocked by another inside its triangle waits in
// that node's list until it is cut; a reflex node until a neighbour is.
// So every node is tried again only when what made it fail has gone, and
// a polygon whose ears lie far apart (a long band) costs no more than one
// whose ears lie side by side. After a cut the next node in the queue,
// when it is the cut node's successor, waits for the next round: cutting
// every other node of a chain keeps the triangles small, where a fan from
// one node would make them ever longer.
bool EarCutter::Run()
{
    int remaining = m;
    for (int k = 0; k < m; ++k)
        Enqueue(k);
    bool strict = true;
    while (remaining > 2) {
        if (queued == 0) {
            // Nothing left to try: no ear by this test anywhere.
            int any = 0;
            while (v[any].prev < 0)
                ++any;
            if (!strict) {
                FanFromFirst(any);
                break;
            }
            strict = false;
            int k = any;
            do {
                Unblock(k);
                Enqueue(k);
                k = v[k].next;
            } while (k != any);
        }
        const int b = queue[head];
        head = head + 1 == m ? 0 : head + 1;
        --queued;
        v[b].queued = false;
        if (v[b].prev < 0)
            continue;  // cut since it was queued
        if (v[b].deferred) {
            v[b].deferred = false;
            Enqueue(b);
            continue;
        }
        Unblock(b);
        const int a = v[b].prev, c = v[b].next;
        if (IsEar(b, strict)) {
            Emit(a, b, c);
            Remove(b);
            --remaining;
            Enqueue(a);
            // The next node waits for the next round, as a fan from one
            // node would grow ever longer triangles.
            if (v[c].queued)
                v[c].deferred = true;
            else
                Enqueue(c);
        } else if (spent) {
            return false;
        } else if (lastBlocker >= 0) {
            BlockBy(b, lastBlocker);
        }
    }
    return true;
}

void EarCutter::Enqueue(int b)
{
    if (v[b].queued)
        return;
    v[b].queued = true;
    int at = head + queued;
    queue[at >= m ? at - m : at] = b;
    ++queued;
}

void EarCutter::BlockBy(int b, int blocker)
{
    Vertex& r = v[b];
    r.blocker = blocker;
    r.prevBlocked = -1;
    r.nextBlocked = v[blocker].blockedFirst;
    if (r.nextBlocked >= 0)
        v[r.nextBlocked].prevBlocked = b;
    v[blocker].blockedFirst = b;
}

void EarCutter::Unblock(int b)
{
    Vertex& r = v[b];
    if (r.blocker < 0)
        return;
    if (r.prevBlocked >= 0)
        v[r.prevBlocked].nextBlocked = r.nextBlocked;
    else
        v[r.blocker].blockedFirst = r.nextBlocked;
    if (r.nextBlocked >= 0)
        v[r.nextBlocked].prevBlocked = r.prevBlocked;
    r.blocker = -1;
}

bool EarCutter::IsEar(int b, bool strict)
{
    lastBlocker = -1;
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
    lastBlocker = -1;
    const int64_t looked = index.Search(index.Key(minX, minY), index.Key(maxX, maxY), [&](int p) {
        if (!Blocks(p, a, b, c, strict))
            return false;
        lastBlocker = p;
        return true;
    });
    if (!budget->Spend(looked)) {
        spent = true;
        return false;
    }
    return lastBlocker < 0;
}

bool EarCutter::Blocks(int p, int a, int b, int c, bool strict) const
{
    if (p == a || p == b || p == c)
        return false;
    const Vertex& q = v[p];
    const double ab = Orient(v[a], v[b], q), bc = Orient(v[b], v[c], q), ca = Orient(v[c], v[a], q);
    if (!strict)
        return ab > 0 && bc > 0 && ca > 0;
    if (ab < 0 || bc < 0 || ca < 0)
        return false;
    // A node at the very place of a corner is another visit of that point
    // (a bridge's end, or a pinch): in an outline that does not overlap
    // itself, the inside there lies outside the triangle.
    for (int corner : {a, b, c})
        if (q.x == v[corner].x && q.y == v[corner].y)
            return false;
    return true;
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
    index.Remove(b);
    nodes[r.node].active = false;
    r.prev = r.next = -1;
    for (int k = r.blockedFirst; k >= 0;) {
        const int after = v[k].nextBlocked;
        v[k].blocker = -1;
        Enqueue(k);
        k = after;
    }
    r.blockedFirst = -1;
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
    auto* queue = static_cast<int32_t*>(OCHeap::MallocArray(size_t(m), sizeof(int32_t)));
    if (v == nullptr || queue == nullptr) {
        std::free(v);
        std::free(queue);
        return EarAnswer::NoMemory;
    }
    // The ring in array order; twice its area, taken from its first node
    // so that far coordinates lose no more than they must.
    double twiceArea = 0;
    for (int i = 0, k = 0; i < n; ++i) {
        if (!nodes[i].active)
            continue;
        v[k] = {nodes[i].x, nodes[i].y, i,    k == 0 ? m - 1 : k - 1, k + 1 == m ? 0 : k + 1, -1, -1, -1,
                -1,         false,      false};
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
    ZOrderIndex index;
    if (!index.Reserve(m, minX, minY, std::max(maxX - minX, maxY - minY))) {
        std::free(v);
        std::free(queue);
        return EarAnswer::NoMemory;
    }
    for (int k = 0; k < m; ++k)
        index.Add(k, v[k].x, v[k].y);
    index.Sort();
    EarCutter cutter(v, queue, m, index, nodes, triangles, budget);
    const bool done = budget->Spend(m) && cutter.Run();
    *count = cutter.count;
    std::free(v);
    std::free(queue);
    return done ? EarAnswer::Done : EarAnswer::OverBudget;
}
