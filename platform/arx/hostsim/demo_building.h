// The drawing that ships with the project: a small building made in code,
// so that the demo and the tests need nothing from outside. Walls of 3D
// faces on layer "Walls", a roof on "Roof", a terrace outline of closed
// polylines with arcs and circles on "Site", a column block inserted along
// the front on "Columns", and a text on "Text"; saved with a view from the
// south-west and above.
#pragma once

#include <memory>

#include "acdb.h"

// Its extents: 0 .. 12 along x, 0 .. 8 along y, 0 .. 6 up.
constexpr double DemoLength = 12.0, DemoDepth = 8.0, DemoWallHeight = 4.0, DemoRidgeHeight = 6.0;

std::unique_ptr<AcDbDatabase> MakeDemoBuilding();
