#include "vrml_tree.h"

#include <vector>

int64_t CountVrmlNodes(const VrmlNode& node) {
    // An explicit stack: a tree may be as deep as the parse allows.
    int64_t count = 0;
    std::vector<const VrmlNode*> pending{&node};
    while (!pending.empty()) {
        const VrmlNode* n = pending.back();
        pending.pop_back();
        ++count;
        ForEachChild(*n, [&](const VrmlNode* child) { pending.push_back(child); });
    }
    return count;
}

int64_t CountVrmlNodes(const VrmlField& field) {
    int64_t count = 0;
    if (IsNodeField(field)) ForEachNodeOf(field, [&](const VrmlNode* n) { count += CountVrmlNodes(*n); });
    return count;
}
