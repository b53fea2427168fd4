// The toolbars' rules apart from their windows: layout requests and the
// plug-in row, the palettes beside their openers, what a tool button shows
// and does, the menu bar's geometry, the tooltips' rules, and the group
// buttons' checked states following their toggles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app_state.h"
#include "command_dispatcher.h"
#include "menu_bar_layout.h"
#include "test_scene.h"
#include "tool_button_state.h"
#include "toolbar_layout.h"
#include "tooltip_rules.h"
#include "user_settings.h"
#include "viewer_app_state.h"
#include "viewer_settings.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

// ApplyLayoutRequest takes the current group bits and a request and returns the new bits. The
// cases fix the order of its steps: clear all, set bits, then toggle or clear single ones.
// Swapping two steps would still pass the single-bit requests but fail the combined ones.
TEST(ToolbarLayoutRules, RequestsSetToggleAndClearTheirBitsInOrder) {
    struct Case {
        uint32_t state, request, expected;
    };
    // 0x100 clears everything before the other bits act, so 0x20F with 0x101 leaves 1. 0x40, 0x80
    // and 0x400 toggle the bits 4, 8 and 0x200 after any setting, so 0 with 0x44 sets 4 and
    // toggles it off again. 0x20 clears 0x10 last, so 0x30 ends without it.
    const Case cases[] = {
        {0x20F, 0x100, 0}, {0, 6, 6},         {6, 0x40, 2},          {2, 0x40, 6},    {0, 0x44, 0},    {6, 0x80, 0xE},
        {0xE, 0x88, 6},    {6, 0x400, 0x206}, {0x206, 0x600, 0x006}, {6, 0x10, 0x16}, {0x16, 0x20, 6}, {0x16, 0x30, 6},
        {0x20F, 0x101, 1}, {3, 0, 3},         {0, 0x200, 0x200},     {5, 0x140, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyLayoutRequest(c.state, c.request), c.expected) << std::hex << c.state << " " << c.request;
}

// Input and output arrays for PlacePluginToolbar. One Row serves several calls in a test: a button
// marked absent stays absent for the later calls, while the places are expected to be rewritten by
// each call.
struct Row {
    bool present[PluginToolbarButtonCount];
    ButtonPlace places[PluginToolbarButtonCount];
    Row() {
        for (bool& p : present) p = true;
    }
};

// State 6 is the bits 2 and 4: the link group (4 to 11) and the visualization group (12 to 19).
// Title buttons are measured from the right edge, at width - 52, - 37 and - 22, so a width of 573
// gives 521, 536 and 551.
TEST(ToolbarLayoutRules, TheRowRunsFromTheLeftWithTheShownGroupsAndTheTitleButtonsFollowTheRightEdge) {
    Row row;
    ASSERT_TRUE(PlacePluginToolbar(6, 573, 523, false, row.present, row.places));
    // Title bar: iconize, maximise (not maximised), close.
    EXPECT_TRUE(row.places[0].shown && row.places[0].x == 521 && row.places[0].y == 9);
    EXPECT_FALSE(row.places[1].shown);
    EXPECT_TRUE(row.places[2].shown && row.places[2].x == 536 && row.places[2].y == 9);
    EXPECT_TRUE(row.places[3].shown && row.places[3].x == 551 && row.places[3].y == 9);
    // Link and visualization tools from x = 12 at height - 37; separators
    // are 6 wide, buttons 28.
    const int32_t xs[] = {12, 40, 68, 96, 102, 130, 158, 186, 214, 220, 248, 276, 304, 332, 360, 388};
    // Each x is the sum of the widths before it. Four entries start at 12, 40, 68 and 96; the one
    // at 96 is a separator, so the next starts at 102 and not at 124. The y is 523 - 37 = 486.
    for (int i = 4; i <= 19; ++i) {
        EXPECT_TRUE(row.places[i].shown) << i;
        EXPECT_EQ(row.places[i].x, xs[i - 4]) << i;
        EXPECT_EQ(row.places[i].y, 486) << i;
    }
    for (int i = 20; i < PluginToolbarButtonCount; ++i) EXPECT_FALSE(row.places[i].shown) << i;
    // Maximised: the restore button takes the maximise button's place.
    ASSERT_TRUE(PlacePluginToolbar(6, 800, 600, true, row.present, row.places));
    // Restore and maximise share the place at width - 37, here 800 - 37 = 763, and the maximised
    // argument picks which of the two is shown.
    EXPECT_TRUE(row.places[1].shown && row.places[1].x == 763);
    EXPECT_FALSE(row.places[2].shown);
    EXPECT_EQ(row.places[4].y, 563);
    // CAD and annotation tools without the visualization tools follow the
    // link group directly; a missing button takes no room.
    row.present[21] = false;
    // 0x20A is the bits 2, 8 and 0x200. Button 20 is a separator at 214, where the link group
    // ends, and button 21 is absent, so 22 starts at 220. From 28 to 31 the row advances 62
    // pixels: one separator and two buttons.
    ASSERT_TRUE(PlacePluginToolbar(0x20A, 573, 523, false, row.present, row.places));
    EXPECT_FALSE(row.places[12].shown);
    EXPECT_EQ(row.places[20].x, 214);
    EXPECT_FALSE(row.places[21].shown);
    EXPECT_EQ(row.places[22].x, 220);
    EXPECT_EQ(row.places[28].x, 220 + 28 * 6);
    EXPECT_EQ(row.places[31].x, 226 + 28 * 8);
    // A state of 0 places nothing, not even the title bar.
    EXPECT_FALSE(PlacePluginToolbar(0, 573, 523, false, row.present, row.places));
    for (const ButtonPlace& p : row.places) EXPECT_FALSE(p.shown);
}

// Spot checks of the row's table, whose indices the layout test also uses. A checkedCellX of -1
// means the button has no checked picture, as with the title buttons. Where there is one, it has
// the same cellX as the normal picture and lies 29 pixels lower in the strip, at y 31 instead of
// 2.
TEST(ToolbarLayoutRules, TheRowsButtonsCarryTheirCommandsCellsAndFlags) {
    const ToolButtonPlan* b = PluginToolbarButtons();
    struct Expect {
        int index;
        int32_t command, cellX, width, height, checkedCellX;
        uint32_t flags;
    };
    const Expect expected[] = {
        {0, 1042, 21, 13, 11, -1, 0},      {1, 1086, 35, 13, 11, -1, 0},      {2, 1041, 49, 13, 11, -1, 0},
        {3, 1040, 63, 13, 11, -1, 0},      {4, 1300, 1651, 28, 28, 1651, 32}, {5, 1302, 1680, 28, 28, 1680, 32},
        {7, -2, 0, 6, 28, -1, 0},          {9, 1081, 143, 28, 28, 143, 32},   {11, 1165, 1506, 28, 28, 1506, 32},
        {13, 1090, 1303, 28, 28, 1303, 2}, {16, 1002, 317, 28, 28, 317, 0},   {22, 1112, 1187, 28, 28, 1187, 2},
        {25, 1111, 1100, 28, 28, 1100, 2}, {27, 1105, 491, 28, 28, 491, 0},   {31, 1168, 1593, 28, 28, 1593, 0},
    };
    for (const Expect& e : expected) {
        const ToolButtonPlan& s = b[e.index];
        EXPECT_EQ(s.commandId, e.command) << e.index;
        EXPECT_EQ(s.cellX, e.cellX) << e.index;
        EXPECT_EQ(s.width, e.width) << e.index;
        EXPECT_EQ(s.height, e.height) << e.index;
        EXPECT_EQ(s.checkedCellX, e.checkedCellX) << e.index;
        EXPECT_EQ(s.flags, e.flags) << e.index;
        // A separator has no picture in the strip, so its cell rows are not compared.
        if (e.command != SeparatorCommand) {
            EXPECT_EQ(s.cellY, 2) << e.index;
            if (e.checkedCellX != -1) {
                EXPECT_EQ(s.checkedCellY, 31) << e.index;
            }
        }
    }
}

// A palette is one column of 28-pixel buttons inside a one-pixel border, hence the width of 30.
// Its origin is worked out backwards from the opener's bottom edge: with four buttons the height
// is 114, the top is 501 - 114 = 387, and the last button lands at 387 + 85 = 472, which is B -
// 28.
TEST(ToolbarLayoutRules, APaletteGrowsUpFromItsOpenerAndItsLastButtonCoversIt) {
    const int32_t openers[] = {1090, 1092, 1110, 1111, 1112};
    for (int32_t opener : openers) {
        const PalettePlan* p = FindPalette(opener);
        ASSERT_NE(p, nullptr) << opener;
        EXPECT_EQ(p->width, 30);
        EXPECT_EQ(p->height, 2 + 28 * p->buttonCount) << opener;
        const ToolButtonPlan& last = p->buttons[p->buttonCount - 1];
        EXPECT_EQ(last.commandId, opener);
        // The last button repeats the opener's command and lies exactly over it. It must be inert:
        // the opener sends its command on every move inside, and a copy that did the same would
        // ask for the palette again while it is open.
        EXPECT_EQ(last.flags, uint32_t(ButtonInert));
        // The opener's window at (L, B - 28) .. (L + 28, B).
        const int32_t L = 200, B = 500;
        PalettePoint o = PaletteOrigin(L, B, p->height);
        EXPECT_EQ(o.x, L - 1);
        EXPECT_EQ(o.y + p->height, B + 1) << opener;
        EXPECT_EQ(o.x + last.x, L);
        EXPECT_EQ(o.y + last.y, B - 28) << opener;
    }
    EXPECT_EQ(FindPalette(1116), nullptr);
    const PalettePlan* nav = FindPalette(1090);
    EXPECT_EQ(nav->buttons[0].commandId, 1025);
    EXPECT_EQ(nav->buttons[0].cellX, 607);
    EXPECT_EQ(nav->buttons[2].commandId, 1024);
    EXPECT_EQ(nav->buttons[2].y, 57);
}

// The origin is chosen so that one button's centre falls on the cursor. In view 4 with mode 1 the
// sub-mode decides: 1024 leads to 1038, and 1025 leads to 1024. In view 1 the mode alone changes
// the answer, from 1038 for mode 2 to 1037 for mode 1.
TEST(ToolbarLayoutRules, TheContextPalettePutsTheCursorOnTheButtonOfTheCurrentMode) {
    struct Case {
        uint32_t view, mode, subMode;
        int32_t command;
    };
    const Case cases[] = {
        {4, 1, 1024, 1038}, {4, 1, 1025, 1024}, {4, 2, 1024, 1024},
        {1, 2, 1024, 1038}, {1, 1, 1024, 1037}, {3, 3, 1024, 1037},
    };
    const PalettePlan& p = ContextPalette();
    EXPECT_EQ(p.width, 170);
    EXPECT_EQ(p.height, 30);
    for (const Case& c : cases) {
        PalettePoint o = ContextPaletteOrigin(500, 400, c.view, c.mode, c.subMode);
        EXPECT_EQ(o.y, 385);
        // The cursor on the centre of one button.
        int32_t hit = 0;
        // Only an exact match of a button's centre counts. An origin that is one pixel off leaves
        // hit at 0 and fails the case.
        for (int i = 0; i < p.buttonCount; ++i) {
            const ToolButtonPlan& b = p.buttons[i];
            if (o.x + b.x + 14 == 500 && o.y + b.y + 14 == 400) hit = b.commandId;
        }
        EXPECT_EQ(hit, c.command) << c.view << " " << c.mode << " " << c.subMode;
    }
}

// Builds a button with a normal cell at y 2 and a checked cell at y 31, so the chosen cellY tells
// which picture was taken. Position, pressed and hover keep the type's initial values; pass -1 as
// checkedCellX for a button without a checked picture.
ToolButtonCore Button(uint32_t flags, int32_t checkedCellX = 230) {
    ToolButtonCore b;
    b.commandId = 1037;
    b.cellX = 230;
    b.cellY = 2;
    b.checkedCellX = checkedCellX;
    b.checkedCellY = 31;
    b.width = b.height = 28;
    b.flags = flags;
    return b;
}

// Only an answer of 1 counts as checked; -1 and 2 show the normal cell. The picture moves by one
// pixel only while the button is both pressed and hovered. Flag 32 previews the flipped state
// during that time: answer 1 then shows the cell at 2, and goes back to 31 when the cursor leaves
// with the button still held.
TEST(ToolButtonRules, ThePictureFollowsCheckedPressedAndHover) {
    struct Case {
        uint32_t flags;
        int32_t checkedCellX;
        uint8_t pressed, hover;
        int32_t answer;
        int32_t cellY, offset;
        bool frame;
    };
    const Case cases[] = {
        {0, 230, 0, 0, 0, 2, 0, false},  {0, 230, 0, 0, 1, 31, 0, false}, {0, 230, 0, 1, 0, 2, 0, true},
        {0, 230, 1, 1, 1, 31, 1, true},  {0, 230, 1, 0, 0, 2, 0, true},   {0, 230, 0, 0, -1, 2, 0, false},
        {0, 230, 0, 0, 2, 2, 0, false},  {32, 230, 1, 1, 1, 2, 1, true},  {32, 230, 1, 1, 0, 31, 1, true},
        {32, 230, 1, 0, 1, 31, 0, true}, {16, 230, 1, 1, 0, 2, 1, false}, {0, -1, 1, 1, 0, 2, 1, false},
    };
    for (const Case& c : cases) {
        ToolButtonCore b = Button(c.flags, c.checkedCellX);
        b.pressed = c.pressed;
        b.hover = c.hover;
        ButtonPicture p = ChooseButtonPicture(b, c.answer);
        std::string what = std::to_string(c.flags) + " " + std::to_string(c.pressed) + std::to_string(c.hover) + " " +
                           std::to_string(c.answer);
        EXPECT_FALSE(p.separator) << what;
        EXPECT_EQ(p.cellY, c.cellY) << what;
        EXPECT_EQ(p.offset, c.offset) << what;
        EXPECT_EQ(p.frame, c.frame) << what;
    }
    EXPECT_EQ(ChooseButtonPicture(Button(0), 0).frameColour, FrameColour);
    EXPECT_EQ(ChooseButtonPicture(Button(ButtonTransparent), 0).frameColour, GreyFrameColour);
    ToolButtonCore separator = Button(0, -1);
    separator.commandId = SeparatorCommand;
    EXPECT_TRUE(ChooseButtonPicture(separator, 1).separator);
}

// The tests on b run in sequence on one object, so each step starts from the hover and pressed
// values the last one left. The right and bottom edges are exclusive: at x 10 with a width of 28
// the last column inside is 37.
TEST(ToolButtonRules, HoverPressAndReleaseDecideWhatGoesOut) {
    ToolButtonCore b = Button(0);
    b.x = 10;
    b.y = 20;
    EXPECT_TRUE(InsideButton(b, 10, 20));
    EXPECT_TRUE(InsideButton(b, 37, 47));
    EXPECT_FALSE(InsideButton(b, 38, 30));
    EXPECT_FALSE(InsideButton(b, 20, 48));
    EXPECT_FALSE(InsideButton(b, 9, 30));
    // Entering frames it, asks for the tooltip and (with a window) the
    // leave check; staying changes nothing more.
    HoverStep s = TrackHover(b, true, true);
    EXPECT_TRUE(s.changed && s.startTimer && s.startTooltip && !s.sendCommand);
    s = TrackHover(b, true, false);
    EXPECT_FALSE(s.changed || s.startTimer);
    // Pressed: no tooltip while held; leaving and coming back.
    b.pressed = 1;
    EXPECT_FALSE(TrackHover(b, true, true).startTooltip);
    EXPECT_TRUE(TrackHover(b, false, true).changed);
    EXPECT_EQ(b.hover, 0);
    EXPECT_TRUE(TrackHover(b, true, true).changed);
    // The release is judged by hover at that moment, not by whether the cursor ever left, so
    // leaving and returning still sends. FinishPress also clears pressed.
    EXPECT_EQ(FinishPress(b), ReleaseAction::Send);
    EXPECT_EQ(b.pressed, 0);
    // Released away from it: nothing goes out.
    b.pressed = 1;
    TrackHover(b, false, true);
    EXPECT_EQ(FinishPress(b), ReleaseAction::None);
    // A button without a command beeps.
    b.commandId = NoCommand;
    b.pressed = 1;
    TrackHover(b, true, true);
    EXPECT_EQ(FinishPress(b), ReleaseAction::Beep);
    // A palette opener sends on every move inside and never hovers; an
    // inert button ignores the cursor.
    ToolButtonCore opener = Button(ButtonCommandOnHover);
    // The second pass matters: hover stays 0 on an opener, so a repeated move is not filtered out
    // as "no change" and sends the command again.
    for (int i = 0; i < 2; ++i) {
        s = TrackHover(opener, true, true);
        EXPECT_TRUE(s.sendCommand && !s.changed && !s.startTooltip);
    }
    EXPECT_EQ(opener.hover, 0);
    ToolButtonCore inert = Button(ButtonInert);
    s = TrackHover(inert, true, true);
    EXPECT_FALSE(s.changed || s.sendCommand || s.startTooltip);
    EXPECT_EQ(inert.hover, 0);
}

// Each text starts 15 pixels after the previous one ends: 10 + 17 + 15 = 42, then 42 + 18 + 15 =
// 75, and the padlock at 75 + 22 + 15 = 112. Highlights reach 7 pixels past the text on both
// sides, except that the first begins at 0. This leaves a one-pixel gap between neighbours.
TEST(MenuBarRules, ItemsLieFifteenPixelsApartAndThePadlockFollows) {
    const int32_t widths[] = {17, 18, 22};
    MenuBarGeometry g = LayOutMenuBar(widths, 3, 19);
    EXPECT_EQ(g.textX[0], 10);
    EXPECT_EQ(g.textX[1], 42);
    EXPECT_EQ(g.textX[2], 75);
    EXPECT_EQ(g.highlight[0].left, 0);
    EXPECT_EQ(g.highlight[0].right, 34);
    EXPECT_EQ(g.highlight[1].left, 35);
    EXPECT_EQ(g.highlight[1].right, 67);
    EXPECT_EQ(g.highlight[2].bottom, 19);
    EXPECT_EQ(g.padlock.left, 112);
    EXPECT_EQ(g.padlock.top, 5);
    struct Case {
        int32_t x, y, hit;
    };
    const Case cases[] = {{0, 0, 0},     {33, 18, 0},  {34, 5, -1},   {35, 5, 1},   {66, 0, 1},
                          {67, 0, -1},   {68, 0, 2},   {103, 0, 2},   {104, 5, -1}, {112, 5, -2},
                          {117, 13, -2}, {118, 5, -1}, {112, 14, -1}, {20, 19, -1}, {300, 5, -1}};
    // Hits are the item index, -2 for the padlock and -1 for nothing. Right and bottom edges are
    // exclusive, so x 34 and 67 fall in the gaps, and the padlock covers 112 to 117 by 5 to 13.
    for (const Case& c : cases) EXPECT_EQ(MenuBarHitTest(g, c.x, c.y), c.hit) << c.x << "," << c.y;
}

// Cells are 6 pixels apart in the order normal, hot, grey, from 37 for the open padlock and from
// 55 for the closed one. Being unavailable wins over being hot, the bottom-line flag has no
// influence, and -1 means there is no padlock to draw.
TEST(MenuBarRules, ThePadlockCellShowsOpenOrClosedNormalHotOrGrey) {
    EXPECT_EQ(PadlockCellX(MenuBarOpenPadlock, true, false), 37);
    EXPECT_EQ(PadlockCellX(MenuBarOpenPadlock, true, true), 43);
    EXPECT_EQ(PadlockCellX(MenuBarOpenPadlock, false, true), 49);
    EXPECT_EQ(PadlockCellX(MenuBarClosedPadlock | MenuBarBottomLine, true, false), 55);
    EXPECT_EQ(PadlockCellX(MenuBarClosedPadlock, true, true), 61);
    EXPECT_EQ(PadlockCellX(MenuBarClosedPadlock, false, false), 67);
    EXPECT_EQ(PadlockCellX(MenuBarBottomLine, true, false), -1);
}

TEST(TooltipRules, OneTooltipPerRestingPlaceAndOnlyWithTextAndThePreference) {
    TooltipRequests r;
    EXPECT_FALSE(AcceptTooltipRequest(r, false, "Pan", 5, 5));
    EXPECT_FALSE(AcceptTooltipRequest(r, true, "", 5, 5));
    EXPECT_FALSE(AcceptTooltipRequest(r, true, nullptr, 5, 5));
    // A refused request must not record its place; otherwise the valid request at the same point
    // (5, 5) that follows would be taken for a repeat.
    EXPECT_EQ(r.lastX, -1);
    EXPECT_TRUE(AcceptTooltipRequest(r, true, "Pan", 5, 5));
    EXPECT_FALSE(AcceptTooltipRequest(r, true, "Pan", 5, 5));
    EXPECT_TRUE(AcceptTooltipRequest(r, true, "Pan", 5, 6));
    EXPECT_TRUE(AcceptTooltipRequest(r, true, "Pan", 6, 6));
}

// Stopping has priority over showing: with delay and limit both 500, the tick at 500 stops. Show
// belongs to the tick at the delay, so 600 with a delay of 500 only waits and the window is not
// asked for twice.
TEST(TooltipRules, TheThreadShowsAtItsDelayAndStopsAtItsLimitOrWhenLeft) {
    struct Case {
        uint32_t elapsed, delay, limit;
        bool moved, cancelled;
        TooltipTick tick;
    };
    const Case cases[] = {
        {100, 500, 2000, false, false, TooltipTick::Wait}, {500, 500, 2000, false, false, TooltipTick::Show},
        {600, 500, 2000, false, false, TooltipTick::Wait}, {2000, 500, 2000, false, false, TooltipTick::Stop},
        {300, 500, 2000, true, false, TooltipTick::Stop},  {300, 500, 2000, false, true, TooltipTick::Stop},
        {500, 550, 2000, false, false, TooltipTick::Wait}, {500, 500, 500, false, false, TooltipTick::Stop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TooltipStep(c.elapsed, c.delay, c.limit, c.moved, c.cancelled), c.tick) << c.elapsed;
}

// The window is the text plus 5 by 4 pixels, placed 5 left of and 20 below the cursor. The cursor
// is first limited to 800 - 40 = 760 and 600 - 13 - 24 = 563, so the furthest window starts at
// (755, 583) and ends exactly at 800 and 600.
TEST(TooltipRules, TheWindowStaysInsideTheWorkArea) {
    TooltipBox b = PlaceTooltip(100, 100, 40, 13, 800, 600);
    EXPECT_EQ(b.x, 95);
    EXPECT_EQ(b.y, 120);
    EXPECT_EQ(b.width, 45);
    EXPECT_EQ(b.height, 17);
    b = PlaceTooltip(790, 590, 40, 13, 800, 600);
    EXPECT_EQ(b.x, 800 - 40 - 5);
    EXPECT_EQ(b.y, 600 - 13 - 24 + 20);
    b = PlaceTooltip(760, 563, 40, 13, 800, 600);  // exactly fits
    EXPECT_EQ(b.x, 755);
    EXPECT_EQ(b.y, 583);
    // The text fits above the bottom, its 24 pixels of room below do not.
    b = PlaceTooltip(100, 570, 40, 13, 800, 600);
    EXPECT_EQ(b.y, 583);
}

// The copy belongs to the caller, who releases it with free. A long text keeps TooltipTextSize - 1
// characters, which leaves room for the terminator, and a null text gives null instead of an empty
// copy.
TEST(TooltipRules, ALongTextIsCutToTheTooltipsBuffer) {
    std::string longText(1000, 'x');
    char* copy = CopyTooltipText(longText.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::strlen(copy), size_t(TooltipTextSize - 1));
    std::free(copy);
    copy = CopyTooltipText("Pan (P)");
    EXPECT_STREQ(copy, "Pan (P)");
    std::free(copy);
    EXPECT_EQ(CopyTooltipText(nullptr), nullptr);
}

// The three group buttons show what their toggles did: the shown groups
// of the toolbar, not a stored value the layout may not follow.
struct GroupButtonsTest : ::testing::Test {
    TestDocument scene{200, 100};
    void SetUp() override {
        ResetAppState();  // the toolbar state 3, the layout empty
        Viewer().CurrentDocument = &scene.document;
        // The stored value would survive from an earlier run. Without it, the test's read of the
        // setting can succeed only through what a toggle wrote.
        UserSettingsKey(ViewerSettingsKey).DeleteValue("Toolbar State");
    }
    void TearDown() override { ResetAppState(); }
};

TEST_F(GroupButtonsTest, CheckedStatesFollowTheBitsTheirTogglesChange) {
    ViewerShell& shell = Shell();  // the stand-in: no windows
    // Clearing and then setting 6 puts the layout at odds with the stored state 3, which lacks bit
    // 4. A checked state taken from the stored value would therefore answer 0 for the
    // visualization tools.
    shell.UpdateToolbarLayout(0x100, false);
    shell.UpdateToolbarLayout(6, false);
    // At start the visualization tools are shown whatever the stored 3 says.
    EXPECT_EQ(IsCommandChecked(CmdVisualizationTools), 1);
    EXPECT_EQ(IsCommandChecked(CmdCadTools), 0);
    EXPECT_EQ(IsCommandChecked(CmdAnnotationTools), 0);
    struct Step {
        int32_t command;
        uint32_t state;
        int32_t vis, cad, annotation;
    };
    // The states build on each other from 6: the commands toggle bit 4, bit 8 and bit 0x200,
    // giving 2, 0xA, 0x20A, 0x20E and 0x206. Reordering the steps changes every later expectation.
    const Step steps[] = {
        {CmdVisualizationTools, 2, 0, 0, 0},     {CmdCadTools, 0xA, 0, 1, 0},   {CmdAnnotationTools, 0x20A, 0, 1, 1},
        {CmdVisualizationTools, 0x20E, 1, 1, 1}, {CmdCadTools, 0x206, 1, 0, 1},
    };
    for (const Step& s : steps) {
        DispatchCommand(nullptr, s.command, 0, 0, false);
        EXPECT_EQ(ToolbarLayout().current, s.state) << s.command;
        EXPECT_EQ(IsCommandChecked(CmdVisualizationTools), s.vis) << s.command;
        EXPECT_EQ(IsCommandChecked(CmdCadTools), s.cad) << s.command;
        EXPECT_EQ(IsCommandChecked(CmdAnnotationTools), s.annotation) << s.command;
        // Each toggle keeps its state for the next start.
        EXPECT_EQ(ViewerApp().toolbarState, s.state);
        // Starts at 0 in each step, because a failed read leaves the variable alone and an old
        // value could otherwise pass.
        uint32_t stored = 0;
        ASSERT_TRUE(ReadSettingDword("Toolbar State", &stored));
        EXPECT_EQ(stored, s.state);
    }
    // Layer-mode requests change bit 16 without storing it.
    shell.UpdateToolbarLayout(0x10, false);
    EXPECT_EQ(ToolbarLayout().current, 0x216u);
    EXPECT_EQ(ViewerApp().toolbarState, 0x206u);
}

}  // namespace
