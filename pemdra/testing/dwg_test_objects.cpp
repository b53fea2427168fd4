/*
 * Builds DWG files in memory from the inside out: objects are framed with size and check value,
 * laid end to end in a body, and their file offsets become the deltas of the object map. The file
 * header is made last, because its locators need the finished positions and sizes, yet it goes
 * first in the file. That works because its length depends on the number of locators alone.
 * Numbers are little-endian except the map's chunk sizes and check values, which go high byte
 * first.
 */
#include "dwg_test_objects.h"

#include <algorithm>
#include <cstring>

#include "dwg_crc.h"

namespace pemdra_test {

// Overwrites in place, so bytes must already reach at + n, and n is at most 4. The value 0x1234
// with n = 2 is stored as 34 12.
void PutLittle(DwgBytes& bytes, size_t at, uint32_t value, int n) {
    for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

DwgBytes DwgFileHeader(const char* version, const std::vector<DwgLocator>& locators, int16_t codePage) {
    // 25 fixed bytes, 9 for each locator (number 1, seeker 4, size 4) and 2 for the check value:
    // two locators make 45.
    DwgBytes bytes(25 + 9 * locators.size() + 2, 0);
    std::memcpy(bytes.data(), version, 6);
    bytes[11] = 7;  // maintenance release, read for AC1014 only
    PutLittle(bytes, 19, uint16_t(codePage), 2);
    PutLittle(bytes, 21, uint32_t(locators.size()), 4);
    for (size_t i = 0; i < locators.size(); ++i) {
        bytes[25 + 9 * i] = static_cast<unsigned char>(locators[i].number);
        PutLittle(bytes, 26 + 9 * i, uint32_t(locators[i].seeker), 4);
        PutLittle(bytes, 30 + 9 * i, uint32_t(locators[i].size), 4);
    }
    static const uint16_t masks[7] = {0, 0, 0, 0xA598, 0x8101, 0x3CC4, 0x8461};
    const size_t end = bytes.size() - 2;
    // Runs over all that precedes it, so the fields must be filled in first; the mask is chosen by
    // the locator count.
    const uint16_t crc = DwgCrc(std::span<const unsigned char>(bytes).first(end), 0) ^
                         (locators.size() < 7 ? masks[locators.size()] : 0);
    PutLittle(bytes, end, crc, 2);
    return bytes;
}

DwgBytes DwgSection(const DwgBytes& data) {
    // The fill value stays in the 16 bytes at each end as the sentinels. Ten bytes of data make a
    // section of 48.
    DwgBytes bytes(16 + 4 + data.size() + 2 + 16, 0xAA);
    PutLittle(bytes, 16, uint32_t(data.size()), 4);
    std::copy(data.begin(), data.end(), bytes.begin() + 20);
    const uint16_t crc = DwgCrc(std::span<const unsigned char>(bytes).subspan(16, 4 + data.size()), 0xC0C1);
    PutLittle(bytes, 20 + data.size(), crc, 2);
    return bytes;
}

DwgBytes DwgFramed(const DwgBytes& data) {
    DwgBytes object;
    // The size as a modular short: 15 bits a word.
    size_t size = data.size();
    do {
        // Low 15 bits first, the top bit saying that another word follows: 0x8001 becomes 01 80 01
        // 00. A size of 0 still writes one word.
        const size_t word = size & 0x7FFF;
        size >>= 15;
        object.push_back(static_cast<unsigned char>(word));
        object.push_back(static_cast<unsigned char>((word >> 8) | (size ? 0x80 : 0)));
    } while (size);
    object.insert(object.end(), data.begin(), data.end());
    // The check value covers the size words as well as the data.
    const uint16_t crc = DwgCrc(object, 0xC0C1);
    object.push_back(static_cast<unsigned char>(crc));
    object.push_back(static_cast<unsigned char>(crc >> 8));
    return object;
}

DwgBytes DwgObject(int16_t type, size_t extraBytes) {
    // Bit-short code 01, then the type as one byte, across two bytes.
    DwgBytes data(2 + extraBytes, 0);
    // Type 19 gives 44 C0, the bits 01 00010011 and six zeros. One byte holds the type, so it must
    // be below 256.
    data[0] = static_cast<unsigned char>(0x40 | (uint16_t(type) >> 2));
    data[1] = static_cast<unsigned char>((type & 3) << 6);
    return DwgFramed(data);
}

void PutModular(DwgBytes& out, int value, bool isSigned) {
    unsigned magnitude = unsigned(value < 0 ? -value : value);
    // A signed value leaves bit 0x40 of its last byte for the sign, so 64 takes two bytes, C0 00,
    // where unsigned it takes one.
    const unsigned lastBits = isSigned ? 0x3F : 0x7F;
    while (magnitude > lastBits) {
        out.push_back(static_cast<unsigned char>(0x80 | (magnitude & 0x7F)));
        magnitude >>= 7;
    }
    out.push_back(static_cast<unsigned char>(magnitude | (value < 0 ? 0x40 : 0)));
}

DwgBytes DwgObjectMap(const std::vector<std::pair<int, int>>& pairs) {
    DwgBytes chunk = {0, 0};
    for (auto [handle, offset] : pairs) {
        PutModular(chunk, handle, false);
        PutModular(chunk, offset, true);
    }
    // The size counts its own two bytes, and has one byte here, so a chunk must stay below 256
    // bytes.
    chunk[1] = static_cast<unsigned char>(chunk.size());
    DwgBytes map = chunk;
    uint16_t crc = DwgCrc(chunk, 0xC0C1);
    map.push_back(static_cast<unsigned char>(crc >> 8));
    map.push_back(static_cast<unsigned char>(crc));
    const DwgBytes last = {0, 2};
    crc = DwgCrc(last, 0xC0C1);
    map.insert(map.end(), last.begin(), last.end());
    map.push_back(static_cast<unsigned char>(crc >> 8));
    map.push_back(static_cast<unsigned char>(crc));
    return map;
}

DwgBytes DwgDrawing(const char* version, const std::vector<std::pair<uint32_t, DwgBytes>>& objects,
                    const DwgBytes& headerVariables) {
    const size_t locatorCount = headerVariables.empty() ? 1 : 2;
    DwgBytes body;
    // Where the body begins; locatorCount must match the locators pushed below or the offsets in
    // the file are off.
    const size_t start = 25 + 9 * locatorCount + 2;
    std::vector<DwgLocator> locators;
    if (!headerVariables.empty()) {
        const DwgBytes section = DwgSection(headerVariables);
        locators.push_back({0, int32_t(start), int32_t(section.size())});
        body = section;
    }
    std::vector<std::pair<uint32_t, int>> offsets;
    for (const auto& [handle, object] : objects) {
        offsets.emplace_back(handle, int(start + body.size()));
        body.insert(body.end(), object.begin(), object.end());
    }
    // Rising handles keep the handle deltas from going negative, as the map writes them unsigned;
    // offsets may fall and are signed.
    std::sort(offsets.begin(), offsets.end());
    std::vector<std::pair<int, int>> deltas;
    int handle = 0, offset = 0;
    for (auto [h, o] : offsets) {
        // Handles 5 at offset 100 and 7 at 60 give (5, 100) and (2, -40).
        deltas.emplace_back(int(h) - handle, o - offset);
        handle = int(h);
        offset = o;
    }
    const DwgBytes map = DwgObjectMap(deltas);
    locators.push_back({2, int32_t(start + body.size()), int32_t(map.size())});
    body.insert(body.end(), map.begin(), map.end());
    DwgBytes file = DwgFileHeader(version, locators);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void TableStart(BitWriter& w, int version, unsigned handle, const std::string& name) {
    // The zero holds the place of the size in bits. H writes one byte of value, so handle must be
    // below 256.
    if (version == 15) w.RL(0);
    w.H(0, handle).Put(2, 2);  // no extended data
    if (version != 15) w.RL(0);
    w.Put(2, 2);  // no reactors
    w.T(name).Put(0, 1).Put(2, 2).Put(0, 1);
}

}  // namespace pemdra_test
