#include "entity_file.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "entity.h"
#include "load_budget.h"
#include "scene_fields.h"

namespace {

constexpr uint32_t HeadLength = 72;  // type, colour, matrix
constexpr uint32_t FlagLength = 4;
// A solid's own fields: kind and axis, three list counts, the sweep word.
constexpr uint32_t SolidOwnLength = 16 + 3 * 4 + 4;

// The flag word of each type: bit 0, 1, 2.
uint32_t Flags(bool a, bool b = false, bool c = false) { return uint32_t(a) | uint32_t(b) << 1 | uint32_t(c) << 2; }

bool Bit(uint32_t flags, int bit) { return (flags >> bit & 1) != 0; }

// An arc the reader takes back: any finite sweep (the tessellation draws
// one turn at most).
bool IsStorableArc(const EntityArc& arc) { return std::isfinite(arc.sweepAngle); }

const OCObjectList& SolidList(const EntitySolid& solid, int i) {
    return i == 0 ? solid.boundaryA : (i == 1 ? solid.boundaryB : solid.boundaryC);
}

OCObjectList& SolidList(EntitySolid& solid, int i) {
    return i == 0 ? solid.boundaryA : (i == 1 ? solid.boundaryB : solid.boundaryC);
}

const Entity& ItemOf(const OCObjectList& list, int k) { return *static_cast<const Entity*>(list.GetAt(k)); }

int PointCount(const EntityProfil& p) { return p.points && p.nPoints > 0 ? p.nPoints : 0; }

// The bytes of the entity's own record, the records nested in a solid
// left out; 0 for an entity that cannot be stored.
uint64_t OwnLength(const Entity& entity) {
    uint64_t fields = 0;
    switch (entity.type) {
    case EntityTypeCone: fields = 32; break;
    case EntityTypeArc:
        if (!IsStorableArc(static_cast<const EntityArc&>(entity))) return 0;
        fields = 16;
        break;
    case EntityTypeProfil: fields = 4 + 12 * uint64_t(PointCount(static_cast<const EntityProfil&>(entity))); break;
    case EntityTypeCube: fields = 0; break;
    case EntityTypeSolid: fields = SolidOwnLength; break;
    default: return 0;
    }
    return HeadLength + fields + FlagLength;
}

// A solid whose nested records are being walked: the list (0 to 2) and
// item next to visit; list 3 is the sweep, 4 the flag word.
template <typename Solid>
struct SolidFrame {
    Solid* solid;
    int list;
    uint32_t next;
};

// Calls visit(entity) for the entity and every record nested in it, a
// solid before its children; enter(solid) and leave(solid) mark the
// fields around them, between(solid, list) the count before each list
// and the sweep word. False as soon as a call answers false, or when
// memory for the walk's stack cannot be had.
template <typename Visit, typename Between, typename Leave>
bool WalkRecords(const Entity& root, Visit visit, Between between, Leave leave) noexcept {
    try {
        std::vector<SolidFrame<const EntitySolid>> stack;
        const Entity* entity = &root;
        for (;;) {
            if (entity) {
                if (!visit(*entity)) return false;
                if (entity->type == EntityTypeSolid) {
                    const auto* solid = static_cast<const EntitySolid*>(entity);
                    if (!between(*solid, 0)) return false;
                    stack.push_back({solid, 0, 0});
                }
                entity = nullptr;
            }
            if (stack.empty()) return true;
            SolidFrame<const EntitySolid>& top = stack.back();
            if (top.list < 3) {
                const OCObjectList& list = SolidList(*top.solid, top.list);
                if (top.next < uint32_t(list.GetCount())) {
                    entity = &ItemOf(list, int(top.next++));
                } else if (!between(*top.solid, ++top.list)) {
                    return false;
                } else {
                    top.next = 0;
                }
                continue;
            }
            if (top.list == 3) {
                top.list = 4;
                if (top.solid->sweep) {
                    entity = top.solid->sweep;
                    continue;
                }
            }
            if (!leave(*top.solid)) return false;
            stack.pop_back();
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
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

// The record's head and, but for a solid, its fields and flag word; a
// solid's kind and axis.
bool WriteOwnFields(SceneTarget& target, const Entity& entity) {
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
    case EntityTypeSolid: {
        const auto& s = static_cast<const EntitySolid&>(entity);
        return WriteI32(target, s.solidKind) && WriteFloats(target, s.axisPoint, 3);
    }
    case EntityTypeProfil: {
        const auto& p = static_cast<const EntityProfil&>(entity);
        uint32_t n = uint32_t(PointCount(p));
        return WriteU32(target, n) && (n == 0 || WriteFloats(target, &p.points[0][0], 3 * n)) &&
               WriteU32(target, Flags(p.profileFlagA, p.profileFlagB));
    }
    case EntityTypeCube: {
        const auto& c = static_cast<const EntityCube&>(entity);
        return WriteU32(target, Flags(c.filled, c.startCap, c.endCap));
    }
    default: return false;
    }
}

// The count of a solid's list, or its sweep word after the last list.
bool WriteBetween(SceneTarget& target, const EntitySolid& s, int list) {
    if (list < 3) return WriteU32(target, uint32_t(SolidList(s, list).GetCount()));
    return WriteU32(target, s.sweep ? 1 : 0);
}

// ---- Reading ----

Entity* NewEntity(uint32_t type) {
    switch (type) {
    case EntityTypeCone: return new (std::nothrow) EntityCone();
    case EntityTypeArc: return new (std::nothrow) EntityArc();
    case EntityTypeSolid: return new (std::nothrow) EntitySolid();
    case EntityTypeProfil: return new (std::nothrow) EntityProfil();
    case EntityTypeCube: return new (std::nothrow) EntityCube();
    default: return nullptr;
    }
}

uint64_t EntityBytes(uint32_t type) {
    switch (type) {
    case EntityTypeCone: return HeapBlockBytes(sizeof(EntityCone));
    case EntityTypeArc: return HeapBlockBytes(sizeof(EntityArc));
    case EntityTypeSolid: return HeapBlockBytes(sizeof(EntitySolid));
    case EntityTypeProfil: return HeapBlockBytes(sizeof(EntityProfil));
    default: return HeapBlockBytes(sizeof(EntityCube));
    }
}

// A new entity of the record's type with its head read, charged to the
// load budget; null for an unknown type.
Entity* ReadHead(SceneReader& reader) {
    uint32_t type;
    if (!ReadU32(reader, type)) return nullptr;
    if (type > uint32_t(EntityTypeCube) || !ChargeLoad(EntityBytes(type))) {
        reader.Fail();
        return nullptr;
    }
    std::unique_ptr<Entity> entity(NewEntity(type));
    if (!entity) {
        reader.Fail();
        return nullptr;
    }
    if (!(ReadI32(reader, entity->colour) && ReadFloats(reader, entity->matrix, 16))) return nullptr;
    return entity.release();
}

bool ReadProfile(SceneReader& reader, EntityProfil& p) {
    uint32_t n, flags;
    if (!ReadCount(reader, n, 12) || n > uint32_t(INT32_MAX)) return reader.Fail();
    if (n > 0) {
        if (!ChargeLoad(HeapBlockBytes(uint64_t(n) * 12))) return reader.Fail();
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

// The type's fields after the head; for a solid only its kind and axis.
bool ReadOwnFields(SceneReader& reader, Entity& entity) {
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
    case EntityTypeSolid: {
        auto& s = static_cast<EntitySolid&>(entity);
        return ReadI32(reader, s.solidKind) && ReadFloats(reader, s.axisPoint, 3);
    }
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

bool ReadSolidFlags(SceneReader& reader, EntitySolid& s) {
    uint32_t flags;
    if (!ReadU32(reader, flags)) return false;
    s.filled = Bit(flags, 0);
    s.startCap = Bit(flags, 1);
    s.endCap = Bit(flags, 2);
    return true;
}

// Reads the records in file order with a stack of the solids still open.
// Each entity joins its parent as soon as it is made, so that the root
// owns everything read so far and a failure anywhere deletes it all.
Entity* ReadRecords(SceneReader& reader) {
    std::unique_ptr<Entity> root;
    std::vector<SolidFrame<EntitySolid>> stack;
    bool sweepNext = false;
    uint32_t toCome = 0;  // items of the open list from the next one on
    for (;;) {
        Entity* entity = ReadHead(reader);
        if (!entity) return nullptr;
        if (stack.empty()) {
            root.reset(entity);
        } else if (sweepNext) {
            if (entity->type != EntityTypeArc) {
                delete entity;
                reader.Fail();
                return nullptr;
            }
            stack.back().solid->sweep = static_cast<EntityArc*>(entity);
            sweepNext = false;
        } else if (!AddReadEntity(SolidList(*stack.back().solid, stack.back().list), entity, toCome)) {
            reader.Fail();
            return nullptr;
        }
        if (!ReadOwnFields(reader, *entity)) return nullptr;
        if (entity->type == EntityTypeSolid) {
            uint32_t count;
            if (!ReadCount(reader, count, MinEntityRecordLength)) return nullptr;
            stack.push_back({static_cast<EntitySolid*>(entity), 0, count});
        }
        // Up to the next record to read, closing the solids that are done.
        while (!stack.empty()) {
            SolidFrame<EntitySolid>& top = stack.back();
            if (top.list < 3 && top.next > 0) {
                toCome = top.next--;  // here a count of records left in the list
                break;
            }
            if (top.list < 2) {
                ++top.list;
                if (!ReadCount(reader, top.next, MinEntityRecordLength)) return nullptr;
                continue;
            }
            if (top.list == 2) {
                uint32_t hasSweep;
                if (!ReadU32(reader, hasSweep)) return nullptr;
                top.list = 3;
                if (hasSweep) {
                    sweepNext = true;
                    break;
                }
            }
            if (!ReadSolidFlags(reader, *top.solid)) return nullptr;
            stack.pop_back();
        }
        if (stack.empty()) return root.release();
    }
}

}  // namespace

uint32_t EntityRecordLength(const Entity& entity) {
    uint64_t length = 0;
    bool walked = WalkRecords(
        entity,
        [&](const Entity& e) {
            uint64_t own = OwnLength(e);
            length += own;
            return own != 0 && length <= UINT32_MAX;
        },
        [](const EntitySolid&, int) { return true; }, [](const EntitySolid&) { return true; });
    return walked ? uint32_t(length) : 0;
}

bool WriteEntity(SceneTarget& target, const Entity& entity) {
    return WalkRecords(
        entity, [&](const Entity& e) { return WriteOwnFields(target, e); },
        [&](const EntitySolid& s, int list) { return WriteBetween(target, s, list); },
        [&](const EntitySolid& s) { return WriteU32(target, Flags(s.filled, s.startCap, s.endCap)); });
}

Entity* ReadEntity(SceneReader& reader) {
    try {
        return ReadRecords(reader);
    } catch (const std::bad_alloc&) {
        // The stack of open solids could not grow: what was read is gone
        // with the root that owned it.
        reader.Fail();
        RefuseLoad();
        return nullptr;
    }
}

bool AddReadEntity(OCObjectList& list, Entity* entity, uint32_t toCome) {
    bool added = true;
    if (list.count < list.capacity) {
        added = list.AddTail(entity) != nullptr;
    } else {
        // A full list grows once for all the items still to come: its step
        // is widened to that many whole steps for this growth and put back,
        // so that the capacity stays a multiple of the step.
        const int64_t step = list.growBy;
        int64_t room = (int64_t(list.count) + int64_t(toCome > 0 ? toCome : 1) + step - 1) / step * step;
        if (room > INT32_MAX) room = int64_t(list.capacity) + step;
        added = ChargeLoad(HeapBlockBytes(uint64_t(room) * sizeof(void*)));
        if (added) {
            list.growBy = int32_t(room);
            added = list.AddTail(entity) != nullptr;
            list.growBy = int32_t(step);
        }
    }
    if (!added) delete entity;
    return added;
}
