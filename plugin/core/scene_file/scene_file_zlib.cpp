#include "scene_file_zlib.h"

#include <zlib.h>

#include "load_budget.h"
#include "resize_or_fail.h"

bool CompressBlock(const void* data, uint32_t length, std::vector<uint8_t>& out) {
    uLong bound = compressBound(uLong(length));
    if (bound < length) return false;  // past what zlib can address here
    if (!ResizeOrFail(out, bound)) return false;
    uLongf written = bound;
    if (compress(out.data(), &written, static_cast<const Bytef*>(data), uLong(length)) != Z_OK) return false;
    out.resize(written);
    return true;
}

uint64_t MaxInflatedLength(uint32_t length) { return uint64_t(length) * 1032 + 1032; }

bool UncompressBlock(const uint8_t* data, uint32_t length, uint64_t capacity, std::vector<uint8_t>& out) {
    uint64_t room = capacity < MaxInflatedLength(length) ? capacity : MaxInflatedLength(length);
    const uint64_t left = LoadBudgetLeft();
    if (room > left) room = left;
    // zlib counts in uLong and the block has one spare byte: held below both
    // limits, so that the size cannot wrap in a 32-bit build.
    if (room > UINT32_MAX - 1) room = UINT32_MAX - 1;
    if (room > SIZE_MAX - 1) room = SIZE_MAX - 1;
    if (!ResizeOrFail(out, size_t(room) + 1)) return false;  // one spare byte: zlib never gets a null buffer
    uLongf written = uLongf(room);
    int result = uncompress(out.data(), &written, data, uLong(length));
    out.resize(result == Z_OK ? size_t(written) : 0);
    return result == Z_OK && ChargeLoad(written);
}
