// ViewerLink: the host's only way to drive the viewer, which runs on a
// thread of its own in the host's process. The link loads the viewer's
// classes and resources, starts the viewer thread and waits (a bounded
// time) until it is ready, sends it the drawing to show, the camera to take
// and redraw requests, and ends the thread. In the other direction the
// viewer asks the host for its commands through the link: the command line
// is handed to the host's thread and to the runner the host installed.
#pragma once

#include <windows.h>
#include <cstdint>

struct DrawingScene;
class ViewDocument;
struct ViewCamera;

class ViewerLink {
public:
    HWND mainWindow = nullptr;  // while the viewer is ready and running
    HINSTANCE moduleInstance = nullptr;
    HANDLE thread = nullptr;  // the viewer thread, until it has ended and been waited for
    DWORD threadId = 0;
    volatile LONG ready = 0;
    HWND drawWindow = nullptr;

    // Host thread: classes, strip, cursors and fonts; a window of the host's
    // thread that receives the viewer's command lines.
    explicit ViewerLink(HINSTANCE module);
    // Ends the viewer, waits for its thread, frees the resources.
    virtual ~ViewerLink();
    ViewerLink(const ViewerLink&) = delete;
    ViewerLink& operator=(const ViewerLink&) = delete;

    // Starts the viewer and waits until it is ready (true), or brings the
    // running viewer to the front. False when the thread could not start or
    // ended, or did not become ready in time: nothing is left running.
    bool Start();
    // Whether the viewer thread runs; a thread found ended is waited for
    // and forgotten here.
    bool Running();
    // Closes the viewer's main window on its own thread and waits for the
    // thread to end (a bounded time).
    void Stop();
    // 1303 to the draw window, 1306 and 1305 to the main window, each sent
    // synchronously; nothing while the viewer does not run.
    void SendDrawing(DrawingScene* drawing);
    void SendCamera(ViewCamera* camera);
    void SendRedraw();
    // The viewer lets go of the scene (on its own thread, before this
    // returns) when it shows it, so that the host may destroy it.
    void ReleaseScene(ViewDocument* scene);

    // Waits this long for the viewer to become ready or to end.
    static constexpr DWORD ReadyTimeoutMs = 30000, EndTimeoutMs = 10000;

    HWND hostWindow = nullptr;  // on the host's thread: runs the viewer's command lines there

private:
    friend DWORD WINAPI ViewerThreadProc(void* link);
    HANDLE readyEvent = nullptr;
};

// The link of the process (the plug-in has one), or null.
ViewerLink* TheViewerLink();
void SetViewerLink(ViewerLink* link);

// Hands the command line to the host's thread, where the host's runner
// takes it. From any thread.
void PostHostCommand(const char* text);
// What the viewer asks of the host: a command line run on the host's
// thread. The host link installs it (null removes it); without a runner the
// viewer's command lines go nowhere.
using HostCommandRunner = void (*)(const char* text);
void SetHostCommandRunner(HostCommandRunner runner);

// The viewer's side of "show this drawing": its scene becomes current with
// the viewer settings that come with it.
void AdoptDrawingScene(DrawingScene* drawing);
// What the viewer does for the link commands 1300 .. 1306.
void RunLinkCommand(int32_t id, intptr_t param);
// The draw window's message that lets go of a scene (lParam).
constexpr UINT ReleaseSceneMessage = WM_APP + 2;
void LetGoOfScene(ViewDocument* scene);
