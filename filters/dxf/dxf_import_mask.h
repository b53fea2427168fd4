// What the DXF filter keeps of a drawing when it reads it: the DIMSTYLE,
// LAYER, LTYPE, STYLE, UCS and VPORT tables, the blocks with the entities
// the filter draws, and MLINESTYLE objects (the reading library's object
// mask: a table at its type + 3, an entity at its mask bit).
#pragma once

#include <cstdint>

constexpr uint64_t DxfImportMask = 0x0107F2CFFFCF17C1ull;
