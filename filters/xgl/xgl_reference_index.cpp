#include "xgl_reference_index.h"

#include <charconv>
#include <climits>

namespace {

// Scopes with fewer children are searched in place.
constexpr size_t IndexFrom = 16;

uint64_t Key(int tag, int32_t id) { return uint64_t(uint16_t(tag)) << 32 | uint32_t(id); }

// Points, normals and texture coordinates belong to their mesh.
bool StaysInMesh(int tag) { return tag == XglP || tag == XglN || tag == XglTc; }

}  // namespace

int32_t XglLeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    int64_t v = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    if (error == std::errc::result_out_of_range) return end > text.data() + i && text[i] == '-' ? INT32_MIN : INT32_MAX;
    if (error != std::errc()) return 0;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

XglElement* XglReferenceIndex::FindIn(const XglElement* scope, int tag, int32_t id) {
    if (scope->childCount < IndexFrom) {
        for (XglElement* c = scope->firstChild; c; c = c->nextSibling)
            if (c->tag == tag && c->id == id) return c;
        return nullptr;
    }
    auto [entry, fresh] = scopes.try_emplace(scope);
    Scope& index = entry->second;
    if (!fresh && index.position != scope->position) {
        index = Scope();
        fresh = true;
    }
    if (fresh) {
        index.position = scope->position;
        index.byKey.reserve(scope->childCount);
    }
    // The children added since the last search (all of them the first time).
    for (XglElement* c = index.last ? index.last->nextSibling : scope->firstChild; c; c = c->nextSibling) {
        index.byKey.emplace(Key(c->tag, c->id), c);  // the first one stays
        index.last = c;
    }
    auto found = index.byKey.find(Key(tag, id));
    return found == index.byKey.end() ? nullptr : found->second;
}

XglElement* XglReferenceIndex::Resolve(XglElement* reference, bool* settled) {
    if (settled) *settled = true;
    if (reference->resolveTried) return reference->reference;
    const int target = XglReferenceTarget(reference->tag);
    if (target != 0 && !reference->content.empty()) {
        const int32_t id = XglLeadingNumber(reference->content);
        for (const XglElement* scope = reference->parent; scope; scope = scope->parent) {
            if (XglElement* found = FindIn(scope, target, id)) {
                reference->resolveTried = true;
                return reference->reference = found;
            }
            if (StaysInMesh(target) && scope->tag == XglMesh) break;
            if (scope == openRoot) {
                if (settled) *settled = false;
                return nullptr;
            }
        }
    }
    reference->resolveTried = true;
    return nullptr;
}
