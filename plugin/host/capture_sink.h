// CaptureSink: the receiver of one capture of a host drawing. The capture's
// drawing classes feed it while each entity of the drawing draws itself;
// it keeps the host's layers by id, the current layer and colour, the
// stack of model transforms and the progress counters, and turns points,
// curves, faces and texts into the six output operations that a derived
// class implements (SceneSink writes them into a scene).
//
// Geometry reaches a layer only when the current layer is a defined, not
// frozen layer with a scene layer of its own; anything else is dropped.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "acdb.h"

class Layer;
class LayerList;
class LayerText;
class ViewDocument;

struct LayerRecord {
    AcDbObjectId id;
    Layer* layer = nullptr;  // null for a frozen layer
    uint16_t colourIndex = 0;
    uint32_t vertexCount = 0;  // vertices added in this walk: the next index
    uint8_t frozen = 0;
    uint8_t on = 0;
};

// The host's colour index 0 .. 255 as 0x00BBGGRR.
extern const uint32_t CapturePalette[256];

struct ObjectIdLess {
    bool operator()(const AcDbObjectId& a, const AcDbObjectId& b) const { return c5ObjIdIsLessThan(a, b); }
};

class CaptureSink {
public:
    uint32_t processed = 0;  // entities drawn in this capture's filling walk
    uint32_t total = 0;      // model-space entities, counted before the filling walk
    double thickness = 0.0;
    ViewDocument* document = nullptr;  // not owned
    uint32_t colour = 0;               // 0x00BBGGRR
    std::map<AcDbObjectId, LayerRecord, ObjectIdLess> layers;
    LayerRecord* current = nullptr;
    std::vector<AcGeMatrix3d> transforms;  // the top is the back; the identity at the bottom
    int32_t blockDepth = 0;
    bool moved = false;  // the top transform is not the identity: points are transformed
    // The cut of a drawing larger than the capture may hold. Every record
    // the counting walk counts is charged to the thread's load budget at
    // what the viewer holds for it once shown; at the first refusal the
    // entity being drawn (the begun-th) is the last, in both walks: none
    // begins after it, and the host is asked to stop (regenAbort). cutAt
    // and cutReason stay for the filling walk.
    uint64_t begun = 0;  // entities begun in this walk, nested ones included
    uint64_t cutAt = UINT64_MAX;
    std::string cutReason;
    // Block references left out whole, each by its number among the
    // entities begun in a walk: the counting walk leaves out a reference
    // whose copies would take more than the budget has left before the host
    // expands it, and the filling walk the same ones. leftOutReason says
    // why the first was.
    std::set<uint64_t> leftOut;
    std::string leftOutReason;

    CaptureSink();
    virtual ~CaptureSink() = default;

    virtual void SetThickness(double t) { thickness = t; }
    virtual double Thickness() { return thickness; }

    // The output operations.
    virtual Layer* AddLayer(LayerList* list, const char* name, uint8_t on) = 0;
    virtual void AddVertex(Layer* layer, float x, float y, float z) = 0;
    virtual void AddLine(Layer* layer, uint32_t a, uint32_t b, uint32_t colour) = 0;
    virtual void AddTriangle(Layer* layer, uint32_t a, uint32_t b, uint32_t c, uint32_t colour) = 0;
    virtual LayerText* AddText(Layer* layer, const char* text) = 0;
    virtual void Finish() = 0;

    // A chain of segments through the points, closed back to the first
    // when closed is not 0; nothing for no points.
    virtual void AddPolyline(uint32_t count, const AcGePoint3d* points, uint8_t closed);
    virtual void Complete() { Finish(); }
    // 0 keeps the colour, 256 takes the current layer's, 1 .. 255 the
    // palette's; any other index keeps the colour.
    virtual void SetColorIndex(uint16_t index);
    virtual uint32_t Color() { return colour; }
    virtual void SetLayer(const AcDbObjectId& id);
    // The new top is the top times m: nested transforms compose from the
    // outside in.
    virtual void PushTransform(const AcGeMatrix3d& m);
    // The identity at the bottom stays.
    virtual void PopTransform();
    virtual const AcGeMatrix3d& CurrentTransform() { return transforms.back(); }
    virtual void EnterBlock() { ++blockDepth; }
    virtual void LeaveBlock() { --blockDepth; }
    // Between the walks: drawing state cleared, layers and counters kept.
    virtual void Reset();

    // A host layer of the layer walk: a new id makes a scene layer (none
    // for a frozen layer); a known one restarts its vertex numbering, so
    // the filling walk fills the layer that the counting walk sized.
    void DefineLayer(const char* name, uint16_t colourIndex, const AcDbObjectId& id, uint8_t frozen, uint8_t on);
    // One vertex in the current layer, transformed; its index there.
    uint32_t AddPoint(const AcGePoint3d& p);
    void AddSegment(uint32_t a, uint32_t b);
    void AddFace(uint32_t a, uint32_t b, uint32_t c);
    // The arc as 32 segments per turn plus one, whichever way it turns;
    // arcType 1 closes it to its centre, 2 by its chord.
    void AddArc(const AcGeCircArc3d& arc, uint32_t arcType);
    // One text record at the transformed position, in the filling walk only.
    void AddStyledText(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                       const char* text, const AcGiTextStyle& style);

    // Whether geometry goes anywhere now: a current layer that has a scene
    // layer and is not frozen.
    bool Capturing() const { return current && current->layer && current->frozen == 0; }
    // Whether this is the counting walk, which sizes the layers' arrays.
    bool CountingWalk() const;
    // Whether no further entity begins: the capture is cut there.
    bool Stopped() const { return begun >= cutAt; }
    bool Cut() const { return cutAt != UINT64_MAX; }
    // Leaves out the entity being drawn, a block reference, in both walks.
    void LeaveOut(std::string reason);
    bool LeavesOut() const { return leftOut.count(begun) != 0; }
    // A new capture: nothing is cut or left out yet.
    void ForgetCut();

private:
    // The counting walk's charge for records about to be counted: the
    // first refusal cuts the capture.
    void Charge(uint64_t bytes);
    void CutHere(std::string reason);
};
