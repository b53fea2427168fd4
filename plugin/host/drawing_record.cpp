#include "drawing_record.h"

#include <new>
#include <string>

#include "acdb.h"
#include "acut.h"
#include "capture_draws.h"
#include "capture_driver.h"
#include "capture_geometry.h"
#include "checked_alloc.h"
#include "layer_list.h"
#include "load_budget.h"
#include "scene_sink.h"
#include "view_camera.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t FitToScene = 1126;

// What the budget left out of the capture, for the one line that says so:
// the first block reference left out whole (and how many were), then where
// the capture was cut; empty when the drawing came whole.
std::string BudgetCut(const CaptureSink& sink) {
    std::string said = sink.leftOutReason;
    if (sink.leftOut.size() > 1) said += " (" + std::to_string(sink.leftOut.size()) + " block references in all)";
    if (!sink.Cut()) return said;
    if (!said.empty()) said += "; ";
    return said + sink.cutReason + "; the viewer shows the first " + std::to_string(sink.cutAt) + " entities drawn";
}

}  // namespace

DrawingRecord::DrawingRecord() {
    scene = new ViewDocument(640, 480, 0, 0, DocumentKindScene);
    scene->layers = new LayerList();
    sink = new SceneSink(scene);
    traits = new CaptureTraits(sink);
    context = new CaptureContext();
    worldDraw = new CaptureWorldDraw();
    viewportDraw = new CaptureViewportDraw();
    geometry = new CaptureGeometry(sink);
    driver = new CaptureDriver(context, traits, worldDraw, viewportDraw, geometry);
}

DrawingRecord::~DrawingRecord() {
    delete driver;
    delete viewportDraw;
    delete worldDraw;
    delete geometry;
    delete context;
    delete traits;
    delete sink;
    if (Viewer().CurrentDocument == scene) Viewer().CurrentDocument = nullptr;
    delete scene;
}

void DrawingRecord::EmptyScene() {
    delete scene->layers;
    scene->layers = new LayerList();
    sink->layers.clear();
    sink->Reset();
    sink->processed = sink->total = 0;
    sink->ForgetCut();
}

int DrawingRecord::Capture(AcDbDatabase* db, const char* name, uint8_t fresh) {
    database = db;
    context->SetDatabase(db);
    LayerList* list = scene->layers;
    // The capture runs in the host's process: memory it cannot get fails
    // the capture, never the host.
    OutOfMemoryThrows scope;
    sink->ForgetCut();
    geometry->copyCost.Forget();
    try {
        {
            // What the counting walk counts is charged to the capture's
            // budget, the memory it may use as a scene load may.
            LoadBudget budget(MachineLoadBudget());
            list->BeginCounting();
            driver->CaptureAll(db);
        }
        list->EndCounting();
        sink->Reset();
        driver->CountModelSpace(db);
        driver->CaptureAll(db);
    } catch (const CaptureError& error) {
        acutPrintf("\n%s\n", error.Message() ? error.Message() : "");
        EmptyScene();
        return 0;
    } catch (const std::bad_alloc&) {
        acutPrintf("\nNot enough memory to send the drawing to JOV|Link.\n");
        EmptyScene();
        return 0;
    }
    if (const std::string said = BudgetCut(*sink); !said.empty())
        acutPrintf("\n%s%s.\n", DrawingCutByBudget, said.c_str());
    if (fresh) sink->Complete();
    fileName = name ? name : "";
    scene->layers->UpdateBounds();
    scene->layers->KeepLineLayersInWireframe();
    scene->UpdateVisibleBounds();
    scene->ProjectAll();
    scene->UpdateScreenBounds();
    scene->ComputeNormals();
    scene->ComputeSmoothing(false);
    if (fresh) {
        scene->ZoomExtents();
        scene->light.UpdateDirection();
        scene->camera.FitScene(scene->Projection(), FitToScene);
    }
    notImported = 0;
    return 1;
}
