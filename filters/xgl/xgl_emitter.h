// XglEmitter: walks an XGL element tree and hands its scene to the host.
// Each OBJECT has a world matrix (its parent object's times its own
// TRANSFORM), worked out when first needed, so that a reference to an
// object further on finds it. The first object that uses a MESH makes a
// host layer of it, with the mesh's points carried into that object's
// world space as vertices, then its lines and faces; every later use of
// the mesh, through another object or an OBJECTREF, becomes an instance of
// that layer. References that point to nothing, an OBJECTREF to an object
// that encloses it, face and line corners without a point, points
// without three numbers and numbers no float holds (and points and
// instances that their transforms carry past a float's range) are counted
// as errors, the first one kept with its place. At the end of the WORLD the host updates its layers and view
// and takes the background.
//
// What the host builds is charged to the import's memory budget before it
// is sent, at what the viewer holds for each record once it shows it: a
// mesh's vertices, lines and triangles, and an instance at the whole of
// the layer it copies. Once a record does not fit, the scene is cut there:
// nothing more is sent, and LeftOut() says how many objects were left out
// (or drawn in part) from which on. (The import refuses beforehand a scene
// whose whole does not fit, XglSceneCost; this charge guards what it
// builds.)
//
// The scene is handed over while the text is read, in the order of the
// elements' ends: each child of the WORLD as soon as it is closed and
// every reference in it (and in the objects and meshes further on that it
// uses) has found its target for good; one that points further on waits,
// and everything after it with it, until its target has been read or the
// WORLD ends. The points, lines and faces of a mesh handed over are then
// released, so that a large file is held a mesh at a time. What the host
// receives is the same as from a walk over the whole tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filter_contract.h"
#include "xgl_element.h"
#include "xgl_parser.h"
#include "xgl_reference_index.h"

class XglEmitter : public XglElementSink {
public:
    // The scene of tree's root as the parser closes its elements; nothing
    // when the root is not a WORLD. text is what the tree was read from;
    // budget the import's memory budget, of which held bytes (the text)
    // are taken already.
    XglEmitter(ViewDocument* document, FilterHostCallback host, XglTree* tree, std::string_view text,
               uint64_t budget = UINT64_MAX, uint64_t held = 0);

    // False when the host refused a layer: the read stops.
    bool Closed(XglElement* element) override;

    bool HostFailed() const { return hostFailed; }
    int32_t ErrorCount() const { return errors; }
    const std::string& FirstError() const { return firstError; }
    // What the budget left out of the scene, for the host to tell the
    // user; empty when everything was sent.
    std::string LeftOut() const;

private:
    // A child of the root closed and not handed over yet, with the range
    // of its objects and references in ends; checked up to checkedTo.
    // uses: the waiting children further on that its objects and mesh
    // references point to, found so far.
    struct Pending {
        XglElement* element;
        size_t begin, end, checkedTo;
        std::vector<size_t> uses;
    };
    static constexpr size_t MaxWaiting = 4096;

    intptr_t Send(int32_t code, void* record) { return host(code, record, 0); }
    // Hands over the waiting children of the root, in order, while the
    // first can be; all of them once the root is closed.
    void HandOver();
    // Whether every reference of the waiting child at index, and of those
    // further on that its objects and meshes use, has its target for good.
    bool Settled(size_t index);
    void ResolveCorners(XglElement* holder);
    // A face as it closes: its points when each corner has its point for
    // good, and its material or its material reference's ID.
    struct FaceRecord {
        XglElement* face;
        XglElement* points[3];  // null without them
        XglElement* material;   // its own
        bool byMaterialId;      // else its material reference's target
        int32_t materialId;
    };
    // A mesh's or patch's points, lines, faces and patches in the order of
    // the text, listed as they close.
    struct HolderParts {
        int64_t position = -1;  // the holder's
        std::vector<XglElement*> points, lines, patches;
        std::vector<FaceRecord> faces;
    };
    FaceRecord RecordFace(XglElement* face);
    HolderParts& PartsOf(const XglElement* holder);
    void ForgetParts(const XglElement* holder);
    void Release();
    void End(XglElement* element);
    void Error(const std::string& what, const XglElement* at);
    // Takes bytes from the budget for a record about to be sent; false,
    // and the scene cut, when they do not fit or it is cut already.
    bool Charge(uint64_t bytes);
    // Counts an object the cut leaves out, or draws in part.
    void LeaveOut(const XglElement* object);
    // Up to n numbers of the element's text into v, the count read; a
    // number no float holds is an error, named with its line and byte.
    int Numbers(const XglElement* element, float* v, int n);

    const float* ObjectMatrix(XglElement* object);
    void EmitObject(XglElement* object);
    bool EmitMesh(XglElement* mesh, XglElement* object);
    void EmitGeometry(XglElement* holder);
    int32_t EmitPoint(XglElement* point);
    void EmitLine(XglElement* line);
    void EmitFace(const FaceRecord& face);
    // A line's or face's first corner of each kind, material and material
    // reference, found in one pass over its children.
    struct Parts {
        XglElement* corners[3] = {nullptr, nullptr, nullptr};
        XglElement* material = nullptr;
        XglElement* materialRef = nullptr;
    };
    static Parts FindParts(XglElement* element, int firstCorner, int corners);
    int32_t Corner(XglElement* element, XglElement* corner, int cornerTag);
    uint32_t MaterialColour(const Parts& parts);
    uint32_t Colour(XglElement* material);
    void FinishWorld(XglElement* world);

    ViewDocument* document;
    FilterHostCallback host;
    XglTree* tree;
    std::string_view text;
    XglReferenceIndex index;
    // The objects and references of the waiting children in the order of
    // their ends, which is the order of a walk over the tree that handles
    // each element after its children: the only elements whose end does
    // anything before the WORLD's. A material reference in a face without
    // a material of its own waits with the face's parent and its ID, which
    // find its target without it; one whose end has nothing left to do is
    // null.
    struct Ending {
        XglElement* element;
        const XglElement* scope;  // where a material reference's lookup goes on, or null
        int32_t id;
    };
    std::vector<Ending> ends;
    // Materials found for good by scope and ID while references wait.
    std::unordered_map<const XglElement*, std::unordered_map<int32_t, XglElement*>> foundMaterials;
    std::vector<Pending> pending;
    std::unordered_map<const XglElement*, size_t> pendingIndex;  // by element
    bool rootClosed = false;
    size_t handed = 0;                       // pending's entries handed over
    std::vector<XglElement*> emittedMeshes;  // whose points, lines and faces wait to be released
    // The position of each closed mesh's last descendant.
    std::unordered_map<const XglElement*, int64_t> meshEnds;
    int32_t errors = 0;
    std::string firstError;
    uint64_t budget;
    uint64_t budgetLeft;
    bool cut = false;
    int64_t objectsLeftOut = 0;
    int64_t firstLeftOut = -1;  // the position of the first object left out
    bool hostFailed = false;
    // The mesh being emitted.
    const float* currentMatrix = nullptr;
    Layer* currentLayer = nullptr;
    int32_t vertexCount = 0;
    std::unordered_map<const XglElement*, HolderParts> holders;
    const XglElement* lastHolder = nullptr;  // the holder PartsOf gave last, and its parts
    HolderParts* lastParts = nullptr;
    // The materials found by ID from the mesh or patch being emitted outwards.
    const XglElement* materialsOf = nullptr;
    std::unordered_map<int32_t, XglElement*> materials;
};
