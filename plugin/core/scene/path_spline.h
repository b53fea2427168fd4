// The curve of a camera path: a parametric spline under tension through
// the path points, parametrised by the length of the polygon through them
// (Cline's curve fit with tension factor 1, in three coordinates).
//
// The caller allocates n + 1 coefficient triples; triple j + 1 belongs to
// point j and triple 0 is unused. Only x, y, z of the points are read.
#pragma once

#include "mesh_records.h"

// Makes consecutive points distinct (an exact repeat is moved by (1, 1, 1),
// or by one float step in a coordinate whose floats lie further apart,
// which changes the caller's points), fills the n triples and *length with
// the polygon's length; with two points the triples are zero and *length
// is left as it was. Fewer than two points make no curve: nothing is read
// or written.
void PathSplineCoefficients(int n, MeshVertex* points, float (*coefficients)[3], float* length);

// The curve point for t in [0, 1] (0 the first point, 1 the last) in x, y,
// z of *point. *interval receives the segment evaluated: 2 for the first,
// k + 1 for the one that ends at point k. A negative t gives the first point.
// A single point is the whole path at every t (a still camera); with no
// point *point is left as it was.
void PathSplinePoint(int n, const MeshVertex* points, const float (*coefficients)[3], float length, float t,
                     MeshVertex* point, int* interval);
