/*
 * Maps tag names to ids and back, an id being the name's index in one table. A second table,
 * filled from the first during static initialisation, narrows a lookup to the names of the same
 * length and first letter, which are then compared letter by letter. XglTagId therefore must not
 * be called from another file's static initialisers.
 */
#include <cstdint>
#include <cstring>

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

// The ids of the names by their length and first letter, so that a name is
// compared with one or two of the table's at most.
constexpr size_t LongestName = 17;  // LINEPATTERNFACTOR
// The fullest slot holds FV1, FV2 and FV3. The constructor looks for a free place without a bound,
// so no more than four names may share length and first letter.
constexpr int PerSlot = 4;

struct ByLengthAndLetter {
    int8_t ids[LongestName + 1][26][PerSlot] = {};
    ByLengthAndLetter() {
        for (int id = 1; id < XglTagCount; ++id) {
            int8_t* slot = ids[std::strlen(names[id])][names[id][0] - 'A'];
            int k = 0;
            while (slot[k] != 0) ++k;
            slot[k] = int8_t(id);
        }
    }
};

const ByLengthAndLetter byLengthAndLetter;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The name against a table name of the same length; a name may hold a NUL.
bool SameName(const char* table, const char* name, size_t length) {
    // The first letter is skipped, as it already chose the slot.
    for (size_t i = 1; i < length; ++i)
        if (table[i] != Upper(name[i])) return false;
    return true;
}

}  // namespace

int XglTagId(const char* name, size_t length) {
    // A closing tag gives the negated id: "/mesh" drops its slash, finds MESH at 34 and returns
    // -34. 0 means unknown.
    int sign = 1;
    if (length > 0 && name[0] == '/') {
        sign = -1;
        ++name;
        --length;
    }
    if (length == 0 || length > LongestName) return 0;
    const char first = Upper(name[0]);
    if (first < 'A' || first > 'Z') return 0;
    // The checks above keep both indexes inside the table; ids fill a slot from its front, so a 0
    // ends it.
    for (int8_t id : byLengthAndLetter.ids[length][first - 'A']) {
        if (id == 0) break;
        if (SameName(names[id], name, length)) return sign * id;
    }
    return 0;
}

// Opening and closing ids give the same name, without the slash; 0 and ids out of range give "?".
const char* XglTagName(int tag) {
    if (tag < 0) tag = -tag;
    return tag > 0 && tag < XglTagCount ? names[tag] : names[0];
}
