// Hand-made DWG entity objects for the entity readers' tests: the common
// data of each version, the fields a test writes, the common handle
// references, and a reader's answer on them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dwg_entity_probe.h"
#include "dwg_test_bits.h"
#include "dxf_entity.h"

namespace dwg_entity_test {

using pemdra_test::BitWriter;
using Bytes = std::vector<unsigned char>;

constexpr uint32_t Self = 0x40;      // the entity's handle
constexpr uint32_t Layer = 0x10;     // its layer
constexpr uint32_t Linetype = 0x14;  // its linetype, when it names one

// The common data of a hand-made entity.
struct Common {
    int version;
    int mode;  // 0 an owner follows, 1 paper space, 2 model space
    int reactors;
    int linetypeFlags;     // R2000
    bool byLayerLinetype;  // R13/R14
    bool noLinks;
    int16_t color = 256;
    std::vector<Bytes> xdata;  // extended-data blocks, in order

    Common(int version_ = 15, int mode_ = 2, int reactors_ = 0, int linetypeFlags_ = 0, bool byLayer = true,
           bool noLinks_ = true)
        : version(version_),
          mode(mode_),
          reactors(reactors_),
          linetypeFlags(linetypeFlags_),
          byLayerLinetype(byLayer),
          noLinks(noLinks_) {}
};

// An entity object of that type: its common data, the fields fields()
// writes, its common handle references and the handles handles() writes;
// its size in bits is patched in where the version keeps it.
struct Object {
    BitWriter w;
    Common common;
    size_t sizeAt = 0;
    size_t handlesAt = 0;

    Object(int16_t type, const Common& c) : common(c) {
        w.BS(type);
        if (c.version == 15) sizeAt = w.bits, w.RL(0);
        w.H(0, Self);
        for (const Bytes& block : c.xdata) {
            w.BS(int16_t(block.size())).H(5, 0x12);
            for (unsigned char b : block) w.RC(b);
        }
        w.BS(0).B(false);  // no more extended data, no graphics
        if (c.version != 15) sizeAt = w.bits, w.RL(0);
        w.Put(unsigned(c.mode), 2).BL(c.reactors);
        if (c.version != 15) w.B(c.byLayerLinetype);
        w.B(c.noLinks).BS(c.color).Put(1, 2);  // linetype scale 1.0
        if (c.version == 15) w.Put(unsigned(c.linetypeFlags), 2).Put(0, 2);
        w.Put(2, 2);  // visible
        if (c.version == 15) w.RC(0);
    }
    // Ends the fields and writes the common handle references.
    Object& Handles() {
        handlesAt = w.bits;
        w.PatchRL(sizeAt, uint32_t(w.bits));
        if (common.mode == 0) w.H(4, 0x30);  // the owner
        // At most 8 reactors are written, whatever the count says.
        for (int i = 0; i < std::min(common.reactors, 8); ++i) w.H(4, 0x31 + i);
        w.H(3, 0);  // extended dictionary
        const bool version15 = common.version == 15;
        if (!version15) w.H(5, Layer);
        if (!version15 && !common.byLayerLinetype) w.H(5, Linetype);
        if (!common.noLinks) w.H(4, 0x3E).H(4, 0x42);
        if (version15) w.H(5, Layer);
        if (version15 && common.linetypeFlags == 3) w.H(5, Linetype);
        return *this;
    }
};

// Reads bytes as an entity object of that version: GetEntityObject's
// answer, the record in *entity.
template <class T>
int Read(int version, const Bytes& bytes, std::unique_ptr<DxfEntity>* holder, T** entity,
         const std::vector<std::string>& classes = {}) {
    const int result = DwgEntityProbe::ReadData(version, bytes, holder, classes);
    *entity = dynamic_cast<T*>(holder->get());
    return result;
}

// A whole entity: common data c, fields, common handles, then handles.
inline Bytes Entity(int16_t type, const Common& c, const std::function<void(BitWriter&)>& fields,
                    const std::function<void(BitWriter&)>& handles = {}) {
    Object object(type, c);
    fields(object.w);
    object.Handles();
    if (handles) handles(object.w);
    return object.w.bytes;
}

struct FieldCase {
    const char* name;
    int version;
    int16_t type;
    std::function<void(BitWriter&)> fields;
    std::function<void(DxfEntity&)> check;
    std::function<void(BitWriter&)> handles = {};
};

template <class T>
std::function<void(DxfEntity&)> Check(std::function<void(T&)> check) {
    return [check](DxfEntity& entity) {
        T* record = dynamic_cast<T*>(&entity);
        ASSERT_TRUE(record) << "a record of another class";
        check(*record);
    };
}

inline void RunFieldCases(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Common common;
        common.version = c.version;
        std::unique_ptr<DxfEntity> holder;
        DxfEntity* entity = nullptr;
        // The case's own handles, then two more that readers of a style
        // or a block take and the others leave.
        const Bytes bytes = Entity(c.type, common, c.fields, [&](BitWriter& w) {
            if (c.handles) c.handles(w);
            w.H(5, 0x18).H(5, 0x19);
        });
        ASSERT_EQ(Read(c.version, bytes, &holder, &entity), 1);
        c.check(*entity);
    }
}

// The ACIS solid's leading bits: not empty, then version 1.
inline void AcisStart(BitWriter& w) { w.B(false).B(true).Put(1, 2).RC(1); }

}  // namespace dwg_entity_test
