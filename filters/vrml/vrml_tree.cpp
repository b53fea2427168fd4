/*
 * Measures a node tree by its number of nodes and the heap memory it takes. The tree versions
 * visit each node through ForEachVrmlNode and add up per-node figures, and the field versions
 * start such a walk from every node the field holds.
 */
#include "vrml_tree.h"

namespace {

// A field object made for a declaration, at most the largest single-value
// class (a matrix).
constexpr uint64_t DeclaredValueBytes = HeapBlockBytes(sizeof(SFMatrix));

}  // namespace

int64_t CountVrmlNodes(const VrmlNode& node) {
    int64_t count = 0;
    ForEachVrmlNode(node, [&](const VrmlNode*) { ++count; });
    return count;
}

int64_t CountVrmlNodes(const VrmlField& field) {
    int64_t count = 0;
    // The check must come first, because ForEachNodeOf casts any field that is not an SFNode to
    // MFNode.
    if (IsNodeField(field)) ForEachNodeOf(field, [&](const VrmlNode* n) { count += CountVrmlNodes(*n); });
    return count;
}

uint64_t VrmlNodeBytes(const VrmlNode& node) {
    uint64_t bytes = HeapBlockBytes(VrmlNodeObjectSize(node.typeId)) +
                     HeapBlockBytes(uint64_t(node.Fields().capacity()) * sizeof(VrmlFieldSlot));
    for (const VrmlFieldSlot& slot : node.Fields())
        if (!slot.alias) bytes += slot.field->HeapBytes();
    if (const VrmlDeclarations* declarations = node.Declarations()) {
        bytes += HeapBlockBytes(uint64_t(declarations->capacity()) * sizeof(void*));
        for (const auto& d : *declarations) {
            bytes += HeapBlockBytes(sizeof(FieldDeclaration));
            // Each declared value is charged at the size of a matrix field whatever its class,
            // plus its own heap.
            if (d->value) bytes += DeclaredValueBytes + d->value->HeapBytes();
        }
    }
    return bytes;
}

uint64_t VrmlTreeBytes(const VrmlNode& node) {
    uint64_t bytes = 0;
    ForEachVrmlNode(node, [&](const VrmlNode* n) { bytes += VrmlNodeBytes(*n); });
    return bytes;
}

uint64_t VrmlTreeBytes(const VrmlField& field) {
    uint64_t bytes = field.HeapBytes();
    if (IsNodeField(field)) ForEachNodeOf(field, [&](const VrmlNode* n) { bytes += VrmlTreeBytes(*n); });
    return bytes;
}
