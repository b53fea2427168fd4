// Annotations drawn on a DIB, their sizing cursor, and the in-place text
// editor's nested message loop driven by posted messages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "annotation.h"
#include "gdi_test_bitmap.h"
#include "test_scene.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

// A COLORREF holds red in its lowest byte, so 0x0000FF is red, not blue.
constexpr COLORREF Red = 0x0000FF, White = 0xFFFFFF;

// Whether a pixel of the colour lies within one pixel of (x, y).
bool Near(const TestBitmap& b, int x, int y, COLORREF colour) {
    // The 3 x 3 search keeps the tests independent of the exact pixel a stroke is rounded to.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (b.At(x + dx, y + dy) == colour) return true;
        }
    }
    return false;
}

// A 200 x 200 view: stored points are relative to its centre (100, 100).
struct AnnotationView {
    TestDocument scene{200, 200};
    Annotation note = {};
    TestBitmap bitmap{200, 200};

    AnnotationView() { Viewer().CurrentDocument = &scene.document; }
    // Clears the viewer's global state before the members are destroyed, so that the current
    // document never points to a dead scene and the next test starts with the medium scheme again.
    ~AnnotationView() {
        note.FreeText();
        Viewer().CurrentDocument = nullptr;
        Viewer().ColourScheme = SchemeMedium;
    }
    // Takes bitmap pixels and stores them relative to the centre: (20, 100) becomes (-80, 0). The
    // note is set anew on each call, so one view can draw several shapes in turn.
    void Draw(uint32_t type, float x1, float y1, float x2, float y2, const char* text, uint8_t selected) {
        note.Set(type, x1 - 100, y1 - 100, x2 - 100, y2 - 100, text, "author", Red, 0, 0, 0);
        note.Draw(bitmap.dc, &scene.document, selected, 0, 0, 1.0f, 0);
    }
};

TEST(AnnotationDraw, ArrowHeadLeansBackTowardTheTail) {
    AnnotationView view;
    view.Draw(AnnotationArrow, 20, 100, 120, 100, nullptr, 0);
    EXPECT_TRUE(Near(view.bitmap, 60, 100, Red));
    // The head strokes end 27 pixels back and 11 to each side.
    EXPECT_TRUE(Near(view.bitmap, 93, 89, Red));
    EXPECT_TRUE(Near(view.bitmap, 93, 111, Red));
    // Three pixels beyond the stroke's end at 89, so the head may not spread wider than expected.
    EXPECT_EQ(view.bitmap.At(93, 86), White);
    // 147 is 120 + 27, the mirror image of the stroke's end: red here would mean a head that opens
    // forward, past the tip.
    EXPECT_EQ(view.bitmap.At(147, 89), White);
}

TEST(AnnotationDraw, EllipseAndTextFillTheirBox) {
    AnnotationView view;
    view.Draw(AnnotationEllipse, 40, 60, 160, 140, nullptr, 0);
    EXPECT_TRUE(Near(view.bitmap, 40, 100, Red));
    EXPECT_TRUE(Near(view.bitmap, 100, 60, Red));
    // The outline passes through the middle of each side of the box, while the centre keeps the
    // background: the ellipse is not filled.
    EXPECT_EQ(view.bitmap.At(100, 100), White);

    // On grey the white box of an opaque note can be told from an untouched background.
    view.bitmap.Fill(0x808080);
    view.Draw(AnnotationText, 40, 60, 160, 140, "Note", 0);
    EXPECT_EQ(view.bitmap.At(150, 130), 0x808080u);  // transparent
    RECT text = {};
    ASSERT_TRUE(view.bitmap.Box(Red, &text));
    // The text has to start no more than 5 pixels outside the box's corner at (40, 60).
    EXPECT_GE(text.left, 35);
    EXPECT_GE(text.top, 55);
    view.note.SetFlag(AnnotationOpaque, 1);
    // Drawn directly, because view.Draw would first set the note anew after the flag was changed.
    view.note.Draw(view.bitmap.dc, &view.scene.document, 0, 0, 0, 1.0f, 0);
    EXPECT_EQ(view.bitmap.At(150, 130), White);
}

// Selection marks: white on a dark background, black on a light one.
TEST(AnnotationDraw, SelectionMarksContrastWithTheBackground) {
    const struct {
        uint32_t scheme;
        COLORREF mark;
    } cases[] = {{SchemeMedium, 0xFFFFFF}, {SchemeLight, 0x000000}};
    for (const auto& c : cases) {
        AnnotationView view;
        // Set after the view is built and put back by its destructor, so each case begins from the
        // same state.
        Viewer().ColourScheme = c.scheme;
        view.bitmap.Fill(0x808080);
        view.Draw(AnnotationEllipse, 40, 60, 160, 140, nullptr, 1);
        // The handles reach 4 pixels beyond the corners: (40 - 4, 60 - 4) here and (160 + 4, 140 +
        // 4) below. The dotted frame runs 5 pixels above the box, at y = 55.
        EXPECT_EQ(view.bitmap.At(36, 56), c.mark);    // handle around (40, 60)
        EXPECT_EQ(view.bitmap.At(164, 144), c.mark);  // handle around (160, 140)
        EXPECT_EQ(view.bitmap.At(51, 55), c.mark);    // dotted frame: every second pixel
        EXPECT_EQ(view.bitmap.At(52, 55), 0x808080u);
    }
}

TEST(AnnotationDraw, ResizeCursorFollowsTheDiagonal) {
    const struct {
        float x1, y1, x2, y2;
        LPCSTR cursor;
    } cases[] = {
        {0, 0, 5, 5, IDC_SIZENWSE}, {5, 5, 0, 0, IDC_SIZENWSE}, {0, 5, 5, 0, IDC_SIZENESW}, {5, 0, 0, 5, IDC_SIZENESW}};
    // Only the signs of the differences count, not which end comes first: (5, 5) to (0, 0) has
    // both negative and gives NWSE, (0, 5) to (5, 0) has them opposed and gives NESW, as y grows
    // downward.
    for (const auto& c : cases) {
        Annotation note = {};
        note.x1 = c.x1, note.y1 = c.y1, note.x2 = c.x2, note.y2 = c.y2;
        // System cursors are shared, so loading the same one again returns the same handle and the
        // handles can be compared.
        EXPECT_EQ(note.GetResizeCursor(), LoadCursor(nullptr, c.cursor));
    }
}

// The editor's test bench: a main window with the draw window inside, a
// text note at (50, 50) - (150, 100) of it, and a script run from inside
// the editor's loop by a message posted before the editor starts.
std::function<void(HWND edit)> script;

// All three bench windows use this procedure, but only the script window is sent WM_APP. It
// arrives when the editor's loop dispatches it, by which time the edit control must exist as a
// child of the draw window.
LRESULT CALLBACK ScriptProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_APP && script) {
        HWND edit = FindWindowExA(ViewerWin().drawWindow, nullptr, "Edit", nullptr);
        EXPECT_NE(edit, nullptr);
        if (edit) script(edit);
    }
    return DefWindowProcA(window, message, w, l);
}

struct EditorBench {
    TestDocument scene{300, 200};
    Annotation note = {};
    HWND main = nullptr, draw = nullptr, scripter = nullptr;

    EditorBench() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ScriptProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HvEditorBench";
        // The class stays registered after the first bench. Later registrations fail, which is
        // ignored because the existing class serves them too.
        RegisterClassA(&wc);
        main = CreateWindowA("HvEditorBench", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
        draw = CreateWindowA("HvEditorBench", "draw", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, main, nullptr, nullptr,
                             nullptr);
        scripter = CreateWindowA("HvEditorBench", "script", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ViewerWin().mainWindow = main;
        ViewerWin().drawWindow = draw;
        // Relative to the centre (150, 100) of the 300 x 200 view, so (-100, -50) is the window
        // point (50, 50) and (0, 0) is (150, 100).
        note.Set(AnnotationText, -100, -50, 0, 0, "old", "author", Red, 0, 0, 0);
    }
    ~EditorBench() {
        note.FreeText();
        ViewerWin().mainWindow = ViewerWin().drawWindow = nullptr;
        DestroyWindow(scripter);
        // The draw window goes with its parent, so it is not destroyed separately.
        DestroyWindow(main);
        script = nullptr;
    }
    // EditText returns only when its loop ends, so the script has to be queued beforehand. The
    // steps must themselves post something that ends the loop, or the test hangs.
    int Edit(std::function<void(HWND)> steps) {
        script = std::move(steps);
        PostMessageA(scripter, WM_APP, 0, 0);
        return note.EditText(&scene.document);
    }
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

TEST(AnnotationEdit, NestedLoopCommitsOrLeavesTheText) {
    const struct {
        const char* name;
        std::function<void(HWND)> steps;
        int result;
        const char* text;  // null: none
        // The expected x2 and y2, which equal the growth because both start at 0.
        float growX, growY;
    } cases[] = {
        {"click outside commits",
         [](HWND e) {
             SetWindowTextA(e, "new");
             // (250, 180) lies outside the note, which ends at (150, 100).
             PostMessageA(ViewerWin().drawWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(250, 180));
         },
         1, "new", 0, 0},
        {"double-click inside commits",
         [](HWND e) {
             SetWindowTextA(e, "new");
             PostMessageA(e, WM_LBUTTONDBLCLK, MK_LBUTTON, At(10, 10));
         },
         1, "new", 0, 0},
        {"single click inside goes on",
         [](HWND e) {
             SetWindowTextA(e, "new");
             PostMessageA(e, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
             PostMessageA(e, WM_LBUTTONUP, 0, At(10, 10));
             // Escape ends the loop that the click must leave running. Had the click committed,
             // the result would be 1 and the text "new".
             PostMessageA(e, WM_KEYDOWN, VK_ESCAPE, 0);
         },
         0, "old", 0, 0},
        {"escape keeps the old text and box",
         [](HWND e) {
             SetWindowTextA(e, "new");
             RECT r;
             GetWindowRect(e, &r);
             // The box is enlarged as well, to show that Escape discards a new size along with the
             // new text.
             SetWindowPos(e, nullptr, 0, 0, r.right - r.left + 40, r.bottom - r.top + 20, SWP_NOMOVE | SWP_NOZORDER);
             PostMessageA(e, WM_KEYDOWN, VK_ESCAPE, 0);
         },
         0, "old", 0, 0},
        {"a resized edit resizes the note",
         [](HWND e) {
             RECT r;
             GetWindowRect(e, &r);
             // The top left corner stays put, so only x2 and y2 of the note may change, by 40 and
             // 20.
             SetWindowPos(e, nullptr, 0, 0, r.right - r.left + 40, r.bottom - r.top + 20, SWP_NOMOVE | SWP_NOZORDER);
             PostMessageA(ViewerWin().drawWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(290, 190));
         },
         1, "old", 40, 20},
        {"an emptied edit leaves no text",
         [](HWND e) {
             SetWindowTextA(e, "");
             PostMessageA(ViewerWin().drawWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(250, 180));
         },
         1, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        EditorBench bench;
        EXPECT_EQ(bench.Edit(c.steps), c.result) << c.name;
        if (c.text) {
            // An assertion, since the comparison below needs a text; a failure here also ends the
            // remaining cases.
            ASSERT_NE(bench.note.text, nullptr) << c.name;
            EXPECT_STREQ(bench.note.text, c.text) << c.name;
        } else {
            EXPECT_EQ(bench.note.text, nullptr) << c.name;
        }
        EXPECT_FLOAT_EQ(bench.note.x1, -100.0f) << c.name;
        EXPECT_FLOAT_EQ(bench.note.y1, -50.0f) << c.name;
        EXPECT_FLOAT_EQ(bench.note.x2, c.growX) << c.name;
        EXPECT_FLOAT_EQ(bench.note.y2, c.growY) << c.name;
        // However the editor ends, its edit control must be gone from the draw window.
        EXPECT_EQ(FindWindowExA(bench.draw, nullptr, "Edit", nullptr), nullptr) << c.name;
    }
}

// The thread's quit message ends the editor without a change and is
// posted again for the thread's own loop.
TEST(AnnotationEdit, QuitIsPassedOn) {
    EditorBench bench;
    EXPECT_EQ(bench.Edit([](HWND e) {
        SetWindowTextA(e, "new");
        PostQuitMessage(7);
    }),
              0);
    EXPECT_STREQ(bench.note.text, "old");
    MSG msg;
    // Removing the message checks that it was posted again and also keeps it from ending a message
    // loop in a later test. Its wParam carries the exit code 7.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(7));
}

}  // namespace
