// The extended data of a DWG object, as every object reader takes it:
// blocks of a size, an application handle and that many bytes, up to a
// size of 0. Internal to the library.
#pragma once

#include <cstdint>
#include <vector>

#include "dwg_bit_reader.h"

// One extended-data block of an object: its application's handle and its
// bytes.
struct DwgXdataBlock {
    uint32_t application = 0;
    std::vector<unsigned char> bytes;
};

// Every block of the object, in order, into blocks (cleared first); each
// size is checked against the object's data before its bytes are taken.
// False, the reader failed, when a block does not fit.
bool DwgGetExtendedData(DwgBitReader& in, std::vector<DwgXdataBlock>* blocks);
// The block of the application whose handle is acad; when acad is 0 (the
// drawing lists no APPID "ACAD"), the last block. Null when there is none.
const DwgXdataBlock* DwgApplicationBlock(const std::vector<DwgXdataBlock>& blocks, uint32_t acad);
