// XglEmitter: walks an XGL element tree and hands its scene to the host.
// Each OBJECT has a world matrix (its parent object's times its own
// TRANSFORM), worked out when first needed, so that a reference to an
// object further on finds it. The first object that uses a MESH makes a
// host layer of it, with the mesh's points carried into that object's
// world space as vertices, then its lines and faces; every later use of
// the mesh, through another object or an OBJECTREF, becomes an instance of
// that layer. References that point to nothing, an OBJECTREF to an object
// that encloses it, face and line corners without a point and points
// without three numbers are counted as errors, the first one kept with
// its place. At the end of the WORLD the host updates its layers and view
// and takes the background.
#pragma once

#include <cstdint>
#include <string>

#include "filter_contract.h"
#include "xgl_element.h"
#include "xgl_reference_index.h"

class XglEmitter {
public:
    XglEmitter(ViewDocument* document, FilterHostCallback host, int64_t textSize);

    // Walks the tree from its root; false when the host refused a layer.
    bool Walk(XglElement* root);

    int32_t ErrorCount() const { return errors; }
    const std::string& FirstError() const { return firstError; }

private:
    intptr_t Send(int32_t code, void* record) { return host(code, record, 0); }
    void WalkElement(XglElement* element);
    void End(XglElement* element);
    void Error(const std::string& what, const XglElement* at);
    void WalkProgress(int64_t position);

    const float* ObjectMatrix(XglElement* object);
    void EmitObject(XglElement* object);
    bool EmitMesh(XglElement* mesh, XglElement* object);
    void EmitGeometry(XglElement* holder);
    int32_t EmitPoint(XglElement* point);
    void EmitLine(XglElement* line);
    void EmitFace(XglElement* face);
    int32_t Corner(XglElement* element, int cornerTag);
    uint32_t MaterialColour(XglElement* element);
    void FinishWorld(XglElement* world);

    ViewDocument* document;
    FilterHostCallback host;
    int64_t textSize;
    XglReferenceIndex references;
    int32_t errors = 0;
    std::string firstError;
    int32_t lastPercent = 50;
    bool hostFailed = false;
    // The mesh being emitted.
    const float* currentMatrix = nullptr;
    Layer* currentLayer = nullptr;
    int32_t vertexCount = 0;
};
