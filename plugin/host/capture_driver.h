// CaptureDriver: the walks of one capture over a host database: the layer
// table, whose layers the sink defines, and the model-space block, whose
// entities CaptureGeometry draws one by one. CaptureError reports a table
// or block that could not be opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class AcDbDatabase;
class CaptureContext;
class CaptureTraits;
class CaptureWorldDraw;
class CaptureViewportDraw;
class CaptureGeometry;

// A failed walk, with its message. Copies share one copy of the text,
// freed with the last of them; an error made from null has no message.
class CaptureError {
public:
    explicit CaptureError(const char* message);
    const char* Message() const { return text ? text->c_str() : nullptr; }

private:
    std::shared_ptr<const std::string> text;
};

class CaptureDriver {
public:
    // Wires the draws to the context, the geometry and the traits, and the
    // geometry to the draws. Owns none of them.
    CaptureDriver(CaptureContext* context, CaptureTraits* traits, CaptureWorldDraw* worldDraw,
                  CaptureViewportDraw* viewportDraw, CaptureGeometry* geometry);
    virtual ~CaptureDriver() = default;

    // The layers, then the model space. Throws CaptureError when a table or
    // the model space cannot be opened; nothing stays open then.
    virtual void CaptureAll(AcDbDatabase* database);
    // Adds the number of model-space entities that open to the sink's total.
    virtual void CountModelSpace(AcDbDatabase* database);

    void CaptureLayers(AcDbDatabase* database);
    void CaptureModelSpace(AcDbDatabase* database);

    uint32_t wired = 0;
    CaptureContext* context;
    CaptureWorldDraw* worldDraw;
    CaptureViewportDraw* viewportDraw;
    CaptureGeometry* geometry;
    CaptureTraits* traits;
};
