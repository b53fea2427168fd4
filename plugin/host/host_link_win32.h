// The plug-in's link to the host: the drawing map (one record per open
// drawing, the current one shown in the viewer), the document reactor that
// follows the host's current drawing, the five host commands, the view
// exchange with the host's viewport, and the plug-in's life cycle under
// the host's application messages. Host thread only.
#pragma once

#include <windows.h>
#include <cstdint>
#include <map>

#include "acap.h"
#include "acrx.h"

class DrawingRecord;
class ViewerLink;
struct ViewCamera;

constexpr char HostCommandGroup[] = "KWEP1806VADERI";
constexpr char HostMenuGroup[] = "JOVLink";

class DrawingMap {
public:
    std::map<AcApDocument*, DrawingRecord*> records;
    ViewerLink* link = nullptr;
    AcApDocument* currentDocument = nullptr;
    DrawingRecord* currentRecord = nullptr;

    ~DrawingMap();
    // A record for the document, captured at once when asked, shown.
    void Add(AcApDocument* document, uint8_t fresh, uint8_t capture);
    // Destroys the document's record; the viewer lets go of its scene
    // first.
    void Remove(AcApDocument* document);
    // Starts or raises the viewer on the current record, with the host's
    // view, asking to import a drawing not imported yet.
    void Show();
    void Activate(AcApDocument* document);
};

class DrawingReactor : public AcApDocManagerReactor {
public:
    explicit DrawingReactor(DrawingMap* map) : map(map) {}
    // A drawing change asked by the plug-in's own commands while the
    // document holds a write lock is vetoed.
    void documentLockModeChanged(AcApDocument* document, AcAp::DocLockMode myPreviousMode,
                                 AcAp::DocLockMode myCurrentMode, AcAp::DocLockMode currentMode,
                                 const char* globalCommandName) override;
    void documentBecameCurrent(AcApDocument* document) override;
    DrawingMap* map;
};

// The module-wide objects of the plug-in.
struct HostLink {
    HINSTANCE module = nullptr;
    ViewerLink* viewerLink = nullptr;
    DrawingMap* drawingMap = nullptr;
    DrawingReactor* reactor = nullptr;
    char modulePath[512] = "";
    char moduleDirectory[512] = "";
    char menuPath[512] = "";
    uint8_t hostViewPrepared = 0;
};

HostLink& Link();
// A 16-bit host system variable; 0 when it is unknown or of another type.
short HostVariable(const char* name);

AcRx::AppRetCode HostEntryPoint(AcRx::AppMsgCode message, void* packet);
void InitApplication();
void UnloadApplication();
void OnDrawingLoaded();
void OnDrawingUnloaded();

void HostCmdShow();
void HostCmdShowAndLoad();
void HostCmdReload();
void HostCmdReadView();
void HostCmdSetView();

// The host's current view as a viewer camera; false in paper space.
bool ReadHostView(ViewCamera* camera);
