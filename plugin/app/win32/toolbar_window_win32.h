// Toolbar: a small window of its own holding up to 100 tool buttons whose
// commands it forwards to an owner window. Floating, it is a pop-up in
// screen coordinates that closes once the cursor leaves it (the palettes);
// otherwise it is a child of its owner (the view-corner palette). With
// closeAfterCommand it closes after forwarding one command. The toolbar
// owns its buttons; whoever opens it creates the record, and the toolbar
// deletes itself when it closes on its own. Viewer thread only.
#pragma once

#include <windows.h>
#include <cstdint>

class ToolButton;

constexpr char ToolbarWindowClass[] = "HastrelViewerToolbarWindowClass";
constexpr int MaxToolbarButtons = 100;

class Toolbar {
public:
    HWND window = nullptr;
    HWND owner = nullptr;
    uint8_t floating = 0;
    uint8_t closeAfterCommand = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    ToolButton* buttons[MaxToolbarButtons] = {};
    int32_t buttonCount = 0;

    Toolbar(HWND owner, int32_t x, int32_t y, int32_t width, int32_t height, bool floating, bool closeAfterCommand);
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    // False when the toolbar is full. Coordinates are the toolbar's client
    // coordinates; the button's window is shown.
    bool AddButton(int32_t commandId, int32_t x, int32_t y, HDC stripDC, int32_t cellX, int32_t cellY, int32_t width,
                   int32_t height, int32_t checkedCellX, int32_t checkedCellY, uint32_t flags);
    // Destroys the buttons and the window; the caller deletes the record.
    void Destroy();
    void Paint(HDC dc);
};

// The toolbar of a window, or null.
Toolbar* ToolbarOfWindow(HWND window);
LRESULT CALLBACK ToolbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
