// DWG files built in the tests: the file header with its locators and
// check value, sections and objects framed with their sizes and check
// values and the object map; the objects' fields are written with the
// bit writer of dwg_test_bits.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dwg_test_bits.h"

namespace pemdra_test {

using DwgBytes = std::vector<unsigned char>;

void PutLittle(DwgBytes& bytes, size_t at, uint32_t value, int n);

struct DwgLocator {
    int number;
    int32_t seeker;
    int32_t size;
};

// A file header of that version with these locators and its check value.
DwgBytes DwgFileHeader(const char* version, const std::vector<DwgLocator>& locators, int16_t codePage = 30);
// A section: sentinel, size, data, check value, end sentinel.
DwgBytes DwgSection(const DwgBytes& data);
// An object's data framed by its size (a one-word modular short) and its
// check value.
DwgBytes DwgFramed(const DwgBytes& data);
// An object of that type (a one-byte bit short) and extraBytes zero bytes.
DwgBytes DwgObject(int16_t type, size_t extraBytes);
// A modular char: 7 bits a byte while more follow; the last byte holds 6
// bits and the sign (signed) or 7 bits (unsigned).
void PutModular(DwgBytes& out, int value, bool isSigned);
// One map chunk of these (handle delta, offset delta) pairs, then the
// closing empty chunk.
DwgBytes DwgObjectMap(const std::vector<std::pair<int, int>>& pairs);
// A whole file of that version: its header-variables section (none when
// empty), then the objects, each with its handle, listed by the map in
// rising handle order.
DwgBytes DwgDrawing(const char* version, const std::vector<std::pair<uint32_t, DwgBytes>>& objects,
                    const DwgBytes& headerVariables = {});

// An object's start as the table objects share it, after its type: for
// R2000 the size in bits (patched by the caller), the handle, no
// extended data, no reactors, the name and its three flags.
void TableStart(BitWriter& w, int version, unsigned handle, const std::string& name);

}  // namespace pemdra_test
