// An independent check of a polygon triangulation: every index in range,
// as many triangles as a simple polygon needs, each turning the way the
// polygon turns, their areas adding up to the polygon's shoelace area, no
// two overlapping and each lying inside the polygon.
#pragma once

#include <string>
#include <vector>

#include "triangulation.h"

struct Pt {
    double x, y;
};

// Nodes with ids equal to their positions, all active.
std::vector<TriNodePoint> MakeNodes(const std::vector<Pt>& polygon);

double ShoelaceArea(const std::vector<Pt>& polygon);  // signed, positive counter-clockwise

// Empty when the triangles are a valid triangulation of the simple polygon;
// otherwise what is wrong with them.
std::string CheckTriangulation(const std::vector<Pt>& polygon, const int* triangles, int count);

// Empty when every index lies in 0 .. n - 1 and there are at most n - 2
// triangles (null with 0 allowed): what is asked of any input.
std::string CheckIndices(int n, const int* triangles, int count);
