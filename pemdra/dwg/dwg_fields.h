// Values read from a DWG bit reader straight into a record's fields: a
// bit and a raw byte as 0 to 255, a bit short sign-extended, doubles,
// points, texts and handles as read. Every read leaves its field alone
// once the reader has failed, so a run of fields is checked once, at its
// end. Internal to the library.
#pragma once

#include <cstdint>

#include "dwg_bit_reader.h"

struct DwgFields {
    DwgBitReader& in;

    void B(int32_t& field) {
        unsigned char bit = 0;
        if (in.GetB(&bit)) field = bit;
    }
    void RC(int32_t& field) {
        unsigned char byte = 0;
        if (in.GetRC(&byte)) field = byte;
    }
    void BS(int32_t& field) {
        int16_t value = 0;
        if (in.GetBS(&value)) field = value;
    }
    void BL(int32_t& field) { in.GetBL(&field); }
    void BD(double& field) { in.GetBD(&field); }
    void P3(OCPoint3D& field) { in.Get3BD(&field); }
    void P2(OCPoint2D& field) { in.Get2RD(&field); }
    void T(OCString& field) { in.GetT(&field); }
    // A handle reference with reference 0: an absolute handle.
    void H(uint32_t& field) { in.GetH(0, &field); }
};
