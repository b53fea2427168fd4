/*
 * Turns a reference's text into a number and climbs from its parent towards the root, asking each
 * level for a child with that number and the wanted tag. A level with few children is walked; a
 * larger one gets a Scope, brought up to date before it answers from per-tag tables or from hashed
 * slots. Children must be added in document order, since both stores keep the first of a
 * duplicate. A settled answer, null included, is kept in the reference element itself.
 */
#include "xgl_reference_index.h"

#include <charconv>
#include <climits>

namespace {

// Scopes with fewer children are searched in place.
constexpr size_t IndexFrom = 16;

// The cast to uint32_t keeps a negative ID from spreading its sign into the tag's bits: -1 fills
// the low 32 bits alone.
uint64_t Key(int tag, int32_t id) { return uint64_t(uint16_t(tag)) << 32 | uint32_t(id); }

// The low bits of the product depend on the key's low bits alone, so the shift drops them. mask
// must be a power of two less one.
size_t Slot(uint64_t key, size_t mask) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask; }

// Points, normals and texture coordinates belong to their mesh.
bool StaysInMesh(int tag) { return tag == XglP || tag == XglN || tag == XglTc; }

}  // namespace

int32_t XglLeadingNumber(std::string_view text) {
    // Most texts start with a few digits (and end there, or at a quote).
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        // Nine digits cannot overflow int32. A longer run goes on to the slow path: "3000000000"
        // stops here at 300000000, is read again as int64 and ends as INT32_MAX.
        int32_t v = 0;
        size_t k = 0;
        while (k < text.size() && k < 9 && text[k] >= '0' && text[k] <= '9') v = v * 10 + (text[k++] - '0');
        if (k == text.size() || text[k] < '0' || text[k] > '9') return v;
    }
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    // from_chars takes no plus sign and skips no blanks, hence both are passed by hand.
    if (i < text.size() && text[i] == '+') ++i;
    int64_t v = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    if (error == std::errc::result_out_of_range) return end > text.data() + i && text[i] == '-' ? INT32_MIN : INT32_MAX;
    if (error != std::errc()) return 0;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

void XglReferenceIndex::Scope::Add(XglElement* element) {
    const int tag = element->tag;
    const int32_t id = element->id;
    // One bit per tag in two words, so a tag must stay below 128.
    tags[tag >> 6] |= uint64_t(1) << (tag & 63);
    ++indexed;
    std::vector<XglElement*>& table = direct[tag];
    if (id >= 0 && size_t(id) < table.size()) {
        if (!table[size_t(id)]) table[size_t(id)] = element;  // the first one stays
        return;
    }
    // The table grows to the ID while all tables stay within a few entries
    // per child.
    if (id >= 0 && directEntries + (size_t(id) + 1 - table.size()) <= 4 * indexed + 1024) {
        // The ID is at or past the table's end here, so the difference is at least 1. As first
        // child, ID 1000 needs 1001 entries against 1028 allowed and gets them; ID 5000 needs 5001
        // and is hashed.
        directEntries += size_t(id) + 1 - table.size();
        table.resize(size_t(id) + 1, nullptr);
        table[size_t(id)] = element;
        return;
    }
    hashedTags[tag >> 6] |= uint64_t(1) << (tag & 63);
    AddByKey(Key(tag, id), element);
}

XglElement* XglReferenceIndex::Scope::Find(int tag, int32_t id) const {
    if (!(tags[tag >> 6] >> (tag & 63) & 1)) return nullptr;
    const std::vector<XglElement*>& table = direct[tag];
    XglElement* found = id >= 0 && size_t(id) < table.size() ? table[size_t(id)] : nullptr;
    if (!(hashedTags[tag >> 6] >> (tag & 63) & 1)) return found;
    // The same ID may stand in both when the table grew past it later:
    // the first in the text wins.
    XglElement* keyed = FindByKey(Key(tag, id));
    // An ID hashed early leaves a null in a table that later grows over it, so an empty entry
    // proves nothing for a tag with hashed children.
    if (!found) return keyed;
    return keyed && keyed->position < found->position ? keyed : found;
}

void XglReferenceIndex::Scope::AddByKey(uint64_t key, XglElement* element) {
    // At most half the slots are filled, so each probe meets an empty one and ends. Doubling from
    // 64 keeps the size a power of two, and the reinsertion below fits without growing again.
    if (2 * (used + 1) > slots.size()) {
        std::vector<std::pair<uint64_t, XglElement*>> old;
        old.swap(slots);
        slots.assign(old.empty() ? 64 : 2 * old.size(), {0, nullptr});
        used = 0;
        for (const auto& entry : old)
            if (entry.first != 0) AddByKey(entry.first, entry.second);
    }
    const size_t mask = slots.size() - 1;
    for (size_t i = Slot(key, mask);; i = (i + 1) & mask) {
        if (slots[i].first == key) return;  // the first one stays
        if (slots[i].first == 0) {
            slots[i] = {key, element};
            ++used;
            return;
        }
    }
}

XglElement* XglReferenceIndex::Scope::FindByKey(uint64_t key) const {
    if (slots.empty()) return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t i = Slot(key, mask);; i = (i + 1) & mask) {
        if (slots[i].first == key) return slots[i].second;
        if (slots[i].first == 0) return nullptr;
    }
}

XglElement* XglReferenceIndex::FindIn(const XglElement* scope, int tag, int32_t id) {
    // Tags 32 apart share a bit: a clear one rules the tag out, a set one only calls for the
    // search.
    if (!(scope->childTags >> (tag & 31) & 1)) return nullptr;
    if (scope->childCount < IndexFrom) {
        for (XglElement* c = scope->firstChild; c; c = c->nextSibling)
            if (c->tag == tag && c->id == id) return c;
        return nullptr;
    }
    // Growth of an unordered_map leaves its elements in place, so this pointer outlives the adding
    // of other scopes.
    Scope* index = lastIndex;
    if (scope != lastScope) {
        index = &scopes[scope];
        lastScope = scope;
        lastIndex = index;
    }
    // A new index holds position -1 and so is set up here too.
    if (index->position != scope->position) {
        *index = Scope();
        index->position = scope->position;
    }
    // The children added since the last search (all of them the first time).
    for (XglElement* c = index->last ? index->last->nextSibling : scope->firstChild; c; c = c->nextSibling) {
        index->Add(c);
        index->last = c;
    }
    return index->Find(tag, id);
}

XglElement* XglReferenceIndex::Search(const XglElement* scope, int tag, int32_t id, const XglElement* open,
                                      bool* settled) {
    for (; scope; scope = scope->parent) {
        if (XglElement* found = FindIn(scope, tag, id)) return found;
        // Tested after the search, so a match among the children already read stands even in an
        // open element. With open null the climb runs to the top.
        if (scope == open) {
            *settled = false;
            return nullptr;
        }
        // The mesh's own children have been searched by now; only the levels above it are cut off.
        if (StaysInMesh(tag) && scope->tag == XglMesh) break;
    }
    return nullptr;
}

XglElement* XglReferenceIndex::Resolve(XglElement* reference, bool* settled, const XglElement* open) {
    // Tells whether the lookup is settled, not whether it matched: a non-reference or an empty
    // text settles as null.
    bool found = true;
    if (reference->resolveTried) {
        if (settled) *settled = true;
        return reference->reference;
    }
    const int target = XglReferenceTarget(reference->tag);
    XglElement* result = nullptr;
    if (target != 0 && !reference->content.empty())
        result =
            Search(reference->parent, target, XglLeadingNumber(reference->content), open ? open : openRoot, &found);
    if (settled) *settled = found;
    // Leaves resolveTried unset, so the next call searches again.
    if (!found) return nullptr;
    reference->resolveTried = true;
    return reference->reference = result;
}

XglElement* XglReferenceIndex::ResolveFrom(const XglElement* scope, int tag, int32_t id, bool* settled) {
    *settled = true;
    return Search(scope, tag, id, openRoot, settled);
}
