// The entity objects of a DWG drawing read into the library's entity
// records: the choice of record by object type, the data every entity
// object starts with and the handle references it ends with, and one
// reader for each simple entity (lines, curves, points, faces, inserts,
// the block entity and the ACIS solids). Each reader reads the common
// data, its own fields and the common handle references of one entity
// object into the record given, true when every read succeeded; the
// reader is bounded by the object's data, and counts from the file are
// checked against the bits the object has left before anything is
// allocated. Internal to the library.
#pragma once

#include <cstdint>

#include "dwg_entity_common.h"
#include "dwg_read_context.h"
#include "pemdra_api.h"

class DxfEntity;
class DxfEntityLine;
class DxfEntityArc;
class DxfEntityCircle;
class DxfEntityPoint;
class DxfEntityEllipse;
class DxfEntityRay;
class DxfEntityXline;
class DxfEntitySolid;
class DxfEntityTrace;
class DxfEntity3Dface;
class DxfEntityInsert;
class DxfEntityBlock;
class DxfEntityAcis;

// The DWG type an entity object is read as: its own, or for a class type
// the fixed type of the class's record name; -1 for none.
int DwgEntityObjectType(DwgReadContext& read, const DwgObjectEntry& entry);
// An entity object (its type read, the reader standing after it) made
// into a new record of its kind: 1 with *entity set and owned by the
// caller, 2 for a type not read as an entity (skipped), 0 when the read
// failed. The BLOCK entity (type 4) comes back as its block record for the
// caller to merge with the block its header made.
PEMDRA_API int DwgGetEntityObject(DwgReadContext& read, DwgBitReader& in, const DwgObjectEntry& entry,
                                  DxfEntity** entity);
bool DwgGetEntityLine(DwgReadContext& read, DwgBitReader& in, DxfEntityLine* line);
bool DwgGetEntityArc(DwgReadContext& read, DwgBitReader& in, DxfEntityArc* arc);
bool DwgGetEntityCircle(DwgReadContext& read, DwgBitReader& in, DxfEntityCircle* circle);
bool DwgGetEntityPoint(DwgReadContext& read, DwgBitReader& in, DxfEntityPoint* point);
bool DwgGetEntityEllipse(DwgReadContext& read, DwgBitReader& in, DxfEntityEllipse* ellipse);
bool DwgGetEntityRay(DwgReadContext& read, DwgBitReader& in, DxfEntityRay* ray);
bool DwgGetEntityXline(DwgReadContext& read, DwgBitReader& in, DxfEntityXline* xline);
bool DwgGetEntitySolid(DwgReadContext& read, DwgBitReader& in, DxfEntitySolid* solid);
bool DwgGetEntityTrace(DwgReadContext& read, DwgBitReader& in, DxfEntityTrace* trace);
bool DwgGetEntity3Dface(DwgReadContext& read, DwgBitReader& in, DxfEntity3Dface* face);
bool DwgGetEntityInsert(DwgReadContext& read, DwgBitReader& in, DxfEntityInsert* insert, bool minsert);
bool DwgGetEntityBlock(DwgReadContext& read, DwgBitReader& in, DxfEntityBlock* block);
// 3DSOLID, BODY and REGION alike.
bool DwgGetEntityAcis(DwgReadContext& read, DwgBitReader& in, DxfEntityAcis* solid);
