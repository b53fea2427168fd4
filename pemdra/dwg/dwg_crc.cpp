#include "dwg_crc.h"

#include <array>

namespace {

using Table = std::array<uint16_t, 256>;

// Tables[0] holds the check value of each byte value, so that a byte costs
// one lookup rather than eight shifts; Tables[k] the same byte followed by
// k zero bytes, so that eight bytes cost eight lookups and no chain of
// shifts from one byte to the next: every object of a DWG file is checked.
constexpr std::array<Table, 8> MakeTables() {
    std::array<Table, 8> tables{};
    for (unsigned value = 0; value < 256; ++value) {
        uint16_t crc = static_cast<uint16_t>(value);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        tables[0][value] = crc;
    }
    for (size_t k = 1; k < 8; ++k) {
        for (unsigned value = 0; value < 256; ++value) {
            const uint16_t before = tables[k - 1][value];
            tables[k][value] = static_cast<uint16_t>((before >> 8) ^ tables[0][before & 0xFF]);
        }
    }
    return tables;
}

constexpr std::array<Table, 8> Tables = MakeTables();

}  // namespace

uint16_t DwgCrc(std::span<const unsigned char> bytes, uint16_t seed) {
    uint16_t crc = seed;
    const unsigned char* p = bytes.data();
    size_t left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        // The eight bytes as one little-endian number, the check value
        // folded into its first two.
        uint64_t word = 0;
        for (int i = 7; i >= 0; --i) word = word << 8 | p[i];
        word ^= crc;
        crc = static_cast<uint16_t>(Tables[7][word & 0xFF] ^ Tables[6][(word >> 8) & 0xFF] ^
                                    Tables[5][(word >> 16) & 0xFF] ^ Tables[4][(word >> 24) & 0xFF] ^
                                    Tables[3][(word >> 32) & 0xFF] ^ Tables[2][(word >> 40) & 0xFF] ^
                                    Tables[1][(word >> 48) & 0xFF] ^ Tables[0][word >> 56]);
    }
    for (; left > 0; --left, ++p) crc = static_cast<uint16_t>((crc >> 8) ^ Tables[0][(crc ^ *p) & 0xFF]);
    return crc;
}
