// A layer in the scene file: the layer chunk in its three forms.
//
// Ordinary form (0303): name, crease angle, opacity, flags, then the
// vertex, edge, triangle and text chunks. Instance form (03A1): the
// instance record; the geometry is built again from the source layer.
// Primitives form (03A3): the name and the entity records in one zlib
// block; the mesh is tessellated again from the entities as they are read.
#include <new>
#include <vector>

#include "entity.h"
#include "entity_file.h"
#include "instance_record.h"
#include "layer.h"
#include "load_budget.h"
#include "scene_fields.h"
#include "scene_file_blocks.h"
#include "scene_file_chunks.h"
#include "scene_geometry_chunks.h"
#include "scene_records.h"

namespace {

constexpr uint32_t LayerVisibleBit = 0x1;
constexpr uint32_t LayerWireframeBit = 0x2;
constexpr uint8_t LayerWithColourVersion = 0x01;  // the old layer colour after the name
constexpr uint8_t LayerWithTextsVersion = 0x03;
// Opacities this low are taken for a mistake and drawn opaque.
constexpr float LeastOpacity = 0.019f;

// The entity records of a primitives layer, serialised one after the other.
bool SerialiseEntities(const OCObjectList& entities, std::vector<uint8_t>& block) {
    uint64_t length = 0;
    for (int i = 0; i < entities.GetCount(); ++i) {
        uint32_t record = EntityRecordLength(*static_cast<const Entity*>(entities.GetAt(i)));
        if (record == 0) return false;
        length += record;
    }
    return SerialiseBlock(
        length,
        [&](SceneTarget& target) {
            for (int i = 0; i < entities.GetCount(); ++i) {
                if (!WriteEntity(target, *static_cast<const Entity*>(entities.GetAt(i)))) return false;
            }
            return true;
        },
        block);
}

// Tessellates the entity into the layer's mesh; a profile adds no mesh of
// its own, and a solid's children are tessellated as part of the solid.
// False when the load budget refuses the mesh or memory for it cannot be
// had.
bool Tessellate(Layer& layer, const Entity* entity) noexcept {
    try {
        switch (entity->type) {
        case EntityTypeCone: layer.TessellateCone(static_cast<const EntityCone*>(entity)); break;
        case EntityTypeArc: layer.TessellateArc(static_cast<const EntityArc*>(entity)); break;
        case EntityTypeSolid: layer.TessellateSolid(static_cast<const EntitySolid*>(entity)); break;
        case EntityTypeCube: layer.TessellateCube(static_cast<const EntityCube*>(entity)); break;
        default: break;
        }
    } catch (const std::bad_alloc&) {
        RefuseLoad();
    }
    return !LoadRefused();
}

// Adds the entity to the layer, which is to receive toCome entities from
// this one on, and tessellates it. False, the entity deleted, when the
// layer's list cannot hold it; false too when its mesh is refused.
bool AddEntity(Layer& layer, Entity* entity, uint32_t toCome) {
    return AddReadEntity(layer.entities, entity, toCome) && Tessellate(layer, entity);
}

bool ReadEntities(SceneReader& reader, Layer& layer, uint32_t count) {
    if (!reader.Has(uint64_t(count) * MinEntityRecordLength)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Entity* entity = ReadEntity(reader);
        if (!entity) return false;
        if (!AddEntity(layer, entity, count - i)) return reader.Fail();
    }
    return true;
}

bool ReadPrimitives(SceneReader& reader, Layer& layer, uint8_t version) {
    uint32_t count;
    if (!ReadString(reader, layer.name, LayerNameSize) || !ReadU32(reader, count)) return false;
    if (version == LayerPrimitivesOldVersion || count == 0) return ReadEntities(reader, layer, count);
    std::vector<uint8_t> payload;
    if (!ReadPackedBlock(reader, payload)) return false;
    const uint8_t* cursor = payload.data();
    SceneReader records = SceneReader::OnMemory(&cursor, payload.data() + payload.size());
    return ReadEntities(records, layer, count) || reader.Fail();
}

bool ReadOrdinary(SceneReader& reader, Layer& layer, uint8_t version) {
    uint32_t oldColour = 0, flags;
    if (!ReadString(reader, layer.name, LayerNameSize) ||
        (version == LayerWithColourVersion && !ReadU32(reader, oldColour)) || !ReadFloat(reader, layer.creaseAngle) ||
        !ReadFloat(reader, layer.opacity) || !ReadU32(reader, flags)) {
        return false;
    }
    float& opacity = layer.opacity;
    if (!(opacity >= 0.0f && opacity <= 1.0f) || (opacity > 0.0f && opacity < LeastOpacity)) opacity = 1.0f;
    layer.visible = (flags & LayerVisibleBit) ? 1 : 0;
    layer.alwaysWireframe = (flags & LayerWireframeBit) ? 1 : 0;
    return ReadVertexChunk(reader, layer) && ReadEdgeChunk(reader, layer, oldColour) &&
           ReadTriangleChunk(reader, layer) && (version < LayerWithTextsVersion || ReadLayerTextChunk(reader, layer));
}

// The instance record's fields in file order, for both directions.
template <typename Io, typename Record>
bool InstanceFields(Io& io, Record& r) {
    return io.Text(r.name, sizeof(r.name)) && io.I32(r.sourceLayer) && io.Floats(r.matrix, 16);
}

}  // namespace

bool WriteInstance(SceneTarget& target, const InstanceRecord& instance) {
    FieldWriter io{target};
    return InstanceFields(io, instance);
}

bool ReadInstance(SceneReader& reader, InstanceRecord& instance) {
    FieldReader io{reader};
    return InstanceFields(io, instance);
}

bool WriteLayer(SceneTarget& target, const Layer& layer, uint32_t geometryPrecision) {
    if (layer.instance) {
        return WriteChunk(target, ChunkTag(LayerChunk, LayerInstanceVersion),
                          [&] { return WriteInstance(target, *layer.instance); });
    }
    FieldWriter io{target};
    if (layer.primitivesOnly) {
        return WriteChunk(target, ChunkTag(LayerChunk, LayerPrimitivesVersion), [&] {
            const uint32_t count = uint32_t(layer.entities.GetCount());
            std::vector<uint8_t> payload;
            return io.Text(layer.name, LayerNameSize) && io.U32(count) &&
                   (count == 0 || (SerialiseEntities(layer.entities, payload) && WritePackedBlock(target, payload)));
        });
    }
    const uint32_t flags = (layer.visible ? LayerVisibleBit : 0) | (layer.alwaysWireframe ? LayerWireframeBit : 0);
    return WriteChunk(target, ChunkTag(LayerChunk, LayerVersion), [&] {
        return io.Text(layer.name, LayerNameSize) && io.Float(layer.creaseAngle) && io.Float(layer.opacity) &&
               io.U32(flags) && WriteVertexChunk(target, layer, geometryPrecision) && WriteEdgeChunk(target, layer) &&
               WriteTriangleChunk(target, layer) && WriteLayerTextChunk(target, layer);
    });
}

bool ReadLayer(SceneReader& reader, uint8_t version, Layer& layer) {
    switch (version) {
    case 0x01:
    case 0x02:
    case LayerVersion: return ReadOrdinary(reader, layer, version);
    case LayerInstanceVersion:
        // Its copy is made by the layer list once every layer is read
        // (BuildInstances).
        if (!layer.instance || !ReadInstance(reader, *layer.instance)) return reader.Fail();
        return true;
    case LayerPrimitivesOldVersion:
    case LayerPrimitivesVersion: return ReadPrimitives(reader, layer, version);
    default: return reader.Fail();
    }
}
