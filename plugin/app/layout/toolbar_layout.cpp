/*
 * Holds the button tables and computes positions from them; it creates no windows itself.
 * ApplyLayoutRequest turns a request into state bits, and PlacePluginToolbar maps those bits
 * through Groups to index ranges of Plugin. Palettes are looked up by the command of their opener
 * and positioned by separate origin functions that depend on the buttons' offsets in the tables.
 */
#include "toolbar_layout.h"

#include "app_state.h"
#include "viewer_app_state.h"
#include "viewer_settings.h"

namespace {

constexpr int32_t Y = 2, CheckedY = 31, Size = 28;

// A 28 x 28 command button with its checked picture below the normal one.
constexpr ToolButtonPlan Command(int32_t id, int32_t cellX, uint32_t flags = 0, int32_t x = 0, int32_t y = 0) {
    return {id, x, y, cellX, Y, Size, Size, cellX, CheckedY, flags};
}
// A 13 x 11 title-bar button without checked picture.
constexpr ToolButtonPlan Title(int32_t id, int32_t cellX) { return {id, 0, 0, cellX, Y, 13, 11, NoCheckedCell, 0, 0}; }
constexpr ToolButtonPlan Separator() { return {SeparatorCommand, 0, 0, 0, 0, 6, Size, NoCheckedCell, 0, 0}; }

// The index of an entry carries meaning: Groups and PlacePluginToolbar address buttons by
// position, so inserting or moving one means adjusting both. Each group after the link group
// starts with its own separator, which therefore disappears together with the group.
constexpr ToolButtonPlan Plugin[PluginToolbarButtonCount] = {
    Title(1042, 21), Title(1086, 35), Title(1041, 49), Title(1040, 63),
    // Link group.
    Command(1300, 1651, 32), Command(1302, 1680, 32), Command(1301, 1709, 32), Separator(), Command(1048, 114, 32),
    Command(1081, 143, 32), Command(1082, 172, 32), Command(1165, 1506, 32),
    // Visualization tools.
    Separator(), Command(1090, 1303, 2), Command(1037, 230), Command(1110, 810, 2), Command(1002, 317),
    Command(1092, 346, 2), Command(1077, 955), Command(1076, 984),
    // CAD tools.
    Separator(), Command(1003, 433), Command(1112, 1187, 2), Command(1074, 1332), Command(1117, 404),
    Command(1111, 1100, 2), Command(1106, 462), Command(1105, 491),
    // Annotation tools.
    Separator(), Command(1166, 1535), Command(1167, 1564), Command(1168, 1593)};

// A vertical palette's button at row i from the top.
constexpr ToolButtonPlan Row(int32_t i, int32_t id, int32_t cellX, uint32_t flags = 0) {
    return Command(id, cellX, flags, 1, 1 + 28 * i);
}

// Heights are 28 per row plus a one-pixel border at both ends: 4 rows give 114, 3 rows give 86.
// The last row repeats the opener's command and cell.
constexpr PalettePlan Palettes[] = {
    {1090, 30, 114, 4, {Row(0, 1025, 607), Row(1, 1060, 636), Row(2, 1024, 578), Row(3, 1090, 1303, ButtonInert)}},
    {1092, 30, 114, 4, {Row(0, 1108, 839), Row(1, 1012, 665), Row(2, 1011, 694), Row(3, 1092, 346, ButtonInert)}},
    {1110, 30, 86, 3, {Row(0, 1038, 259), Row(1, 1039, 288), Row(2, 1110, 810, ButtonInert)}},
    {1111, 30, 86, 3, {Row(0, 1113, 1158), Row(1, 1073, 1129), Row(2, 1111, 1100, ButtonInert)}},
    {1112, 30, 114, 4, {Row(0, 1115, 1274), Row(1, 1114, 1245), Row(2, 1107, 1216), Row(3, 1112, 1187, ButtonInert)}},
};

constexpr PalettePlan Context = {
    1116,
    170,
    30,
    6,
    {Command(1300, 1651, 0, 1, 1), Command(1024, 578, 0, 29, 1), Command(1037, 230, 0, 57, 1),
     Command(1038, 259, 0, 85, 1), Command(1002, 317, 0, 113, 1), Command(1003, 433, 0, 141, 1)}};

constexpr uint32_t TabFlags = ButtonTransparent | ButtonWindowless | ButtonPressedPreview;
constexpr ToolButtonPlan Tabs[PanelTabCount] = {Command(1093, 723, TabFlags, 0, 0), Command(1094, 752, TabFlags, 30, 0),
                                                Command(1095, 781, TabFlags, 60, 0)};

// The state bit that shows each range of the row.
struct Group {
    // Both ends are inclusive.
    int first, last;
    uint32_t bit;
};
constexpr Group Groups[] = {{4, 11, ToolbarLinkGroup},
                            {12, 19, ToolbarVisualizationGroup},
                            {20, 27, ToolbarCadGroup},
                            {28, 31, ToolbarAnnotationGroup}};

}  // namespace

ToolbarLayoutState& ToolbarLayout() { return App().toolbarLayout; }

// The order of steps decides the result. Each group's bit is set before it is toggled, so 0x44
// always ends with bit 4 cleared, while 0x140 clears everything and then turns bit 4 on. With both
// 0x10 and 0x20 the clearing wins.
uint32_t ApplyLayoutRequest(uint32_t state, uint32_t request) {
    if (request & 0x100) state = 0;
    state |= request & (ToolbarKept | ToolbarLinkGroup | ToolbarVisualizationGroup);
    if (request & 0x40) state ^= ToolbarVisualizationGroup;
    state |= request & ToolbarCadGroup;
    if (request & 0x80) state ^= ToolbarCadGroup;
    state |= request & ToolbarAnnotationGroup;
    if (request & 0x400) state ^= ToolbarAnnotationGroup;
    if (request & 0x10) state |= ToolbarCurrentLayerOnly;
    if (request & 0x20) state &= ~uint32_t(ToolbarCurrentLayerOnly);
    return state;
}

const ToolButtonPlan* PluginToolbarButtons() { return Plugin; }

bool PlacePluginToolbar(uint32_t state, int32_t clientWidth, int32_t clientHeight, bool maximised,
                        const bool present[PluginToolbarButtonCount], ButtonPlace places[PluginToolbarButtonCount]) {
    for (int i = 0; i < PluginToolbarButtonCount; ++i) places[i] = {false, 0, 0};
    // Only a state of exactly 0 hides everything; with ToolbarKept alone the title-bar buttons are
    // still placed.
    if (state == 0) return false;
    // Title bar: iconize, then restore or maximise at the same place, close.
    places[0] = {true, clientWidth - 52, 9};
    // Entries 1 and 2 share one place and only one of them is shown. These title-bar places do not
    // consult present, unlike the groups below.
    places[maximised ? 1 : 2] = {true, clientWidth - 37, 9};
    places[3] = {true, clientWidth - 22, 9};
    // Leaves 9 pixels under the 28-pixel buttons. With the link group alone, its first three
    // buttons stand at x = 12, 40 and 68, the separator at 96 and the next button at 102.
    int32_t x = 12, y = clientHeight - 37;
    for (const Group& g : Groups) {
        if (!(state & g.bit)) continue;
        for (int i = g.first; i <= g.last; ++i) {
            if (!present[i]) continue;
            places[i] = {true, x, y};
            x += Plugin[i].width;
        }
    }
    return true;
}

const PalettePlan* FindPalette(int32_t opener) {
    for (const PalettePlan& p : Palettes)
        if (p.opener == opener) return &p;
    return nullptr;
}

const PalettePlan& ContextPalette() { return Context; }

// Puts the palette's inert last button exactly over the opener. For a 28-pixel opener with its
// bottom at 600 and a height of 114, the top is 487, and the last row at offset 85 starts at 572,
// the opener's own top.
PalettePoint PaletteOrigin(int32_t openerLeft, int32_t openerBottom, int32_t paletteHeight) {
    return {openerLeft - 1, openerBottom - (paletteHeight - 1)};
}

PalettePoint ContextPaletteOrigin(int32_t px, int32_t py, uint32_t standardView, uint32_t navigationMode,
                                  uint32_t navigationSubMode) {
    constexpr uint32_t Perspective = 4, OrbitFamily = 1, Pan = 2, Orbit = 1024;
    // Each dx is the button's x in Context plus half its size: 85 + 14 = 99, 29 + 14 = 43 and 57 +
    // 14 = 71. The 15 taken from py is likewise 1 + 14. Moving a button in Context requires
    // changing these numbers too.
    int32_t dx;
    bool perspective = standardView == Perspective;
    if ((perspective && navigationMode == OrbitFamily && navigationSubMode == Orbit) ||
        (!perspective && navigationMode == Pan))
        dx = 99;                    // Zoom
    else if (perspective) dx = 43;  // Orbit
    else dx = 71;                   // Pan
    return {px - dx, py - 15};
}

const ToolButtonPlan* PanelTabButtons() { return Tabs; }

// Leaves ToolbarLayout().current alone, so the state on display has to be updated separately.
void StoreToolbarState(uint32_t state) {
    ViewerApp().toolbarState = state;
    WriteSettingDword("Toolbar State", &state);
}
