// Record layouts that cross module boundaries. The reading library, the
// filters and the plug-in read these members directly (the host's scene
// records embed an OCObjectList and read its count by offset), so the
// 32-bit layout is fixed and checked here at compile time.
#include <cstddef>

#include "gorlan.h"

#if defined(_WIN32) && !defined(_WIN64)

// offsetof on classes with a virtual destructor is conditionally supported;
// GCC lays them out as plain structs behind the vtable pointer, which is
// exactly what these checks pin down.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

static_assert(sizeof(OCObject) == 4);

// Offset 4 is the first byte after the 4-byte vtable pointer that OCObject contributes. Five
// 4-byte members then fill 4 to 24 without padding, so a member added or reordered here also
// shifts every EntitySolid field behind its first list.
static_assert(offsetof(OCObjectList, growBy) == 4);
static_assert(offsetof(OCObjectList, end) == 8);
static_assert(offsetof(OCObjectList, capacity) == 12);
static_assert(offsetof(OCObjectList, items) == 16);
static_assert(offsetof(OCObjectList, count) == 20);
static_assert(sizeof(OCObjectList) == 24);

// Three 4-byte members follow the vtable pointer: 4 + 3 * 4 = 16.
static_assert(offsetof(OCString, capacity) == 4);
static_assert(offsetof(OCString, length) == 8);
static_assert(offsetof(OCString, buffer) == 12);
static_assert(sizeof(OCString) == 16);

// The doubles are 8-aligned, so 4 bytes of padding follow the vtable pointer and the first
// coordinate sits at 8, not 4.
static_assert(offsetof(OCPoint2D, x) == 8 && offsetof(OCPoint2D, y) == 16);
static_assert(sizeof(OCPoint2D) == 24);
static_assert(offsetof(OCPoint3D, z) == 24 && sizeof(OCPoint3D) == 32);
// Here w comes first and z last, so z is at 32 where OCPoint3D has it at 24; the two records
// cannot be read through one another.
static_assert(offsetof(OCPoint4D, w) == 8 && offsetof(OCPoint4D, z) == 32);
static_assert(sizeof(OCPoint4D) == 40);
static_assert(sizeof(OCVector) == sizeof(OCPoint3D));
// Padding again puts m at 8; 8 + 16 * 8 = 136 for the 4x4 doubles and 8 + 9 * 8 = 80 for the 3x3.
static_assert(offsetof(OCMatrice, m) == 8 && sizeof(OCMatrice) == 136);
static_assert(offsetof(OCMatrice2D, m) == 8 && sizeof(OCMatrice2D) == 80);

static_assert(offsetof(OCSpline, order) == 4);
static_assert(offsetof(OCSpline, nSegments) == 16);
static_assert(offsetof(OCSpline, coefficients) == 28);
// The pointer at 48 is the last member: 48 + 4 = 52.
static_assert(offsetof(OCSpline, points) == 48);
static_assert(sizeof(OCSpline) == 52);

static_assert(offsetof(Entity, type) == 4);
static_assert(offsetof(Entity, colour) == 8);
static_assert(offsetof(Entity, matrix) == 12);
// 12 + 16 * 4 = 76 leaves no tail padding, so the first field of each derived entity starts at
// exactly 76.
static_assert(sizeof(Entity) == 76);

static_assert(offsetof(EntityCone, radius1) == 76);
static_assert(offsetof(EntityCone, centre1) == 80);
static_assert(offsetof(EntityCone, radius2) == 92);
static_assert(offsetof(EntityCone, centre2) == 96);
static_assert(offsetof(EntityCone, lineStyle) == 108);
static_assert(offsetof(EntityCone, lineWeight) == 112);
static_assert(offsetof(EntityCone, filled) == 116);
static_assert(offsetof(EntityCone, capped) == 117);
// The two bools end at 118, and 4-byte alignment rounds the size up to 120.
static_assert(sizeof(EntityCone) == 120);

static_assert(offsetof(EntityArc, startAngle) == 76);
static_assert(offsetof(EntityArc, sweepAngle) == 80);
static_assert(offsetof(EntityArc, primaryRadius) == 84);
static_assert(offsetof(EntityArc, secondaryRadius) == 88);
static_assert(offsetof(EntityArc, lineStyle) == 92);
static_assert(offsetof(EntityArc, lineWeight) == 96);
static_assert(offsetof(EntityArc, filled) == 100);
static_assert(sizeof(EntityArc) == 104);

static_assert(offsetof(EntityProfil, nPoints) == 76);
// A 4-byte pointer puts lineStyle at 84; with 8-byte pointers these offsets would not hold, hence
// the exclusion of _WIN64 above.
static_assert(offsetof(EntityProfil, points) == 80);
static_assert(offsetof(EntityProfil, lineStyle) == 84);
static_assert(offsetof(EntityProfil, lineWeight) == 88);
static_assert(offsetof(EntityProfil, profileFlagA) == 92);
static_assert(offsetof(EntityProfil, profileFlagB) == 93);
static_assert(sizeof(EntityProfil) == 96);

static_assert(offsetof(EntitySolid, solidKind) == 76);
static_assert(offsetof(EntitySolid, axisPoint) == 80);
// The lists are embedded by value, each sizeof(OCObjectList) = 24 bytes: 92, 116, 140, and then
// sweep at 164.
static_assert(offsetof(EntitySolid, boundaryA) == 92);
static_assert(offsetof(EntitySolid, boundaryB) == 116);
static_assert(offsetof(EntitySolid, boundaryC) == 140);
static_assert(offsetof(EntitySolid, sweep) == 164);
static_assert(offsetof(EntitySolid, filled) == 168);
static_assert(offsetof(EntitySolid, startCap) == 169);
static_assert(offsetof(EntitySolid, endCap) == 170);
static_assert(sizeof(EntitySolid) == 172);

static_assert(offsetof(EntityCube, filled) == 76);
static_assert(offsetof(EntityCube, startCap) == 77);
static_assert(offsetof(EntityCube, endCap) == 78);
static_assert(sizeof(EntityCube) == 80);

// An id at 0 means the record has no vtable pointer, unlike the classes above.
static_assert(offsetof(TriNodePoint, id) == 0);
static_assert(offsetof(TriNodePoint, x) == 8);
static_assert(offsetof(TriNodePoint, z) == 24);
static_assert(offsetof(TriNodePoint, reflex) == 32);
static_assert(offsetof(TriNodePoint, active) == 33);
// The flags end at 34; the doubles' 8-byte alignment rounds this up to 40, the stride of a node
// array.
static_assert(sizeof(TriNodePoint) == 40);

#pragma GCC diagnostic pop

#endif
