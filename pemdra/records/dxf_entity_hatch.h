// The hatch: its pattern, the definition lines of the pattern, its
// boundary paths (a polyline, or a chain of line, arc, elliptic-arc and
// spline edges) and its seed points. The file gives all of them as one flat
// stream in which the same codes mean different things depending on the
// sub-record being read: the hatch routes each pair to the sub-record that
// is open, and the first pair that sub-record refuses closes it.
//
// Every array is sized by a count the file announces, checked before
// anything is allocated; all the counts of one hatch together make at most
// as many entries as one count may ask (entriesMade), so that no stream of
// count pairs costs more. A value beyond its array stores nothing. The
// source handles of a boundary path are kept as numbers and never looked
// up: a handle that names nothing is data like any other.
#pragma once

#include <cstdint>

#include "dxf_entity.h"
#include "oc_object_list.h"

// One pattern definition line, opened by its 53.
class PEMDRA_API DxfHatchPatternLine : public OCObject {
public:
    int32_t dashIndex;     // the dash stored last; -1 before the first
    OCPoint2D basePoint;   // 43/44
    OCPoint2D offset;      // 45/46
    double* dashes;        // owned, dashCount entries: 49
    double angle;          // 53, radians
    int32_t dashCount;     // 79
    int32_t* entriesMade;  // not owned: the hatch's count of entries made

    DxfHatchPatternLine();
    ~DxfHatchPatternLine() override;
    DxfHatchPatternLine(const DxfHatchPatternLine&) = delete;
    DxfHatchPatternLine& operator=(const DxfHatchPatternLine&) = delete;
    virtual bool GetPair(DxfPair* pair);
};

// The vertices of a polyline boundary path.
class PEMDRA_API DxfHatchPolyline : public OCObject {
public:
    int32_t vertexIndex;   // the vertex the last 10 opened; -1 before the first
    OCPoint2D* vertices;   // owned, vertexCount entries: 10/20
    double* bulges;        // owned, vertexCount entries, 0.0 until a 42
    int32_t hasBulge;      // 72
    int32_t closed;        // 73
    int32_t vertexCount;   // 93
    int32_t* entriesMade;  // not owned: the hatch's count of entries made

    DxfHatchPolyline();
    ~DxfHatchPolyline() override;
    DxfHatchPolyline(const DxfHatchPolyline&) = delete;
    DxfHatchPolyline& operator=(const DxfHatchPolyline&) = delete;
    virtual bool GetPair(DxfPair* pair);
};

enum DxfHatchEdgeType {
    DxfHatchEdgeTypeLine = 1,
    DxfHatchEdgeTypeArc = 2,
    DxfHatchEdgeTypeEllipse = 3,
    DxfHatchEdgeTypeSpline = 4,
};

// One edge of an edge boundary path; the base takes no pair.
class PEMDRA_API DxfHatchEdge : public OCObject {
public:
    int32_t edgeType;  // 72: DxfHatchEdgeType

    DxfHatchEdge();
    ~DxfHatchEdge() override;
    virtual bool GetPair(DxfPair* pair);
};

class PEMDRA_API DxfHatchEdgeLine : public DxfHatchEdge {
public:
    OCPoint2D start;  // 10/20
    OCPoint2D end;    // 11/21

    DxfHatchEdgeLine();
    ~DxfHatchEdgeLine() override;
    bool GetPair(DxfPair* pair) override;
};

class PEMDRA_API DxfHatchEdgeArc : public DxfHatchEdge {
public:
    OCPoint2D center;          // 10/20
    double radius;             // 40
    double startAngle;         // 50, radians
    double endAngle;           // 51, radians
    int32_t counterClockwise;  // 73

    DxfHatchEdgeArc();
    ~DxfHatchEdgeArc() override;
    bool GetPair(DxfPair* pair) override;
};

class PEMDRA_API DxfHatchEdgeEllipse : public DxfHatchEdge {
public:
    OCPoint2D center;          // 10/20
    OCPoint2D majorAxis;       // 11/21: end of the major axis, relative to the centre
    double ratio;              // 40: minor to major axis
    double startAngle;         // 50, radians
    double endAngle;           // 51, radians
    int32_t counterClockwise;  // 73

    DxfHatchEdgeEllipse();
    ~DxfHatchEdgeEllipse() override;
    bool GetPair(DxfPair* pair) override;
};

class PEMDRA_API DxfHatchEdgeSpline : public DxfHatchEdge {
public:
    int32_t controlPointIndex;  // the control point the last 10 opened; -1 before the first
    int32_t knotIndex;          // the knot stored last; -1 before the first
    OCPoint2D* controlPoints;   // owned, controlPointCount entries: 10/20
    double* knots;              // owned, knotCount entries: 40
    double* weights;            // owned, controlPointCount entries, 1.0 until a 42 for its point
    int32_t rational;           // 73
    int32_t periodic;           // 74
    int32_t degree;             // 94
    int32_t knotCount;          // 95
    int32_t controlPointCount;  // 96
    int32_t* entriesMade;       // not owned: the hatch's count of entries made

    DxfHatchEdgeSpline();
    ~DxfHatchEdgeSpline() override;
    DxfHatchEdgeSpline(const DxfHatchEdgeSpline&) = delete;
    DxfHatchEdgeSpline& operator=(const DxfHatchEdgeSpline&) = delete;
    bool GetPair(DxfPair* pair) override;
};

// One boundary path, opened by its 92: a polyline when its type has bit
// value 2, else a chain of edges, each made by its 72.
class PEMDRA_API DxfHatchBoundaryPath : public OCObject {
public:
    int32_t sourceIndex;        // the source handle stored last; -1 before the first
    DxfHatchEdge* currentEdge;  // not owned: the edge of the last 72, in edges
    int32_t pathType;           // 92: bit value 2 for a polyline
    DxfHatchPolyline polyline;  // the vertices of a polyline path
    int32_t edgeCount;          // 93: the count the file gives, kept as read
    OCObjectList edges;         // owns its DxfHatchEdge items, one per 72, in file order
    int32_t sourceCount;        // 97
    uint32_t* sources;          // owned, sourceCount entries: 330 handles, never looked up
    int32_t* entriesMade;       // not owned: the hatch's count of entries made

    DxfHatchBoundaryPath();
    ~DxfHatchBoundaryPath() override;
    DxfHatchBoundaryPath(const DxfHatchBoundaryPath&) = delete;
    DxfHatchBoundaryPath& operator=(const DxfHatchBoundaryPath&) = delete;
    virtual bool GetPair(DxfPair* pair);
    // Gives this path and its polyline the hatch's count of entries made.
    void ShareEntriesMade(int32_t* made);

private:
    bool NewEdge(int32_t edgeType);
};

class PEMDRA_API DxfEntityHatch : public DxfEntity {
public:
    bool readingPatternLines;             // set by 78: pairs go to the open pattern line first
    bool readingBoundaryPaths;            // set by 91: pairs go to the open boundary path first
    bool readingSeedPoints;               // set by 98: 10 and 20 fill seed points
    int32_t patternLineIndex;             // the pattern line the last 53 opened; -1 before
    int32_t boundaryPathIndex;            // the path the last 92 opened; -1 before
    int32_t seedPointIndex;               // the seed point the last 10 opened; -1 before
    OCString patternName;                 // 2
    OCPoint3D elevationPoint;             // 10/20/30
    double patternScale;                  // 41
    double pixelSize;                     // 47
    double patternAngle;                  // 52, radians
    int32_t solidFill;                    // 70
    int32_t associative;                  // 71
    int32_t hatchStyle;                   // 75
    int32_t patternType;                  // 76
    int32_t patternDouble;                // 77
    int32_t patternLineCount;             // 78
    DxfHatchPatternLine* patternLines;    // owned, patternLineCount entries
    int32_t boundaryPathCount;            // 91
    DxfHatchBoundaryPath* boundaryPaths;  // owned, boundaryPathCount entries
    int32_t seedPointCount;               // 98
    OCPoint2D* seedPoints;                // owned, seedPointCount entries: 10/20
    int32_t entriesMade;                  // entries made by all the counts of the hatch

    DxfEntityHatch();
    ~DxfEntityHatch() override;
    bool GetEntity(DxfPair* pair) override;

private:
    bool SetPatternLineCount(int32_t count);
    bool SetBoundaryPathCount(int32_t count);
    bool SetSeedPointCount(int32_t count);
};
