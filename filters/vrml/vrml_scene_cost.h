// VrmlSceneCost: the memory the conversion of a node tree will build,
// worked out before anything is built. The walk follows the conversion's
// own (the nodes it converts, a USE converting its node again where it
// stands) and adds up, for every geometry node, the most records of each
// kind its converter can send (vertices, edges, triangles, texts, its
// layer), from the sizes its fields give: an extrusion's spine times its
// cross-section, a face set's index count. A node named by a USE is
// costed once and its sum reused at every use, so that a file whose uses
// double at every level is costed in one pass over its tree; the sums
// saturate instead of overflowing. Every node the walk enters counts as
// a copy of its object would: a scene that uses a node a billion times
// costs what a billion copies would, whether or not they draw anything.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "vrml_grouping_nodes.h"
#include "vrml_proto_nodes.h"

class VrmlSceneCost {
public:
    VrmlSceneCost(int32_t version, int32_t segments, int32_t maxDepth);

    // Bytes; UINT64_MAX when the sum passes what 64 bits hold.
    uint64_t Of(const VrmlNode& root);

    // What one record costs while the conversion holds it: in the host's
    // array (grown by half again when full) and in the mesh the converter
    // builds before it sends it.
    static constexpr uint64_t HeldBytes(uint64_t record) { return record * 5 / 2; }

private:
    uint64_t Node(const VrmlNode& node, int32_t depth);
    uint64_t Children(const MFNode& children, int32_t depth);
    uint64_t Field(const SFNode& field, int32_t depth);
    // The records of a geometry node's converter, its layer included; 0
    // for a node of another kind.
    uint64_t Geometry(const VrmlNode& node) const;
    uint64_t Mesh(uint64_t vertices, uint64_t edges, uint64_t triangles) const;
    uint64_t Texts(const MFString& strings) const;
    // The point count of the largest Coordinate3 of the tree: the most a
    // VRML 1.0 point set can draw, whatever is in force where it stands.
    static uint64_t LargestCoordinate3(const VrmlNode& root);

    int32_t version;
    int32_t segments;
    int32_t maxDepth;
    uint64_t largestCoordinate3 = 0;
    std::unordered_map<const VrmlNode*, uint64_t> shared;
};
