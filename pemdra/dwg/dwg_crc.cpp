#include "dwg_crc.h"

#include <array>

namespace {

// The check value of each byte value, so that a byte costs one lookup
// rather than eight shifts: the DWG files' objects are all checked.
constexpr std::array<uint16_t, 256> MakeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        uint16_t crc = static_cast<uint16_t>(value);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        table[value] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> Table = MakeTable();

}  // namespace

uint16_t DwgCrc(std::span<const unsigned char> bytes, uint16_t seed) {
    uint16_t crc = seed;
    for (unsigned char byte : bytes) crc = static_cast<uint16_t>((crc >> 8) ^ Table[(crc ^ byte) & 0xFF]);
    return crc;
}
