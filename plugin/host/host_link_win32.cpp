/*
 * Ties the viewer to its host application: the entry point turns host messages into start-up,
 * shutdown and drawing events, and the commands registered at start-up end in the drawing map or
 * the viewer link. The map holds one DrawingRecord per document and sends the current one to the
 * viewer. Everything shares the single HostLink, which start-up fills and shutdown empties. The
 * order of release matters: the viewer has to let go of a scene before the record that owns it is
 * deleted.
 */
#include "host_link_win32.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "aced.h"
#include "acgs.h"
#include "acut.h"
#include "drawing_record.h"
#include "view_camera.h"
#include "view_document.h"
#include "viewer_filters.h"
#include "viewer_link_win32.h"
#include "viewer_state.h"

namespace {

// Transparent and using the pick-first set; without the read lock, since
// every one of them may change the host's view (and write an undo record).
constexpr int32_t HostCommandFlags = ACRX_CMD::kTransparent | ACRX_CMD::kUsePickSet;
constexpr LONG LinkCmdReload = 1301;

constexpr char ImportQuestion[] =
    "Your current drawing has not been imported yet in JOV|Link.\nYou have the choice to do it later by using the "
    "reload button.\n\nDo you want to import it now?";

// Null text never matches; text shorter than the prefix fails at its terminator, before anything
// past it is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
    if (!text) return false;
    for (; *prefix; ++prefix, ++text) {
        if (!*text ||
            std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
            return false;
    }
    return true;
}

// The viewer's command lines, on the host's thread: posted into the host's
// command queue and entered on its command line.
void RunViewerCommandLine(const char* text) {
    acedPostCommand(text);
    if (HWND__* line = acedGetAcadTextCmdLine()) PostMessageA(line, WM_CHAR, 13, 0);
}

void RegisterHostCommand(const char* name, AcRxFunctionPtr handler) {
    auto* stack = static_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
    if (stack) stack->addCommand(HostCommandGroup, name, name, HostCommandFlags, handler);
}

void LoadHostMenu() {
    if (acedIsMenuGroupLoaded(HostMenuGroup)) return;
    // The fixed part of the expression takes 25 characters, so a menu path of up to 518 fits with
    // the terminator; snprintf cuts a longer one.
    char expression[512 + 32];
    std::snprintf(expression, sizeof expression, "(command \"_.MENULOAD\" \"%s\")", Link().menuPath);
    ads_queueexpr(expression);
}

// The module's own path, its directory and the menu file's path, from the
// module's own handle; bounded by their buffers.
void FindModulePaths() {
    HostLink& link = Link();
    DWORD n = GetModuleFileNameA(link.module, link.modulePath, sizeof link.modulePath);
    // A return equal to the buffer size means the path was truncated; an empty path is kept rather
    // than a wrong one.
    if (n == 0 || n >= sizeof link.modulePath) link.modulePath[0] = '\0';
    std::snprintf(link.moduleDirectory, sizeof link.moduleDirectory, "%s", link.modulePath);
    if (char* cut = std::strrchr(link.moduleDirectory, '\\')) *cut = '\0';
    std::snprintf(link.menuPath, sizeof link.menuPath, "%s\\jovlink.mns", link.moduleDirectory);
    // The path ends up inside a quoted Lisp string, where a backslash starts an escape; forward
    // slashes need none.
    for (char* c = link.menuPath; *c; ++c)
        if (*c == '\\') *c = '/';
}

// The host's view window widened so that its scroll bars lie outside.
void FitHostMdiView() {
    HWND view = reinterpret_cast<HWND>(ActiveHostViewWindow());
    if (!view) return;
    RECT client;
    GetClientRect(view, &client);
    // For a client area 800 wide the window becomes 817 wide and spans -1 to 816 in its parent.
    MoveWindow(view, -1, 0, client.right + 17, client.bottom, TRUE);
}

bool ViewerShowsAScene() {
    ViewerLink* viewer = Link().viewerLink;
    return viewer && viewer->Running() && Viewer().CurrentDocument;
}

}  // namespace

// A failed read and a variable that is not a short both give 0, which callers cannot tell from a
// real 0.
short HostVariable(const char* name) {
    resbuf value;
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint : 0;
}

HostLink& Link() {
    static HostLink link;
    return link;
}

// --- the drawing map ---

DrawingMap::~DrawingMap() {
    for (auto& entry : records) {
        if (link) link->ReleaseScene(entry.second->scene);
        delete entry.second;
    }
}

// Puts a new record in place of the one the document had. Without capture, or when the capture
// fails, the record stays with an empty scene and notImported at 1, so Show will offer the import.
void DrawingMap::Add(AcApDocument* document, uint8_t fresh, uint8_t capture) {
    if (!document) return;
    if (records.count(document)) Remove(document);
    auto* record = new DrawingRecord();
    records[document] = record;
    if (capture) record->Capture(document->database(), document->fileName(), fresh);
    if (link) link->SendDrawing(record);
    currentRecord = record;
    if (link && link->mainWindow) RedrawWindow(link->mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
}

void DrawingMap::Remove(AcApDocument* document) {
    auto found = records.find(document);
    if (found == records.end()) return;
    DrawingRecord* record = found->second;
    // The viewer lets go of the scene on its own thread before it goes.
    if (link) link->ReleaseScene(record->scene);
    records.erase(found);
    // The current record must not outlive its deletion; with null here, Show returns before it
    // sends anything.
    if (currentRecord == record) currentRecord = nullptr;
    delete record;
}

void DrawingMap::Show() {
    if (!link || !link->Start()) return;
    if (!currentRecord) return;
    link->SendDrawing(currentRecord);
    HostCmdReadView();
    if (currentRecord->notImported == 1) {
        int answer = MessageBoxA(link->mainWindow, ImportQuestion, "Import model ?", 0x2024);
        if (answer == IDYES) {
            // The reload deletes this record and makes another, so nothing read from currentRecord
            // before this call may be used after it.
            HostCmdReload();
            link->SendRedraw();
            return;
        }
        // The message box dispatches messages while it is open, so the current record is tested
        // again. Clearing the flag means the question comes once per record.
        if (currentRecord) currentRecord->notImported = 0;
    }
    link->SendRedraw();
}

// A document without a record changes nothing: the previous record stays current and stays in the
// viewer.
void DrawingMap::Activate(AcApDocument* document) {
    auto found = records.find(document);
    if (found == records.end()) return;
    currentDocument = document;
    currentRecord = found->second;
    if (link) {
        link->SendDrawing(currentRecord);
        link->SendRedraw();
    }
}

void DrawingReactor::documentLockModeChanged(AcApDocument*, AcAp::DocLockMode myPreviousMode, AcAp::DocLockMode,
                                             AcAp::DocLockMode, const char* globalCommandName) {
    // The comparison ignores case, so Vaderi covers all five commands registered at start-up,
    // VADERI_SHOW among them.
    bool ours = StartsWithNoCase(globalCommandName, "Vaderi") || StartsWithNoCase(globalCommandName, "SHOWWINDOW");
    if (ours && myPreviousMode > 2) veto();
}

void DrawingReactor::documentBecameCurrent(AcApDocument* document) { map->Activate(document); }

// --- life cycle ---

AcRx::AppRetCode HostEntryPoint(AcRx::AppMsgCode message, void* packet) {
    switch (message) {
    case AcRx::kInitAppMsg: {
        auto* linker = static_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker"));
        if (linker) {
            // Without the unlock the host could not unload the module; without the registration it
            // would take the module as unfit for several open documents.
            linker->unlockApplication(packet);
            linker->registerAppMDIAware(packet);
        }
        InitApplication();
        break;
    }
    case AcRx::kUnloadAppMsg: UnloadApplication(); break;
    case AcRx::kLoadDwgMsg: OnDrawingLoaded(); break;
    case AcRx::kUnloadDwgMsg: OnDrawingUnloaded(); break;
    default: break;
    }
    return AcRx::kRetOK;
}

// The viewer link comes before the map that points to it, and the map before the reactor that
// calls it. The module paths must be found before the filters and the menu, which are loaded from
// them.
void InitApplication() {
    HostLink& link = Link();
    RegisterHostCommand("VADERI_SHOW", HostCmdShow);
    RegisterHostCommand("VADERI_READVIEW", HostCmdReadView);
    RegisterHostCommand("VADERI_SETVIEW", HostCmdSetView);
    RegisterHostCommand("VADERI_RELOAD", HostCmdReload);
    RegisterHostCommand("VADERI_SHOWANDLOAD", HostCmdShowAndLoad);
    link.viewerLink = new ViewerLink(link.module);
    SetViewerLink(link.viewerLink);
    SetHostCommandRunner(RunViewerCommandLine);
    link.drawingMap = new DrawingMap();
    link.drawingMap->link = link.viewerLink;
    link.reactor = new DrawingReactor(link.drawingMap);
    acDocManagerPtr()->addReactor(link.reactor);
    FindModulePaths();
    LoadViewerFilters(link.moduleDirectory);
    LoadHostMenu();
}

void UnloadApplication() {
    HostLink& link = Link();
    auto* stack = static_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
    if (stack) stack->removeGroup(HostCommandGroup);
    // The viewer ends before the scenes it may show are destroyed.
    if (link.viewerLink) link.viewerLink->Stop();
    // The reactor is detached first because it calls into the map. The map goes before the viewer
    // link, since its destructor still asks the link to release every scene.
    acDocManagerPtr()->removeReactor(link.reactor);
    delete link.reactor;
    link.reactor = nullptr;
    delete link.drawingMap;
    link.drawingMap = nullptr;
    SetViewerLink(nullptr);
    SetHostCommandRunner(nullptr);
    delete link.viewerLink;
    link.viewerLink = nullptr;
    UnloadViewerFilters();
}

void OnDrawingLoaded() {
    // Neither fresh nor captured: opening a drawing only makes an empty record, and its entities
    // are read on a later reload.
    if (Link().drawingMap) Link().drawingMap->Add(acDocManagerPtr()->curDocument(), 0, 0);
}

void OnDrawingUnloaded() {
    HostLink& link = Link();
    if (link.viewerLink) link.viewerLink->Stop();
    if (link.drawingMap) link.drawingMap->Remove(acDocManagerPtr()->curDocument());
}

// --- commands ---

void HostCmdShow() {
    HostLink& link = Link();
    // Done once per load of the module, on the first show, not once per drawing.
    if (!link.hostViewPrepared) {
        short tileMode = HostVariable("TILEMODE"), viewport = HostVariable("CVPORT");
        HostVariable("UCSFOLLOW");
        // With TILEMODE 0, viewport 1 is the paper sheet itself; 2 and above are model viewports
        // on the layout, which leave the window as it is.
        bool paperSpace = tileMode == 0 && viewport == 1;
        AcGsView* view = acgsGetGsView(viewport, true);
        if (paperSpace) FitHostMdiView();
        acgsSetViewParameters(viewport, view, false, false);
        link.hostViewPrepared = 1;
    }
    if (link.drawingMap) link.drawingMap->Show();
}

void HostCmdShowAndLoad() {
    HostLink& link = Link();
    DrawingRecord* record = link.drawingMap ? link.drawingMap->currentRecord : nullptr;
    if (!record) {
        acutPrintf("\nNo drawing to show in JOV|Link.\n");
        return;
    }
    uint8_t wasNotImported = record->notImported;
    // Cleared before the show so that Show does not ask about an import this command performs
    // anyway; the saved value decides below which reload is run.
    record->notImported = 0;
    HostCmdShow();
    if (wasNotImported == 1) {
        HostCmdReload();
    } else if (link.viewerLink && link.viewerLink->mainWindow) {
        SendMessageA(link.viewerLink->mainWindow, WM_COMMAND, LinkCmdReload, 0);
    }
}

void HostCmdReload() {
    acutPrintf("Sending entities to JOV|Link. Please wait...\n");
    AcApDocument* document = acDocManagerPtr()->curDocument();
    DrawingMap* map = Link().drawingMap;
    if (!document || !map) return;
    map->Remove(document);
    // A fresh capture fits the camera to the scene; reading the host's view afterwards replaces
    // that camera when the viewer is running.
    map->Add(document, 1, 1);
    HostCmdReadView();
}

void HostCmdReadView() {
    ViewerLink* viewer = Link().viewerLink;
    if (!ViewerShowsAScene()) return;
    // The host's view is read into a copy, so a failed read leaves the document's camera untouched
    // and sends nothing.
    ViewCamera camera = Viewer().CurrentDocument->camera;
    if (!ReadHostView(&camera)) return;
    viewer->SendCamera(&camera);
    viewer->SendRedraw();
}
