/*
 * Continues a 16-bit CRC from seed, low bit first, so split runs can be chained.
 */
#include "dwg_crc.h"

uint16_t DwgCrc(std::span<const unsigned char> bytes, uint16_t seed) {
    uint16_t crc = seed;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}
