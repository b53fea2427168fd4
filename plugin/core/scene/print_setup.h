// PrintSetup: the page setup of a document and the printer chosen for it.
//
// offsetX, offsetY, zoom and camera are the page-setup choices saved with
// the scene; the printer handles live while the viewer runs; the other
// fields are computed by the printing code for the page being drawn and
// mean nothing before it sets them.
#pragma once

#include <cstdint>

#include "view_camera.h"

class ViewDocument;

// Frees one printer handle (GlobalFree on Windows); installed by the
// viewer's printing code. Without one the handles are only forgotten.
using PrinterHandleRelease = void (*)(void* handle);
void SetPrinterHandleRelease(PrinterHandleRelease release);

// The page-setup zoom and offsets that a page can be placed with: the
// page setup keeps them within these bounds, the scene validator refuses a
// scene beyond them, and the page placement holds any value to them.
constexpr double PrintZoomLimit = 1.0e6;
constexpr float PrintOffsetLimit = 1.0e4f;
// Not a number gives the default (zoom 1, offset 0); the rest is held
// within plus or minus the limit.
double ClampPrintZoom(double zoom);
float ClampPrintOffset(float offset);

class PrintSetup {
public:
    float offsetX = 0.0f;  // picture placement, in printable page widths
    float offsetY = 0.0f;  // likewise, also in page widths
    double zoom = 1.0;
    ViewCamera camera = {};                 // page-setup camera; viewKind 0 = none set
    ViewCamera heldCamera = {};             // the document's camera while camera stands in
    int32_t originX = 0, originY = 0;       // device position of the view's top-left corner
    int32_t pageWidth = 0, pageHeight = 0;  // printable size, device pixels
    int32_t dpiX = 0;                       // the printer's pixels per inch
    double scale = 0.0;                     // device pixels per view pixel
    void* devMode = nullptr;                // printer settings (global memory handle)
    void* devNames = nullptr;               // printer names (global memory handle)
    ViewDocument* document;                 // the owner

    explicit PrintSetup(ViewDocument* owner) : document(owner) {}
    // Releases the printer handles.
    virtual ~PrintSetup();
    // Takes the printer handles a printer dialog returned, releasing those
    // held before that are not among them.
    void ReplacePrinterHandles(void* newDevMode, void* newDevNames);
    PrintSetup(const PrintSetup&) = delete;
    PrintSetup& operator=(const PrintSetup&) = delete;
};
