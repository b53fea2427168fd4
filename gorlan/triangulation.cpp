// Ear-cutting triangulation of simple polygons in the x and y of their
// nodes, with the orientation, convexity and crossing tests it relies on,
// and the angle helpers and the plane rotation that callers use first.
// The crossing test and the ear cutting that a triangulation runs are in
// polygon_crossing.cpp and ear_clipping.cpp.
#include "triangulation.h"

#include <cmath>
#include <cstdlib>

#include "ear_clipping.h"
#include "oc_heap.h"
#include "oc_matrice.h"
#include "polygon_crossing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// A result array for `count` triples, or null.
int* NewTriangles(int count)
{
    return static_cast<int*>(OCHeap::MallocArray(size_t(count > 0 ? count : 1), 3 * sizeof(int)));
}

bool AllFinite(int n, const TriNodePoint* nodes)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(nodes[i].x) || !std::isfinite(nodes[i].y))
            return false;
    return true;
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
// cannot be had.
bool Triangulation::TriangulateConvex(int n, TriNodePoint* nodes, int** triangles, int* count)
{
    int active = 0;
    for (int i = 0; i < n; ++i)
        active += nodes[i].active ? 1 : 0;
    if (active < 3)
        return true;
    int* fan = NewTriangles(active - 2);
    if (fan == nullptr)
        return false;
    int a = GetFirstNode(n, nodes), made = 0;
    for (int c = a + 1, b; made < active - 2; c = b) {
        while (!nodes[c].active)
            ++c;
        b = c + 1;
        while (!nodes[b].active)
            ++b;
        fan[3 * made] = a;
        fan[3 * made + 1] = c;
        fan[3 * made + 2] = b;
        ++made;
    }
    *triangles = fan;
    *count = made;
    return true;
}

void Triangulation::TriangulePolygone(int n, TriNodePoint* nodes, int** triangles, int* count)
{
    Triangulate(n, nodes, triangles, count);
}

// Refuses an outline whose edges cross (the pairwise rule of
// IsPolygonCrossed, found through a grid), fans a convex polygon from its
// first active node, and cuts any other by ears (ear_clipping.cpp). The
// whole run is held to one budget of steps, proportional to n log n past a
// few thousand nodes: an outline it cannot settle within it answers
// TriangulationOverBudget with nothing cut. The result array is taken once,
// at its full size; when it or the working arrays cannot be had the
// outputs say that nothing was cut.
int Triangulation::Triangulate(int n, TriNodePoint* nodes, int** triangles, int* count)
{
    if (triangles == nullptr || count == nullptr)
        return TriangulationRefused;
    *triangles = nullptr;
    *count = 0;
    if (n < 3 || nodes == nullptr || !AllFinite(n, nodes))
        return TriangulationRefused;
    TriangulationBudget budget(n);
    if (n > 3) {
        switch (FindCrossing(n, nodes, &budget)) {
        case CrossingAnswer::None:
            break;
        case CrossingAnswer::OverBudget:
            return TriangulationOverBudget;
        case CrossingAnswer::Crossed:
        case CrossingAnswer::NoMemory:
            return TriangulationRefused;
        }
    }
    if (IsPolygonConvex(n, nodes))
        return TriangulateConvex(n, nodes, triangles, count) ? TriangulationDone : TriangulationRefused;

    int active = 0;
    for (int i = 0; i < n; ++i)
        active += nodes[i].active ? 1 : 0;
    int* cut = NewTriangles(active - 2);
    if (cut == nullptr)
        return TriangulationRefused;
    int made = 0;
    EarAnswer answer = ClipEars(n, nodes, cut, &made, &budget);
    if (answer != EarAnswer::Done || made == 0) {
        std::free(cut);
        return answer == EarAnswer::OverBudget ? TriangulationOverBudget
               : answer == EarAnswer::Done     ? TriangulationDone
                                               : TriangulationRefused;
    }
    *triangles = cut;
    *count = made;
    return TriangulationDone;
}
