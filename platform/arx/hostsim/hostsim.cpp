// hostsim: a program that plays the CAD host for the plug-in. It loads the
// real plug-in module with LoadLibrary, sends it the application messages
// of its entry point, opens drawings, runs commands on its main thread with
// a message loop, runs the command lines the plug-in posts when it is
// idle, and prints what the plug-in writes on the command line.
//
//   hostsim [--plugin PATH] STEP ...
//
// Steps, run in order (the commands of the plug-in by their names):
//   OPEN demo | OPEN PATH   open the demo building (or a DXF drawing file)
//   SWITCH N                make the N-th open drawing current (from 1)
//   CLOSE                   close the current drawing
//   VADERI_...              run a registered command
//   WAIT MS                 run the message loop for a while
//   SCREENSHOT PATH         the viewer's view as a PNG, as the view prints itself
//   VIEWPICTURE PATH        the same, checked as the demo's pictures are: fails
//                           when it shows nothing or its scene runs off it
//                           (a scene that SAVESCENE saved since tells by its
//                           box a model that is rightly a line)
//   WIREPICTURE PATH        the same in the viewer's wireframe mode
//   PARTVIEWPICTURE PATH, PARTWIREPICTURE PATH   the same two for a view that
//                           keeps part of the scene out (a drawing's own
//                           saved view): fails only when it shows nothing
//   PICTURES FOLDER         the demo's pictures of the current drawing,
//                           each checked: view.png in the render mode that
//                           shows it (wireframe for a drawing of lines),
//                           and view-wireframe.png beside it for a drawing
//                           of faces and lines; what the drawing holds is
//                           taken from the scene SAVESCENE read back, else
//                           from a capture of hostsim's own
//   SCREENPHOTO PATH        the viewer's view as the X screen shows it, as a PNG
//   PHOTO PATH              the whole X screen as a PNG
//   CHECKSCREEN             the view on the X screen compared with its print:
//                           fails when they differ
//   SAVESCENE PATH          the scene the viewer shows saved by the viewer's
//                           own Save As, then read back
//   HOSTVIEW PATH SCREENPATH  the current drawing as the host itself shows it,
//                           drawn by the display driver sarvok7 through the
//                           graphics framework, read back into PATH and
//                           checked as the demo's pictures are; its window as
//                           the X screen shows it (which must agree) in
//                           SCREENPATH
//   DROP PATH               drop a file on the viewer's view (it opens it)
//   DROPPED                 wait until the viewer has opened the dropped
//                           file: its message that part of the file was
//                           left out is printed and closed, as the user
//                           closes it; any other message over the view
//                           fails the step, printed
//   KEY K                   a key pressed and let go (a letter, ESC, F1, ...)
//   CLICK X Y, RCLICK X Y   a left or right click at (X, Y) of the viewer's
//                           main window (its client area, title band included)
//   DOWN X Y, MOVE X Y, UP X Y   the left button pressed, the mouse moved, the
//                           button let go there: a drag
//   -                       read further steps from standard input, a line at
//                           a time, each run as it comes while the viewer
//                           stays open; "Done: LINE" or "Failed: LINE" follows
//                           each; until QUIT or the end of the input
//   QUIT                    stop: no further step runs
// The exit status is 0 when every step ran, 1 otherwise; a drawing that
// cannot be opened ends the run. A drawing too large for the memory a
// capture or the host's view may take is shown up to it, with one line
// "The drawing was cut by the load budget: REASON." (budget_cut.h), and
// the status is 1.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <shlobj.h>
#include <sstream>
#include <string>
#include <vector>

#include "acap.h"
#include "aced.h"
#include "acgs.h"
#include "acrx.h"
#include "acut.h"
#include "budget_cut.h"
#include "demo_building.h"
#include "demo_pictures_win32.h"
#include "drawing_record.h"
#include "drawing_view.h"
#include "dxf_drawing.h"
#include "host_view_win32.h"
#include "layer.h"
#include "layer_list.h"
#include "screen_photo_win32.h"
#include "step_input.h"
#include "user_input_win32.h"
#include "view_document.h"
#include "viewer_save_win32.h"
#include "window_picture_win32.h"

namespace {

AcRxEntryPoint entry = nullptr;
size_t printed = 0;
bool quit = false;

// The current drawing's scene for the steps that look at what it holds
// (the pictures): the one the viewer saved and hostsim read back, or else a
// capture of hostsim's own, taken once (a large drawing takes seconds to
// capture). Opening, closing and every command forget it, since they may
// change the drawing or which one is current.
struct Scene {
    AcApDocument* document = nullptr;
    std::unique_ptr<ViewDocument> saved;
    std::unique_ptr<DrawingRecord> captured;
    const ViewDocument* Get() const { return saved ? saved.get() : captured ? captured->scene : nullptr; }
} scene;

void ForgetScene() { scene = Scene(); }

// Whether the view each open drawing was opened with holds all of it (its
// own saved view may keep part of it out).
std::map<AcApDocument*, bool> wholeViews;

// What the plug-in wrote on the command line since the last look.
void FlushCommandLine() {
    const std::string& text = acutCommandLine();
    if (text.size() > printed) {
        const std::string passed = PassCommandLineText(text.substr(printed));
        std::fwrite(passed.data(), 1, passed.size(), stdout);
        std::fflush(stdout);
        printed = text.size();
    }
}

bool RunCommand(const std::string& name);

// The message loop, and the command lines the plug-in posted, run when
// the host is idle.
void Idle(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        for (std::string line : TakePostedCommands()) {
            while (!line.empty() && (line[0] == '\'' || line[0] == '_')) line.erase(0, 1);
            std::printf("Command: %s\n", line.c_str());
            RunCommand(line);
        }
        FlushCommandLine();
        Sleep(10);
    } while (GetTickCount() < end);
}

bool RunCommand(const std::string& name) {
    ForgetScene();
    const AcEdCommandStack::Command* command = acedRegCmds()->lookup(name.c_str());
    if (!command) {
        std::printf("Unknown command: %s\n", name.c_str());
        return false;
    }
    AcApDocument* document = acDocManagerPtr()->curDocument();
    // A command takes the document's lock; the plug-in may veto the change.
    AcAp::DocLockMode lock = (command->flags & ACRX_CMD::kDocReadLock) ? AcAp::kRead : AcAp::kWrite;
    if (document && acDocManagerPtr()->ChangeLock(document, lock, command->globalName.c_str())) {
        std::printf("Command %s refused by the drawing's lock.\n", name.c_str());
        return false;
    }
    command->function();
    // The command's lock ends with it (a document closed by it is gone).
    AcApDocManager* manager = acDocManagerPtr();
    for (int i = 0; i < manager->documentCount(); ++i)
        if (manager->document(i) == document) document->setLockMode(AcAp::kNotLocked);
    FlushCommandLine();
    return true;
}

bool Open(const std::string& what) {
    ForgetScene();
    std::unique_ptr<AcDbDatabase> db;
    if (what == "demo") {
        db = MakeDemoBuilding();
    } else {
        std::string error;
        db = OpenDxfDrawing(what.c_str(), &error);
        if (!db) {
            std::printf("Cannot read %s: %s.\n", what.c_str(), error.c_str());
            return false;
        }
    }
    const bool whole = SetHostViewOfDrawing(2, *db);
    AcApDocument* document =
        acDocManagerPtr()->OpenDocument(std::move(db), what == "demo" ? "house.dwg" : what.c_str());
    wholeViews[document] = whole;
    entry(AcRx::kLoadDwgMsg, nullptr);
    return true;
}

bool Close() {
    ForgetScene();
    AcApDocument* document = acDocManagerPtr()->curDocument();
    if (!document) return false;
    entry(AcRx::kUnloadDwgMsg, nullptr);
    wholeViews.erase(document);
    return acDocManagerPtr()->CloseDocument(document);
}

// The viewer's view as it prints itself.
bool Screenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!TakeViewPicture(path, &pixels, &width, &height)) return false;
    std::printf("Picture of the view: %s (%d x %d)\n", path.c_str(), width, height);
    return true;
}

// A file dropped on the viewer's view, as the shell drops one: the viewer
// opens it on its own thread and frees the drop. Sent without waiting,
// the drop comes before any message sent to the viewer after it, so that
// the viewer answers one (DROPPED) only once it has taken the drop.
bool DropFile(const std::string& path) {
    HWND view = FindViewerDrawWindow();
    HGLOBAL memory = view ? GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2) : nullptr;
    if (!memory) return false;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(drop + 1), path.c_str(), path.size() + 1);
    GlobalUnlock(memory);
    if (SendNotifyMessageA(view, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) return true;
    GlobalFree(memory);
    return false;
}

// The viewer's message that it opened a file in part; what was left out
// follows it.
constexpr char PartMessage[] = "The file was opened, but part of it was left out.";
// How long the viewer may take to open a dropped file on a busy machine.
constexpr UINT OpenWaitMs = 600000;
// How long a message box may take to close once answered.
constexpr int BoxWaitMs = 30000;

// The viewer answers a message once it has done with what it was given,
// or while a message box of its waits for the user. False, said, when it
// does not within the time.
bool AwaitViewer(HWND main) {
    DWORD_PTR ignored = 0;
    if (SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, OpenWaitMs, &ignored)) return true;
    std::printf("The viewer did not finish opening the dropped file.\n");
    return false;
}

// What follows the first line of a message, on one line.
std::string AfterFirstLine(const std::string& text, size_t from) {
    std::string rest = text.substr(std::min(from, text.size()));
    for (char& c : rest)
        if (c == '\r' || c == '\n') c = ' ';
    const size_t first = rest.find_first_not_of(' '), last = rest.find_last_not_of(' ');
    return first == std::string::npos ? "" : rest.substr(first, last - first + 1);
}

// The dropped file opened: a file read in part is shown once its message
// is closed, and what was left out printed.
bool Dropped() {
    HWND main = FindProcessWindow("HastrelViewerMainWindowClass");
    if (!main) {
        std::printf("No viewer to drop a file on.\n");
        return false;
    }
    if (!AwaitViewer(main)) return false;
    const MessageBoxShown box = FindMessageBox();
    if (!box.window) return true;
    if (box.text.rfind(PartMessage, 0) != 0) {
        std::printf("The viewer shows a message over its view: %s\n", ShownMessageBox().c_str());
        return false;
    }
    std::printf("The viewer opened the file in part; left out: %s\n",
                AfterFirstLine(box.text, std::strlen(PartMessage)).c_str());
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
    for (int waited = 0; IsWindow(box.window) && waited < BoxWaitMs; waited += 20) Idle(20);
    if (IsWindow(box.window)) {
        std::printf("The viewer's message did not close.\n");
        return false;
    }
    return AwaitViewer(main);
}

// The viewer's view as the X screen shows it, or the whole screen.
bool ScreenPhoto(const std::string& path, bool whole) {
    HWND view = FindViewerDrawWindow();
    if (!view && !whole) {
        std::printf("No viewer window to take a picture of.\n");
        return false;
    }
    Idle(100);
    int photoWidth = 0, photoHeight = 0, width = 0, height = 0;
    std::string error;
    std::vector<uint32_t> photo = PhotographScreen(&photoWidth, &photoHeight, &error);
    std::vector<uint32_t> area =
        whole ? photo : ClientAreaOfPhoto(photo, photoWidth, photoHeight, view, &width, &height);
    if (whole) {
        width = photoWidth;
        height = photoHeight;
    }
    if (area.empty()) {
        std::printf("No picture of the screen: %s.\n", error.empty() ? "the view is not on the screen" : error.c_str());
        return false;
    }
    if (!WritePng(path, area, width, height)) return false;
    std::printf("Picture of %s on the screen: %s (%d x %d)\n", whole ? "the X screen" : "the view", path.c_str(), width,
                height);
    return true;
}

// The view on the X screen against its print, compared again until they
// agree for as long as a frame can take to reach the screen of a busy
// machine.
constexpr int ScreenWaitMs = 30000;

bool CheckScreen() {
    HWND view = FindViewerDrawWindow();
    if (!view) {
        std::printf("No viewer window to compare with the screen.\n");
        return false;
    }
    ScreenMatch match = AwaitScreenMatch(
        view, [](int ms) { Idle(DWORD(ms)); }, ScreenWaitMs);
    if (!match.error.empty()) {
        std::printf("The screen cannot be compared with the view: %s.\n", match.error.c_str());
        return false;
    }
    if (match.differing == 0) {
        std::printf("The screen shows the view as it prints itself (%lld pixels).\n",
                    static_cast<long long>(match.compared));
        return true;
    }
    std::printf("The screen differs from the view's print: %lld of %lld pixels.\n",
                static_cast<long long>(match.differing), static_cast<long long>(match.compared));
    return false;
}

// A mouse step at (x, y) of the viewer's main window.
bool Mouse(std::vector<std::string>& steps, size_t& i, MouseAction action, char button) {
    int x = i + 1 < steps.size() ? std::atoi(steps[++i].c_str()) : 0;
    int y = i + 1 < steps.size() ? std::atoi(steps[++i].c_str()) : 0;
    return MouseAt(FindProcessWindow("HastrelViewerMainWindowClass"), x, y, action, button);
}

bool RunLines();

// The current drawing's scene: the one known while nothing changed, else
// a capture; null when there is no drawing or it cannot be captured.
const ViewDocument* SceneOfCurrent() {
    AcApDocument* document = acDocManagerPtr()->curDocument();
    if (!document) return nullptr;
    if (scene.document == document && scene.Get()) return scene.Get();
    ForgetScene();
    auto record = std::make_unique<DrawingRecord>();
    if (!record->Capture(document->database(), document->fileName(), 1)) return nullptr;
    scene.document = document;
    scene.captured = std::move(record);
    return scene.Get();
}

// The viewer saves the scene it holds; the file read back becomes the
// current drawing's scene.
bool SaveCurrentScene(const std::string& path) {
    AcApDocument* document = acDocManagerPtr()->curDocument();
    if (!document) {
        std::printf("No drawing to save the scene of.\n");
        return false;
    }
    if (!SaveViewerScene(path, [](int ms) { Idle(DWORD(ms)); })) return false;
    std::printf("The viewer saved its scene: %s\n", path.c_str());
    std::fflush(stdout);
    std::unique_ptr<ViewDocument> saved = LoadSceneFile(path);
    if (!saved) return false;
    ForgetScene();
    scene.document = document;
    scene.saved = std::move(saved);
    // What it holds, so that a drawing shown whole can be told from one cut.
    long long vertices = 0, edges = 0, triangles = 0, texts = 0;
    const LayerList& layers = *scene.saved->layers;
    for (int i = 0; i < layers.layerCount; ++i) {
        const Layer& layer = *layers.layers[i];
        vertices += layer.vertexCount;
        edges += layer.edgeCount;
        triangles += layer.triangleCount;
        texts += layer.textCount;
    }
    std::printf("Scene file: %s (read back: %d layers, %lld vertices, %lld edges, %lld triangles, %lld texts)\n",
                path.c_str(), layers.layerCount, vertices, edges, triangles, texts);
    return true;
}

// The scene the viewer saved since the current drawing last changed (a
// dropped file's as well), or null.
const ViewDocument* SavedScene() {
    AcApDocument* document = acDocManagerPtr()->curDocument();
    return document && scene.document == document ? scene.saved.get() : nullptr;
}

bool Pictures(const std::string& folder) {
    const ViewDocument* current = SceneOfCurrent();
    if (!current) {
        std::printf("No drawing to take pictures of.\n");
        return false;
    }
    const auto view = wholeViews.find(scene.document);
    return TakeDemoPictures(*current, folder, view == wholeViews.end() || view->second);
}

bool HostView(const std::string& path, const std::string& screenPath) {
    AcApDocument* document = acDocManagerPtr()->curDocument();
    if (!document) {
        std::printf("No drawing to show in the host's view.\n");
        return false;
    }
    return TakeHostViewPictures(*document->database(), path, screenPath, [](int ms) { Idle(DWORD(ms)); });
}

bool RunStep(std::vector<std::string>& steps, size_t& i) {
    const std::string& step = steps[i];
    auto argument = [&]() -> std::string { return i + 1 < steps.size() ? steps[++i] : std::string(); };
    if (step == "OPEN") return Open(argument());
    if (step == "CLOSE") return Close();
    if (step == "SWITCH") {
        int n = std::atoi(argument().c_str());
        AcApDocManager* manager = acDocManagerPtr();
        return n >= 1 && n <= manager->documentCount() && manager->Activate(manager->document(n - 1));
    }
    if (step == "WAIT") {
        Idle(DWORD(std::atoi(argument().c_str())));
        return true;
    }
    if (step == "DROP") return DropFile(argument());
    if (step == "DROPPED") return Dropped();
    if (step == "SCREENSHOT") return Screenshot(argument());
    if (step == "VIEWPICTURE") return TakeCheckedViewerPicture(argument(), false, true, SavedScene());
    if (step == "WIREPICTURE") return TakeCheckedViewerPicture(argument(), true, true, SavedScene());
    if (step == "PARTVIEWPICTURE") return TakeCheckedViewerPicture(argument(), false, false, SavedScene());
    if (step == "PARTWIREPICTURE") return TakeCheckedViewerPicture(argument(), true, false, SavedScene());
    if (step == "SCREENPHOTO") return ScreenPhoto(argument(), false);
    if (step == "PHOTO") return ScreenPhoto(argument(), true);
    if (step == "CHECKSCREEN") return CheckScreen();
    if (step == "SAVESCENE") return SaveCurrentScene(argument());
    if (step == "HOSTVIEW") {
        const std::string path = argument();
        return HostView(path, argument());
    }
    if (step == "PICTURES") return Pictures(argument());
    if (step == "KEY") return PressKey(argument());
    if (step == "CLICK") return Mouse(steps, i, MouseAction::Click, 'L');
    if (step == "RCLICK") return Mouse(steps, i, MouseAction::Click, 'R');
    if (step == "DOWN") return Mouse(steps, i, MouseAction::Down, 'L');
    if (step == "MOVE") return Mouse(steps, i, MouseAction::Move, 'L');
    if (step == "UP") return Mouse(steps, i, MouseAction::Up, 'L');
    if (step == "QUIT") {
        quit = true;
        return true;
    }
    if (step == "-") return RunLines();
    return RunCommand(step);
}

// Steps from standard input, a line at a time; the message loop runs
// while the next line is awaited.
bool RunLines() {
    StepInput input;
    bool all = true;
    std::string line;
    while (!quit) {
        StepInput::Next next = input.Take(&line);
        if (next == StepInput::Ended) break;
        if (next == StepInput::None) {
            Idle(20);
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> steps;
        for (std::string word; words >> word;) steps.push_back(word);
        bool done = true;
        for (size_t i = 0; i < steps.size() && !quit; ++i) {
            size_t first = i;
            if (!RunStep(steps, i)) {
                std::printf("Step failed: %s\n", steps[first].c_str());
                done = false;
            }
            Idle(50);
        }
        std::printf("%s: %s\n", done ? "Done" : "Failed", line.c_str());
        std::fflush(stdout);
        all = all && done;
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    std::string plugin = "Plexund.arx";
    std::vector<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) plugin = argv[++i];
        else steps.push_back(argv[i]);
    }
    HMODULE module = LoadLibraryA(plugin.c_str());
    entry = module ? reinterpret_cast<AcRxEntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, "acrxEntryPoint")))
                   : nullptr;
    if (!entry) {
        std::printf("Cannot load the plug-in %s.\n", plugin.c_str());
        return 1;
    }
    entry(AcRx::kInitAppMsg, module);
    Idle(50);
    int status = 0;
    for (size_t i = 0; i < steps.size() && !quit; ++i) {
        size_t first = i;
        if (!RunStep(steps, i)) {
            std::printf("Step failed: %s\n", steps[first].c_str());
            status = 1;
            // The steps after a drawing that did not open would act on
            // another one, or on none.
            if (steps[first] == "OPEN") break;
        }
        Idle(50);
    }
    while (acDocManagerPtr()->curDocument()) Close();
    entry(AcRx::kUnloadAppMsg, nullptr);
    FlushCommandLine();
    FreeLibrary(module);
    // A drawing cut by a load budget was not shown whole.
    return DrawingWasCut() ? 1 : status;
}
