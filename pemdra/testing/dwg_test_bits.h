// DWG data written in code as the bit reader reads it: bits most
// significant first, raw values little-endian, and the format's bit codes.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace pemdra_test {

struct BitWriter {
    std::vector<unsigned char> bytes;
    size_t bits = 0;

    BitWriter& Put(uint64_t value, int n) {
        for (int i = n - 1; i >= 0; --i, ++bits) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= static_cast<unsigned char>(0x80 >> (bits % 8));
        }
        return *this;
    }
    BitWriter& B(bool value) { return Put(value ? 1 : 0, 1); }
    BitWriter& RC(unsigned value) { return Put(value, 8); }
    BitWriter& RS(int16_t value) { return RC(uint16_t(value) & 0xFF).RC(uint16_t(value) >> 8); }
    BitWriter& RL(uint32_t value) {
        for (int i = 0; i < 4; ++i) RC((value >> (8 * i)) & 0xFF);
        return *this;
    }
    BitWriter& RD(double value) {
        const uint64_t raw = std::bit_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) RC((raw >> (8 * i)) & 0xFF);
        return *this;
    }
    BitWriter& BS(int16_t value) { return Put(0, 2).RS(value); }
    BitWriter& BL(int32_t value) { return Put(0, 2).RL(uint32_t(value)); }
    BitWriter& BD(double value) { return Put(0, 2).RD(value); }
    BitWriter& BD3(double x, double y, double z) { return BD(x).BD(y).BD(z); }
    BitWriter& RD2(double x, double y) { return RD(x).RD(y); }
    // A default double that keeps its default.
    BitWriter& DDKept() { return Put(0, 2); }
    // A handle reference of that code with its value in one byte (none for 0).
    BitWriter& H(unsigned code, unsigned value) {
        if (value == 0) return RC(code << 4);
        return RC(code << 4 | 1).RC(value);
    }
    BitWriter& T(const std::string& text) {
        BS(int16_t(text.size()));
        for (char c : text) RC(static_cast<unsigned char>(c));
        return *this;
    }
    // Writes value as a raw long over the 32 bits from bit position at.
    void PatchRL(size_t at, uint32_t value) {
        for (int i = 0; i < 32; ++i) {
            const size_t bit = at + size_t(i);
            const unsigned char mask = static_cast<unsigned char>(0x80 >> (bit % 8));
            if ((value >> (8 * (i / 8) + 7 - i % 8)) & 1) {
                bytes[bit / 8] |= mask;
            } else {
                bytes[bit / 8] &= static_cast<unsigned char>(~mask);
            }
        }
    }
};

}  // namespace pemdra_test
