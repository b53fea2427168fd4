#include <cstring>
#include <vector>

#include "xgl_element.h"

namespace {

// In id order, from 1.
const char* const names[XglTagCount] = {
    "?",
    "ALPHA",
    "AMB",
    "AMBIENT",
    "BACKCOLOR",
    "BACKGROUND",
    "BIN",
    "CLAMP",
    "DATA",
    "DECAL",
    "DIFF",
    "DIFFUSE",
    "DIRECTION",
    "DIRECTIONALLIGHT",
    "EMISS",
    "EXTENTS",
    "F",
    "FORWARD",
    "FV1",
    "FV2",
    "FV3",
    "INCLUDE",
    "INCLUDESTATIC",
    "L",
    "LIGHTING",
    "LINEPATTERN",
    "LINEPATTERNFACTOR",
    "LINESTYLE",
    "LINESTYLEREF",
    "LINEWIDTH",
    "LV1",
    "LV2",
    "MAT",
    "MATREF",
    "MESH",
    "MESHREF",
    "MODULATE",
    "NAME",
    "N",
    "NREF",
    "OBJECT",
    "OBJECTREF",
    "P",
    "PATCH",
    "POINTSIZE",
    "POINTSTYLE",
    "POINTSTYLEREF",
    "POSITION",
    "PREF",
    "PT",
    "PV1",
    "REF",
    "REFTYPE",
    "REPEAT",
    "REPLACE",
    "S",
    "SCALE",
    "SHINE",
    "SPEC",
    "SPECULAR",
    "STR",
    "TC",
    "TEXTURE",
    "TEXTURERGB",
    "TEXTURERGBA",
    "TEXTURERGBAREF",
    "TEXTURERGBREF",
    "TRANSFORM",
    "UP",
    "WORLD",
    "SURFACE",
    "TCREF",
};

bool SameName(const char* table, const char* name, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // The table's name may end first, and a name may hold a NUL.
        if (table[i] == '\0' || table[i] != c) return false;
    }
    return table[length] == '\0';
}

}  // namespace

// The ids of the names by their first letter and length, so that a name is
// compared with one or two of the table's at most.
struct ByLetter {
    struct Entry {
        int id;
        size_t length;
    };
    std::vector<Entry> entries[26];
    ByLetter() {
        for (int id = 1; id < XglTagCount; ++id) entries[names[id][0] - 'A'].push_back({id, std::strlen(names[id])});
    }
};

int XglTagId(const char* name, size_t length) {
    static const ByLetter byLetter;
    int sign = 1;
    if (length > 0 && name[0] == '/') {
        sign = -1;
        ++name;
        --length;
    }
    if (length == 0) return 0;
    char first = name[0];
    if (first >= 'a' && first <= 'z') first = char(first - 'a' + 'A');
    if (first < 'A' || first > 'Z') return 0;
    for (const ByLetter::Entry& e : byLetter.entries[first - 'A'])
        if (e.length == length && SameName(names[e.id], name, length)) return sign * e.id;
    return 0;
}

const char* XglTagName(int tag) {
    if (tag < 0) tag = -tag;
    return tag > 0 && tag < XglTagCount ? names[tag] : names[0];
}

int XglReferenceTarget(int tag) {
    switch (tag) {
    case XglLineStyleRef: return XglLineStyle;
    case XglMatRef: return XglMat;
    case XglMeshRef: return XglMesh;
    case XglNRef: return XglN;
    case XglObjectRef: return XglObject;
    case XglPointStyleRef: return XglPointStyle;
    case XglPRef: return XglP;
    case XglTextureRgbaRef: return XglTextureRgba;
    case XglTextureRgbRef: return XglTextureRgb;
    case XglTcRef: return XglTc;
    default: return 0;
    }
}
