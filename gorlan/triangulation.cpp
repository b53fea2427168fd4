// Ear-cutting triangulation of simple polygons in the x and y of their
// nodes, with the orientation, convexity and crossing tests it relies on,
// and the angle helpers and the plane rotation that callers use first.
#include "triangulation.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "oc_heap.h"
#include "oc_matrice.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Appends one index triple to a result array grown one triple at a time.
// False, with the array as it was, when the larger array cannot be had.
bool AddTriangle(int** triangles, int* count, int a, int b, int c)
{
    void* block = OCHeap::ReallocArray(*triangles, static_cast<size_t>(*count) + 1, sizeof(int) * 3);
    if (block == nullptr)
        return false;
    *triangles = static_cast<int*>(block);
    int* triple = *triangles + 3 * *count;
    triple[0] = a;
    triple[1] = b;
    triple[2] = c;
    ++*count;
    return true;
}

// Lets go of a partial result: the outputs say that nothing was cut.
void DropTriangles(int** triangles, int* count)
{
    std::free(*triangles);
    *triangles = nullptr;
    *count = 0;
}

double Cross(const TriNodePoint& o, const TriNodePoint& p, const TriNodePoint& q)
{
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// Whether an active node other than the corners lies strictly inside the
// triangle (p, q, r). A flat triangle has no inside.
bool AnyActiveNodeInside(int n, const TriNodePoint* nodes, int p, int q, int r)
{
    double turn = Cross(nodes[p], nodes[q], nodes[r]);
    if (!(turn > 0 || turn < 0))
        return false;
    double sign = turn > 0 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
        if (!nodes[i].active || i == p || i == q || i == r)
            continue;
        if (sign * Cross(nodes[p], nodes[q], nodes[i]) > 0 && sign * Cross(nodes[q], nodes[r], nodes[i]) > 0
            && sign * Cross(nodes[r], nodes[p], nodes[i]) > 0)
            return true;
    }
    return false;
}

}  // namespace

Triangulation::~Triangulation() {}

void Triangulation::FreeTripleNodeIndex(int* triangles)
{
    std::free(triangles);
}

// ---- Walking the active nodes ----

// The first active node in array order, -1 when there is none.
int Triangulation::GetFirstNode(int n, TriNodePoint* nodes)
{
    for (int i = 0; i < n; ++i)
        if (nodes[i].active)
            return i;
    return -1;
}

int Triangulation::GetNextNode(int i, int n, TriNodePoint* nodes)
{
    if (i < 0 || i >= n)
        return -1;
    for (int step = 1; step < n; ++step) {
        int j = (i + step) % n;
        if (nodes[j].active)
            return j;
    }
    return -1;
}

int Triangulation::GetPrevNode(int i, int n, TriNodePoint* nodes)
{
    if (i < 0 || i >= n)
        return -1;
    for (int step = 1; step < n; ++step) {
        int j = (i - step + n) % n;
        if (nodes[j].active)
            return j;
    }
    return -1;
}

// ---- Angles ----

double Triangulation::AngleVecteur(double x, double y)
{
    if (x == 0) {
        if (y > 0)
            return kPi / 2;
        if (y < 0)
            return -kPi / 2;
        return 0;
    }
    double angle = std::atan(y / x);
    if (x < 0)
        angle += (y >= 0) ? kPi : -kPi;
    return angle;
}

// The signed turn from the first vector to the second, in (-pi, pi); a
// zero vector or a complete reversal gives 0.
double Triangulation::AngleEntreVecteurs(double x1, double y1, double x2, double y2)
{
    if ((x1 == 0 && y1 == 0) || (x2 == 0 && y2 == 0))
        return 0;
    double d = MapAngleInPiMoinsPi(AngleVecteur(x2, y2) - AngleVecteur(x1, y1));
    if (d == kPi || d == -kPi)
        return 0;
    return d;
}

// Whole turns are removed one at a time; an angle too large for that to
// end (or not finite) is first reduced with fmod.
double Triangulation::MapAngleInPiMoinsPi(double a)
{
    if (!std::isfinite(a))
        return a;
    if (std::fabs(a) > 64 * kPi)
        a = std::fmod(a, kTwoPi);
    while (a > kPi)
        a -= kTwoPi;
    while (a < -kPi)
        a += kTwoPi;
    return a;
}

double Triangulation::MapAngleInZeroDeuxPi(double a)
{
    if (!std::isfinite(a))
        return a;
    if (std::fabs(a) > 64 * kPi)
        a = std::fmod(a, kTwoPi);
    while (a < 0)
        a += kTwoPi;
    while (a > kTwoPi)
        a -= kTwoPi;
    return a;
}

void Triangulation::Normalize(double* x, double* y)
{
    double length = std::sqrt(*x * *x + *y * *y);
    if (length != 0) {
        *x /= length;
        *y /= length;
    }
}

double Triangulation::Scalaire(double x1, double y1, double x2, double y2)
{
    return x1 * x2 + y1 * y2;
}

bool Triangulation::PointInInterval(double v, double a, double b, bool strict, double eps)
{
    double lo = a < b ? a : b;
    double hi = a < b ? b : a;
    if (strict)
        return v > lo && v < hi && v - lo > eps && hi - v > eps;
    return std::fabs(v - lo) <= eps || std::fabs(v - hi) <= eps || (v >= lo && v <= hi);
}

bool Triangulation::SegmentInSegment(double a1, double a2, double b1, double b2, bool strict)
{
    const double eps = 1e-10;
    double aLo = a1 < a2 ? a1 : a2, aHi = a1 < a2 ? a2 : a1;
    double bLo = b1 < b2 ? b1 : b2, bHi = b1 < b2 ? b2 : b1;
    double overlap = (aHi < bHi ? aHi : bHi) - (aLo > bLo ? aLo : bLo);
    bool endsTouch = std::fabs(aHi - bLo) <= eps || std::fabs(bHi - aLo) <= eps;
    if (strict)
        return overlap >= 0 && !endsTouch;
    return endsTouch || overlap > 0;
}

// ---- Segment and outline tests ----

// Whether a-b and c-d meet, end points included. Collinear segments meet
// when an end of one lies in the coordinate box of the other, the box taken
// with min and max so that either direction of a segment is accepted.
bool Triangulation::SegmentIntersect(OCPoint2D a, OCPoint2D b, OCPoint2D c, OCPoint2D d)
{
    double rx = b.x - a.x, ry = b.y - a.y;
    double sx = d.x - c.x, sy = d.y - c.y;
    double m = rx * sy - ry * sx;
    double l = sx * (a.y - c.y) - sy * (a.x - c.x);
    if (m != 0) {
        double t = l / m;
        if (t < 0 || t > 1)
            return false;
        double u = (rx * (a.y - c.y) - ry * (a.x - c.x)) / m;
        return u >= 0 && u <= 1;
    }
    if (l != 0)
        return false;
    auto inBox = [](const OCPoint2D& p, const OCPoint2D& e1, const OCPoint2D& e2) {
        return std::fmin(e1.x, e2.x) <= p.x && p.x <= std::fmax(e1.x, e2.x)
            && std::fmin(e1.y, e2.y) <= p.y && p.y <= std::fmax(e1.y, e2.y);
    };
    return inBox(a, c, d) || inBox(b, c, d) || inBox(c, a, b) || inBox(d, a, b);
}

// Whether p-q meets any edge of the whole array (active nodes or not).
// With skipShared an edge is ignored when one of its ends has the id of p
// or of q: touching at a shared point is not a crossing.
bool Triangulation::Intersect(int n, TriNodePoint* nodes, TriNodePoint* p, TriNodePoint* q, bool skipShared)
{
    OCPoint2D a(p->x, p->y), b(q->x, q->y);
    for (int i = 0; i < n; ++i) {
        const TriNodePoint& e1 = nodes[i];
        const TriNodePoint& e2 = nodes[(i + 1) % n];
        if (skipShared && (e1.id == p->id || e1.id == q->id || e2.id == p->id || e2.id == q->id))
            continue;
        if (SegmentIntersect(a, b, OCPoint2D(e1.x, e1.y), OCPoint2D(e2.x, e2.y)))
            return true;
    }
    return false;
}

bool Triangulation::IsPolygonCrossed(int n, TriNodePoint* nodes)
{
    for (int i = 0; i < n; ++i)
        if (Intersect(n, nodes, &nodes[i], &nodes[(i + 1) % n], true))
            return true;
    return false;
}

// ---- Turns, orientation and convexity ----

namespace {

// The signed turn at `node`, from the unit vector (node - prev) to the unit
// vector (next - node), in (-pi, pi).
double Turn(const TriNodePoint& prev, const TriNodePoint& node, const TriNodePoint& next)
{
    double x1 = node.x - prev.x, y1 = node.y - prev.y;
    double x2 = next.x - node.x, y2 = next.y - node.y;
    double l1 = std::sqrt(x1 * x1 + y1 * y1), l2 = std::sqrt(x2 * x2 + y2 * y2);
    if (l1 != 0) {
        x1 /= l1;
        y1 /= l1;
    }
    if (l2 != 0) {
        x2 /= l2;
        y2 /= l2;
    }
    return Triangulation::AngleEntreVecteurs(x1, y1, x2, y2);
}

// Calls visit(i, turn) for every active node i in array order, with its
// turn between the active nodes before and after it round the polygon; no
// node is visited when fewer than two are active. The walk keeps the
// previous active node and scans ahead for the next one, so it is O(n)
// however many nodes were already cut, and needs no storage.
template <typename Visit>
void ForEachTurn(int n, const TriNodePoint* nodes, Visit visit)
{
    int first = -1, last = -1, active = 0;
    for (int i = 0; i < n; ++i) {
        if (!nodes[i].active)
            continue;
        if (first < 0)
            first = i;
        last = i;
        ++active;
    }
    if (active < 2)
        return;
    int prev = last;
    for (int i = first; i >= 0;) {
        int next = i + 1;
        while (next < n && !nodes[next].active)
            ++next;
        visit(i, Turn(nodes[prev], nodes[i], nodes[next < n ? next : first]));
        prev = i;
        i = next < n ? next : -1;
    }
}

// The sums of the positive and of the other turns, in array order.
void SumTurns(int n, const TriNodePoint* nodes, double* positive, double* negative)
{
    *positive = 0;
    *negative = 0;
    ForEachTurn(n, nodes, [&](int, double turn) {
        if (turn > 0)
            *positive += turn;
        else
            *negative += turn;
    });
}

}  // namespace

bool Triangulation::IsPolygonClockwise(int n, TriNodePoint* nodes)
{
    if (n <= 1)
        return true;
    double positive, negative;
    SumTurns(n, nodes, &positive, &negative);
    return std::fabs(negative) >= std::fabs(positive);
}

// Marks as reflex the active nodes whose turn goes against the polygon's
// orientation (the sign of the larger turn sum); convex when none is. The
// turns are walked twice, first for the sums, then for the marks.
bool Triangulation::IsPolygonConvex(int n, TriNodePoint* nodes)
{
    if (n <= 3)
        return true;
    double positive, negative;
    SumTurns(n, nodes, &positive, &negative);
    for (int i = 0; i < n; ++i)
        nodes[i].reflex = false;
    bool convex = true;
    ForEachTurn(n, nodes, [&](int i, double turn) {
        bool against = false;
        if (std::fabs(positive) > std::fabs(negative))
            against = turn < 0;
        else if (std::fabs(positive) < std::fabs(negative))
            against = turn > 0;
        nodes[i].reflex = against;
        if (against)
            convex = false;
    });
    return convex;
}

// ---- The plane rotation ----

// Turns every node so that a plane with the given normal becomes parallel
// to XY: about Y until the normal lies in the YZ plane, then about X until
// it points along +Z.
void Triangulation::RabatPolyDansXOY(int n, TriNodePoint* nodes, OCVector normal)
{
    OCMatrice m;
    m.Rotate(0, -AngleVecteur(normal.z, normal.x), 0);
    OCPoint3D turned(normal.x, normal.y, normal.z);
    turned.Transform(m);
    m.Rotate(AngleVecteur(turned.z, turned.y), 0, 0);
    for (int i = 0; i < n; ++i) {
        OCPoint3D p(nodes[i].x, nodes[i].y, nodes[i].z);
        p.Transform(m);
        nodes[i].x = p.x;
        nodes[i].y = p.y;
        nodes[i].z = p.z;
    }
}

// ---- Ear cutting ----

// Fan from the first active node over the active nodes in order; the
// triangles keep the polygon's orientation. False when the result array
// cannot grow.
bool Triangulation::TriangulateConvex(int n, TriNodePoint* nodes, int** triangles, int* count)
{
    int a = GetFirstNode(n, nodes);
    if (a < 0)
        return true;
    for (int c = GetNextNode(a, n, nodes); c >= 0 && c != a;) {
        int b = GetNextNode(c, n, nodes);
        if (b < 0 || b == a)
            break;
        if (!AddTriangle(triangles, count, a, c, b))
            return false;
        c = b;
    }
    return true;
}

// Cuts ears next to a node `a` that walks round the polygon: backwards, the
// ear at c = prev(a) is the triangle (a, prev(c), c); forwards, the ear at
// e = next(a) is (a, e, next(e)). An ear is cut when its middle node is not
// reflex, the new edge from `a` crosses no edge of the outline, and no
// active node lies inside it. The crossing test alone is not enough: it
// skips the edges at the new edge's ends, so a chain of the outline that
// leaves `a` (or arrives at the far end) and folds back into the ear goes
// unseen; the inside test catches it. After each sweep that cut, the reflex
// marks are recomputed, and once what remains is convex it is finished as
// a fan.
//
// A polygon can leave no ear that these tests accept (rounding on nearly
// degenerate outlines, or an outline that touches itself). When a whole
// pass of `a` over the remaining active nodes cuts nothing, nothing would
// change on a second pass, so the loop stops and what remains is cut as a
// fan: every node is then covered, at the price of triangles that may
// overlap. An absolute bound on the iterations backs this up.
//
// When the result array cannot grow, the triangles cut so far are let go
// and the outputs are set empty, as for a polygon that cannot be cut.
void Triangulation::TriangulePolygone(int n, TriNodePoint* nodes, int** triangles, int* count)
{
    if (triangles == nullptr || count == nullptr)
        return;
    *triangles = nullptr;
    *count = 0;
    if (n < 3 || nodes == nullptr)
        return;
    if (n > 3 && IsPolygonCrossed(n, nodes))
        return;
    if (IsPolygonConvex(n, nodes)) {
        if (!TriangulateConvex(n, nodes, triangles, count))
            DropTriangles(triangles, count);
        return;
    }

    int a = -1;
    int activeCount = 0;
    for (int i = 0; i < n; ++i) {
        if (nodes[i].active)
            ++activeCount;
        if (a < 0 && nodes[i].reflex)
            a = i;
    }

    long long budget = (static_cast<long long>(n) + 2) * (n + 2);
    int idle = 0;  // iterations of `a` since the last cut
    while (a >= 0 && budget-- > 0 && idle < activeCount) {
        bool cut = false;

        // Backward sweep.
        int b = GetNextNode(a, n, nodes);
        for (int c = GetPrevNode(a, n, nodes); b >= 0 && c >= 0 && !nodes[c].reflex;) {
            int d = GetPrevNode(c, n, nodes);
            if (d < 0 || Intersect(n, nodes, &nodes[a], &nodes[d], true)
                || AnyActiveNodeInside(n, nodes, a, d, c))
                break;
            if (!AddTriangle(triangles, count, a, d, c)) {
                DropTriangles(triangles, count);
                return;
            }
            if (d == b)
                return;
            nodes[c].active = false;
            --activeCount;
            cut = true;
            if (nodes[d].reflex)
                break;
            c = d;
        }
        if (cut && IsPolygonConvex(n, nodes))
            break;

        // Forward sweep.
        bool cutForward = false;
        int d = GetPrevNode(a, n, nodes);
        for (int e = GetNextNode(a, n, nodes); d >= 0 && e >= 0 && !nodes[e].reflex;) {
            int f = GetNextNode(e, n, nodes);
            if (f < 0 || Intersect(n, nodes, &nodes[a], &nodes[f], true)
                || AnyActiveNodeInside(n, nodes, a, e, f))
                break;
            if (!AddTriangle(triangles, count, a, e, f)) {
                DropTriangles(triangles, count);
                return;
            }
            if (f == d)
                return;
            nodes[e].active = false;
            --activeCount;
            cutForward = true;
            if (nodes[f].reflex)
                break;
            e = f;
        }
        if (cutForward && IsPolygonConvex(n, nodes))
            break;

        idle = (cut || cutForward) ? 0 : idle + 1;
        a = GetNextNode(a, n, nodes);
    }
    if (!TriangulateConvex(n, nodes, triangles, count))
        DropTriangles(triangles, count);
}
