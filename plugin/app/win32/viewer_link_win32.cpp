/*
 * Runs the viewer on a thread of its own and carries requests both ways between it and the host's
 * thread. Towards the viewer, the link sends WM_COMMAND messages with SendMessageA, so the host
 * waits while the viewer's thread works on the pointer it was given. Towards the host, a heap copy
 * of a command line is posted to a message-only window, so the viewer does not wait. Start creates
 * the thread and waits for the ready event, which ViewerThreadProc sets after its windows and
 * start-up are done; Stop closes the main window and waits for the thread to end.
 */
#include "viewer_link_win32.h"

#include <cstdlib>
#include <cstring>
#include <shellapi.h>

#include "command_dispatcher.h"
#include "draw_window_win32.h"
#include "drawing_scene.h"
#include "frame_services_win32.h"
#include "gl_render_cache_win32.h"
#include "layer.h"
#include "layer_list.h"
#include "main_window_win32.h"
#include "menu_bar_win32.h"
#include "plugin_toolbar_win32.h"
#include "render_cache.h"
#include "render_frame.h"
#include "string_resources.h"
#include "tooltip_win32.h"
#include "view_document.h"
#include "view_state.h"
#include "viewer_app_state.h"
#include "viewer_startup_win32.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "win32_utils.h"
#include "windows_shell_win32.h"

namespace {

// lParam carries a malloc'ed string, and whoever takes the message from the queue must free it.
// The number must stay different from ReleaseSceneMessage, WM_APP + 2.
constexpr UINT PostHostCommandMessage = WM_APP + 1;
constexpr char HostWindowClass[] = "HastrelViewerHostLinkClass";

// The first link constructed puts itself here and its destructor clears it; PostHostCommand reads
// it to find the host's window.
ViewerLink* theLink = nullptr;
HostCommandRunner hostCommandRunner = nullptr;

// The host side's window: a command line posted to it by the viewer is
// handed to the host's runner on the host's own thread.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != PostHostCommandMessage) return DefWindowProcA(window, message, wParam, lParam);
    char* text = reinterpret_cast<char*>(lParam);
    if (hostCommandRunner) hostCommandRunner(text);
    // The message owns the copy made in PostHostCommand, so it is freed whether or not a runner
    // took it. A runner that needs the text after it returns must copy it.
    std::free(text);
    return 0;
}

// HWND_MESSAGE makes a message-only window, which is not shown and gets no broadcasts. Its
// messages go to the thread that creates it, so this must run on the host's thread, and that
// thread must pump messages for the command lines to arrive.
HWND MakeHostWindow(HINSTANCE module) {
    WNDCLASSA c = {};
    c.lpfnWndProc = HostWindowProc;
    c.hInstance = module;
    c.lpszClassName = HostWindowClass;
    RegisterClassA(&c);
    return CreateWindowExA(0, HostWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
}

// The question of 1301, and its text.
constexpr char ReloadCaption[] = "Import the whole scene ?";
constexpr char ReloadText[] =
    "You are about to reload the whole scene in JOV|Link.\n\nAll changes operated in JOV|Link will be lost "
    "(Slides, Annotations).\nIt is adviced to save your changes in JOV|Link before reloading the scene.\nYou will "
    "be able to open the .JOV file with QEB|JOV.\n\nDo you want to import the whole scene now ?";

// Copies the view's own parameters one by one and leaves the other members of the document's
// camera as they were. Without a camera or a current document nothing changes.
void SetCamera(const ViewCamera* from) {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!from || !d) return;
    ViewCamera& c = d->camera;
    c.parallel = from->parallel;
    c.eye.x = from->eye.x;
    c.eye.y = from->eye.y;
    c.eye.z = from->eye.z;
    c.target.x = from->target.x;
    c.target.y = from->target.y;
    c.target.z = from->target.z;
    c.distance = from->distance;
    c.azimuth = from->azimuth;
    c.elevation = from->elevation;
    c.focal = from->focal;
    c.viewKind = from->viewKind;
    c.Update(CameraAzimuthChanged | CameraElevationChanged);
    // The fit is handed the document's projection, so everything is projected with the new camera
    // first. The camera is then updated and everything projected again, so that the view matches
    // the fitted camera.
    d->ProjectAll();
    c.FitVisibleLayers(d->Projection());
    c.Update(CameraFromEyeTarget);
    d->ProjectAll();
    // The widget and the view history come last so that both take the fitted camera, not the one
    // before the fit.
    SyncHouseCamera(c);
    PushViewHistory();
}

void SetDrawing(DrawingScene* drawing) {
    if (!drawing) return;
    AdoptDrawingScene(drawing);
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    SyncHouseCamera(d->camera);
    ViewDocument* house = Viewer().HouseDocument;
    // Layers 1 and 2 of the widget follow the document's light; the highest index used is 2, hence
    // the test for at least 3 layers.
    if (house && house->layers && house->layers->layerCount >= 3) {
        house->layers->layers[1]->visible = d->lightVisible;
        house->layers->layers[2]->visible = d->lightVisible;
        house->ProjectAll();
    }
    // The trees are built from the current document, so this has to follow AdoptDrawingScene.
    Shell().RebuildPanelTrees();
    // A client rectangle starts at 0, 0, so right and bottom are its width and height; without a
    // draw window the document gets 0 by 0.
    RECT client = {0, 0, 0, 0};
    if (ViewerWin().drawWindow) GetClientRect(ViewerWin().drawWindow, &client);
    d->SetSize(client.right, client.bottom);
}

}  // namespace

ViewerLink* TheViewerLink() { return theLink; }
void SetHostCommandRunner(HostCommandRunner runner) { hostCommandRunner = runner; }

void SetViewerLink(ViewerLink* link) { theLink = link; }

// Copies the text because the host's thread reads it after this call has returned; the caller may
// reuse its buffer at once. Without a text, a link, a host window or memory for the copy, nothing
// is posted.
void PostHostCommand(const char* text) {
    ViewerLink* link = theLink;
    if (!text || !link || !link->hostWindow) return;
    // One more for the terminator: the 14 characters of 'VADERI_RELOAD with its leading quote need
    // 15 bytes.
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (!copy) return;
    std::memcpy(copy, text, n);
    // Once posted, the copy belongs to the message; when posting fails no one else would free it.
    if (!PostMessageA(link->hostWindow, PostHostCommandMessage, 0, reinterpret_cast<LPARAM>(copy))) std::free(copy);
}

// Makes the drawing's scene itself current, not a copy, so the host must keep it alive until
// ReleaseScene has returned. The drawing must not be null, which SetDrawing checks beforehand.
void AdoptDrawingScene(DrawingScene* drawing) {
    ViewerState& v = Viewer();
    // The render buffers of the outgoing document have to go while it can still be reached through
    // CurrentDocument.
    if (v.CurrentDocument && v.CurrentDocument->renderCache) ReleaseRenderBuffers(v.CurrentDocument->renderCache);
    v.CurrentDocument = drawing->scene;
    // A drawing without a scene leaves the viewer with no current document and its other settings
    // untouched.
    if (!drawing->scene) return;
    drawing->scene->loading = 0;
    // WindowsShell::SavingAllowed tests for exactly this value, together with readOnly being 0.
    ViewerApp().sceneSavable = 1;
    // A drawing's scene comes from no scene file: the title band names none.
    ViewerApp().currentPath[0] = '\0';
    if (ViewerWin().mainWindow) InvalidateRect(ViewerWin().mainWindow, nullptr, FALSE);
    v.NavigationMode = uint32_t(drawing->navigationMode);
    v.ActiveTool = uint32_t(drawing->activeTool);
    v.NavigationSubMode = uint32_t(drawing->navigationSubMode);
    v.PanelPage = drawing->panelPage;
    v.ColourScheme = uint32_t(drawing->colourScheme);
    std::strncpy(v.Author, "QEB|JOV", SceneAuthorSize - 1);
    if (v.HouseDocument)
        v.HouseDocument->PlaceSunMarker(drawing->scene->light.azimuth, drawing->scene->light.elevation);
}

// The id decides how param is read: as a DrawingScene, as a ViewCamera, or not at all. Set view,
// reload and read view go back to the host as command lines, while the other two change the
// viewer's state directly and so belong on the viewer's thread.
void RunLinkCommand(int32_t id, intptr_t param) {
    switch (id) {
    case LinkCmdSetView: PostHostCommand("'VADERI_SETVIEW"); return;
    case LinkCmdReload:
        if (MessageBoxA(ViewerWin().mainWindow, ReloadText, ReloadCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
            PostHostCommand("'VADERI_RELOAD");
        return;
    case LinkCmdReadView: PostHostCommand("'VADERI_READVIEW"); return;
    case LinkCmdSetDrawing: SetDrawing(reinterpret_cast<DrawingScene*>(param)); return;
    case LinkCmdSetCamera: SetCamera(reinterpret_cast<const ViewCamera*>(param)); return;
    default: return;
    }
}

// A window's messages go to the thread that created it, so both windows are made here and served
// by the loop below. Returning 1 before the ready event is set is how a failed start shows: Start
// also waits on the thread's handle.
DWORD WINAPI ViewerThreadProc(void* parameter) {
    auto* link = static_cast<ViewerLink*>(parameter);
    ViewerWindows& w = ViewerWin();
    SetShell(&TheWindowsShell());
    InstallFrameServices(ViewerFrameServices());
    InstallStringTableLoader();
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The corner is set off from the middle of the work area: for an area of 1920 by 1040 at 0, 0
    // it is 960 - 286 = 674 and 520 - 261 = 259. RestoreWindowPlacement runs afterwards.
    HWND main = CreateWindowExA(WS_EX_ACCEPTFILES, MainWindowClass, "JOV|Link", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU,
                                (work.left + work.right) / 2 - 286, (work.top + work.bottom) / 2 - 261, MainWindowWidth,
                                MainWindowHeight, nullptr, nullptr, link->moduleInstance, nullptr);
    if (!main) return 1;
    w.mainWindow = main;
    DragAcceptFiles(main, FALSE);
    RestoreWindowPlacement();
    ShowWindow(main, SW_SHOW);
    BuildToolbarForMode();
    Shell().UpdateToolbarLayout(0x100, false);
    Shell().UpdateToolbarLayout(6, false);
    RECT r = GetDrawWindowRect();
    HWND view =
        CreateWindowExA(WS_EX_ACCEPTFILES, DrawWindowClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r.left,
                        r.top, r.right - r.left, r.bottom - r.top, main, nullptr, link->moduleInstance, nullptr);
    if (!view) {
        DestroyWindow(main);
        w.mainWindow = nullptr;
        return 1;
    }
    w.drawWindow = view;
    DragAcceptFiles(main, FALSE);
    PlaceDrawWindow();
    ViewerStartup("");
    // Both handles are stored before the event is set, so that Start finds them filled in when it
    // wakes.
    link->mainWindow = main;
    link->drawWindow = view;
    InterlockedExchange(&link->ready, 1);
    SetEvent(link->readyEvent);
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // No tooltip thread outlives the viewer thread; the toolbars' windows
    // went with the main window, their records go here.
    EndTooltips();
    FreePluginToolbar();
    DestroyCornerPalette();
    FreeMenuBar();
    link->mainWindow = nullptr;
    link->drawWindow = nullptr;
    w.mainWindow = nullptr;
    w.drawWindow = nullptr;
    // The current document is only forgotten, while the house document, which BuildHouse
    // allocated, is deleted here.
    Viewer().CurrentDocument = nullptr;
    delete Viewer().HouseDocument;
    Viewer().HouseDocument = nullptr;
    SetShell(nullptr);
    return DWORD(msg.wParam);
}

// Sets up what lives as long as the link rather than the viewer thread, so the viewer can be
// closed and started again without loading it anew.
ViewerLink::ViewerLink(HINSTANCE module) : moduleInstance(module) {
    ViewerWin().module = module;
    RegisterViewerWindowClasses(module);
    LoadToolbarBitmap();
    LoadViewerCursors();
    CreateViewerFonts();
    // Manual reset and initially unset: once the viewer is ready it stays set until Start resets
    // it.
    readyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    hostWindow = MakeHostWindow(module);
    if (!theLink) theLink = this;
}

ViewerLink::~ViewerLink() {
    // The viewer thread uses the classes, cursors and fonts freed below and posts to hostWindow,
    // so it has to end first.
    Stop();
    if (hostWindow) DestroyWindow(hostWindow);
    // Command lines the viewer posted and the host's thread did not take.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, PostHostCommandMessage, PostHostCommandMessage, PM_REMOVE))
        std::free(reinterpret_cast<char*>(msg.lParam));
    UnregisterClassA(HostWindowClass, moduleInstance);
    if (readyEvent) CloseHandle(readyEvent);
    FreeToolbarBitmap();
    FreeViewerCursors();
    FreeViewerFonts();
    UnregisterViewerWindowClasses(moduleInstance);
    if (theLink == this) theLink = nullptr;
}

// A zero timeout only polls. When the thread has ended, its handle is closed and cleared, which
// lets Start create a new one. The fields change here without a lock, so calls are meant for one
// thread.
bool ViewerLink::Running() {
    if (!thread) return false;
    if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) return true;
    CloseHandle(thread);
    thread = nullptr;
    threadId = 0;
    return false;
}

bool ViewerLink::Start() {
    if (Running()) {
        // An iconized viewer comes back: where no taskbar shows it, the
        // host's command is the way back to it.
        if (IsIconic(mainWindow)) ShowWindow(mainWindow, SW_RESTORE);
        SetForegroundWindow(mainWindow);
        return true;
    }
    // Both are reset before the thread exists: an event still set from an earlier run would end
    // the wait below at once.
    InterlockedExchange(&ready, 0);
    ResetEvent(readyEvent);
    thread = CreateThread(nullptr, 0, ViewerThreadProc, this, 0, &threadId);
    if (!thread) return false;
    // With the thread's handle in the list, a start that fails early is noticed at once instead of
    // after 30 seconds. The event goes first because the lowest signalled index is reported.
    const HANDLE waits[2] = {readyEvent, thread};
    DWORD woken = WaitForMultipleObjects(2, waits, FALSE, ReadyTimeoutMs);
    if (woken != WAIT_OBJECT_0) {
        // The thread ended, or never became ready: it is stopped and forgotten.
        if (woken == WAIT_TIMEOUT) Stop();
        else Running();
        return false;
    }
    // Posted to the calling thread's own window, so the runner gets it when the host next pumps
    // messages, after Start has returned.
    PostHostCommand("'vaderi_readview");
    return true;
}

void ViewerLink::Stop() {
    if (!thread) return;
    // mainWindow is null until the viewer is ready, so a viewer still starting gets no WM_CLOSE
    // and is only waited for, then sent WM_QUIT. The two waits take at most 10 seconds each.
    if (HWND main = mainWindow) SendMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(thread, EndTimeoutMs) != WAIT_OBJECT_0 && threadId != 0) {
        // The viewer did not close: its loop is asked to end.
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(thread, EndTimeoutMs);
    }
    CloseHandle(thread);
    thread = nullptr;
    threadId = 0;
}

void ViewerLink::SendDrawing(DrawingScene* drawing) {
    if (Running() && drawWindow)
        SendMessageA(drawWindow, WM_COMMAND, LinkCmdSetDrawing, reinterpret_cast<LPARAM>(drawing));
}

void ViewerLink::SendCamera(ViewCamera* camera) {
    if (Running() && mainWindow)
        SendMessageA(mainWindow, WM_COMMAND, LinkCmdSetCamera, reinterpret_cast<LPARAM>(camera));
}

// A running viewer must let go on its own thread, where its OpenGL context is current; without
// one, only the pointer has to be cleared.
void ViewerLink::ReleaseScene(ViewDocument* scene) {
    if (Running() && drawWindow) SendMessageA(drawWindow, ReleaseSceneMessage, 0, reinterpret_cast<LPARAM>(scene));
    else if (Viewer().CurrentDocument == scene) Viewer().CurrentDocument = nullptr;
}

// A scene that is not the current one is ignored, so the host may ask this for each scene it
// destroys.
void LetGoOfScene(ViewDocument* scene) {
    ViewerState& v = Viewer();
    if (!scene || v.CurrentDocument != scene) return;
    if (scene->renderCache) ReleaseRenderBuffers(scene->renderCache);
    v.CurrentDocument = nullptr;
    // The picture on the screen still shows the scene just let go, so a new one is asked for.
    RequestRedraw(true, false, false);
}

void ViewerLink::SendRedraw() {
    if (Running() && mainWindow) SendMessageA(mainWindow, WM_COMMAND, LinkCmdRedraw, 0);
}
