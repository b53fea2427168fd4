// Record layouts that cross module boundaries: the DXF filter reads the
// pair, the table and the entity records' members directly, so the 32-bit layout is
// fixed and checked here at compile time.
#include <cstddef>

#include "dxf_entity.h"
#include "dxf_entity_block.h"
#include "dxf_entity_line.h"
#include "dxf_file.h"
#include "dxf_table.h"

#if defined(_WIN32) && !defined(_WIN64)

// offsetof on classes with a virtual destructor is conditionally supported;
// GCC lays them out as plain structs behind the vtable pointer, which is
// exactly what these checks pin down.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

static_assert(offsetof(DxfPair, code) == 4);
static_assert(offsetof(DxfPair, text) == 8);
static_assert(offsetof(DxfPair, integer) == 24);
static_assert(offsetof(DxfPair, real) == 32);
static_assert(sizeof(DxfPair) == 40);

static_assert(offsetof(DxfTable, type) == 4);
static_assert(offsetof(DxfTable, handle) == 8);
static_assert(offsetof(DxfTable, name) == 12);
static_assert(offsetof(DxfTable, flags) == 28);
static_assert(sizeof(DxfTable) == 32);

static_assert(offsetof(DxfTableLayer, linetype) == 32);
static_assert(offsetof(DxfTableLayer, color) == 48);
static_assert(offsetof(DxfTableLayer, plot) == 52);
static_assert(offsetof(DxfTableLayer, lineweight) == 56);
static_assert(offsetof(DxfTableLayer, plotStyleHandle) == 60);
static_assert(offsetof(DxfTableLayer, off) == 64);
static_assert(offsetof(DxfTableLayer, linetypeHandle) == 68);
static_assert(offsetof(DxfTableLayer, linetypeRecord) == 72);
static_assert(sizeof(DxfTableLayer) == 76);

static_assert(offsetof(DxfTableStyle, xdataState) == 32);
static_assert(offsetof(DxfTableStyle, fontFile) == 36);
static_assert(offsetof(DxfTableStyle, bigFontFile) == 52);
static_assert(offsetof(DxfTableStyle, fixedHeight) == 72);
static_assert(offsetof(DxfTableStyle, generationFlags) == 104);
static_assert(sizeof(DxfTableStyle) == 112);

static_assert(offsetof(DxfEntity, proxyDataIndex) == 4);
static_assert(offsetof(DxfEntity, type) == 8);
static_assert(offsetof(DxfEntity, handle) == 12);
static_assert(offsetof(DxfEntity, linetype) == 16);
static_assert(offsetof(DxfEntity, layer) == 32);
static_assert(offsetof(DxfEntity, elevation) == 48);
static_assert(offsetof(DxfEntity, color) == 76);
static_assert(offsetof(DxfEntity, proxyDataSize) == 84);
static_assert(offsetof(DxfEntity, extrusion) == 88);
static_assert(offsetof(DxfEntity, proxyData) == 120);
static_assert(offsetof(DxfEntity, ownerHandle) == 124);
static_assert(offsetof(DxfEntity, layout) == 128);
static_assert(offsetof(DxfEntity, layerHandle) == 144);
static_assert(offsetof(DxfEntity, ownerBlock) == 156);
static_assert(offsetof(DxfEntity, layerRecord) == 168);
static_assert(sizeof(DxfEntity) == 176);
static_assert(offsetof(DxfEntityLine, start) == 176);
static_assert(offsetof(DxfEntityLine, end) == 208);
static_assert(offsetof(DxfEntityBlock, xrefPath) == 172);
static_assert(offsetof(DxfEntityBlock, name) == 188);
static_assert(offsetof(DxfEntityBlock, basePoint) == 240);
static_assert(offsetof(DxfEntityBlock, flags) == 272);
static_assert(offsetof(DxfEntityBlock, entities) == 280);
static_assert(sizeof(DxfEntityBlock) == 304);

#pragma GCC diagnostic pop

#endif
