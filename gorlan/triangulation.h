// Ear-cutting triangulation of simple planar polygons, in the x and y of
// their nodes, with the plane and angle helpers that go with it.
//
// The polygon runs through the active nodes in array order and closes from
// the last to the first. A hole is given by a bridge: the outline goes from
// a node of the outer ring to a node of the hole, round the hole the other
// way and back, the two ends of the bridge repeated with the same ids. A
// result is a heap array of int32 index triples (array positions), freed
// with FreeTripleNodeIndex.
#pragma once

#include <cstdint>

#include "oc_object.h"
#include "oc_point.h"

struct GORLAN_API TriNodePoint {
    int32_t id = 0;     // same id: same point for the crossing tests
    double x = 0, y = 0, z = 0;
    bool reflex = false;  // turn goes against the polygon's orientation
    bool active = true;   // still part of the polygon being cut
};

// What Triangulate answers.
enum TriangulationStatus : int32_t {
    // Nothing cut: fewer than 3 nodes, a self-crossing outline, a coordinate
    // that is not a finite number, or no memory for the work.
    TriangulationRefused = 0,
    TriangulationDone = 1,
    // Nothing cut: the outline is too intricate to be cut or checked within
    // the work allowed for its size (a number of steps proportional to
    // n log n); a caller draws it as its outline.
    TriangulationOverBudget = 2,
};

class GORLAN_API Triangulation : public OCObject {
public:
    Triangulation() {}
    ~Triangulation() override;

    // On success *triangles is a new array of *count triples. When nothing
    // can be cut (see TriangulationStatus) both outputs are set empty: null
    // and 0.
    void TriangulePolygone(int n, TriNodePoint* nodes, int** triangles, int* count);
    // The same, answering a TriangulationStatus.
    int Triangulate(int n, TriNodePoint* nodes, int** triangles, int* count);
    void FreeTripleNodeIndex(int* triangles);

    bool IsPolygonClockwise(int n, TriNodePoint* nodes);
    bool IsPolygonCrossed(int n, TriNodePoint* nodes);

    static int GetFirstNode(int n, TriNodePoint* nodes);
    static int GetNextNode(int i, int n, TriNodePoint* nodes);
    static int GetPrevNode(int i, int n, TriNodePoint* nodes);
    static bool Intersect(int n, TriNodePoint* nodes, TriNodePoint* p, TriNodePoint* q, bool skipShared);
    static bool SegmentIntersect(OCPoint2D a, OCPoint2D b, OCPoint2D c, OCPoint2D d);
    static void RabatPolyDansXOY(int n, TriNodePoint* nodes, OCVector normal);
    static double AngleVecteur(double x, double y);
    static double AngleEntreVecteurs(double x1, double y1, double x2, double y2);
    static double MapAngleInPiMoinsPi(double a);
    static double MapAngleInZeroDeuxPi(double a);

private:
    bool IsPolygonConvex(int n, TriNodePoint* nodes);
    bool TriangulateConvex(int n, TriNodePoint* nodes, int** triangles, int* count);
    void Normalize(double* x, double* y);
    double Scalaire(double x1, double y1, double x2, double y2);
    bool PointInInterval(double v, double a, double b, bool strict, double eps);
    bool SegmentInSegment(double a1, double a2, double b1, double b2, bool strict);
};
