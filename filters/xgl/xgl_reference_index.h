// XglReferenceIndex: finds the element a reference element (PREF, MATREF,
// MESHREF, OBJECTREF, ...) points to by its text, the target's ID: among
// the reference's siblings first, then its parent's siblings, and so on
// outwards; the first in document order wins. References to a mesh's own
// points, normals and texture coordinates look no further than their mesh.
// Each element with many children is indexed once, the first time it is
// searched, so that resolving every reference of a file costs one pass.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "xgl_element.h"

// The leading decimal number of text as atoi reads it (0 without one),
// held to int32.
int32_t XglLeadingNumber(std::string_view text);

class XglReferenceIndex {
public:
    // The target of a reference element, looked up once; null when the
    // element is no reference, its text is empty or nothing matches.
    XglElement* Resolve(XglElement* reference);

private:
    XglElement* FindIn(const XglElement* scope, int tag, int32_t id);

    std::unordered_map<const XglElement*, std::unordered_map<uint64_t, XglElement*>> scopes;
};
