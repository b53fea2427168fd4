/*
 * Cuts an object's extended data into per-application blocks and picks one out by handle.
 */
#include "dwg_extended_data.h"

bool DwgGetExtendedData(DwgBitReader& in, std::vector<DwgXdataBlock>* blocks) {
    blocks->clear();
    int16_t size = 0;
    while (in.GetBS(&size) && size != 0) {
        DwgXdataBlock block;
        // At 8 bits a byte, a size of 20 needs 160 bits left.
        if (!in.GetH(0, &block.application) || !DwgCountFits(in, size, 8)) return false;
        block.bytes.resize(size_t(size));
        if (!in.GetBytes(block.bytes.data(), block.bytes.size())) return false;
        blocks->push_back(std::move(block));
    }
    // A failed size read ends the loop too, not just a 0.
    return !in.Failed();
}

// The result points into blocks, valid while that vector is unchanged.
const DwgXdataBlock* DwgApplicationBlock(const std::vector<DwgXdataBlock>& blocks, uint32_t acad) {
    if (acad == 0) return blocks.empty() ? nullptr : &blocks.back();
    for (const DwgXdataBlock& block : blocks) {
        if (block.application == acad) return &block;
    }
    return nullptr;
}
