#include "entity_file.h"

#include <cmath>
#include <memory>
#include <new>

#include "angles.h"
#include "entity.h"
#include "scene_fields.h"

namespace {

constexpr uint32_t HeadLength = 72;  // type, colour, matrix
constexpr uint32_t FlagLength = 4;
// An arc may sweep two full turns either way; more is no drawing but a
// way to make the tessellation endless.
constexpr double MaxArcAngle = 2 * TwoPiDouble;

// The flag word of each type: bit 0, 1, 2.
uint32_t Flags(bool a, bool b = false, bool c = false) { return uint32_t(a) | uint32_t(b) << 1 | uint32_t(c) << 2; }

bool Bit(uint32_t flags, int bit) { return (flags >> bit & 1) != 0; }

// An arc the reader takes back: one whose sweep the tessellation can
// divide into a bounded number of steps.
bool IsStorableArc(const EntityArc& arc) {
    return std::isfinite(arc.sweepAngle) && std::fabs(double(arc.sweepAngle)) <= MaxArcAngle;
}

const OCObjectList* SolidLists(const EntitySolid& solid, int i) {
    return i == 0 ? &solid.boundaryA : (i == 1 ? &solid.boundaryB : &solid.boundaryC);
}

uint32_t RecordLength(const Entity& entity, int depth);

// The solid's fields after the head: kind, axis, the three lists, sweep.
uint64_t SolidFieldsLength(const EntitySolid& solid, int depth) {
    if (depth >= MaxEntityNesting) return 0;
    uint64_t length = 16;
    for (int i = 0; i < 3; ++i) {
        const OCObjectList& list = *SolidLists(solid, i);
        length += 4;
        for (int k = 0; k < list.GetCount(); ++k) {
            uint32_t child = RecordLength(*static_cast<const Entity*>(list.GetAt(k)), depth + 1);
            if (child == 0) return 0;
            length += child;
        }
    }
    length += 4;
    if (solid.sweep) {
        uint32_t sweep = RecordLength(*solid.sweep, depth + 1);
        if (sweep == 0) return 0;
        length += sweep;
    }
    return length;
}

uint32_t RecordLength(const Entity& entity, int depth) {
    uint64_t fields = 0;
    switch (entity.type) {
    case EntityTypeCone: fields = 32; break;
    case EntityTypeArc:
        if (!IsStorableArc(static_cast<const EntityArc&>(entity))) return 0;
        fields = 16;
        break;
    case EntityTypeProfil: {
        const auto& profile = static_cast<const EntityProfil&>(entity);
        fields = 4 + 12 * uint64_t(profile.points && profile.nPoints > 0 ? profile.nPoints : 0);
        break;
    }
    case EntityTypeCube: fields = 0; break;
    case EntityTypeSolid:
        fields = SolidFieldsLength(static_cast<const EntitySolid&>(entity), depth);
        if (fields == 0) return 0;
        break;
    default: return 0;
    }
    uint64_t length = HeadLength + fields + FlagLength;
    return length <= UINT32_MAX ? uint32_t(length) : 0;
}

// The type's fields and flag word, both directions.
template <typename Io, typename Cone>
bool ConeFields(Io& io, Cone& c, uint32_t& flags) {
    if (!Io::Reading) flags = Flags(c.filled, c.capped);
    return io.Float(c.radius1) && io.Floats(c.centre1, 3) && io.Float(c.radius2) && io.Floats(c.centre2, 3) &&
           io.U32(flags);
}

template <typename Io, typename Arc>
bool ArcFields(Io& io, Arc& a, uint32_t& flags) {
    if (!Io::Reading) flags = Flags(a.filled);
    return io.Float(a.startAngle) && io.Float(a.sweepAngle) && io.Float(a.primaryRadius) &&
           io.Float(a.secondaryRadius) && io.U32(flags);
}

bool WriteRecord(SceneTarget& target, const Entity& entity, int depth);

bool WriteList(SceneTarget& target, const OCObjectList& list, int depth) {
    if (!WriteU32(target, uint32_t(list.GetCount()))) return false;
    for (int k = 0; k < list.GetCount(); ++k) {
        if (!WriteRecord(target, *static_cast<const Entity*>(list.GetAt(k)), depth + 1)) return false;
    }
    return true;
}

bool WriteSolid(SceneTarget& target, const EntitySolid& s, int depth) {
    if (depth >= MaxEntityNesting) return false;
    if (!(WriteI32(target, s.solidKind) && WriteFloats(target, s.axisPoint, 3))) return false;
    for (int i = 0; i < 3; ++i) {
        if (!WriteList(target, *SolidLists(s, i), depth)) return false;
    }
    if (!WriteU32(target, s.sweep ? 1 : 0)) return false;
    if (s.sweep && !WriteRecord(target, *s.sweep, depth + 1)) return false;
    return WriteU32(target, Flags(s.filled, s.startCap, s.endCap));
}

bool WriteProfile(SceneTarget& target, const EntityProfil& p) {
    uint32_t n = uint32_t(p.points && p.nPoints > 0 ? p.nPoints : 0);
    return WriteU32(target, n) && (n == 0 || WriteFloats(target, &p.points[0][0], 3 * n)) &&
           WriteU32(target, Flags(p.profileFlagA, p.profileFlagB));
}

bool WriteRecord(SceneTarget& target, const Entity& entity, int depth) {
    if (!(WriteI32(target, entity.type) && WriteI32(target, entity.colour) && WriteFloats(target, entity.matrix, 16))) {
        return false;
    }
    FieldWriter io{target};
    uint32_t flags = 0;
    switch (entity.type) {
    case EntityTypeCone: return ConeFields(io, static_cast<const EntityCone&>(entity), flags);
    case EntityTypeArc: {
        const auto& arc = static_cast<const EntityArc&>(entity);
        return IsStorableArc(arc) && ArcFields(io, arc, flags);
    }
    case EntityTypeSolid: return WriteSolid(target, static_cast<const EntitySolid&>(entity), depth);
    case EntityTypeProfil: return WriteProfile(target, static_cast<const EntityProfil&>(entity));
    case EntityTypeCube: {
        const auto& c = static_cast<const EntityCube&>(entity);
        return WriteU32(target, Flags(c.filled, c.startCap, c.endCap));
    }
    default: return false;
    }
}

Entity* ReadRecord(SceneReader& reader, int depth);

bool ReadList(SceneReader& reader, OCObjectList& list, int depth) {
    uint32_t count;
    if (!ReadCount(reader, count, MinEntityRecordLength)) return false;
    for (uint32_t k = 0; k < count; ++k) {
        Entity* child = ReadRecord(reader, depth + 1);
        if (!child) return false;
        // A list that cannot grow fails the read rather than lose the child.
        if (!list.AddTail(child)) {
            delete child;
            return reader.Fail();
        }
    }
    return true;
}

bool ReadSolid(SceneReader& reader, EntitySolid& s, int depth) {
    if (depth >= MaxEntityNesting) return reader.Fail();
    if (!(ReadI32(reader, s.solidKind) && ReadFloats(reader, s.axisPoint, 3))) return false;
    for (OCObjectList* list : {&s.boundaryA, &s.boundaryB, &s.boundaryC}) {
        if (!ReadList(reader, *list, depth)) return false;
    }
    uint32_t hasSweep, flags;
    if (!ReadU32(reader, hasSweep)) return false;
    if (hasSweep) {
        Entity* sweep = ReadRecord(reader, depth + 1);
        if (!sweep) return false;
        if (sweep->type != EntityTypeArc) {
            delete sweep;
            return reader.Fail();
        }
        s.sweep = static_cast<EntityArc*>(sweep);
    }
    if (!ReadU32(reader, flags)) return false;
    s.filled = Bit(flags, 0);
    s.startCap = Bit(flags, 1);
    s.endCap = Bit(flags, 2);
    return true;
}

bool ReadProfile(SceneReader& reader, EntityProfil& p) {
    uint32_t n, flags;
    if (!ReadCount(reader, n, 12) || n > uint32_t(INT32_MAX)) return reader.Fail();
    if (n > 0) {
        p.points = new (std::nothrow) float[n][3];
        if (!p.points) return reader.Fail();
        p.nPoints = int32_t(n);
        if (!ReadFloats(reader, &p.points[0][0], 3 * n)) return false;
    }
    if (!ReadU32(reader, flags)) return false;
    p.profileFlagA = Bit(flags, 0);
    p.profileFlagB = Bit(flags, 1);
    return true;
}

// The type's fields after the head.
bool ReadFields(SceneReader& reader, Entity& entity, int depth) {
    FieldReader io{reader};
    uint32_t flags = 0;
    switch (entity.type) {
    case EntityTypeCone: {
        auto& c = static_cast<EntityCone&>(entity);
        if (!ConeFields(io, c, flags)) return false;
        c.filled = Bit(flags, 0);
        c.capped = Bit(flags, 1);
        return true;
    }
    case EntityTypeArc: {
        auto& a = static_cast<EntityArc&>(entity);
        if (!ArcFields(io, a, flags)) return false;
        a.filled = Bit(flags, 0);
        return IsStorableArc(a) || reader.Fail();
    }
    case EntityTypeSolid: return ReadSolid(reader, static_cast<EntitySolid&>(entity), depth);
    case EntityTypeProfil: return ReadProfile(reader, static_cast<EntityProfil&>(entity));
    default: {
        auto& c = static_cast<EntityCube&>(entity);
        if (!ReadU32(reader, flags)) return false;
        c.filled = Bit(flags, 0);
        c.startCap = Bit(flags, 1);
        c.endCap = Bit(flags, 2);
        return true;
    }
    }
}

Entity* NewEntity(uint32_t type) {
    switch (type) {
    case EntityTypeCone: return new EntityCone();
    case EntityTypeArc: return new EntityArc();
    case EntityTypeSolid: return new EntitySolid();
    case EntityTypeProfil: return new EntityProfil();
    case EntityTypeCube: return new EntityCube();
    default: return nullptr;
    }
}

Entity* ReadRecord(SceneReader& reader, int depth) {
    uint32_t type;
    if (!ReadU32(reader, type)) return nullptr;
    std::unique_ptr<Entity> entity(NewEntity(type));
    if (!entity) {
        reader.Fail();
        return nullptr;
    }
    if (!(ReadI32(reader, entity->colour) && ReadFloats(reader, entity->matrix, 16) &&
          ReadFields(reader, *entity, depth))) {
        return nullptr;
    }
    return entity.release();
}

}  // namespace

uint32_t EntityRecordLength(const Entity& entity) { return RecordLength(entity, 0); }

bool WriteEntity(SceneTarget& target, const Entity& entity) { return WriteRecord(target, entity, 0); }

Entity* ReadEntity(SceneReader& reader) { return ReadRecord(reader, 0); }
