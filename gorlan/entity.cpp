// The primitive entities: plain records with a placement matrix. Profiles
// own their point array; solids own the arcs and profiles of their three
// boundary lists and their sweep arc.
#include "entity.h"

#include <cstring>

#include "oc_heap.h"

// ---- Entity ----

Entity::Entity() : type(EntityTypeNone), colour(0)
{
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Entity::Entity(const Entity& o) : OCObject(), type(o.type), colour(o.colour)
{
    std::memcpy(matrix, o.matrix, sizeof matrix);
}

Entity* Entity::operator=(const Entity& o)
{
    type = o.type;
    colour = o.colour;
    std::memmove(matrix, o.matrix, sizeof matrix);
    return this;
}

Entity::~Entity() {}

// ---- EntityCone ----

EntityCone::EntityCone()
    : radius1(0), centre1{0, 0, 0}, radius2(0), centre2{0, 0, 0},
      lineStyle(-1), lineWeight(0), filled(false), capped(false)
{
    type = EntityTypeCone;
}

EntityCone::EntityCone(const EntityCone& o) : Entity(o)
{
    *this = o;
}

EntityCone* EntityCone::operator=(const EntityCone& o)
{
    Entity::operator=(o);
    radius1 = o.radius1;
    std::memmove(centre1, o.centre1, sizeof centre1);
    radius2 = o.radius2;
    std::memmove(centre2, o.centre2, sizeof centre2);
    lineStyle = o.lineStyle;
    lineWeight = o.lineWeight;
    filled = o.filled;
    capped = o.capped;
    return this;
}

EntityCone::~EntityCone() {}

// ---- EntityArc ----

EntityArc::EntityArc()
    : startAngle(0), sweepAngle(0), primaryRadius(0), secondaryRadius(0),
      lineStyle(-1), lineWeight(0), filled(false)
{
    type = EntityTypeArc;
}

EntityArc::EntityArc(const EntityArc& o) : Entity(o)
{
    *this = o;
}

EntityArc* EntityArc::operator=(const EntityArc& o)
{
    Entity::operator=(o);
    startAngle = o.startAngle;
    sweepAngle = o.sweepAngle;
    primaryRadius = o.primaryRadius;
    secondaryRadius = o.secondaryRadius;
    lineStyle = o.lineStyle;
    lineWeight = o.lineWeight;
    filled = o.filled;
    return this;
}

EntityArc::~EntityArc() {}

// ---- EntityProfil ----

EntityProfil::EntityProfil() : EntityProfil(0) {}

// A negative count is taken as 0: no array. So is a count whose array
// cannot be had.
EntityProfil::EntityProfil(int n)
    : nPoints(n > 0 ? n : 0), points(nullptr), lineStyle(-1), lineWeight(0),
      profileFlagA(false), profileFlagB(false)
{
    type = EntityTypeProfil;
    if (nPoints > 0) {
        points = OCHeap::NewArray<float[3]>(nPoints);
        if (points == nullptr)
            nPoints = 0;
    }
}

// A copy whose points cannot be had is an empty profile.
EntityProfil::EntityProfil(const EntityProfil& o) : EntityProfil(0)
{
    *this = o;
}

// The point array is replaced only when the counts differ; the source's
// points are then copied into it. When the new array cannot be had the
// profile is left as it was and the answer is null.
EntityProfil* EntityProfil::operator=(const EntityProfil& o)
{
    if (this == &o)
        return this;
    int n = o.nPoints > 0 && o.points != nullptr ? o.nPoints : 0;
    if (n != nPoints || (n > 0 && points == nullptr)) {
        float(*fresh)[3] = nullptr;
        if (n > 0) {
            fresh = OCHeap::NewArray<float[3]>(n);
            if (fresh == nullptr)
                return nullptr;
        }
        delete[] points;
        points = fresh;
        nPoints = n;
    }
    Entity::operator=(o);
    if (n > 0)
        std::memcpy(points, o.points, sizeof(float[3]) * n);
    lineStyle = o.lineStyle;
    lineWeight = o.lineWeight;
    profileFlagA = o.profileFlagA;
    profileFlagB = o.profileFlagB;
    return this;
}

EntityProfil::~EntityProfil()
{
    delete[] points;
}

// ---- EntitySolid ----

EntitySolid::EntitySolid()
    : solidKind(0), axisPoint{0, 0, 0}, boundaryA(100), boundaryB(100), boundaryC(100),
      sweep(nullptr), filled(false), startCap(false), endCap(false)
{
    type = EntityTypeSolid;
}

// A copy whose elements cannot all be had is an empty solid.
EntitySolid::EntitySolid(const EntitySolid& o) : EntitySolid()
{
    *this = o;
}

namespace {

// A new copy of the profile with its own points, or null.
EntityProfil* CopyProfile(const EntityProfil& source)
{
    EntityProfil* copy = OCHeap::New<EntityProfil>();
    if (copy != nullptr && (*copy = source) == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Appends to `target` a copy of every arc and profile of `source`; items of
// other kinds (and null slots) are not copied. False when a copy or its
// slot cannot be had; the copies appended before it stay in `target`.
bool AppendBoundaryCopies(OCObjectList& target, const OCObjectList& source)
{
    for (int i = 0; i < source.count; ++i) {
        Entity* item = static_cast<Entity*>(static_cast<OCObject*>(source.items[i]));
        if (item == nullptr)
            continue;
        Entity* copy = nullptr;
        if (item->type == EntityTypeArc)
            copy = OCHeap::New<EntityArc>(*static_cast<EntityArc*>(item));
        else if (item->type == EntityTypeProfil)
            copy = CopyProfile(*static_cast<EntityProfil*>(item));
        else
            continue;
        if (copy == nullptr || target.AddTail(static_cast<OCObject*>(copy)) == nullptr) {
            delete copy;
            return false;
        }
    }
    return true;
}

// Deletes the items of `list` past its first `keep`.
void DeleteItemsPast(OCObjectList& list, int keep)
{
    while (list.count > keep) {
        void** tail = list.GetTailPos();
        delete static_cast<OCObject*>(*tail);
        list.RemoveAt(tail);
    }
}

}  // namespace

// The target's lists are not cleared: the source's boundary elements are
// appended to them as new copies. The sweep is replaced only when the
// source has one. Every copy is had before anything else changes: when one
// cannot be had, those made are deleted, the solid is left as it was and
// the answer is null.
EntitySolid* EntitySolid::operator=(const EntitySolid& o)
{
    if (this == &o)
        return this;
    EntityArc* newSweep = nullptr;
    if (o.sweep != nullptr) {
        newSweep = OCHeap::New<EntityArc>(*o.sweep);
        if (newSweep == nullptr)
            return nullptr;
    }
    OCObjectList* const targets[3] = {&boundaryA, &boundaryB, &boundaryC};
    const OCObjectList* const sources[3] = {&o.boundaryA, &o.boundaryB, &o.boundaryC};
    const int kept[3] = {boundaryA.count, boundaryB.count, boundaryC.count};
    for (int i = 0; i < 3; ++i) {
        if (!AppendBoundaryCopies(*targets[i], *sources[i])) {
            for (int j = 0; j <= i; ++j)
                DeleteItemsPast(*targets[j], kept[j]);
            delete newSweep;
            return nullptr;
        }
    }

    Entity::operator=(o);
    solidKind = o.solidKind;
    std::memmove(axisPoint, o.axisPoint, sizeof axisPoint);
    filled = o.filled;
    startCap = o.startCap;
    endCap = o.endCap;
    if (newSweep != nullptr) {
        delete sweep;
        sweep = newSweep;
    }
    return this;
}

namespace {

// Deletes the items of `list` and empties it, except the solids, which go
// to `nested` with their own items still in them. A solid that `nested`
// cannot take is deleted at once.
void ReleaseItems(OCObjectList& list, OCObjectList& nested)
{
    for (int i = 0; i < list.count; ++i) {
        OCObject* item = static_cast<OCObject*>(list.items[i]);
        if (dynamic_cast<EntitySolid*>(item) != nullptr && nested.AddTail(item) != nullptr)
            continue;
        delete item;
    }
    list.RemoveAll();
}

}  // namespace

// Solids nested in the lists are emptied here before they are deleted, so
// that however deep a nesting goes it is taken apart in a loop rather than
// by one destructor calling the next: a nesting read from a file cannot
// exhaust the stack.
EntitySolid::~EntitySolid()
{
    OCObjectList nested(100);
    ReleaseItems(boundaryA, nested);
    ReleaseItems(boundaryB, nested);
    ReleaseItems(boundaryC, nested);
    while (nested.count > 0) {
        void** tail = nested.GetTailPos();
        EntitySolid* solid = static_cast<EntitySolid*>(static_cast<OCObject*>(*tail));
        nested.RemoveAt(tail);
        ReleaseItems(solid->boundaryA, nested);
        ReleaseItems(solid->boundaryB, nested);
        ReleaseItems(solid->boundaryC, nested);
        delete solid;
    }
    delete sweep;
}

// ---- EntityCube ----

EntityCube::EntityCube() : filled(false), startCap(false), endCap(false)
{
    type = EntityTypeCube;
}

EntityCube::EntityCube(const EntityCube& o) : Entity(o)
{
    *this = o;
}

EntityCube* EntityCube::operator=(const EntityCube& o)
{
    Entity::operator=(o);
    filled = o.filled;
    startCap = o.startCap;
    endCap = o.endCap;
    return this;
}

EntityCube::~EntityCube() {}
