// The viewer thread started through the viewer link, as the host starts
// it: its windows, the link commands sent from the host's thread, a known
// scene drawn in every render mode where the camera puts it, and clean
// ends over many start and stop cycles.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "command_dispatcher.h"
#include "drawing_scene.h"
#include "gl_context_win32.h"
#include "layer_list.h"
#include "menu_bar_win32.h"
#include "scheme_colours.h"
#include "screen_photo_win32.h"
#include "test_image.h"
#include "test_scene.h"
#include "test_wait.h"
#include "toolbar_window_win32.h"
#include "user_settings.h"
#include "view_document.h"
#include "view_projection.h"
#include "viewer_link_win32.h"
#include "viewer_settings.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "window_picture_win32.h"
#include "windows_shell_win32.h"

namespace {

// The host's side: the command lines the viewer asked the host to run, on
// the host's thread.
std::vector<std::string> hostLines;

// Runs the messages that reach the host thread's windows until count of
// the viewer's command lines have reached the host's runner.
std::vector<std::string> PumpUntilPosted(size_t count) {
    std::vector<std::string> posted;
    WaitUntil([&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        posted.insert(posted.end(), hostLines.begin(), hostLines.end());
        hostLines.clear();
        return posted.size() >= count;
    });
    return posted;
}

// The draw window's picture as it prints itself, 0x00RRGGBB.
std::vector<uint32_t> ReadWindow(HWND window, int* width, int* height) {
    return PrintClientPixels(window, width, height);
}

// Sends the viewer a standard view (kind 1) looking down on the origin from
// 10 units above, as the host's camera.
void SendViewFromAbove(ViewerLink& link, const ViewDocument& d) {
    const float eye[3] = {0, 0, 10}, target[3] = {0, 0, 0};
    ViewCamera camera = MakeCamera(eye, target, 800.0f, d.bufferWidth, d.bufferHeight, true);
    camera.viewKind = 1;
    link.SendCamera(&camera);
}

struct ViewerLinkTest : ::testing::Test {
    void SetUp() override {
        UserSettingsKey(ViewerSettingsKey).DeleteValue("WindowPlacement");
        hostLines.clear();
        SetHostCommandRunner([](const char* text) { hostLines.push_back(text); });
    }
    void TearDown() override { SetHostCommandRunner(nullptr); }
};

TEST_F(ViewerLinkTest, StartsTheViewerWithItsWindowsAndEndsIt) {
    ViewerLink link(GetModuleHandleA(nullptr));
    ASSERT_TRUE(link.Start());
    ASSERT_NE(link.mainWindow, nullptr);
    ASSERT_NE(link.drawWindow, nullptr);
    char title[64] = "";
    GetWindowTextA(link.mainWindow, title, sizeof title);
    EXPECT_STREQ(title, "JOV|Link");
    RECT r, work;
    GetWindowRect(link.mainWindow, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(r.right - r.left, 573);
    EXPECT_EQ(r.bottom - r.top, 523);
    EXPECT_EQ(r.left, (work.left + work.right) / 2 - 286);
    EXPECT_EQ(GetParent(link.drawWindow), link.mainWindow);
    RECT view;
    GetClientRect(link.drawWindow, &view);
    EXPECT_EQ(view.right, 573 - 28);
    EXPECT_EQ(view.bottom, 523 - 46 - 46);
    // The viewer's command lines reach the host's runner on the host's own
    // thread.
    EXPECT_EQ(PumpUntilPosted(1), std::vector<std::string>{"'vaderi_readview"});
    // A second start only brings the viewer forward.
    HANDLE thread = link.thread;
    ASSERT_TRUE(link.Start());
    EXPECT_EQ(link.thread, thread);
    link.Stop();
    EXPECT_EQ(link.thread, nullptr);
    EXPECT_FALSE(IsWindow(link.mainWindow) && link.mainWindow);
}

// A viewer thread that cannot make its windows ends at once, and the link
// stops waiting for it and forgets it.
TEST_F(ViewerLinkTest, AViewerThatCannotStartIsForgottenAtOnce) {
    ViewerLink link(GetModuleHandleA(nullptr));
    UnregisterClassA("HastrelViewerMainWindowClass", GetModuleHandleA(nullptr));
    DWORD start = GetTickCount();
    EXPECT_FALSE(link.Start());
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_EQ(link.thread, nullptr);
    EXPECT_EQ(link.mainWindow, nullptr);
}

struct ShownScene {
    TestDocument scene{545, 431};
    DrawingScene drawing;
    ShownScene() {
        const float square[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        Layer* layer = scene.AddLayer("square", {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        (void)square;
        layer->AddTriangle(0, 2, 1, 0x00FFFF, 0);
        layer->AddTriangle(0, 3, 2, 0x00FFFF, 0);
        scene.list.UpdateBounds();
        scene.document.ComputeNormals();
        scene.document.baseVisible = 0;
        scene.document.light.ambiance = 1.0f;
        scene.document.light.intensity = 0.0f;
        drawing.scene = &scene.document;
        drawing.colourScheme = 1085;
    }
};

// Enter, the toolbar's first button and the context palette's send this
// view to the host, and the other buttons of the link their commands.
TEST_F(ViewerLinkTest, TheViewerSendsItsLinkCommandsToTheHost) {
    ViewerLink link(GetModuleHandleA(nullptr));
    ASSERT_TRUE(link.Start());
    EXPECT_EQ(PumpUntilPosted(1), std::vector<std::string>{"'vaderi_readview"});
    ShownScene shown;
    link.SendDrawing(&shown.drawing);
    PostMessageA(link.drawWindow, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(PumpUntilPosted(1), std::vector<std::string>{"'VADERI_SETVIEW"});
    PostMessageA(link.drawWindow, WM_COMMAND, LinkCmdReadView, 0);
    EXPECT_EQ(PumpUntilPosted(1), std::vector<std::string>{"'VADERI_READVIEW"});
    link.Stop();
}

BOOL CALLBACK CollectStaticText(HWND window, LPARAM texts) {
    char name[32] = "", text[512] = "";
    GetClassNameA(window, name, sizeof name);
    if (_stricmp(name, "Static") == 0 && GetWindowTextA(window, text, sizeof text) > 0)
        *reinterpret_cast<std::string*>(texts) += text;
    return TRUE;
}

// Help (F1) and the web site open the viewer's own pages: the help page
// that the build places in the plug-in module's folder, and the address of
// the string table. Without the page, Help says that it is missing; when
// the shell cannot open it, Help says so too.
TEST_F(ViewerLinkTest, HelpAndTheWebSiteOpenTheViewersOwnPages) {
    static std::vector<std::string> opened;
    static bool opens = true;
    static HANDLE openedEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    opened.clear();
    opens = true;
    ViewerLink link(GetModuleHandleA(nullptr));
    ASSERT_TRUE(link.Start());
    TheWindowsShell().pageOpener = [](const char* target) {
        opened.push_back(target);
        SetEvent(openedEvent);
        return opens;
    };
    PostMessageA(link.drawWindow, WM_KEYDOWN, VK_F1, 0);
    ASSERT_EQ(WaitForSingleObject(openedEvent, TestWaitLimitMs), WAIT_OBJECT_0);
    SendMessageA(link.drawWindow, WM_COMMAND, CmdWebSite, 0);
    // F1 pressed: the text of the message box it shows, closed; none when
    // no box showed.
    auto helpSays = [&] {
        PostMessageA(link.drawWindow, WM_KEYDOWN, VK_F1, 0);
        HWND box = nullptr;
        WaitUntil([&] { return (box = FindProcessWindow("#32770", "QEB|JOV")) != nullptr; });
        std::string said;
        if (!box) return std::string("no message");
        EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&said));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitUntil([] { return FindProcessWindow("#32770", "QEB|JOV") == nullptr; }));
        return said;
    };
    // The shell could not open the page.
    opens = false;
    std::string said = helpSays();
    opens = true;
    EXPECT_NE(said.find("The help page could not be opened"), std::string::npos) << said;
    // The page taken away for a moment: Help says it is missing.
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    const std::string folder(module, std::strrchr(module, '\\'));
    const std::string page = folder + "\\help_files\\jovlink\\help.htm", away = page + ".away";
    ASSERT_TRUE(MoveFileExA(page.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING)) << page;
    said = helpSays();
    MoveFileExA(away.c_str(), page.c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_NE(said.find("The help page is missing"), std::string::npos) << said;
    link.Stop();
    TheWindowsShell().pageOpener = WindowsShell::OpenPageInShell;
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], page);
    EXPECT_EQ(opened[1].rfind("http", 0), 0u) << opened[1];
    EXPECT_EQ(opened[2], page);
    // The page it opened is the viewer's help.
    std::ifstream shown(opened[0]);
    const std::string text{std::istreambuf_iterator<char>(shown), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("<title>JOV|Link help</title>"), std::string::npos);
}

TEST_F(ViewerLinkTest, TheSceneIsDrawnWhereTheCameraPutsItInEveryRenderMode) {
    ViewerLink link(GetModuleHandleA(nullptr));
    ASSERT_TRUE(link.Start());
    ShownScene shown;
    link.SendDrawing(&shown.drawing);
    ASSERT_EQ(Viewer().CurrentDocument, &shown.scene.document);
    ViewDocument& d = shown.scene.document;
    SendViewFromAbove(link, d);
    EXPECT_EQ(d.camera.viewKind, 1u);
    for (uint32_t mode : {RenderModeWireframe, RenderModeSolid, RenderModeOpenGL}) {
        SendMessageA(link.drawWindow, WM_COMMAND, mode, 0);
        link.SendRedraw();
        int width = 0, height = 0;
        std::vector<uint32_t> image = ReadWindow(link.drawWindow, &width, &height);
        ASSERT_EQ(width, d.viewWidth);
        SaveTestImage(("viewer_mode_" + std::to_string(mode)).c_str(), image, width, height);
        // The square's corners as the viewer projects them.
        MeshVertex a = {}, b = {};
        a.x = a.y = -1;
        b.x = b.y = 1;
        ProjectVertex(a, d.camera, true);
        ProjectVertex(b, d.camera, true);
        int left = int(std::min(a.screenX, b.screenX)), right = int(std::max(a.screenX, b.screenX));
        int top = int(std::min(a.screenY, b.screenY)), bottom = int(std::max(a.screenY, b.screenY));
        ASSERT_GT(right - left, 40);
        uint32_t background = 0x202F54;  // the dark scheme
        int inside = 0, insideDrawn = 0, outside = 0, outsideClear = 0;
        for (int y = 5; y < height - 80; y += 3) {
            for (int x = 5; x < width - 80; x += 3) {
                uint32_t p = image[size_t(y) * width + x];
                bool in = x > left + 3 && x < right - 3 && y > top + 3 && y < bottom - 3;
                bool out = x < left - 3 || x > right + 3 || y < top - 3 || y > bottom + 3;
                if (in) {
                    ++inside;
                    insideDrawn += p != background ? 1 : 0;
                } else if (out) {
                    ++outside;
                    outsideClear += p == background ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(outsideClear, outside) << "mode " << mode;
        if (mode == RenderModeWireframe) EXPECT_GT(insideDrawn, 0) << "mode " << mode;  // the triangles' sides
        else EXPECT_EQ(insideDrawn, inside) << "mode " << mode;
    }
    // The camera sent by the host went into the view history.
    EXPECT_EQ(d.layers->viewHistoryCount, 1);
    // A larger main window gives the view and the scene its new size;
    // double resolution doubles the buffer and keeps the view.
    SetWindowPos(link.mainWindow, nullptr, 0, 0, 700, 600, SWP_NOMOVE | SWP_NOZORDER);
    link.SendRedraw();
    EXPECT_EQ(d.viewWidth, 700 - 28);
    EXPECT_EQ(d.viewHeight, 600 - 92);
    SendMessageA(link.drawWindow, WM_COMMAND, RenderModeSolid, 0);
    SendMessageA(link.drawWindow, WM_COMMAND, 1017, 0);
    EXPECT_EQ(d.antiAliasing, 1);
    EXPECT_EQ(d.bufferWidth, 2 * (700 - 28));
    EXPECT_EQ(d.viewWidth, 700 - 28);
    link.Stop();
}

// A drawing of lines alone: a square's four sides in one colour, its layer
// kept in wireframe as a captured or imported layer of lines is.
struct ShownLines {
    TestDocument scene{545, 431};
    DrawingScene drawing;
    explicit ShownLines(uint32_t colour) {
        Layer* layer = scene.AddLayer("plan", {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        for (uint32_t k = 0; k < 4; ++k) layer->AddEdge(k, (k + 1) % 4, colour, 0xFFFF, 0, 1.0f);
        scene.list.UpdateBounds();
        scene.list.KeepLineLayersInWireframe();
        scene.document.baseVisible = 0;
        drawing.scene = &scene.document;
        drawing.colourScheme = SchemeCustom;
    }
};

// The lines are drawn in the viewer's every render mode, and stand out
// from the background even when they share its colour: black lines on a
// file's black background, white ones on a white background.
TEST_F(ViewerLinkTest, LinesAloneAreDrawnInEveryRenderModeOnAnyBackground) {
    ViewerLink link(GetModuleHandleA(nullptr));
    ASSERT_TRUE(link.Start());
    for (uint32_t background : {0x000000u, 0xFFFFFFu}) {
        ShownLines shown(background);
        SetCustomBackgroundColour(background);
        link.SendDrawing(&shown.drawing);
        ViewDocument& d = shown.scene.document;
        SendViewFromAbove(link, d);
        for (uint32_t mode : {RenderModeWireframe, RenderModeSolid, RenderModeOpenGL}) {
            SCOPED_TRACE(testing::Message() << "background " << background << ", mode " << mode);
            SendMessageA(link.drawWindow, WM_COMMAND, mode, 0);
            link.SendRedraw();
            int width = 0, height = 0;
            std::vector<uint32_t> image = ReadWindow(link.drawWindow, &width, &height);
            SaveTestImage(("viewer_lines_" + std::to_string(background) + "_" + std::to_string(mode)).c_str(), image,
                          width, height);
            // Points along the square's sides as the viewer projects them:
            // each finds a pixel that stands out within one pixel of it.
            int samples = 0, seen = 0;
            for (int side = 0; side < 4; ++side) {
                const MeshEdge& edge = d.layers->layers[0]->edges[side];
                const MeshVertex &a = d.layers->layers[0]->vertices[edge.vertexA],
                                 &b = d.layers->layers[0]->vertices[edge.vertexB];
                for (float t = 0.1f; t < 0.95f; t += 0.1f) {
                    int x = int(a.screenX + t * (b.screenX - a.screenX) + 0.5f);
                    int y = int(a.screenY + t * (b.screenY - a.screenY) + 0.5f);
                    ASSERT_TRUE(x > 1 && y > 1 && x < width - 2 && y < height - 2) << x << ", " << y;
                    ++samples;
                    bool found = false;
                    for (int dy = -1; dy <= 1 && !found; ++dy) {
                        for (int dx = -1; dx <= 1 && !found; ++dx) {
                            uint32_t p = image[size_t(y + dy) * width + x + dx];
                            int difference = 0;
                            for (int shift = 0; shift < 24; shift += 8)
                                difference += std::abs(int(p >> shift & 0xFF) - int(background >> shift & 0xFF));
                            found = difference > 300;
                        }
                    }
                    seen += found ? 1 : 0;
                }
            }
            EXPECT_EQ(seen, samples);
        }
    }
    link.Stop();
}

TEST_F(ViewerLinkTest, ManyStartsAndStopsLeaveNothingBehind) {
    ViewerLink link(GetModuleHandleA(nullptr));
    auto count = [] {
        DWORD handles = 0;
        GetProcessHandleCount(GetCurrentProcess(), &handles);
        return std::vector<DWORD>{handles, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                                  GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
    };
    ASSERT_TRUE(link.Start());
    link.Stop();
    std::vector<DWORD> before = count();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(link.Start());
        SendMessageA(link.drawWindow, WM_COMMAND, RenderModeOpenGL, 0);
        link.SendRedraw();
        link.Stop();
        ASSERT_EQ(link.thread, nullptr);
    }
    std::vector<DWORD> after = count();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_LE(after[i], before[i]) << i;
}

// What a viewer window keeps is its own: the next viewer's window starts
// with the menu bar fixed and out of full screen, and maximised only when
// the stored window placement says so, restoring then to that placement.
TEST_F(ViewerLinkTest, TheNextViewerWindowStartsFreshSaveForItsStoredPlacement) {
    struct Case {
        const char* name;
        bool placementKept;
    };
    for (const Case& c : {Case{"placement kept", true}, Case{"placement dropped", false}}) {
        SCOPED_TRACE(c.name);
        UserSettingsKey(ViewerSettingsKey).DeleteValue("WindowPlacement");
        ViewerLink link(GetModuleHandleA(nullptr));
        ASSERT_TRUE(link.Start());
        RECT centred, work, now;
        GetWindowRect(link.mainWindow, &centred);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        ShownScene shown;  // the menu bar moves only with a scene shown
        link.SendDrawing(&shown.drawing);
        SendMessageA(link.drawWindow, WM_COMMAND, CmdMenuPosition, 0);
        ASSERT_EQ(TheWindowsShell().MenuBarMode(), 2);
        SendMessageA(link.drawWindow, WM_COMMAND, CmdMaximise, 0);
        SendMessageA(link.drawWindow, WM_COMMAND, CmdFullScreen, 1);
        ASSERT_TRUE(TheWindowsShell().IsFullScreen());
        if (!c.placementKept) UserSettingsKey(ViewerSettingsKey).DeleteValue("WindowPlacement");
        link.Stop();

        ASSERT_TRUE(link.Start());
        EXPECT_EQ(TheWindowsShell().MenuBarMode(), 1);
        RECT view;
        GetWindowRect(link.drawWindow, &view);
        MapWindowPoints(nullptr, link.mainWindow, reinterpret_cast<POINT*>(&view), 2);
        EXPECT_EQ(view.top, 46);
        EXPECT_FALSE(TheWindowsShell().IsFullScreen());
        GetWindowRect(link.mainWindow, &now);
        EXPECT_TRUE(EqualRect(&now, c.placementKept ? &work : &centred));
        // Restoring brings the kept placement back, and does nothing to a
        // window that was never maximised.
        SendMessageA(link.drawWindow, WM_COMMAND, CmdRestoreWindow, 0);
        GetWindowRect(link.mainWindow, &now);
        EXPECT_TRUE(EqualRect(&now, &centred));
        // Full screen is entered afresh, not taken for already entered.
        link.SendDrawing(&shown.drawing);
        SendMessageA(link.drawWindow, WM_COMMAND, CmdFullScreen, 1);
        GetWindowRect(link.mainWindow, &now);
        EXPECT_EQ(now.left, -13);
        EXPECT_EQ(now.top, -25);
        link.Stop();
    }
}

// The host thread's messages for a moment, between two looks at the screen.
void PumpHostMessages(int ms) {
    DWORD end = GetTickCount() + DWORD(ms);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    } while (GetTickCount() < end);
}

// The view on the X screen (what a person sees, photographed from the
// root window) agrees with the view's print, and the print shows the scene
// (some of it is not the background).
::testing::AssertionResult ScreenAgrees(HWND view, const std::string& after) {
    ScreenMatch match = AwaitScreenMatch(view, PumpHostMessages, TestWaitLimitMs);
    int width = 0, height = 0;
    std::vector<uint32_t> print = ReadWindow(view, &width, &height);
    if (!match.error.empty()) return ::testing::AssertionFailure() << after << ": " << match.error;
    if (match.differing != 0) {
        int photoWidth = 0, photoHeight = 0, w = 0, h = 0;
        std::string error;
        std::vector<uint32_t> photo = PhotographScreen(&photoWidth, &photoHeight, &error);
        std::vector<uint32_t> seen = ClientAreaOfPhoto(photo, photoWidth, photoHeight, view, &w, &h);
        SaveTestImage("screen_differs", seen, w, h);
        SaveTestImage("screen_differs_print", print, width, height);
        return ::testing::AssertionFailure()
               << after << ": " << match.differing << " of " << match.compared << " pixels differ from the print";
    }
    uint32_t background = print.empty() ? 0 : print[0];
    if (std::count(print.begin(), print.end(), background) == std::ptrdiff_t(print.size()))
        return ::testing::AssertionFailure() << after << ": the view shows nothing but its background";
    return ::testing::AssertionSuccess();
}

HWND VisibleProcessWindow(const char* className) {
    HWND window = FindProcessWindow(className);
    return window && IsWindowVisible(window) ? window : nullptr;
}

TEST_F(ViewerLinkTest, TheScreenShowsTheViewAsItPrintsItselfWhateverOpenedAndClosedOverIt) {
    ViewerLink link(GetModuleHandleA(nullptr));
    ASSERT_TRUE(link.Start());
    ShownScene shown;
    link.SendDrawing(&shown.drawing);
    ViewDocument& d = shown.scene.document;
    SendViewFromAbove(link, d);
    HWND view = link.drawWindow;
    for (uint32_t mode : {RenderModeWireframe, RenderModeSolid, RenderModeOpenGL}) {
        SendMessageA(view, WM_COMMAND, mode, 0);
        link.SendRedraw();
        EXPECT_TRUE(ScreenAgrees(view, "render mode " + std::to_string(mode)));
    }
    // A palette opened under the cursor in the view, closed once the
    // cursor left it.
    RECT r;
    GetWindowRect(view, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(view, WM_COMMAND, CmdContextPalette, 0);
    ASSERT_TRUE(WaitUntil([] { return VisibleProcessWindow(ToolbarWindowClass) != nullptr; }));
    ASSERT_TRUE(WaitUntil([] {
        SetCursorPos(2000, 2000);
        return FindProcessWindow(ToolbarWindowClass) == nullptr;
    }));
    EXPECT_TRUE(ScreenAgrees(view, "a palette closed"));
    // The File menu of the menu bar, over the view, closed with Esc.
    MenuBar* bar = CurrentMenuBar();
    ASSERT_NE(bar, nullptr);
    int x = 0, left = 0, bottom = 0;
    while (x < 200 && bar->HitTest(x, 8, &left, &bottom) != 0) ++x;
    PostMessageA(bar->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x + 2, 8));
    ASSERT_TRUE(WaitUntil([] { return VisibleProcessWindow("#32768") != nullptr; }));
    PostMessageA(VisibleProcessWindow("#32768"), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntil([] { return VisibleProcessWindow("#32768") == nullptr; }));
    EXPECT_TRUE(ScreenAgrees(view, "a menu closed"));
    // The Save-as dialog, cancelled.
    PostMessageA(view, WM_COMMAND, CmdSaveAs, 0);
    ASSERT_TRUE(WaitUntil([] { return VisibleProcessWindow("#32770") != nullptr; }));
    HWND dialog = VisibleProcessWindow("#32770");
    int photoWidth = 0, photoHeight = 0, width = 0, height = 0;
    std::string error;
    std::vector<uint32_t> photo = PhotographScreen(&photoWidth, &photoHeight, &error);
    RECT box;
    GetWindowRect(dialog, &box);
    std::vector<uint32_t> seen = AreaOfPhoto(photo, photoWidth, photoHeight, box, &width, &height);
    SaveTestImage("save_as_dialog", seen, width, height);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([] { return VisibleProcessWindow("#32770") == nullptr; }));
    EXPECT_TRUE(ScreenAgrees(view, "a dialog closed"));
    // The main window made larger, then smaller: the view repaints the
    // place where the toolbar row was.
    GetWindowRect(link.mainWindow, &r);
    SetWindowPos(link.mainWindow, nullptr, 0, 0, r.right - r.left + 120, r.bottom - r.top + 90,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(ScreenAgrees(view, "larger"));
    SetWindowPos(link.mainWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(ScreenAgrees(view, "smaller again"));
    // Maximised over the work area, and restored to its place.
    SendMessageA(view, WM_COMMAND, CmdMaximise, 0);
    RECT work, now;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(link.mainWindow, &now);
    EXPECT_TRUE(EqualRect(&now, &work));
    EXPECT_TRUE(ScreenAgrees(view, "maximised"));
    SendMessageA(view, WM_COMMAND, CmdRestoreWindow, 0);
    GetWindowRect(link.mainWindow, &now);
    EXPECT_TRUE(EqualRect(&now, &r));
    EXPECT_TRUE(ScreenAgrees(view, "restored"));
    // Iconized and restored.
    SendMessageA(view, WM_COMMAND, CmdIconize, 0);
    EXPECT_TRUE(IsIconic(link.mainWindow));
    SendMessageA(view, WM_COMMAND, CmdRestoreWindow, 0);
    EXPECT_FALSE(IsIconic(link.mainWindow));
    EXPECT_TRUE(ScreenAgrees(view, "iconized and restored"));
    link.Stop();
}

}  // namespace
