// The reader of the DWG VIEWPORT entity object, with the fields that the
// "ACAD" extended data of its MVIEW group holds. Internal to the library.
#pragma once

#include <cstdint>

#include "dwg_read_context.h"

class DxfEntityViewport;
class DxfPair;

// One item of a viewport's "ACAD" extended data, taken by its place in
// the MVIEW group: true when the item was taken.
bool DwgGetEntityViewportEx(DxfEntityViewport* viewport, const DxfPair* item, int* state, bool* collecting);
bool DwgGetEntityViewport(DwgReadContext& read, DwgBitReader& in, DxfEntityViewport* viewport);
