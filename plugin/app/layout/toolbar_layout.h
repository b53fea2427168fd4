// The sets of tool buttons the viewer shows and where they go: the plug-in
// toolbar along the bottom of the main window (four title-bar buttons and
// four groups in one row, shown by the toolbar state bits), the pop-up
// palettes that the palette openers open beside themselves, the context
// palette under the cursor and the view-corner palette. Each button takes
// its pictures from the toolbar strip. The Windows side makes the buttons
// and windows from these tables.
#pragma once

#include <cstdint>

// Toolbar state bits: which groups of the plug-in toolbar are shown.
enum ToolbarStateBit : uint32_t {
    ToolbarKept = 1,
    ToolbarLinkGroup = 2,
    ToolbarVisualizationGroup = 4,
    ToolbarCadGroup = 8,
    ToolbarCurrentLayerOnly = 16,
    ToolbarAnnotationGroup = 0x200,
};

// The layout's two states: what is shown now (0 before the first layout)
// and what is kept in the settings.
struct ToolbarLayoutState {
    uint32_t current = 0;
};
ToolbarLayoutState& ToolbarLayout();

// The state after a layout request (the argument of UpdateToolbarLayout):
// 0x100 clears first; 1, 2, 4, 8, 0x200 set their bit; 0x40, 0x80, 0x400
// toggle bits 4, 8, 0x200; 0x10 sets and 0x20 clears bit 16.
uint32_t ApplyLayoutRequest(uint32_t state, uint32_t request);

// Button flags.
enum ToolButtonFlag : uint32_t {
    ButtonTransparent = 1,      // cell copied skipping the key colour; grey frame
    ButtonCommandOnHover = 2,   // sends its command as soon as the cursor is over it
    ButtonWindowless = 4,       // painted and fed by its host window
    ButtonInert = 16,           // ignores the mouse, draws no frame
    ButtonPressedPreview = 32,  // while pressed shows the opposite of its checked state
};

constexpr int32_t SeparatorCommand = -2, NoCommand = -1;
constexpr int32_t NoCheckedCell = -1;

// One button of a set: its command, its picture cells in the strip, its
// size and flags, and where it sits in its toolbar.
struct ToolButtonPlan {
    int32_t commandId;
    int32_t x, y;  // in the toolbar's client area (palettes); 0 for the plug-in toolbar
    int32_t cellX, cellY, width, height;
    int32_t checkedCellX, checkedCellY;
    uint32_t flags;
};

constexpr int PluginToolbarButtonCount = 32;
// The plug-in toolbar in array order: title bar 0..3, link group 4..11,
// visualization tools 12..19, CAD tools 20..27, annotation tools 28..31.
const ToolButtonPlan* PluginToolbarButtons();

// Where a plug-in toolbar button goes: shown at (x, y) in the main
// window's client area, or hidden where it is.
struct ButtonPlace {
    bool shown;
    int32_t x, y;
};

// The plug-in toolbar's places for a main window client area of width x
// height, maximised or not; present[i] false for a button that could not
// be made (it takes no room). Nothing is placed (every entry hidden and
// false returned) when the state is 0.
bool PlacePluginToolbar(uint32_t state, int32_t clientWidth, int32_t clientHeight, bool maximised,
                        const bool present[PluginToolbarButtonCount], ButtonPlace places[PluginToolbarButtonCount]);

// A palette: its size, and its buttons from the top (or from the left for
// the context palette); a vertical palette's last button is an inert copy
// of its opener.
constexpr int MaxPaletteButtons = 6;
struct PalettePlan {
    int32_t opener;
    int32_t width, height;
    int32_t buttonCount;
    ToolButtonPlan buttons[MaxPaletteButtons];
};
// The palette that the opener's command opens, or null.
const PalettePlan* FindPalette(int32_t opener);
const PalettePlan& ContextPalette();

struct PalettePoint {
    int32_t x, y;
};
// A vertical palette's top-left corner, in screen coordinates, for an
// opener whose window occupies the screen rectangle (left, top, right,
// bottom): one pixel left of it, bottoms aligned one pixel below.
PalettePoint PaletteOrigin(int32_t openerLeft, int32_t openerBottom, int32_t paletteHeight);
// The context palette's top-left corner for the cursor (px, py): the
// cursor lands on Zoom while orbiting in perspective or panning in a
// parallel view, on Orbit in perspective otherwise, on Pan otherwise.
PalettePoint ContextPaletteOrigin(int32_t px, int32_t py, uint32_t standardView, uint32_t navigationMode,
                                  uint32_t navigationSubMode);

// The view-corner palette: 30 x 30, its left edge 35 pixels from the draw
// window's right edge, 33 from the top, one button at (1, 1).
constexpr int32_t CornerPaletteSize = 30, CornerPaletteInset = 35, CornerPaletteTop = 33;

// The three control-panel tabs, windowless on the draw window.
constexpr int PanelTabCount = 3;
const ToolButtonPlan* PanelTabButtons();
constexpr uint32_t PanelTabKeyColour = 0x00FF0000;  // pure blue, as a COLORREF

// The state kept for the next start: in the viewer's settings record and
// in the settings value "Toolbar State".
void StoreToolbarState(uint32_t state);
