// The viewer's toolbars under Wine, with the viewer thread started through
// the link: the plug-in row at its places with the strip's pictures, the
// buttons driven by mouse messages, palettes beside their openers, the
// view-corner palette, the menu bar with its pop-ups and padlock, and the
// tooltips with their threads.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "command_dispatcher.h"
#include "drawing_scene.h"
#include "main_window_win32.h"
#include "menu_bar_win32.h"
#include "plugin_toolbar_win32.h"
#include "test_image.h"
#include "test_scene.h"
#include "test_wait.h"
#include "tool_button_win32.h"
#include "toolbar_window_win32.h"
#include "tooltip_rules.h"
#include "tooltip_win32.h"
#include "user_settings.h"
#include "view_document.h"
#include "viewer_app_state.h"
#include "viewer_link_win32.h"
#include "viewer_settings.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "window_picture_win32.h"

namespace {

// The toolbar strip as the module holds it, 0x00RRGGBB.
struct Strip {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    Strip() {
        HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(123));
        BITMAP info = {};
        GetObjectA(bitmap, sizeof info, &info);
        width = info.bmWidth;
        height = info.bmHeight;
        BITMAPINFO header = {};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = width;
        header.bmiHeader.biHeight = -height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        pixels.resize(size_t(width) * height);
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), &header, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        DeleteObject(bitmap);
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

const Strip& TheStrip() {
    static Strip strip;
    return strip;
}

uint32_t CellAt(int x, int y) { return TheStrip().At(x, y); }

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Picture Print(HWND window) {
    Picture p;
    p.pixels = PrintClientPixels(window, &p.width, &p.height);
    return p;
}

// Pixels of the picture's (x, y, w, h) that differ from the strip's cell.
int CellDifferences(const Picture& p, int x, int y, int w, int h, int cellX, int cellY) {
    int differ = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) differ += p.At(x + i, y + j) != TheStrip().At(cellX + i, cellY + j) ? 1 : 0;
    return differ;
}

// Runs work on the thread of the window (the viewer's), through its
// window procedure: the buttons paint from the picture strip's DC, which
// the viewer thread also draws from, so a test paints where they do.
UINT RunHereMessage() {
    static const UINT message = RegisterWindowMessageA("HvToolbarTestRunHere");
    return message;
}
WNDPROC& SubclassedProcedure() {
    static WNDPROC procedure = nullptr;
    return procedure;
}
LRESULT CALLBACK RunHereProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RunHereMessage()) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    return CallWindowProcA(SubclassedProcedure(), window, message, wParam, lParam);
}
void OnThreadOf(HWND window, const std::function<void()>& work) {
    SubclassedProcedure() = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RunHereProcedure));
    SendMessageA(window, RunHereMessage(), 0, reinterpret_cast<LPARAM>(&work));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassedProcedure()));
}

// Waits until the condition holds, letting the viewer thread run.
bool WaitFor(const std::function<bool()>& condition, int limitMs = TestWaitLimitMs) {
    return WaitUntil(condition, limitMs);
}

RECT ClientRectIn(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool CursorAt(int x, int y) {
    POINT c;
    GetCursorPos(&c);
    return c.x == x && c.y == y;
}

// Wine answers the cursor's place from its own record for this long after a
// move, and from the X server after that.
constexpr DWORD WineCursorRecordMs = 100;

// The cursor on a screen point, as the viewer's buttons and palettes will
// read it. A move that the X server did not take (it refuses one while
// another client holds the pointer) shows only once Wine asks the X server
// again: the place is looked at after that, and the move made again (from
// a point beside it, so that Wine makes it at all) until it holds.
void PlaceCursor(int x, int y) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) SetCursorPos(x, y + 1);
        SetCursorPos(x, y);
        WaitFor([&] { return CursorAt(x, y); });
        Sleep(WineCursorRecordMs + 20);
        if (CursorAt(x, y)) return;
    }
}

// The cursor on a window's client point, and a mouse message there.
void MouseAt(HWND window, UINT message, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window, &p);
    PlaceCursor(p.x, p.y);
    SendMessageA(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

void Click(HWND window, int x = 10, int y = 10) {
    MouseAt(window, WM_MOUSEMOVE, x, y);
    MouseAt(window, WM_LBUTTONDOWN, x, y);
    MouseAt(window, WM_LBUTTONUP, x, y);
}

// Other programs' windows on the shared display can put the cursor back
// where it was: the waits below set it again at every look.
bool WaitWithCursorAway(const std::function<bool()>& condition) {
    return WaitFor([&] {
        SetCursorPos(2000, 2000);
        return condition();
    });
}

// Hovers the opener until its palette is there.
HWND HoverOpener(HWND opener) {
    HWND palette = nullptr;
    WaitFor([&] {
        MouseAt(opener, WM_MOUSEMOVE, 14, 14);
        palette = FindProcessWindow(ToolbarWindowClass);
        return palette != nullptr;
    });
    return palette;
}

struct ShownScene {
    TestDocument scene{545, 431};
    DrawingScene drawing;
    ShownScene() {
        Layer* layer = scene.AddLayer("square", {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        layer->AddTriangle(0, 2, 1, 0x00FFFF, 0);
        scene.list.UpdateBounds();
        drawing.scene = &scene.document;
    }
};

struct ToolbarTest : ::testing::Test {
    ViewerLink link{GetModuleHandleA(nullptr)};
    ShownScene shown;
    void SetUp() override {
        UserSettingsKey key(ViewerSettingsKey);
        key.DeleteValue("WindowPlacement");
        key.DeleteValue("Toolbar State");
        // The new viewer never appears under a cursor that an earlier test
        // left over one of its buttons or tabs.
        PlaceCursor(1270, 1015);
        ASSERT_TRUE(link.Start());
        link.SendDrawing(&shown.drawing);
    }
    void TearDown() override { link.Stop(); }
    ToolButton* Button(int i) { return PluginToolbar().buttons[i]; }
    void Command(int32_t id) { SendMessageA(link.mainWindow, WM_COMMAND, WPARAM(id), 0); }
};

// Every button of the row: shown where the layout puts it, hidden outside
// its groups, and showing its strip cell (the checked one when its command
// is active).
void CheckRow(HWND main, uint32_t state, const char* name) {
    RECT client;
    GetClientRect(main, &client);
    bool present[PluginToolbarButtonCount];
    for (bool& p : present) p = true;
    ButtonPlace places[PluginToolbarButtonCount];
    PlacePluginToolbar(state, client.right, client.bottom, false, present, places);
    // The row as it shows: the main window with each button's own picture.
    Picture row = Print(main);
    for (int i = 0; i < PluginToolbarButtonCount; ++i) {
        ToolButton* b = PluginToolbar().buttons[i];
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(IsWindowVisible(b->window) != 0, places[i].shown) << name << " " << i;
        if (!places[i].shown) continue;
        RECT r = ClientRectIn(b->window, main);
        EXPECT_EQ(r.left, places[i].x) << name << " " << i;
        EXPECT_EQ(r.top, places[i].y) << name << " " << i;
        EXPECT_EQ(r.right - r.left, b->width) << i;
        Picture own = Print(b->window);
        for (int y = 0; y < own.height; ++y)
            for (int x = 0; x < own.width; ++x) row.pixels[size_t(r.top + y) * row.width + r.left + x] = own.At(x, y);
        const ToolButtonPlan& s = PluginToolbarButtons()[i];
        if (s.commandId == SeparatorCommand) {
            EXPECT_EQ(own.At(0, 0), 0x80A5EFu) << i;   // RGB(128,165,239)
            EXPECT_EQ(own.At(3, 10), 0xA5C2FDu) << i;  // the bar at half the width
            continue;
        }
        bool checked = IsCommandChecked(s.commandId) == 1;
        EXPECT_EQ(CellDifferences(own, 0, 0, s.width, s.height, checked ? s.checkedCellX : s.cellX,
                                  checked ? s.checkedCellY : s.cellY),
                  0)
            << name << " button " << i << " command " << s.commandId;
    }
    SaveTestImage(name, row.pixels, row.width, row.height);
}

TEST_F(ToolbarTest, TheRowShowsItsGroupsAtTheirPlacesWithTheStripsPictures) {
    ASSERT_EQ(PluginToolbar().count, PluginToolbarButtonCount);
    EXPECT_EQ(ToolbarLayout().current, 6u);
    CheckRow(link.mainWindow, 6, "toolbar_row_start");
    // The visualization tools are shown, and their button says so, whatever
    // the stored state (3 by default) holds.
    EXPECT_EQ(CellDifferences(Print(Button(9)->window), 0, 0, 28, 28, 143, 31), 0);
    // Each group toggle relayouts the row, its button follows the group,
    // and the new state is kept in the settings.
    struct Step {
        int32_t command;
        uint32_t state;
    };
    const Step steps[] = {
        {CmdVisualizationTools, 2}, {CmdCadTools, 0xA}, {CmdAnnotationTools, 0x20A}, {CmdVisualizationTools, 0x20E}};
    for (const Step& s : steps) {
        Command(s.command);
        ASSERT_EQ(ToolbarLayout().current, s.state);
        CheckRow(link.mainWindow, s.state, ("toolbar_row_" + std::to_string(s.state)).c_str());
        uint32_t stored = 0;
        ASSERT_TRUE(ReadSettingDword("Toolbar State", &stored));
        EXPECT_EQ(stored, s.state);
    }
    // A later start reads the kept state, and shows the start groups.
    link.Stop();
    ViewerApp().toolbarState = 3;
    ASSERT_TRUE(link.Start());
    EXPECT_EQ(ViewerApp().toolbarState, 0x20Eu);
    EXPECT_EQ(ToolbarLayout().current, 6u);
}

TEST_F(ToolbarTest, TheTitleButtonsFollowTheRightEdgeAndSwapWhenMaximised) {
    SetWindowPos(link.mainWindow, nullptr, 0, 0, 700, 600, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ClientRectIn(Button(0)->window, link.mainWindow).left, 700 - 52);
    EXPECT_EQ(ClientRectIn(Button(2)->window, link.mainWindow).left, 700 - 37);
    EXPECT_EQ(ClientRectIn(Button(4)->window, link.mainWindow).top, 600 - 37);
    Command(CmdMaximise);
    RECT client;
    GetClientRect(link.mainWindow, &client);
    EXPECT_TRUE(IsWindowVisible(Button(1)->window));
    EXPECT_FALSE(IsWindowVisible(Button(2)->window));
    EXPECT_EQ(ClientRectIn(Button(1)->window, link.mainWindow).left, client.right - 37);
    Command(CmdRestoreWindow);
    EXPECT_FALSE(IsWindowVisible(Button(1)->window));
    EXPECT_TRUE(IsWindowVisible(Button(2)->window));
    EXPECT_EQ(ClientRectIn(Button(2)->window, link.mainWindow).left, 700 - 37);
}

TEST_F(ToolbarTest, MouseMessagesHoverPressAndReleaseAButtonWhoseCommandRuns) {
    ToolButton* pan = Button(14);
    ASSERT_EQ(pan->commandId, CmdPan);
    ASSERT_EQ(Viewer().NavigationMode, 1u);
    // Hovered: framed, the normal cell inside the frame.
    MouseAt(pan->window, WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ(pan->hover, 1);
    Picture p = Print(pan->window);
    EXPECT_EQ(p.At(1, 1), 0xA5C2FDu);
    EXPECT_EQ(p.At(26, 26), 0xA5C2FDu);
    EXPECT_EQ(p.At(2, 2), CellAt(230 + 2, 2 + 2));
    EXPECT_EQ(CellDifferences(p, 3, 3, 22, 22, 230 + 3, 2 + 3), 0);
    // Pressed: one pixel right and down.
    MouseAt(pan->window, WM_LBUTTONDOWN, 10, 10);
    EXPECT_EQ(pan->pressed, 1);
    p = Print(pan->window);
    EXPECT_EQ(p.At(2, 2), 0xA5C2FDu);
    EXPECT_EQ(p.At(27, 27), 0xA5C2FDu);
    EXPECT_EQ(CellDifferences(p, 4, 4, 22, 22, 230 + 3, 2 + 3), 0);
    // Left and came back before the release: the command runs.
    MouseAt(pan->window, WM_MOUSEMOVE, 40, 10);
    EXPECT_EQ(pan->hover, 0);
    MouseAt(pan->window, WM_MOUSEMOVE, 12, 12);
    MouseAt(pan->window, WM_LBUTTONUP, 12, 12);
    EXPECT_EQ(pan->pressed, 0);
    EXPECT_EQ(Viewer().NavigationMode, 2u);
    // Checked now, as the dispatcher says, and so are the others after the
    // repaint that follows every command.
    p = Print(pan->window);
    EXPECT_EQ(CellDifferences(p, 3, 3, 22, 22, 230 + 3, 31 + 3), 0);
    // Released away from it: nothing runs.
    Viewer().NavigationMode = 1;
    MouseAt(pan->window, WM_LBUTTONDOWN, 10, 10);
    MouseAt(pan->window, WM_MOUSEMOVE, 40, 40);
    MouseAt(pan->window, WM_LBUTTONUP, 40, 40);
    EXPECT_EQ(Viewer().NavigationMode, 1u);
    // The leave check takes the frame away once the cursor is elsewhere.
    MouseAt(pan->window, WM_MOUSEMOVE, 10, 10);
    EXPECT_TRUE(WaitWithCursorAway([&] { return pan->hover == 0; }));
    // The title-bar buttons never frame themselves.
    MouseAt(Button(3)->window, WM_MOUSEMOVE, 5, 5);
    MouseAt(Button(3)->window, WM_LBUTTONDOWN, 5, 5);
    p = Print(Button(3)->window);
    EXPECT_EQ(CellDifferences(p, 1, 1, 12, 10, 63, 2), 0);
    MouseAt(Button(3)->window, WM_MOUSEMOVE, 40, 40);
    MouseAt(Button(3)->window, WM_LBUTTONUP, 40, 40);
}

TEST_F(ToolbarTest, APaletteOpensBesideItsOpenerAndClosesAfterItsCommand) {
    ToolButton* opener = Button(13);
    ASSERT_EQ(opener->commandId, CmdNavigationPalette);
    RECT o;
    GetWindowRect(opener->window, &o);
    // Hovering the opener sends its command with the opener as parameter,
    // which places the palette.
    HWND palette = HoverOpener(opener->window);
    ASSERT_NE(palette, nullptr);
    RECT r;
    GetWindowRect(palette, &r);
    EXPECT_EQ(r.left, o.left - 1);
    EXPECT_EQ(r.top, o.bottom - 113);
    EXPECT_EQ(r.right, o.left + 29);
    EXPECT_EQ(r.bottom, o.bottom + 1);
    Toolbar* toolbar = ToolbarOfWindow(palette);
    ASSERT_EQ(toolbar->buttonCount, 4);
    Picture picture = Print(palette);
    for (int i = 0; i < 4; ++i) {
        ToolButton* b = toolbar->buttons[i];
        Picture own = Print(b->window);
        RECT br = ClientRectIn(b->window, palette);
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x)
                picture.pixels[size_t(br.top + y) * picture.width + br.left + x] = own.At(x, y);
        EXPECT_EQ(br.left, 1);
        EXPECT_EQ(br.top, 1 + 28 * i);
    }
    SaveTestImage("toolbar_navigation_palette", picture.pixels, picture.width, picture.height);
    // The inert copy lies over the opener.
    RECT last;
    GetWindowRect(toolbar->buttons[3]->window, &last);
    EXPECT_EQ(last.left, o.left);
    EXPECT_EQ(last.top, o.top);
    // Rotate, clicked in the palette, runs and closes the palette.
    Click(toolbar->buttons[0]->window);
    EXPECT_EQ(Viewer().NavigationSubMode, uint32_t(CmdRotate));
    EXPECT_FALSE(IsWindow(palette));
    // Left by the cursor, a palette closes by itself.
    palette = HoverOpener(opener->window);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(WaitWithCursorAway([&] { return !IsWindow(palette); }));
}

// A palette closes once the cursor has left it, however it leaves: at once,
// a few pixels at a time across its top edge, and again after the cursor
// came back over its opener and opened it anew. On the slow way the leave
// check (what the palette's timer sends) is run at each step, so every step
// is judged where the cursor is.
TEST_F(ToolbarTest, APaletteClosesOnceTheCursorLeavesItHoweverItLeaves) {
    ToolButton* opener = Button(13);
    HWND palette = HoverOpener(opener->window);
    ASSERT_NE(palette, nullptr);
    PlaceCursor(1200, 1000);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(palette); }));

    palette = HoverOpener(opener->window);
    ASSERT_NE(palette, nullptr);
    RECT r;
    GetWindowRect(palette, &r);
    const int x = (r.left + r.right) / 2;
    for (int y = r.bottom - 2; y >= r.top; y -= y - r.top > 8 ? 7 : 1) {
        PlaceCursor(x, y);
        SendMessageA(palette, WM_TIMER, 0, 0);
        ASSERT_TRUE(IsWindow(palette)) << "closed with the cursor inside at " << y - r.top;
    }
    PlaceCursor(x, r.top - 1);
    SendMessageA(palette, WM_TIMER, 0, 0);
    EXPECT_FALSE(IsWindow(palette));

    palette = HoverOpener(opener->window);
    ASSERT_NE(palette, nullptr);
    // It never takes the activation from the window it opened over.
    EXPECT_NE(GetForegroundWindow(), palette);
    EXPECT_TRUE(WaitWithCursorAway([&] { return !IsWindow(palette); }));
}

// Each button of a toolbar shows its strip cell: the checked one while the
// dispatcher says its command is active.
void CheckToolbarCells(Toolbar* toolbar, const PalettePlan& plan, const std::string& name) {
    ASSERT_EQ(toolbar->buttonCount, plan.buttonCount) << name;
    Picture picture = Print(toolbar->window);
    for (int i = 0; i < plan.buttonCount; ++i) {
        const ToolButtonPlan& s = plan.buttons[i];
        ToolButton* b = toolbar->buttons[i];
        RECT r = ClientRectIn(b->window, toolbar->window);
        EXPECT_EQ(r.left, s.x) << name << " " << i;
        EXPECT_EQ(r.top, s.y) << name << " " << i;
        Picture own = Print(b->window);
        bool checked = IsCommandChecked(s.commandId) == 1;
        // The button under the cursor is framed: its picture inside the frame.
        int m = b->hover == 1 ? 3 : 0;
        EXPECT_EQ(CellDifferences(own, m, m, 28 - 2 * m, 28 - 2 * m, s.cellX + m, (checked ? 31 : 2) + m), 0)
            << name << " " << s.commandId;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x) picture.pixels[size_t(r.top + y) * picture.width + r.left + x] = own.At(x, y);
    }
    // The toolbar's own frame around them.
    EXPECT_EQ(picture.At(0, 0), 0x273E83u) << name;
    EXPECT_EQ(picture.At(picture.width - 1, picture.height - 1), 0x273E83u) << name;
    SaveTestImage(name.c_str(), picture.pixels, picture.width, picture.height);
}

TEST_F(ToolbarTest, EveryPaletteShowsItsButtonsCellsAboveItsOpener) {
    Command(CmdCadTools);
    const int openers[] = {13, 15, 17, 22, 25};  // in the row
    for (int index : openers) {
        ToolButton* opener = Button(index);
        const PalettePlan* plan = FindPalette(opener->commandId);
        ASSERT_NE(plan, nullptr) << index;
        RECT o;
        GetWindowRect(opener->window, &o);
        HWND palette = HoverOpener(opener->window);
        ASSERT_NE(palette, nullptr) << index;
        RECT r;
        GetWindowRect(palette, &r);
        EXPECT_EQ(r.left, o.left - 1) << index;
        EXPECT_EQ(r.bottom, o.bottom + 1) << index;
        EXPECT_EQ(r.bottom - r.top, plan->height) << index;
        CheckToolbarCells(ToolbarOfWindow(palette), *plan, "toolbar_palette_" + std::to_string(opener->commandId));
        ASSERT_TRUE(WaitWithCursorAway([&] { return !IsWindow(palette); })) << index;
    }
    SetCursorPos(300, 300);
    Command(CmdContextPalette);
    HWND palette = FindProcessWindow(ToolbarWindowClass);
    ASSERT_NE(palette, nullptr);
    CheckToolbarCells(ToolbarOfWindow(palette), ContextPalette(), "toolbar_palette_context");
    EXPECT_TRUE(WaitWithCursorAway([&] { return !IsWindow(palette); }));
}

TEST_F(ToolbarTest, TheContextPalettePutsTheCursorOnZoomWhileOrbiting) {
    Command(CmdViewPerspective);
    Command(CmdOrbit);
    SetCursorPos(300, 300);
    Command(CmdContextPalette);
    HWND palette = FindProcessWindow(ToolbarWindowClass);
    ASSERT_NE(palette, nullptr);
    RECT r;
    GetWindowRect(palette, &r);
    EXPECT_EQ(r.left, 300 - 99);
    EXPECT_EQ(r.top, 300 - 15);
    EXPECT_EQ(r.right - r.left, 170);
    EXPECT_EQ(ToolbarOfWindow(palette)->buttons[3]->commandId, CmdZoom);
    EXPECT_TRUE(WaitWithCursorAway([&] { return !IsWindow(palette); }));
}

TEST_F(ToolbarTest, TheCornerPaletteOfFullScreenIsRemovedByItsOwnCommand) {
    RECT before, full;
    GetWindowRect(link.mainWindow, &before);
    SendMessageA(link.drawWindow, WM_COMMAND, CmdFullScreen, 0);
    // The main window's frame and title lie outside the screen.
    GetWindowRect(link.mainWindow, &full);
    EXPECT_EQ(full.left, -13);
    EXPECT_EQ(full.top, -25);
    EXPECT_EQ(full.right - full.left, GetSystemMetrics(SM_CXSCREEN) + 27);
    EXPECT_EQ(full.bottom - full.top, GetSystemMetrics(SM_CYSCREEN) + 71);
    Toolbar* corner = CornerPalette();
    ASSERT_NE(corner, nullptr);
    RECT view, r;
    GetClientRect(link.drawWindow, &view);
    r = ClientRectIn(corner->window, link.drawWindow);
    EXPECT_EQ(r.left, view.right - 35);
    EXPECT_EQ(r.top, 33);
    EXPECT_EQ(r.right - r.left, 30);
    HWND button = corner->buttons[0]->window;
    EXPECT_EQ(CellDifferences(Print(button), 0, 0, 28, 28, 1419, 2), 0);
    // Its button's command deletes the palette while the button is still
    // handling its release: nothing is touched after.
    Click(button);
    EXPECT_EQ(CornerPalette(), nullptr);
    EXPECT_FALSE(IsWindow(button));
    RECT after;
    GetWindowRect(link.mainWindow, &after);
    EXPECT_TRUE(EqualRect(&after, &before));
}

// A slideshow shows the scene over the whole screen with the stop palette
// in the corner; stopping it puts the window back.
TEST_F(ToolbarTest, TheSlideshowRunsFullScreenUntilItStops) {
    ASSERT_TRUE(shown.scene.document.AddSlide());
    shown.scene.document.slideshowManual = 1;
    RECT before, during, after;
    GetWindowRect(link.mainWindow, &before);
    SendMessageA(link.drawWindow, WM_COMMAND, CmdLaunchSlideshow, 0);
    GetWindowRect(link.mainWindow, &during);
    EXPECT_EQ(during.left, -13);
    EXPECT_EQ(during.right - during.left, GetSystemMetrics(SM_CXSCREEN) + 27);
    ASSERT_NE(CornerPalette(), nullptr);
    EXPECT_EQ(CornerPalette()->buttons[0]->commandId, CmdStopSlideshow);
    SendMessageA(link.drawWindow, WM_COMMAND, CmdStopSlideshow, 0);
    EXPECT_EQ(CornerPalette(), nullptr);
    GetWindowRect(link.mainWindow, &after);
    EXPECT_TRUE(EqualRect(&after, &before));
}

TEST_F(ToolbarTest, ThePanelTabsAreWindowlessAndCopyTheirCellsWithoutTheKeyColour) {
    OverlayButtonList& tabs = OverlayButtons();
    ASSERT_EQ(tabs.count, 3);
    // Painted over a grey view, the tabs' key colour lets the grey through.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, 90, -28, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 90, 28};
    HBRUSH grey = CreateSolidBrush(RGB(218, 218, 218));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    for (int i = 0; i < 3; ++i) {
        ToolButton* b = tabs.buttons[i];
        EXPECT_EQ(b->window, nullptr);
        EXPECT_EQ(b->parent, link.drawWindow);
        EXPECT_EQ(b->x, 30 * i);
        EXPECT_EQ(b->flags, 37u);
        // At rest: wherever the screen's cursor lies, no tab is framed as
        // hovered or pressed.
        OnThreadOf(link.drawWindow, [b, dc] {
            b->hover = b->pressed = 0;
            b->Paint(dc);
        });
    }
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    int keyed = 0, differ = 0;
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x) {
                uint32_t cell = CellAt(723 + 29 * i + x, 2 + y), shown = p[y * 90 + 30 * i + x] & 0xFFFFFF;
                if (cell == 0x0000FF) {
                    ++keyed;
                    differ += shown != 0xDADADA ? 1 : 0;
                } else {
                    differ += shown != cell ? 1 : 0;
                }
            }
    EXPECT_GT(keyed, 100);
    EXPECT_EQ(differ, 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(ToolbarTest, ATabClickedOnTheOpenPanelShowsItsPage) {
    SendMessageA(link.drawWindow, WM_COMMAND, CmdPanelPreferences, 0);
    ASSERT_EQ(Viewer().PanelPage, 0);
    ToolButton* layers = OverlayButtons().buttons[1];
    // Pressed with the cursor on it: held, then released there.
    MouseAt(link.drawWindow, WM_MOUSEMOVE, 40, 10);
    MouseAt(link.drawWindow, WM_LBUTTONDOWN, 40, 10);
    EXPECT_EQ(layers->pressed, 1);
    EXPECT_EQ(OverlayButtons().buttons[0]->pressed, 0);
    MouseAt(link.drawWindow, WM_LBUTTONUP, 40, 10);
    EXPECT_EQ(layers->pressed, 0);
    EXPECT_EQ(Viewer().PanelPage, 1);
    // Released after leaving it: nothing runs.
    MouseAt(link.drawWindow, WM_LBUTTONDOWN, 70, 10);
    MouseAt(link.drawWindow, WM_MOUSEMOVE, 120, 100);
    MouseAt(link.drawWindow, WM_LBUTTONUP, 120, 100);
    EXPECT_EQ(Viewer().PanelPage, 1);
}

TEST_F(ToolbarTest, ARightClickOverAHoveredButtonRunsItsCommand) {
    ToolButton* pan = Button(14);
    MouseAt(pan->window, WM_MOUSEMOVE, 10, 10);
    MouseAt(pan->window, WM_RBUTTONUP, 10, 10);
    EXPECT_EQ(Viewer().NavigationMode, 2u);
}

// The menu bar's window, the item geometry of its font and the pixels
// of its picture.
struct MenuBarView {
    MenuBar* bar = CurrentMenuBar();
    Picture picture;
    MenuBarGeometry g;
    explicit MenuBarView() {
        picture = Print(bar->window);
        HDC dc = GetDC(bar->window);
        HGDIOBJ old = SelectObject(dc, ViewerWin().plainCaptionFont);
        int32_t widths[MaxMenuBarItems] = {};
        int n = GetMenuItemCount(bar->menu);
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            GetMenuStringA(bar->menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            SIZE size = {};
            GetTextExtentPoint32A(dc, text, int(strlen(text)), &size);
            widths[i] = size.cx;
        }
        SelectObject(dc, old);
        ReleaseDC(bar->window, dc);
        g = LayOutMenuBar(widths, n, picture.height);
    }
    int Count(int left, int right, uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = left; x < right; ++x) n += picture.At(x, y) == colour ? 1 : 0;
        return n;
    }
};

constexpr uint32_t BarText = 0x1E3B83, BarFillColour = 0x80A5EF, HotColour = 0x2E50BB;

TEST_F(ToolbarTest, TheMenuBarPaintsItsItemsHighlightsAndSwitchesPlaceByItsPadlock) {
    MenuBar* bar = CurrentMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetParent(bar->window), link.mainWindow);
    RECT r = ClientRectIn(bar->window, link.mainWindow), main;
    GetClientRect(link.mainWindow, &main);
    EXPECT_EQ(r.left, 14);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right - r.left, main.right - 15);
    EXPECT_EQ(r.bottom - r.top, 19);
    EXPECT_EQ(bar->flags, uint32_t(MenuBarClosedPadlock));
    EXPECT_EQ(ClientRectIn(link.drawWindow, link.mainWindow).top, 46);
    MenuBarView view;
    ASSERT_EQ(view.g.itemCount, 5);
    SaveTestImage("menu_bar_fixed", view.picture.pixels, view.picture.width, view.picture.height);
    // Every item's text is there, in its colour on the bar's.
    for (int i = 0; i < 5; ++i) {
        const MenuBarRect& h = view.g.highlight[i];
        EXPECT_GT(view.Count(h.left, h.right, BarText), 10) << i;
        EXPECT_EQ(view.Count(h.left, h.right, HotColour), 0) << i;
    }
    // The closed padlock, normal: the command is available.
    EXPECT_EQ(CellDifferences(view.picture, view.g.padlock.left, 5, 6, 9, 55, 14), 0);
    // The item under the cursor is highlighted, white on dark blue.
    SendMessageA(bar->window, WM_MOUSEMOVE, 0, MAKELPARAM(view.g.textX[2] + 2, 8));
    EXPECT_EQ(bar->hotItem, 2);
    MenuBarView hot;
    SaveTestImage("menu_bar_hot", hot.picture.pixels, hot.picture.width, hot.picture.height);
    const MenuBarRect& h = hot.g.highlight[2];
    EXPECT_GT(hot.Count(h.left, h.right, HotColour), 100);
    EXPECT_GT(hot.Count(h.left, h.right, 0xFFFFFF), 10);
    EXPECT_EQ(hot.Count(h.left, h.right, BarText), 0);
    EXPECT_EQ(hot.Count(hot.g.highlight[1].left, hot.g.highlight[1].right, HotColour), 0);
    // The cursor gone elsewhere, the highlight goes at the next tick.
    EXPECT_TRUE(WaitWithCursorAway([&] { return bar->hotItem == MenuBarNothing; }));
    SendMessageA(bar->window, WM_MOUSEMOVE, 0, MAKELPARAM(view.g.textX[2] + 2, 8));
    // Over the padlock: its hot cell.
    SendMessageA(bar->window, WM_MOUSEMOVE, 0, MAKELPARAM(hot.g.padlock.left + 2, 8));
    EXPECT_EQ(bar->hotItem, MenuBarPadlock);
    EXPECT_EQ(CellDifferences(Print(bar->window), hot.g.padlock.left, 5, 6, 9, 61, 14), 0);
    // The padlock's click posts the switch: auto-hide over the view, with a
    // bottom line and the closed padlock.
    SendMessageA(bar->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hot.g.padlock.left + 2, 8));
    // The viewer thread switches the mode, makes the new bar, then moves
    // the view up under it.
    ASSERT_TRUE(WaitFor([&] {
        MenuBar* now = MenuBarMode() == 2 ? CurrentMenuBar() : nullptr;
        return now && now->window && GetParent(now->window) == link.drawWindow &&
               ClientRectIn(link.drawWindow, link.mainWindow).top == 26;
    }));
    bar = CurrentMenuBar();
    EXPECT_EQ(bar->flags, uint32_t(MenuBarBottomLine | MenuBarClosedPadlock));
    RECT view2;
    GetClientRect(link.drawWindow, &view2);
    r = ClientRectIn(bar->window, link.drawWindow);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, view2.right);
    EXPECT_EQ(r.bottom, 20);
    EXPECT_EQ(ClientRectIn(link.drawWindow, link.mainWindow).top, 26);
    Picture autoHide = Print(bar->window);
    SaveTestImage("menu_bar_auto_hide", autoHide.pixels, autoHide.width, autoHide.height);
    for (int x = 0; x < autoHide.width; x += 7) EXPECT_EQ(autoHide.At(x, 19), BarText) << x;
    // Out of the bar and the top band it hides; back over the band it shows.
    EXPECT_TRUE(WaitWithCursorAway([&] { return !IsWindowVisible(bar->window); }));
    SendMessageA(link.mainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(100, 10));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(bar->window) != 0; }));
    EXPECT_TRUE(WaitWithCursorAway([&] { return !IsWindowVisible(bar->window); }));
    // And back to the fixed place with the open padlock.
    Command(CmdMenuPosition);
    bar = CurrentMenuBar();
    EXPECT_EQ(GetParent(bar->window), link.mainWindow);
    EXPECT_EQ(bar->flags, uint32_t(MenuBarOpenPadlock));
    EXPECT_EQ(ClientRectIn(link.drawWindow, link.mainWindow).top, 46);
    MenuBarView open;
    EXPECT_EQ(CellDifferences(open.picture, open.g.padlock.left, 5, 6, 9, 37, 14), 0);
}

TEST_F(ToolbarTest, WithoutASceneThePadlockIsGreyAndItsClickIsRefused) {
    link.ReleaseScene(&shown.scene.document);
    MenuBar* bar = CurrentMenuBar();
    RedrawWindow(bar->window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    MenuBarView view;
    EXPECT_EQ(CellDifferences(view.picture, view.g.padlock.left, 5, 6, 9, 67, 14), 0);
    SendMessageA(bar->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(view.g.padlock.left + 1, 6));
    // The posted command has run once a message posted after it has.
    PostMessageA(bar->window, WM_MOUSEMOVE, 0, MAKELPARAM(view.g.textX[0] + 1, 8));
    ASSERT_TRUE(WaitFor([&] { return CurrentMenuBar()->hotItem == 0; }));
    EXPECT_EQ(MenuBarMode(), 1);
    EXPECT_EQ(GetParent(CurrentMenuBar()->window), link.mainWindow);
}

// The open pop-up menu of this process, or null.
HWND OpenPopup() {
    HWND popup = FindProcessWindow("#32768");
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

TEST_F(ToolbarTest, EachMenuOpensBelowItsItemWithTheKeysRightAligned) {
    MenuBar* bar = CurrentMenuBar();
    MenuBarView view;
    for (int i = 0; i < 5; ++i) {
        const MenuBarRect& h = view.g.highlight[i];
        PostMessageA(bar->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(view.g.textX[i] + 1, 8));
        ASSERT_TRUE(WaitFor([] { return OpenPopup() != nullptr; })) << i;
        HWND popup = OpenPopup();
        EXPECT_EQ(bar->popupOpen, 1);
        EXPECT_EQ(bar->hotItem, i);
        POINT corner = {h.left, h.bottom - 1};
        ClientToScreen(bar->window, &corner);
        RECT r;
        GetWindowRect(popup, &r);
        EXPECT_EQ(r.left, corner.x) << i;
        EXPECT_EQ(r.top, corner.y) << i;
        Picture menu = Print(popup);
        SaveTestImage(("menu_popup_" + std::to_string(i)).c_str(), menu.pixels, menu.width, menu.height);
        if (i == 0) {
            // The lines of text from the top, with the right end of each:
            // only "Print..." carries its key, at the right.
            std::vector<int> rights;
            bool inLine = false;
            int lineHeight = 0;
            for (int y = 0; y < menu.height; ++y) {
                int right = -1;
                for (int x = 3; x < menu.width - 3; ++x) {
                    uint32_t c = menu.At(x, y);
                    if (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 300) right = x;
                }
                if (right >= 0 && !inLine) {
                    rights.push_back(right);
                    lineHeight = 0;
                } else if (right >= 0) {
                    rights.back() = std::max(rights.back(), right);
                }
                if (right >= 0) ++lineHeight;
                if (right < 0 && inLine && lineHeight < 4) rights.pop_back();  // a separator
                inLine = right >= 0;
            }
            ASSERT_EQ(rights.size(), 7u);
            EXPECT_GT(rights[5], menu.width * 3 / 4);
            for (int line : {0, 1, 3, 4, 6}) EXPECT_LT(rights[line], rights[5] - 20) << line;
        }
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        ASSERT_TRUE(WaitFor([] { return OpenPopup() == nullptr; })) << i;
        EXPECT_TRUE(WaitFor([&] { return bar->popupOpen == 0; }));
    }
}

// The tooltip window of this process, or null.
HWND TooltipWindow() { return FindProcessWindow("HastrelViewerToolTipWindowClass"); }

TEST_F(ToolbarTest, AButtonsTooltipComesAfterItsDelayAndGoesWhenTheCursorMoves) {
    ToolButton* pan = Button(14);
    ASSERT_EQ(TooltipWindow(), nullptr);
    MouseAt(pan->window, WM_MOUSEMOVE, 9, 9);
    EXPECT_EQ(TooltipWindow(), nullptr);  // not before its delay
    ASSERT_TRUE(WaitFor([] { return TooltipWindow() != nullptr; }));
    HWND tip = TooltipWindow();
    POINT cursor;
    GetCursorPos(&cursor);
    RECT r;
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, cursor.x - 5);
    EXPECT_EQ(r.top, cursor.y + 20);
    // Its text: "Pan (P)" in the default GUI font.
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32A(screen, "Pan (P)", 7, &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(r.right - r.left, size.cx + 5);
    EXPECT_EQ(r.bottom - r.top, size.cy + 4);
    Picture p = Print(tip);
    SaveTestImage("tooltip_pan", p.pixels, p.width, p.height);
    EXPECT_EQ(p.At(0, 0), 0xFFFFE1u);
    // Moved by one pixel: gone.
    SetCursorPos(cursor.x + 1, cursor.y);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(tip); }));
    // Resting again elsewhere: back, then gone when its time runs out.
    MouseAt(pan->window, WM_MOUSEMOVE, 12, 12);
    ASSERT_TRUE(WaitFor([] { return TooltipWindow() != nullptr; }));
    tip = TooltipWindow();
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(tip); }));
    // Pressing the button cancels it.
    MouseAt(pan->window, WM_MOUSEMOVE, 14, 14);
    ASSERT_TRUE(WaitFor([] { return TooltipWindow() != nullptr; }));
    MouseAt(pan->window, WM_LBUTTONDOWN, 14, 14);
    EXPECT_TRUE(WaitFor([] { return TooltipWindow() == nullptr; }, 1000));
    MouseAt(pan->window, WM_LBUTTONUP, 14, 14);
}

TEST_F(ToolbarTest, NoTooltipThreadOutlivesTheViewerThread) {
    // A tooltip thread waiting for its delay when the viewer closes.
    MouseAt(Button(14)->window, WM_MOUSEMOVE, 9, 9);
    // (A thread of an earlier cursor place may still be ending.)
    ASSERT_GE(RunningTooltipThreads(), 1);
    link.Stop();
    EXPECT_EQ(RunningTooltipThreads(), 0);
    EXPECT_EQ(TooltipWindow(), nullptr);
    ASSERT_TRUE(link.Start());
    // And one showing its window: hovered again whenever the tooltip thread
    // ended without showing it (a cursor move on the way ends it).
    int x = 12;
    ASSERT_TRUE(WaitFor([&] {
        if (TooltipWindow()) return true;
        if (RunningTooltipThreads() == 0) MouseAt(Button(14)->window, WM_MOUSEMOVE, x = x == 11 ? 12 : 11, 11);
        return false;
    }));
    link.Stop();
    EXPECT_EQ(RunningTooltipThreads(), 0);
    EXPECT_EQ(TooltipWindow(), nullptr);
    ASSERT_TRUE(link.Start());
}

TEST(ToolbarWindow, HoldsAtMostAHundredButtons) {
    ViewerLink link(GetModuleHandleA(nullptr));  // the module's classes and strip
    auto* toolbar = new Toolbar(nullptr, 0, 0, 300, 300, true, true);
    for (int i = 0; i < MaxToolbarButtons; ++i)
        ASSERT_TRUE(toolbar->AddButton(1037, 0, 0, nullptr, 230, 2, 28, 28, 230, 31, 0)) << i;
    EXPECT_FALSE(toolbar->AddButton(1037, 0, 0, nullptr, 230, 2, 28, 28, 230, 31, 0));
    EXPECT_EQ(toolbar->buttonCount, MaxToolbarButtons);
    HWND first = toolbar->buttons[0]->window;
    EXPECT_TRUE(IsWindow(first));
    toolbar->Destroy();
    delete toolbar;
    EXPECT_FALSE(IsWindow(first));
}

TEST(Tooltip, ATextLongerThanItsBufferIsCut) {
    ViewerLink link(GetModuleHandleA(nullptr));  // the window classes
    Viewer().TooltipsOn = 1;
    std::string text(1000, 'x');
    SetCursorPos(100, 100);
    StartTooltip(text.c_str(), 100, 0);
    ASSERT_TRUE(WaitFor([] { return TooltipWindow() != nullptr; }));
    RECT r;
    GetWindowRect(TooltipWindow(), &r);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    SIZE cut = {};
    GetTextExtentPoint32A(screen, text.c_str(), TooltipTextSize - 1, &cut);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(r.right - r.left, cut.cx + 5);
    EXPECT_EQ(RunningTooltipThreads(), 1);
    EndTooltips();
    EXPECT_EQ(RunningTooltipThreads(), 0);
    EXPECT_EQ(TooltipWindow(), nullptr);
}

}  // namespace
