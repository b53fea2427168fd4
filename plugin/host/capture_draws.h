// The capture's side of the host's drawing protocol: the context, the
// traits an entity sets its layer, colour and thickness through, the world
// and viewport draws the host hands an entity, and the viewport they
// answer for. The geometry that the draws lead to is CaptureGeometry.
#pragma once

#include <cstdint>

#include "acdb.h"
#include "acgi.h"

class CaptureSink;
class CaptureGeometry;

class CaptureContext : public AcGiContext {
public:
    AcDbDatabase* database() const override { return database_; }
    void SetDatabase(AcDbDatabase* database) { database_ = database; }

private:
    AcDbDatabase* database_ = nullptr;  // not owned
};

// Layer, colour and thickness go on to the sink, so that the sink's
// current layer and colour follow the entity being drawn.
class CaptureTraits : public AcGiDrawableTraits {
public:
    explicit CaptureTraits(CaptureSink* sink) : sink(sink) {}

    void setColor(uint16_t colourIndex) override;
    void setLayer(const AcDbObjectId& layerId) override;
    void setFillType(AcGiFillType type) override { fillType_ = type; }
    void setThickness(double thickness) override;
    uint16_t color() const override { return colourIndex; }
    AcDbObjectId layerId() const override { return layer; }
    AcDbObjectId lineTypeId() const override { return lineType; }
    AcGiFillType fillType() const override { return fillType_; }
    int32_t lineWeight() const override { return weight; }
    double lineTypeScale() const override { return lineTypeScale_; }
    double thickness() const override;

    AcDbObjectId layer;
    AcGiFillType fillType_ = kAcGiFillAlways;
    AcDbObjectId lineType;  // never set
    double lineTypeScale_ = 1.0;
    int32_t weight = 0;
    uint16_t colourIndex = 0;
    CaptureSink* sink;
};

class CaptureViewport : public AcGiViewport {
public:
    bool doPerspective(AcGePoint3d&) const override { return true; }
    bool doInversePerspective(AcGePoint3d&) const override { return true; }
    bool getFrontAndBackClipValues(bool&, bool&, double&, double&) const override { return true; }
};

// What both draws hold: the traits, the geometry, the context, the regen
// type (4 at first) and the deviation (1.0 at first) they answer.
struct CaptureDrawState {
    CaptureTraits* traits = nullptr;
    CaptureGeometry* geometry = nullptr;
    CaptureContext* context = nullptr;
    AcGiRegenType regenType = kAcGiRenderCommand;
    double deviation = 1.0;
};

class CaptureWorldDraw : public AcGiWorldDraw {
public:
    CaptureDrawState state;

    AcGiRegenType regenType() const override { return state.regenType; }
    // True once the capture is cut: block references stop expanding.
    bool regenAbort() const override;
    AcGiSubEntityTraits& subEntityTraits() const override { return *state.traits; }
    AcGiGeometry* rawGeometry() const override;
    AcGiWorldGeometry& geometry() const override;
    double deviation(AcGiDeviationType, const AcGePoint3d&) const override { return state.deviation; }
    AcGiContext* context() override { return state.context; }

    void SetTraits(CaptureTraits* traits) { state.traits = traits; }
    void SetContext(CaptureContext* context) { state.context = context; }
    void SetGeometry(CaptureGeometry* geometry) { state.geometry = geometry; }
    void SetRegenType(AcGiRegenType type) { state.regenType = type; }
    void SetDeviation(double deviation) { state.deviation = deviation; }
};

class CaptureViewportDraw : public AcGiViewportDraw {
public:
    CaptureDrawState state;
    CaptureViewport port;

    AcGiRegenType regenType() const override { return state.regenType; }
    bool regenAbort() const override;
    AcGiSubEntityTraits& subEntityTraits() const override { return *state.traits; }
    AcGiGeometry* rawGeometry() const override;
    AcGiViewportGeometry& geometry() const override;
    double deviation(AcGiDeviationType, const AcGePoint3d&) const override { return state.deviation; }
    AcGiContext* context() override { return state.context; }
    AcGiViewport& viewport() const override { return const_cast<CaptureViewport&>(port); }

    void SetTraits(CaptureTraits* traits) { state.traits = traits; }
    void SetContext(CaptureContext* context) { state.context = context; }
    void SetGeometry(CaptureGeometry* geometry) { state.geometry = geometry; }
    void SetRegenType(AcGiRegenType type) { state.regenType = type; }
    void SetDeviation(double deviation) { state.deviation = deviation; }
};
