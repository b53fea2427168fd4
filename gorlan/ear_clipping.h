// Ear cutting of the active nodes of a polygon that does not cross itself,
// with the nodes indexed along a z-order curve so that the test of an ear
// looks only at the nodes near it. Internal to the library.
#pragma once

#include "triangulation.h"
#include "triangulation_budget.h"

enum class EarAnswer {
    Done,
    OverBudget,
    NoMemory,
};

// Writes into `triangles` (room for the active node count - 2 triples) the
// triangles of the polygon of the active nodes, each turning the way the
// polygon turns, and sets *count; marks the ear tips it cuts inactive.
// Every coordinate must be finite.
EarAnswer ClipEars(int n, TriNodePoint* nodes, int* triangles, int* count, TriangulationBudget* budget);
