// LayerGroup: a named record of a layer list that gathers some of its
// layers and some of its other groups, with two stored values, three flag
// bits and a list of name/value text attributes.
//
// Groups reach the viewer only through the scene file, which creates them
// and stores them again; the viewer keeps them and gives them no meaning.
// The list owns its groups; a group owns its two pointer arrays (not the
// layers and groups they point to) and its attributes.
#pragma once

#include <cstdint>

class Layer;

constexpr int GroupNameSize = 40;
constexpr uint32_t GroupFlagBits = 0x7;  // the flag bits that are stored

struct GroupAttribute {
    char* name;            // malloc-allocated, owned by the group
    char* value;           // malloc-allocated, owned by the group
    GroupAttribute* next;  // the attribute added before, or null
};

class LayerGroup {
public:
    Layer** members;         // owned array; the layers are not
    int32_t memberCapacity;  // grows by half, ten at least (GrownCapacity)
    int32_t memberCount;
    LayerGroup** subgroups;    // owned array; the groups are not
    int32_t subgroupCapacity;  // grows by half, ten at least (GrownCapacity)
    int32_t subgroupCount;
    uint32_t groupValueA;        // stored and read back
    uint32_t groupValueB;        // stored and read back
    GroupAttribute* attributes;  // newest first
    int32_t index;               // position in the list's groups
    uint32_t flags;              // only GroupFlagBits are stored
    char name[GroupNameSize];

    // name copied (at most 39 characters), or empty for null.
    LayerGroup(int32_t index, const char* name);
    ~LayerGroup();
    LayerGroup(const LayerGroup&) = delete;
    LayerGroup& operator=(const LayerGroup&) = delete;

    void AddMember(Layer* layer);
    void AddSubgroup(LayerGroup* group);
    // A new attribute at the head of the list with copies of both texts
    // (a null text is copied as an empty one).
    void AddAttribute(const char* name, const char* value);
    int CountAttributes() const;
};
