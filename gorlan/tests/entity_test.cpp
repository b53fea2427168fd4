// The primitive entities: defaults, deep copies of profiles and solids,
// what a solid deletes with itself, and what a copy that cannot be had
// leaves.
#include <gtest/gtest.h>

#include "entity.h"
#include "heap_trial.h"

namespace {

// Indices 0, 5, 10 and 15, the multiples of 5 below 16, are the diagonal, so the test holds
// whether the matrix is stored by rows or by columns. The comparison is exact, with no tolerance.
bool IsIdentity(const float* m)
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

// An arc that counts its destructions.
struct CountedArc : EntityArc {
    // The arc keeps only the address, and its destructor writes through it, so the counter must
    // outlive the arc.
    explicit CountedArc(int* counter) : counter(counter) {}
    ~CountedArc() override { ++*counter; }
    int* counter;
};

// Coordinate j of point i becomes base + 3i + j, so each value tells where it came from: with base
// 100, point 4 holds 112, 113 and 114. The caller owns the result. The points are written without
// a null check, so call this only while heap requests are met.
EntityProfil* Profile(int n, float base)
{
    EntityProfil* p = new EntityProfil(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            p->points[i][j] = base + i * 3 + j;
    return p;
}

}  // namespace

TEST(Entity, DefaultsOfEveryKind)
{
    Entity base;
    EntityCone cone;
    EntityArc arc;
    EntitySolid solid;
    EntityProfil profile;
    EntityCube cube;
    // The order here must match that of `types` below, since one index reads both.
    const Entity* all[] = {&base, &cone, &arc, &solid, &profile, &cube};
    const int types[] = {-1, 0, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(all[i]->type, types[i]);
        EXPECT_EQ(all[i]->colour, 0);
        EXPECT_TRUE(IsIdentity(all[i]->matrix));
    }
    EXPECT_EQ(cone.lineStyle, -1);
    EXPECT_EQ(cone.lineWeight, 0);
    EXPECT_FALSE(cone.filled || cone.capped);
    EXPECT_EQ(arc.lineStyle, -1);
    EXPECT_FALSE(arc.filled);
    EXPECT_EQ(profile.nPoints, 0);
    EXPECT_EQ(profile.points, nullptr);
    EXPECT_EQ(profile.lineStyle, -1);
    EXPECT_EQ(solid.boundaryA.growBy, 100);
    EXPECT_EQ(solid.sweep, nullptr);
    EXPECT_FALSE(solid.filled || solid.startCap || solid.endCap || cube.filled);
}

TEST(Entity, CopiesCarryEveryMember)
{
    EntityCone cone;
    cone.colour = 0x00112233;
    // Element 12 lies off the diagonal and starts at 0, so a copy that left its matrix at the
    // identity would fail the check for 5.
    cone.matrix[12] = 5;
    cone.radius1 = 2;
    cone.centre2[2] = 7;
    cone.lineWeight = 3;
    cone.capped = true;
    // Copy construction and assignment are separate paths, so both results go through the same
    // checks.
    EntityCone coneCopy(cone);
    EntityCone coneAssigned;
    coneAssigned = cone;
    for (const EntityCone* c : {&coneCopy, &coneAssigned}) {
        EXPECT_EQ(c->type, EntityTypeCone);
        EXPECT_EQ(c->colour, 0x00112233);
        EXPECT_EQ(c->matrix[12], 5);
        EXPECT_EQ(c->radius1, 2);
        EXPECT_EQ(c->centre2[2], 7);
        EXPECT_EQ(c->lineWeight, 3);
        EXPECT_TRUE(c->capped);
    }

    EntityArc arc;
    arc.sweepAngle = 1.5f;
    arc.secondaryRadius = 4;
    arc.filled = true;
    EntityArc arcCopy(arc);
    EXPECT_EQ(arcCopy.sweepAngle, 1.5f);
    EXPECT_EQ(arcCopy.secondaryRadius, 4);
    EXPECT_TRUE(arcCopy.filled);

    EntityCube cube;
    cube.endCap = true;
    cube.matrix[0] = 2;
    EntityCube cubeCopy;
    cubeCopy = cube;
    EXPECT_TRUE(cubeCopy.endCap);
    EXPECT_EQ(cubeCopy.matrix[0], 2);
}

TEST(EntityProfil, AssignmentResizesOnlyWhenCountsDiffer)
{
    EntityProfil* five = Profile(5, 100);
    five->profileFlagB = true;
    EntityProfil target(3);
    target = *five;
    EXPECT_EQ(target.nPoints, 5);
    EXPECT_NE(target.points, five->points);
    EXPECT_TRUE(target.profileFlagB);
    delete five;  // the copy has its own points
    // Point 4, coordinate 2, from base 100. Reading it after the source is gone shows that the
    // values do not depend on the source's block.
    EXPECT_EQ(target.points[4][2], 100 + 12 + 2);

    EntityProfil* sameCount = Profile(5, 0);
    // With five points on both sides the block must stay the same one while its contents change:
    // point 1 then starts at 0 + 3 = 3.
    float (*kept)[3] = target.points;
    target = *sameCount;
    EXPECT_EQ(target.points, kept);
    EXPECT_EQ(target.points[1][0], 3);
    delete sameCount;

    target = EntityProfil(0);
    EXPECT_EQ(target.nPoints, 0);
    EXPECT_EQ(target.points, nullptr);

    // A negative count is taken as zero, giving the same state as an empty profile.
    EntityProfil negative(-4);
    EXPECT_EQ(negative.nPoints, 0);
    EXPECT_EQ(negative.points, nullptr);
}

TEST(EntitySolid, AssignmentAppendsDeepCopiesOfArcsAndProfiles)
{
    EntitySolid* source = new EntitySolid;
    source->solidKind = 1;
    source->axisPoint[1] = 2;
    source->endCap = true;
    EntityArc* arc1 = new EntityArc;
    arc1->primaryRadius = 1;
    EntityArc* arc2 = new EntityArc;
    arc2->primaryRadius = 2;
    source->boundaryA.AddTail(arc1);
    // Of the four elements in this list three are copied; with the profile the target already
    // holds, that gives the count of 4 checked below.
    source->boundaryA.AddTail(new EntityCone);  // not a boundary kind: not copied
    source->boundaryA.AddTail(arc2);
    source->boundaryA.AddTail(Profile(2, 10));
    source->boundaryC.AddTail(Profile(1, 20));
    source->sweep = new EntityArc;
    source->sweep->sweepAngle = 3;

    EntitySolid target;
    target.boundaryA.AddTail(Profile(1, 0));  // kept: the lists are not cleared
    // The target starts with a sweep of its own, so the angle of 3 checked below shows that the
    // source's sweep prevails over an existing one.
    target.sweep = new EntityArc;
    target = *source;
    // Deleting the source takes its arcs, profiles and sweep with it, so every check from here on
    // reads what the target holds by itself.
    delete source;

    EXPECT_EQ(target.solidKind, 1);
    EXPECT_EQ(target.axisPoint[1], 2);
    EXPECT_TRUE(target.endCap);
    ASSERT_EQ(target.boundaryA.count, 4);
    EXPECT_EQ(static_cast<Entity*>(target.boundaryA.GetAt(0))->type, EntityTypeProfil);
    EXPECT_EQ(static_cast<EntityArc*>(target.boundaryA.GetAt(1))->primaryRadius, 1);
    EXPECT_EQ(static_cast<EntityArc*>(target.boundaryA.GetAt(2))->primaryRadius, 2);
    EntityProfil* profile = static_cast<EntityProfil*>(target.boundaryA.GetAt(3));
    ASSERT_EQ(profile->type, EntityTypeProfil);
    // Base 10, point 1, coordinate 1: 10 + 3 + 1.
    EXPECT_EQ(profile->points[1][1], 14);
    EXPECT_EQ(target.boundaryB.count, 0);
    EXPECT_EQ(target.boundaryC.count, 1);
    ASSERT_NE(target.sweep, nullptr);
    EXPECT_EQ(target.sweep->sweepAngle, 3);

    EntitySolid copy(target);
    EXPECT_EQ(copy.boundaryA.count, 4);
    EXPECT_NE(copy.boundaryA.GetAt(1), target.boundaryA.GetAt(1));
    EXPECT_NE(copy.sweep, target.sweep);

    EntitySolid keepsSweep;
    EntityArc* ownSweep = new EntityArc;
    keepsSweep.sweep = ownSweep;
    keepsSweep = EntitySolid();
    EXPECT_EQ(keepsSweep.sweep, ownSweep);  // kept when the source has none
}

TEST(EntitySolid, DeletesItsBoundariesAndSweep)
{
    int destroyed = 0;
    OCObject* solid = nullptr;
    {
        EntitySolid* s = new EntitySolid;
        s->boundaryA.AddTail(new CountedArc(&destroyed));
        // A list may hold a null element; deletion has to pass over it and still reach the arc
        // behind it.
        s->boundaryB.AddTail(nullptr);
        s->boundaryB.AddTail(new CountedArc(&destroyed));
        s->boundaryC.AddTail(new CountedArc(&destroyed));
        s->sweep = new CountedArc(&destroyed);
        solid = s;
    }
    delete solid;  // through the root class
    // One arc from each of the three lists, and the sweep.
    EXPECT_EQ(destroyed, 4);
}

// A solid that counts its destructions.
struct CountedSolid : EntitySolid {
    explicit CountedSolid(int* counter) : counter(counter) {}
    ~CountedSolid() override { ++*counter; }
    int* counter;
};

// Deleting a nesting far deeper than the stack could follow by recursion
// deletes every solid and the arcs in each, whatever list holds them.
TEST(EntitySolid, DeletesNestingOfAnyDepth)
{
    const int depth = 100000;
    int solids = 0, arcs = 0;
    EntitySolid* outer = new CountedSolid(&solids);
    EntitySolid* inner = outer;
    for (int i = 1; i < depth; ++i) {
        EntitySolid* next = new CountedSolid(&solids);
        // The nesting rotates through the lists: i = 1 goes into boundaryB, 2 into boundaryC, 3
        // into boundaryA, so no single list can be the only one handled without recursion.
        OCObjectList& list = i % 3 == 0 ? inner->boundaryA : (i % 3 == 1 ? inner->boundaryB : inner->boundaryC);
        list.AddTail(new CountedArc(&arcs));
        list.AddTail(next);
        inner = next;
    }
    // The loop adds depth - 1 arcs, one beside each nested solid; this sweep brings the total to
    // depth and checks the innermost solid too.
    inner->sweep = new CountedArc(&arcs);
    delete outer;
    EXPECT_EQ(solids, depth);
    EXPECT_EQ(arcs, depth);
}

TEST(EntityProfil, RefusedPointsLeaveTheProfileAsItWas)
{
    // GTEST_SKIP returns from the function it stands in, so this has to be in the test body
    // itself, ahead of any fixture.
    SKIP_WITHOUT_HEAP_TRIAL();
    EntityProfil* five = Profile(5, 100);
    five->colour = 7;
    five->profileFlagA = true;
    EntityProfil* target = Profile(3, 0);
    float(*const kept)[3] = target->points;
    {
        RefusedHeap heap;
        // Assignment answers a pointer, null when it fails. The counts 3 and 5 differ, so new
        // points are needed and the request is refused.
        EXPECT_EQ(*target = *five, nullptr);
        // A constructor has no answer to give, so a refusal shows as a profile with no points and
        // a count of zero, never a count without a block.
        EntityProfil made(4);
        EntityProfil copy(*five);
        for (const EntityProfil* p : {&made, &copy}) {
            EXPECT_EQ(p->nPoints, 0);
            EXPECT_EQ(p->points, nullptr);
        }
        // Without this the test could not tell a handled refusal from requests that never reached
        // the trial.
        EXPECT_TRUE(heap.Refused());
    }
    EXPECT_EQ(target->points, kept);
    EXPECT_EQ(target->nPoints, 3);
    EXPECT_EQ(target->points[2][2], 8);
    // The source has colour 7 and its flag set; neither may arrive, so the points must be obtained
    // before any member is changed.
    EXPECT_EQ(target->colour, 0);
    EXPECT_FALSE(target->profileFlagA);
    delete five;
    delete target;
}

// Refuses each copy of an assignment in turn (the sweep, the elements, a
// profile's points, the slots of the target's empty second list, and last
// the points of a profile): the copies made are deleted and the target
// keeps its own elements and sweep.
TEST(EntitySolid, RefusedCopyLeavesTheTargetAsItWas)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    EntitySolid source;
    source.solidKind = 1;
    source.boundaryA.AddTail(new EntityArc);
    source.boundaryA.AddTail(Profile(2, 10));
    source.boundaryA.AddTail(new EntityArc);
    source.boundaryB.AddTail(new EntityArc);
    source.boundaryC.AddTail(Profile(1, 20));
    source.sweep = new EntityArc;
    ForEachRefusedRequest([&](int granted) {
        // The target is built anew for each run and before the heap is restricted, so its own
        // requests do not use up the granted ones. The source is shared by all runs, as assignment
        // only reads it.
        EntitySolid target;
        EntityProfil* own = Profile(1, 0);
        EntityArc* ownArc = new EntityArc;
        target.boundaryA.AddTail(own);
        target.boundaryC.AddTail(ownArc);
        EntityArc* ownSweep = new EntityArc;
        target.sweep = ownSweep;
        EntitySolid* answer;
        bool refused;
        {
            // The inner scope ends the refusals before the checks and before the target is
            // destroyed.
            RefusedHeap heap(granted);
            answer = (target = source);
            refused = heap.Refused();
        }
        // The run in which nothing was refused checks the full result, own elements plus copies: 1
        // + 3, 0 + 1 and 1 + 1. Answering false ends the series.
        if (!refused) {
            EXPECT_EQ(answer, &target);
            EXPECT_EQ(target.boundaryA.count, 4);
            EXPECT_EQ(target.boundaryB.count, 1);
            EXPECT_EQ(target.boundaryC.count, 2);
            return false;
        }
        // Assignment is all or nothing: however many copies had been made before the refusal, no
        // list has grown and solidKind is still 0, not the source's 1.
        EXPECT_EQ(answer, nullptr);
        EXPECT_EQ(target.solidKind, 0);
        EXPECT_EQ(target.boundaryA.count, 1);
        EXPECT_EQ(target.boundaryA.GetAt(0), own);
        EXPECT_EQ(target.boundaryB.count, 0);
        EXPECT_EQ(target.boundaryC.count, 1);
        EXPECT_EQ(target.boundaryC.GetAt(0), ownArc);
        EXPECT_EQ(target.sweep, ownSweep);
        return true;
    });
}
