// Walks over a node tree: the nodes a node holds in its node-valued
// fields (and in the values of its declarations), and counts of a tree:
// its nodes and the memory they hold.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "vrml_proto_nodes.h"

// Whether a field holds nodes.
inline bool IsNodeField(const VrmlField& field) {
    const char* t = field.TypeName();
    return std::strcmp(t, "SFNode") == 0 || std::strcmp(t, "MFNode") == 0;
}

// Calls visit(node) for every node held by field, which holds nodes.
template <class Visit>
void ForEachNodeOf(const VrmlField& field, Visit&& visit) {
    if (std::strcmp(field.TypeName(), "SFNode") == 0) {
        const auto& single = static_cast<const SFNode&>(field);
        if (single.node) visit(single.node.get());
        return;
    }
    for (const auto& item : static_cast<const MFNode&>(field).items)
        if (item->node) visit(item->node.get());
}

// Calls visit(child) for every node a node holds directly: in its fields,
// then in the values of its declarations. A USE's target is not held.
template <class Visit>
void ForEachChild(const VrmlNode& node, Visit&& visit) {
    for (const VrmlFieldSlot& slot : node.Fields())
        if (!slot.alias && IsNodeField(*slot.field)) ForEachNodeOf(*slot.field, visit);
    if (const VrmlDeclarations* declarations = node.Declarations())
        for (const auto& d : *declarations)
            if (d->value && IsNodeField(*d->value)) ForEachNodeOf(*d->value, visit);
}

// The nodes of the tree under node, node included.
int64_t CountVrmlNodes(const VrmlNode& node);
// The nodes held by a field, with everything under them.
int64_t CountVrmlNodes(const VrmlField& field);

// The memory a node holds itself: its object, its table of fields, the
// heap of its field values and its declarations; not the nodes under it.
uint64_t VrmlNodeBytes(const VrmlNode& node);
// The memory of the tree under node, node included: what a copy takes.
uint64_t VrmlTreeBytes(const VrmlNode& node);
// The memory of a field's value with the trees of the nodes it holds.
uint64_t VrmlTreeBytes(const VrmlField& field);

// Calls visit(n) for node and every node under it, node first.
template <class Visit>
void ForEachVrmlNode(const VrmlNode& node, Visit&& visit) {
    // An explicit stack: a tree may be as deep as the parse allows.
    std::vector<const VrmlNode*> pending{&node};
    while (!pending.empty()) {
        const VrmlNode* n = pending.back();
        pending.pop_back();
        visit(n);
        ForEachChild(*n, [&](const VrmlNode* child) { pending.push_back(child); });
    }
}
