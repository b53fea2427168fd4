// The driver's small operations on the framework's counted objects and
// vertex sets: reference counting under the framework's lock, new ids, the
// copy-on-write step that gives a linestrip its natural connectivity, and
// the accessors the mesh actions read HEIDI's data through.
#pragma once

#include <cstdint>

#include "driver_lock.h"
#include "heidi_global.h"
#include "ht_geometry.h"
#include "ht_primitives.h"
#include "ht_rendition.h"

// One more reference, under the framework's count lock.
void AddCountedRef(HT_Counted* object);
// One reference less; the last one destroys the object (its destructor
// runs with the count lock free, as the framework's own release does).
void ReleaseCounted(HT_Counted* object);
// The framework's id counter plus one, stored and answered.
uint32_t NextHeidiObjectId(Heidi_Global& heidi);

const std::vector<int32_t>& VertexSetConnectivity(const HT_Vertex_Set_Data* data);
bool VertexSetIsNatural(const HT_Vertex_Set_Data* data);

// Makes the handle's data safe to write: data held once takes a new id (so
// every cache keyed by the old one is stale), shared data is replaced by
// its copy. Answers false when a needed copy cannot be made (the handle
// then keeps its data untouched).
bool MakeGeometryWritable(HT_Linestrip& linestrip);
// The writable step, then the natural linestrip connectivity.
bool LinestripMakeNatural(HT_Linestrip& linestrip);

// True when the value differs from the word: the line style against solid
// (0), the shading against flat (1).
inline bool HeidiValueDiffers(int32_t value, int32_t word) { return value != word; }

// The end of a mesh action's hold on the registry lock.
inline void RegistryUnlock(DriverLock& lock) { lock.Leave(); }

HT_RGB32 RenditionDrawingColor(const HT_Rendition& rendition);
HT_RGB32 RenditionContrastColor(const HT_Rendition& rendition);
