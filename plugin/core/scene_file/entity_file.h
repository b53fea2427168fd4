// The primitive entity records of the scene file, serialised into the
// memory block of a primitives layer (and directly into the file by the
// old primitives form).
//
// A record is the common head (type, colour, 16 matrix floats), the
// fields of its type and a flag word; a solid's record holds the records
// of its three boundary lists and of its sweep arc, nested. The format sets
// no bound on the nesting, and neither do the reader and the writer: they
// walk it with a stack of their own in memory, so a deep nesting costs
// memory (charged to the load budget when read) and never call depth.
#pragma once

#include <cstdint>

class Entity;
class OCObjectList;
struct SceneReader;
struct SceneTarget;

// The shortest record: a cube (head and flag word).
constexpr uint32_t MinEntityRecordLength = 76;

// The record's length in bytes; 0 for an entity that cannot be stored (a
// type outside 0 to 4, an arc whose sweep is not a finite angle, a record
// past 4 GiB) or when memory for the walk cannot be had.
uint32_t EntityRecordLength(const Entity& entity);
bool WriteEntity(SceneTarget& target, const Entity& entity);
// A new entity read from its record, or null when the record is damaged:
// a type outside 0 to 4, counts beyond the data, a sweep that is not an
// arc, or an arc whose sweep is not a finite angle (such an arc cannot be
// written either); or when the load budget refuses what it builds.
Entity* ReadEntity(SceneReader& reader);

// Appends an entity read from a file to a list that is to receive toCome
// entities from this one on: a full list grows once for all of them, its
// slots charged to the load budget. False, the entity deleted, when the
// budget or the list refuses it.
bool AddReadEntity(OCObjectList& list, Entity* entity, uint32_t toCome);
