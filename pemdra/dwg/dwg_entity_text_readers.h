// The readers of the DWG entity objects that carry text: TEXT, ATTRIB,
// ATTDEF, MTEXT, SHAPE, the seven dimension kinds, LEADER and TOLERANCE.
// Internal to the library.
#pragma once

#include <cstdint>

#include "dwg_read_context.h"

class DxfEntityText;
class DxfEntityAttrib;
class DxfEntityAttdef;
class DxfEntityMtext;
class DxfEntityShape;
class DxfEntityDimension;
class DxfEntityLeader;
class DxfEntityTolerance;

bool DwgGetEntityText(DwgReadContext& read, DwgBitReader& in, DxfEntityText* text);
bool DwgGetEntityAttrib(DwgReadContext& read, DwgBitReader& in, DxfEntityAttrib* attrib);
bool DwgGetEntityAttdef(DwgReadContext& read, DwgBitReader& in, DxfEntityAttdef* attdef);
bool DwgGetEntityMtext(DwgReadContext& read, DwgBitReader& in, DxfEntityMtext* mtext);
bool DwgGetEntityShape(DwgReadContext& read, DwgBitReader& in, DxfEntityShape* shape);
// kind 1 to 7: ordinate, linear, aligned, angular 3-point, angular
// 2-line, radius, diameter.
bool DwgGetEntityDimension(DwgReadContext& read, DwgBitReader& in, DxfEntityDimension* dimension, int kind);
bool DwgGetEntityLeader(DwgReadContext& read, DwgBitReader& in, DxfEntityLeader* leader);
bool DwgGetEntityTolerance(DwgReadContext& read, DwgBitReader& in, DxfEntityTolerance* tolerance);
