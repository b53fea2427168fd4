// The XGL element tree: one XglElement per tag read, with its tag id, its
// ID attribute, its first attribute word, its trimmed text, its children
// in document order and its place in the text; and the per-import marks
// the scene emission sets on it (vertex number, resolved reference, layer,
// world matrix). An XglTree owns every element of one read; the elements
// of a part of the scene already handed to the host are released into it
// for reuse, so that a large file is held a mesh at a time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

// The tag ids; a closing tag gives the negative id, an unknown name 0.
enum XglTag : int16_t {
    XglUnknown = 0,
    XglAlpha = 1,
    XglAmb,
    XglAmbient,
    XglBackcolor,
    XglBackground,
    XglBin,
    XglClamp,
    XglData,
    XglDecal,
    XglDiff,
    XglDiffuse,
    XglDirection,
    XglDirectionalLight,
    XglEmiss,
    XglExtents,
    XglF,
    XglForward,
    XglFv1,
    XglFv2,
    XglFv3,
    XglInclude,
    XglIncludeStatic,
    XglL,
    XglLighting,
    XglLinePattern,
    XglLinePatternFactor,
    XglLineStyle,
    XglLineStyleRef,
    XglLineWidth,
    XglLv1,
    XglLv2,
    XglMat,
    XglMatRef,
    XglMesh,
    XglMeshRef,
    XglModulate,
    XglName,
    XglN,
    XglNRef,
    XglObject,
    XglObjectRef,
    XglP,
    XglPatch,
    XglPointSize,
    XglPointStyle,
    XglPointStyleRef,
    XglPosition,
    XglPRef,
    XglPt,
    XglPv1,
    XglRef,
    XglRefType,
    XglRepeat,
    XglReplace,
    XglS,
    XglScale,
    XglShine,
    XglSpec,
    XglSpecular,
    XglStr,
    XglTc,
    XglTexture,
    XglTextureRgb,
    XglTextureRgba,
    XglTextureRgbaRef,
    XglTextureRgbRef,
    XglTransform,
    XglUp,
    XglWorld,
    // Written by common XGL writers beside the tags above: a mesh's surface
    // block and a face corner's texture-coordinate reference.
    XglSurface,
    XglTcRef,
    XglTagCount
};
static_assert(XglP == 42 && XglPRef == 48 && XglWorld == 69, "the tag ids are the format's numbers");

// The id of a tag name, matched without regard to case; a leading '/'
// gives the negative id. 0 for a name not in the table.
int XglTagId(const char* name, size_t length);
// The tag's name as the table writes it ("?" for 0).
const char* XglTagName(int tag);
// The tag a reference tag points to, 0 for a tag that is no reference.
inline int XglReferenceTarget(int tag) {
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

// Texts are views into the text the tree was read from, which outlives
// the tree; children are a chain from the first, so that the millions of
// elements of a large file each cost one small record.
struct XglElement {
    int16_t tag = XglUnknown;
    bool resolveTried = false;  // the reference has been looked up
    bool walked = false;        // a child of the root whose scene has been handed over
    int32_t id = -1;            // the ID attribute, -1 without one
    int32_t index = -1;         // a P's vertex number in its layer once emitted; a MAT's colour once read
    int32_t layerIndex = -1;    // a MESH's host layer once emitted
    uint32_t childCount = 0;
    uint32_t childTags = 0;  // bit (tag % 32) of each child's tag
    int64_t position = 0;    // the text position just after the element's '<'
    XglElement* parent = nullptr;
    XglElement* firstChild = nullptr;
    XglElement* nextSibling = nullptr;
    XglElement* reference = nullptr;  // a reference element's target once resolved
    std::string_view attribute;       // the first attribute word, as written
    std::string_view content;         // the text after the tag, trimmed
    // An OBJECT's world matrix; an emitted MESH's inverse of the world
    // matrix of the object that emitted it first (16 floats, the tree's).
    float* matrix = nullptr;

    // The first child with the tag, or null.
    XglElement* FindChild(int childTag) const;
};

// Whether candidate is one of element's ancestors.
bool XglEncloses(const XglElement* candidate, const XglElement* element);

// The elements of one read, in blocks, so that their addresses hold, in
// the order of their places in the text. A block whose elements have all
// been released is reused whole, so that memory stays in that order too.
class XglTree {
public:
    XglTree() = default;
    XglTree(const XglTree&) = delete;
    XglTree& operator=(const XglTree&) = delete;
    ~XglTree();

    // A new element; its position must be set, after every earlier one's.
    XglElement* Add() {
        if (!current || current->used == Block::Size) NextBlock();
        XglElement* e = &current->elements[current->used++];
        if (current->reused) *e = XglElement();
        ++current->live;
        ++count;
        return e;
    }
    // 16 floats that live as long as the tree.
    float* NewMatrix() { return matrices.emplace_back().data(); }
    // The position of the last element added.
    int64_t LastPosition() const { return current ? current->elements[current->used - 1].position : -1; }
    // Releases the descendants of element, which are the elements after it
    // up to the one at position last, and leaves it without children.
    // Nothing may point to them any more.
    void ReleaseDescendants(XglElement* element, int64_t last);
    // The elements held.
    size_t Size() const { return count; }

    XglElement* root = nullptr;

private:
    static constexpr size_t BlockBytes = size_t(1) << 19;  // about
    struct Block {
        static constexpr uint32_t Size = uint32_t((BlockBytes - 16) / sizeof(XglElement));
        uint32_t live = 0;
        uint32_t used = 0;
        bool reused = false;
        XglElement elements[Size];
    };
    void NextBlock();

    std::vector<Block*> blocks;  // all of them, owned
    std::deque<Block*> active;   // those holding elements, in the order of the text
    std::vector<Block*> empty;   // whose elements are all released
    Block* current = nullptr;
    size_t count = 0;
    std::deque<std::array<float, 16>> matrices;
};
