// The header-variables section of a DWG drawing read into the document's
// header record. Internal to the library.
#pragma once

#include <cstdint>

#include "dwg_read_context.h"

class DxfHeader;

void DwgReadHeaderVariables(DwgReadContext& read, DwgBitReader& in, DxfHeader& h);
