// The readers of the DWG symbol-table objects: the start every object
// shares (its handle and extended data), the table records (LAYER, LTYPE,
// STYLE, the block headers, APPID, UCS, VIEW, VPORT, DIMSTYLE, the
// viewport-entity headers) and the layer control's order. Internal to the
// library.
#pragma once

#include <cstdint>

#include "dwg_read_context.h"

class DxfEntityBlock;
class DxfTable;
class DxfTableAppid;
class DxfTableDimstyle;
class DxfTableLayer;
class DxfTableLtype;
class DxfTableStyle;
class DxfTableUcs;
class DxfTableView;
class DxfTableVport;

bool DwgGetObjectStart(DwgReadContext& read, DwgBitReader& in, uint32_t* handle, int32_t* reactors,
                       int32_t* handleBits);
bool DwgGetTableCommonData(DwgReadContext& read, DwgBitReader& in, DxfTable* record, int32_t* reactors,
                           int32_t* handleBits);
bool DwgSkipCommonHandles(DwgBitReader& in, uint32_t handle, int32_t reactors, int32_t handleBits);
bool DwgSkipCommonHandlesBefore(DwgBitReader& in, uint32_t handle, int32_t reactors, int32_t handleBits, int others);
bool DwgGetTableLayer(DwgReadContext& read, DwgBitReader& in, DxfTableLayer* layer);
bool DwgGetTableLtype(DwgReadContext& read, DwgBitReader& in, DxfTableLtype* ltype);
bool DwgGetTableStyle(DwgReadContext& read, DwgBitReader& in, DxfTableStyle* style);
bool DwgGetBlockHeader(DwgReadContext& read, DwgBitReader& in, DxfEntityBlock* block);
bool DwgGetLayerControl(DwgReadContext& read, DwgBitReader& in);
bool DwgPlaceLayer(DwgReadContext& read, DxfTableLayer* layer);
bool DwgGetTableAppid(DwgReadContext& read, DwgBitReader& in, DxfTableAppid* appid);
bool DwgGetTableUcs(DwgReadContext& read, DwgBitReader& in, DxfTableUcs* ucs);
bool DwgGetTableView(DwgReadContext& read, DwgBitReader& in, DxfTableView* view);
bool DwgGetTableVport(DwgReadContext& read, DwgBitReader& in, DxfTableVport* vport);
bool DwgGetTableDimstyle(DwgReadContext& read, DwgBitReader& in, DxfTableDimstyle* d);
bool DwgGetViewportEntityHeader(DwgReadContext& read, DwgBitReader& in);
void DwgFindAcadApplication(DwgReadContext& read);
