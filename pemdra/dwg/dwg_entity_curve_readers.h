// The readers of the DWG entity objects made of many points: the old-style
// polylines and their vertices, light-weight polylines, splines,
// multilines and raster images. Internal to the library.
#pragma once

#include <cstdint>

#include "dwg_read_context.h"

class DxfEntityPolyline;
class DxfEntityVertex;
class DxfEntityLWpolyline;
class DxfEntitySpline;
class DxfEntityMline;
class DxfEntityImage;

// kind 1 2D, 2 3D, 3 polyface mesh, 4 polygon mesh.
bool DwgGetEntityPolyline(DwgReadContext& read, DwgBitReader& in, DxfEntityPolyline* polyline, int kind);
// kind 1 2D, 2 3D, 3 mesh, 4 polyface, 5 polyface face.
bool DwgGetEntityVertex(DwgReadContext& read, DwgBitReader& in, DxfEntityVertex* vertex, int kind);
bool DwgGetEntityLWpolyline(DwgReadContext& read, DwgBitReader& in, DxfEntityLWpolyline* polyline);
bool DwgGetEntitySpline(DwgReadContext& read, DwgBitReader& in, DxfEntitySpline* spline);
bool DwgGetEntityMline(DwgReadContext& read, DwgBitReader& in, DxfEntityMline* mline);
bool DwgGetEntityImage(DwgReadContext& read, DwgBitReader& in, DxfEntityImage* image);
