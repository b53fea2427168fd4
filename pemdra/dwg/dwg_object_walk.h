// The two walks over the objects of a DWG drawing (the block headers
// first, then every other object placed in its owner), and the steps
// around them. Internal to the library.
#pragma once

#include <cstdint>

#include "dwg_read_context.h"
#include "oc_string.h"

class DwgOwners;

// The classes section's records copied into the document's classes.
bool DwgCopyClasses(DwgReadContext& read);
// The block headers among the objects, into the document's blocks: the
// first walk, so that the second finds every owner.
bool DwgGetBlockHeaders(DwgReadContext& read);
// The second walk: every other object read into its record and placed,
// progress reported after each object.
bool DwgGetObjects(DwgReadContext& read);
// One object of the second walk.
bool DwgGetObjectA(DwgReadContext& read, const DwgObjectEntry& entry, DwgOwners& owners);
// The name of the BLOCK entity a block header names, when the map lists
// one that reads; empty otherwise.
OCString DwgBlockEntityName(DwgReadContext& read, uint32_t handle);
// An entity object the walk has no record for, named in the document's
// tally of kinds read through.
void DwgNoteSkippedEntity(DwgReadContext& read, const DwgObjectEntry& entry);
// The entity readers as the walk calls them (read.readEntity when set).
int DwgReadEntityObject(DwgReadContext& read, DwgBitReader& in, const DwgObjectEntry& entry, DxfEntity** entity);
