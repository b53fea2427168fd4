// The primitive entity records of the scene file, serialised into the
// memory block of a primitives layer (and directly into the file by the
// old primitives form).
//
// A record is the common head (type, colour, 16 matrix floats), the
// fields of its type and a flag word; a solid's record holds the records
// of its three boundary lists and of its sweep arc, nested. Nesting is
// bounded: a solid may sit inside another only MaxEntityNesting deep, in
// writing as in reading, so that a hostile file cannot drive the reader
// (or the destructors after it) into unbounded recursion.
#pragma once

#include <cstdint>

class Entity;
struct SceneReader;
struct SceneTarget;

constexpr int MaxEntityNesting = 16;
// The shortest record: a cube (head and flag word).
constexpr uint32_t MinEntityRecordLength = 76;

// The record's length in bytes; 0 for an entity that cannot be stored (a
// type outside 0 to 4, or solids nested too deep).
uint32_t EntityRecordLength(const Entity& entity);
bool WriteEntity(SceneTarget& target, const Entity& entity);
// A new entity read from its record, or null when the record is damaged:
// a type outside 0 to 4, counts beyond the data, nesting too deep, a sweep
// that is not an arc, or an arc whose sweep is not a finite angle of at
// most two turns. Such an arc cannot be written either.
Entity* ReadEntity(SceneReader& reader);
