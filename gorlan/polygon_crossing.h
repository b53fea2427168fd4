// Whether the closed outline of a node array crosses itself, by the rule
// of Triangulation::IsPolygonCrossed (two edges meet that share no end
// point id), found through a grid instead of comparing every pair of
// edges. Internal to the library.
#pragma once

#include "triangulation.h"
#include "triangulation_budget.h"

enum class CrossingAnswer {
    None,        // no two edges meet
    Crossed,     // two edges that share no end point id meet
    OverBudget,  // too many edges pass close together for the budget
    NoMemory,
};

// Over the edges (i, i + 1 mod n) of the whole array, active nodes or not.
// Every coordinate must be finite.
CrossingAnswer FindCrossing(int n, const TriNodePoint* nodes, TriangulationBudget* budget);
