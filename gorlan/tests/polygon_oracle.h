// Independent checks of a polygon triangulation: every index in range, as
// many triangles as a simple polygon needs, each turning the way the
// polygon turns, their areas adding up to the polygon's shoelace area, no
// two overlapping and each lying inside the polygon.
#pragma once

#include <string>
#include <vector>

#include "polygon_shapes.h"
#include "triangulation.h"

using Pt = polygon_shapes::Point;

// Nodes with ids equal to their positions, all active.
std::vector<TriNodePoint> MakeNodes(const std::vector<Pt>& polygon);

double ShoelaceArea(const std::vector<Pt>& polygon);  // signed, positive counter-clockwise

// Empty when the triangles are a valid triangulation of the simple polygon;
// otherwise what is wrong with them.
std::string CheckTriangulation(const std::vector<Pt>& polygon, const int* triangles, int count);

// Empty when every index lies in 0 .. n - 1 and there are at most n - 2
// triangles (null with 0 allowed): what is asked of any input.
std::string CheckIndices(int n, const int* triangles, int count);

// The same verdict for large polygons, and for polygons whose holes are
// joined by bridges (nodes with equal ids are one point), in time linear
// in the size: as many triangles as nodes less 2, none turning against
// the polygon, their edges, taken by the ids of their ends, cancelling in
// pairs down to the outline's own (so that every point of the plane is
// covered as often as the outline winds round it: once inside, never
// outside), and their areas adding up to the outline's.
std::string CheckTiling(const std::vector<Pt>& polygon, const std::vector<int>& ids, const int* triangles, int count);
