/*
 * Searches the element tree and recycles the blocks that store it. Add calls NextBlock once the
 * current block is full; ReleaseDescendants moves wholly released blocks to the empty list, which
 * NextBlock draws on before allocating. Both rely on active staying in text order with current
 * last.
 */
#include "xgl_element.h"

#include <algorithm>

XglElement* XglElement::FindChild(int childTag) const {
    for (XglElement* c = firstChild; c; c = c->nextSibling)
        if (c->tag == childTag) return c;
    return nullptr;
}

// The walk starts at the parent, so an element does not enclose itself.
bool XglEncloses(const XglElement* candidate, const XglElement* element) {
    for (const XglElement* e = element->parent; e; e = e->parent)
        if (e == candidate) return true;
    return false;
}

XglTree::~XglTree() {
    for (Block* b : blocks) delete b;
}

void XglTree::NextBlock() {
    if (current && current->live == 0) {
        active.pop_back();
        empty.push_back(current);
    }
    if (!empty.empty()) {
        current = empty.back();
        empty.pop_back();
        current->reused = true;
        current->used = 0;
    } else {
        // Reserving first means push_back cannot throw and leak the new block.
        blocks.reserve(blocks.size() + 1);
        current = new Block;
        blocks.push_back(current);
    }
    active.push_back(current);
}

void XglTree::ReleaseDescendants(XglElement* element, int64_t last) {
    const int64_t first = element->position;  // the range is after it
    element->firstChild = nullptr;
    element->childCount = 0;
    element->childTags = 0;
    // The first block that holds an element after the first.
    auto it = std::partition_point(active.begin(), active.end(),
                                   [first](const Block* b) { return b->elements[b->used - 1].position <= first; });
    while (it != active.end() && (*it)->elements[0].position <= last) {
        Block* b = *it;
        uint32_t released = 0;
        if (b->elements[0].position > first && b->elements[b->used - 1].position <= last) {
            released = b->used;
        } else {
            // With first 100 and last 200, a block spanning 90 to 150 releases only its elements
            // past 100.
            for (uint32_t i = 0; i < b->used; ++i)
                if (b->elements[i].position > first && b->elements[i].position <= last) ++released;
        }
        b->live -= released;
        count -= released;
        // Current stays active even with nothing live, because Add and LastPosition still use it;
        // NextBlock recycles it once full.
        if (b->live == 0 && b != current) {
            empty.push_back(b);
            it = active.erase(it);
        } else {
            ++it;
        }
    }
}
