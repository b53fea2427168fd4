// The plane geometry the DXF filter's converters share, free of any host:
// the angle routines, the segment counts from the import precision, the
// colour table of the AutoCAD Color Index, the arbitrary-axis rule that
// turns an entity's extrusion direction into a matrix, the clipping of
// points and segments to a paper-space viewport's rectangle, and the
// standard view of a view direction.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "oc_matrice.h"
#include "oc_point.h"

constexpr double DxfPi = 3.14159265358979323846;

// A point or vector of the conversion: plain doubles, so that the many
// points of a large drawing cost no calls into the geometry library.
struct DxfVec {
    double x = 0, y = 0, z = 0;
};

inline DxfVec ToVec(const OCPoint3D& p) { return {p.x, p.y, p.z}; }
// The row vector (x, y, z, 1) times m, its first three components.
inline DxfVec Apply(const OCMatrice& m, const DxfVec& p) {
    const double(&a)[4][4] = m.m;
    return {p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0],
            p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1],
            p.x * a[0][2] + p.y * a[1][2] + p.z * a[2][2] + a[3][2]};
}
// True when every coordinate is finite and within a float's range, as the
// host stores them.
inline bool FitsScene(const DxfVec& p) {
    const double limit = 3.0e38;
    return std::fabs(p.x) < limit && std::fabs(p.y) < limit && std::fabs(p.z) < limit;
}

// The direction of (x2 - x1, y2 - y1) in (-pi, pi]; -pi/2 for equal points.
double AngleOf(double x1, double y1, double x2, double y2);
// The polar angle of the vector (x, y) in (-pi, pi]; 0 for the zero vector.
double Atan2Of(double x, double y);
// The angle brought into (-pi, pi]; a value that is not finite stays so.
double NormalizeAngle(double a);

// Segments of a full circle and the fewest points of any arc, from the
// "precision" setting: 5 gives 20 and 3, 0 gives 5 and 3, 10 gives 36 and 6.
struct DxfSegmentCounts {
    int32_t segments = 20;
    int32_t minorSegments = 3;
    // The precision is held to -1..100: below, a circle would get no
    // segments (or a negative count), above, millions of points.
    static DxfSegmentCounts FromPrecision(int32_t precision);
};

// The colour of an index of the AutoCAD Color Index as 0x00BBGGRR;
// indices outside 0..255 give black.
uint32_t AciColour(int32_t index);

// The arbitrary-axis matrix of an extrusion direction: a row vector p
// becomes p.x Ax + p.y Ay + p.z N. The identity for (0, 0, 1) and for a
// direction of no length (which gives no plane).
OCMatrice ExtrusionMatrix(const DxfVec& direction);

// A paper-space viewport's rectangle on the sheet.
struct DxfClipRect {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // True when the point lies inside (edges included).
    bool Holds(const DxfVec& p) const;
    // Cuts the segment a-b to the rectangle, moving its ends along it (z
    // unchanged); false when nothing of it remains.
    bool Clip(DxfVec& a, DxfVec& b) const;
};

// The standard view of a view direction: (0, 0, 1) 1, (1, 0, 0) 2,
// (0, -1, 0) 3, (0, 0, -1) 6, (-1, 0, 0) 7, (0, 1, 0) 8; 4 for any other.
uint32_t StandardViewOf(const DxfVec& direction);
// The viewer's azimuth and elevation (from +Z) of a direction from the
// target to the eye; a direction straight up or down looks with +Y up.
void ViewAnglesOf(const DxfVec& toEye, double* azimuth, double* elevation);

// The points of a polyline's bulge segment from p1 to p2 (the bulge is
// the tangent of a quarter of the included angle, positive turning
// counter-clockwise), after p1 and ending with p2 itself: at least
// minorSegments - 1 steps, more as the arc sweeps more of a circle of the
// given segments. z runs evenly from p1's to p2's.
// The points are appended to out (the ends are taken by value, so they
// may be points of out itself); their number is returned.
int32_t BulgeArcPoints(DxfVec p1, DxfVec p2, double bulge, int32_t segments, int32_t minorSegments,
                       std::vector<DxfVec>& out);
// The number of points BulgeArcPoints gives for the bulge, known before
// any is made.
int32_t BulgeArcSteps(double bulge, int32_t segments, int32_t minorSegments);
