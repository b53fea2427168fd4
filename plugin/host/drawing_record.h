// DrawingRecord: one open host drawing's scene, the viewer settings that
// come with it (DrawingScene), and the chain of capture objects that fills
// it. Capture runs the two walks: a counting walk that
// sizes every layer's arrays exactly, and a filling walk that fills them.
#pragma once

#include <cstdint>
#include <string>

#include "drawing_scene.h"

class AcDbDatabase;
class CaptureContext;
class CaptureDriver;
class CaptureGeometry;
class CaptureTraits;
class CaptureViewportDraw;
class CaptureWorldDraw;
class SceneSink;
class ViewDocument;

// How the host's command line is told that a capture was cut by its load
// budget: this, the reason and a full stop, on a line of its own.
constexpr char DrawingCutByBudget[] = "The drawing was cut by the load budget: ";

class DrawingRecord : public DrawingScene {
public:
    DrawingRecord();
    ~DrawingRecord();
    DrawingRecord(const DrawingRecord&) = delete;
    DrawingRecord& operator=(const DrawingRecord&) = delete;

    // Captures the database into the scene; a fresh capture also places
    // the camera on it. 1 on success. When a walk fails (a table or the
    // model space cannot be opened) the failure's message goes to the
    // host's command line, the scene is left empty rather than half built,
    // nothing of the database stays open, and the answer is 0. A drawing
    // larger than the capture's load budget is captured up to the budget,
    // a block reference whose copies would take more than the budget has
    // left is left out whole before the host expands it, and the command
    // line says so (DrawingCutByBudget); the answer is 1.
    int Capture(AcDbDatabase* database, const char* fileName, uint8_t fresh);

    SceneSink* sink;
    CaptureTraits* traits;
    CaptureContext* context;
    CaptureWorldDraw* worldDraw;
    CaptureViewportDraw* viewportDraw;
    CaptureGeometry* geometry;
    CaptureDriver* driver;
    AcDbDatabase* database = nullptr;  // last captured; not owned
    uint8_t notImported = 1;
    std::string fileName;

private:
    void EmptyScene();
};
