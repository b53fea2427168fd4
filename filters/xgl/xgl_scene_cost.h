// XglSceneCost: what the scene of an XGL text takes once the viewer holds
// it, worked out from the element tree before anything is sent, so that a
// scene larger than the import's memory budget is refused whole rather
// than built up to the budget. The figures are those the emitter charges
// record by record: each mesh an object uses is a layer of its points,
// lines and faces, made by the first object that uses it and copied whole
// for every later one (another object, or an OBJECTREF).
//
// As a sink of the parser it counts each mesh's records as they close and
// then releases the mesh's points, lines and faces, so that the tree it
// keeps holds the objects and their references alone; at the WORLD's end
// every object finds its mesh once. The cost is so a sum of counts times
// uses, one pass over the text whatever the objects refer to.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xgl_element.h"
#include "xgl_parser.h"

class XglReferenceIndex;

// Whether the text may draw a mesh more than once: only an object's
// MESHREF or an OBJECTREF can, so a text with neither tag draws each mesh
// once at most, and its scene grows with the text alone. A plain look at
// every tag's name, far cheaper than reading the text.
bool XglMayCopyMeshes(std::string_view text);

// The mesh an OBJECT draws: its own, else the one its MESHREF finds; null
// without either.
XglElement* XglObjectMesh(XglElement* object, XglReferenceIndex& index);

class XglSceneCost : public XglElementSink {
public:
    explicit XglSceneCost(XglTree* tree) : tree(tree) {}

    bool Closed(XglElement* element) override;
    // The bytes of the whole scene once the WORLD has closed (held at the
    // largest number), 0 before.
    uint64_t Bytes() const { return bytes; }

private:
    struct Counts {
        uint64_t vertices = 0, edges = 0, triangles = 0;
    };
    // The counts of the mesh whose layer the element's records go to, or
    // null for an element outside one.
    Counts* HolderCounts(const XglElement* element);
    void CountWorld();

    XglTree* tree;
    // By the mesh's place in the text: a mesh inside another is released
    // with it, and its record may be reused.
    std::unordered_map<int64_t, Counts> meshes;
    std::vector<XglElement*> objects;  // OBJECTs and OBJECTREFs, in the order of their ends
    uint64_t bytes = 0;
};
