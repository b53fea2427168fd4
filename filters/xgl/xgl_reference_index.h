// XglReferenceIndex: finds the element a reference element (PREF, MATREF,
// MESHREF, OBJECTREF, ...) points to by its text, the target's ID: among
// the reference's siblings first, then its parent's siblings, and so on
// outwards; the first in document order wins. References to a mesh's own
// points, normals and texture coordinates look no further than their mesh.
// Each element with many children is indexed once, the first time it is
// searched, and the children it gains afterwards as they come, so that
// resolving every reference of a file costs one pass.
//
// While the text is still being read, a reference that finds nothing by
// the time it reaches an element still open (the root, or the one named)
// may yet find an element further on: its lookup is then left unsettled,
// to be made again later. What it finds before is its target for good.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xgl_element.h"

// The leading decimal number of text as atoi reads it (0 without one),
// held to int32.
int32_t XglLeadingNumber(std::string_view text);

class XglReferenceIndex {
public:
    // The root whose children are still being read; null once it is closed.
    void OpenRoot(const XglElement* root) { openRoot = root; }

    // The target of a reference element, looked up once; null when the
    // element is no reference, its text is empty or nothing matches.
    // settled, when given, is false when nothing matched yet but an
    // element still to be read may match; the lookup is then not kept.
    // open, when given, is the innermost element still open above the
    // reference (else the open root): every element below it is closed.
    XglElement* Resolve(XglElement* reference, bool* settled = nullptr, const XglElement* open = nullptr);

    // The first element with the tag and ID among scope's children, then
    // its parent's, and so on outwards (null when none), as a reference in
    // a child of scope that has none itself finds it;
    // settled as for Resolve.
    XglElement* ResolveFrom(const XglElement* scope, int tag, int32_t id, bool* settled);

    // Drops the index of an element whose children are released. (An
    // index whose element's record was reused for another is known by the
    // other's text position and made anew.)
    void Forget(const XglElement* scope) {
        scopes.erase(scope);
        lastScope = nullptr;
    }

private:
    // The children of one element by tag and ID, the first of each kept.
    // An ID that is small for the number of children indexed (as the
    // numbers of a mesh's points are) finds its child directly in a table
    // per tag; any other goes by key through open addressing with linear
    // probing (a key is never 0, as no child has tag 0). The direct tables
    // together hold at most a few entries per child indexed.
    struct Scope {
        int64_t position = -1;       // the indexed element's
        XglElement* last = nullptr;  // the last child indexed
        uint64_t tags[2] = {0, 0};   // the tags present, a bit each
        uint64_t hashedTags[2] = {0, 0};
        size_t indexed = 0;
        size_t directEntries = 0;
        std::vector<XglElement*> direct[XglTagCount];
        size_t used = 0;
        std::vector<std::pair<uint64_t, XglElement*>> slots;

        void Add(XglElement* element);
        XglElement* Find(int tag, int32_t id) const;
        void AddByKey(uint64_t key, XglElement* element);
        XglElement* FindByKey(uint64_t key) const;
    };

    XglElement* FindIn(const XglElement* scope, int tag, int32_t id);
    // From scope outwards; settled false when nothing was found by the
    // open element.
    XglElement* Search(const XglElement* scope, int tag, int32_t id, const XglElement* open, bool* settled);

    const XglElement* openRoot = nullptr;
    std::unordered_map<const XglElement*, Scope> scopes;
    // The scope searched last, whose points a mesh's corners look up in turn.
    const XglElement* lastScope = nullptr;
    Scope* lastIndex = nullptr;
};
