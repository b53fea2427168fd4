// What the DWG entity readers share, internal to the library: the work
// record of one entity object, carried from its common data to its common
// handle references, and the guard every count read from the file passes
// before it sizes an array or drives a loop.
#pragma once

#include <cstdint>
#include <vector>

#include "dwg_bit_reader.h"
#include "dwg_extended_data.h"
#include "dwg_read_context.h"
#include "dxf_entity_arrays.h"

struct DwgEntityCommon {
    int entityMode = 0;                 // 0 an owner handle follows, 1 paper space, 2 model space
    int32_t reactorCount = 0;           // reactor handle references that follow
    unsigned char byLayerLinetype = 0;  // R13/R14: 1 when no linetype handle follows
    unsigned char noLinks = 0;          // 1 when no previous and next entity handles follow
    unsigned char linetypeFlags = 0;    // R2000: 0 BYLAYER, 1 BYBLOCK, 2 CONTINUOUS, 3 a handle follows
    unsigned char plotStyleFlags = 0;   // R2000
    unsigned char lineweight = 0;       // R2000
    std::vector<DwgXdataBlock> xdata;   // the extended-data blocks of the entity, in order
    int32_t handleBits = 0;             // the object's size in bits: where its handle references start
};

// A new array of count entries for a record, once the count has been found
// to fit the object (entries of at least minBits bits each); null for 0.
template <class T>
bool DwgNewArray(DwgBitReader& in, int32_t count, int64_t minBits, T** array) {
    if (!DwgCountFits(in, count, minBits)) return false;
    if (!NewCountedArray(count, array)) {
        in.Fail();
        return false;
    }
    return true;
}

// A text kept whole, whatever its length (a bit short's worth at most).
inline bool DwgGetWholeText(DwgBitReader& in, OCString* out) {
    const uint64_t at = in.Position();
    int16_t length = 0;
    if (!in.GetBS(&length) || !DwgCountFits(in, length, 8) || !in.Seek(at)) return false;
    std::vector<char> text(size_t(length) + 1, '\0');
    if (!in.GetT(text.data(), text.size())) return false;
    *out = text.data();
    return true;
}

// The data every entity object starts with (its handle, extended data,
// mode, colour, linetype scale, visibility) into the record and common.
bool DwgGetEntityCommonData(DwgReadContext& read, DwgBitReader& in, DxfEntity* entity, DwgEntityCommon* common);
// The handle references every entity object ends with, read from where
// its size in bits says they start: owner, reactors, layer, linetype.
bool DwgGetEntityCommonHandles(DwgReadContext& read, DwgBitReader& in, DxfEntity* entity,
                               const DwgEntityCommon& common);
