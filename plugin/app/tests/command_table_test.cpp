// The command table: its rows in their fixed order, availability by run
// mode, scene and tool, the key lookup with its tie-break by row order, and
// the accelerator and tooltip texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <span>
#include <string>

#include "app_test_shell.h"
#include "command_dispatcher.h"
#include "command_table.h"
#include "string_resources.h"
#include "test_scene.h"
#include "viewer_state.h"

namespace {

// Stands in for the program's string table, so key names and tooltips do not depend on real
// resources. An id missing from the map gives an empty text, not a failure. The result is the
// length after snprintf has cut the text to the buffer: 10307 gives "Page Down" and 9, or with a
// size of 5 "Page" and 4. The size must be at least 1, since strlen reads the buffer back.
int LoadTestString(uint32_t id, char* buffer, int size) {
    static const std::map<uint32_t, const char*> texts = {
        {10300, "Esc"},           {10301, "Space"},
        {10302, "Tab"},           {10303, "Right"},
        {10304, "Left"},          {10305, "Up"},
        {10306, "Down"},          {10307, "Page Down"},
        {10308, "Page Up"},       {11514, "Pan"},
        {11516, "Zoom Window"},   {11528, "Next view"},
        {11529, "Previous view"}, {11557, "Set this view in AutoCAD"}};
    auto found = texts.find(id);
    const char* text = found == texts.end() ? "" : found->second;
    std::snprintf(buffer, size_t(size), "%s", text);
    return int(std::strlen(buffer));
}

// The table's answers depend on global viewer state, so each test starts from the same point: a
// scene present, no tool active and the string loader above in place. Tests then change Viewer()
// directly.
struct CommandTableTest : ::testing::Test {
    TestDocument scene;
    AppTestShell shell;
    void SetUp() override {
        SetStringTableLoader(LoadTestString);
        Viewer().CurrentDocument = &scene.document;
        Viewer().ActiveTool = ToolNone;
    }
    // Runs before the fixture's members are destroyed, so the global state does not keep a pointer
    // to this test's scene.
    void TearDown() override {
        SetStringTableLoader(nullptr);
        Viewer().CurrentDocument = nullptr;
        Viewer().ActiveTool = ToolNone;
    }
};

// The position of the command's row in the table, -1 without one.
int RowOf(int32_t id) {
    // A linear search that returns the first match, so a position is only unambiguous while ids
    // are unique, which the first test checks.
    std::span<const CommandRow> rows = CommandRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (int32_t(rows[i].id) == id) return int(i);
    return -1;
}

TEST_F(CommandTableTest, RowsStandInTheirFixedOrderWithUniqueIdsInRange) {
    std::set<uint32_t> seen;
    for (const CommandRow& r : CommandRows()) {
        EXPECT_TRUE((r.id >= 1001 && r.id <= 1402) || r.id == 2000) << r.id;
        // insert reports false in second when the id is already in the set, so the message names
        // the repeated id.
        EXPECT_TRUE(seen.insert(r.id).second) << "twice: " << r.id;
    }
    EXPECT_EQ(RowOf(CmdAutoPerspective), 0);
    EXPECT_EQ(RowOf(CmdUnused1186), 1);
    // Each pair stands next to each other, the first before the second.
    const int32_t neighbours[][2] = {{CmdRotate, CmdDolly},
                                     {CmdDolly, CmdStepRight},
                                     {CmdShowMenuBar, RecentFileCommand},
                                     {RecentFileCommand, CmdZoomPalette},
                                     {LinkCmdSetView, LinkCmdReadView},
                                     {LinkCmdReadView, LinkCmdReload},
                                     {CmdWebSite, CmdUnused1402}};
    // An absent id cannot pass here unnoticed. A missing second command gives -1, which no row
    // precedes; a missing first one would need its partner in row 0, and that place is checked
    // above to be CmdAutoPerspective's.
    for (const auto& n : neighbours) EXPECT_EQ(RowOf(n[1]), RowOf(n[0]) + 1) << n[0] << " " << n[1];
    EXPECT_EQ(CommandRows().back().id, uint32_t(CmdUnused1402));
}

// Availability with a scene, by command and tool, as the table gives it.
TEST_F(CommandTableTest, AvailabilityFollowsRunModeSceneAndTool) {
    const struct {
        int32_t id;
        uint32_t tool;
        bool available;
    } cases[] = {
        {CmdOrbit, ToolNone, true},
        {CmdOrbit, ToolAutoMotion, false},
        {CmdAutoPerspective, ToolAutoMotion, true},
        {CmdShadows, ToolWalkthrough, true},
        {CmdShadows, ToolInteractiveMektic, false},
        {CmdViewPerspective, ToolMektic, true},
        {CmdZoomExtents, ToolLorvane, true},
        {CmdZoomExtents, ToolWalkthrough, false},
        {CmdZoomIn, ToolAnimationPath, true},
        {CmdRenderWireframe, ToolAnimationPlayback, true},
        {CmdRenderOpenGL, ToolAutoMotion, false},
        {CmdDistance, ToolDistance, true},
        {CmdMekticOn, ToolInteractiveMektic, true},
        {CmdMenuPosition, ToolWalkthrough, true},
        {CmdNavigationPalette, ToolAnimationPlayback, true},
        {CmdSlideshowNext, ToolSlideshow, true},
        {CmdSlideshowPrevious, ToolWalkthrough, false},
        {CmdStopSlideshow, ToolNone, false},
        {CmdStopSlideshow, ToolSlideshow, true},
        {CmdAnimationPoint, ToolAnimationPath, true},
        {CmdCancelTool, ToolNone, false},
        {CmdCancelTool, ToolAnnotation, true},
        {LinkCmdReload, ToolSlideshow, true},
        {LinkCmdReload, ToolLorvane, false},
        {LinkCmdSetView, ToolAnnotation, true},
        {LinkCmdRedraw, ToolAnnotation, true},
        {LinkCmdSetDrawing, ToolInteractiveMektic, false},
        {CmdUnitInches, ToolAutoMotion, true},
        {CmdUnitParsecs, ToolLorvane, false},
        {LinkCmdSetCamera, 13, true},
        // Off in this run mode, whatever the tool.
        {CmdOpen, ToolNone, false},
        {CmdSelect, ToolNone, false},
        {CmdSave, ToolNone, false},
        {RecentFileCommand, ToolNone, false},
        {RecentFileCommand + 1, ToolNone, false},
        {RecentFileCommand + 4, ToolNone, false},
    };
    // Asked without a beep (false), so even the refused cases must leave the shell's counter at 0,
    // which is checked after the loop.
    for (const auto& c : cases) {
        Viewer().ActiveTool = c.tool;
        EXPECT_EQ(IsCommandAvailable(c.id, false), c.available) << c.id << " under tool " << c.tool;
    }
    EXPECT_EQ(shell.beeps, 0);
}

TEST_F(CommandTableTest, WithoutASceneOnlyItsCommandsRunAndRefusalsBeep) {
    // Undoes the fixture's scene, so a command that needs one is refused here for that reason
    // alone.
    Viewer().CurrentDocument = nullptr;
    EXPECT_FALSE(IsCommandAvailable(CmdZoomExtents, true));
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_TRUE(IsCommandAvailable(CmdClose, true));
    EXPECT_FALSE(IsCommandAvailable(CmdOpen, true));  // off: silently
    // Still 1 from the refused zoom: neither the available CmdClose nor the switched-off CmdOpen
    // may add a beep, although both were asked with beeping on.
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_TRUE(CommandWorksWithoutDocument(LinkCmdRedraw));
    EXPECT_FALSE(CommandWorksWithoutDocument(CmdZoomExtents));
    EXPECT_FALSE(CommandWorksWithoutDocument(RecentFileCommand + 1));  // no row of its own
    // An id without a row is available and has nothing else.
    for (int32_t id : {int32_t(CmdUnused1187), 1200}) {
        // The scene was removed at the top of this test. It is put back so that the answer does
        // not rest on a missing scene.
        Viewer().CurrentDocument = &scene.document;
        EXPECT_TRUE(IsCommandAvailable(id, true));
        EXPECT_FALSE(CommandWorksWithoutDocument(id));
        char text[CommandTextSize];
        EXPECT_STREQ(FormatAccelerator(id, text), "");
        EXPECT_STREQ(GetCommandTooltip(id, text), "");
    }
}

// Keys are Windows virtual-key codes: 27 is Esc, 13 Enter, 98 keypad 2 and 112 F1. Several rows
// may share a key, and the first available one wins; -1 means that none matched. With R under
// ToolWalkthrough, CmdRotate is refused, so the search goes on to LinkCmdReload.
TEST_F(CommandTableTest, KeysFindTheFirstAvailableRow) {
    const struct {
        uint32_t key, tool;
        uint8_t shift, ctrl, alt;
        int32_t command;
    } cases[] = {
        // Esc stops a slideshow before it cancels a tool.
        {27, ToolSlideshow, 0, 0, 0, CmdStopSlideshow},
        {27, ToolNone, 0, 0, 0, -1},
        {27, ToolLorvane, 0, 0, 0, CmdCancelTool},
        // R rotates, and reloads where rotating is refused.
        {'R', ToolNone, 0, 0, 0, CmdRotate},
        {'R', ToolWalkthrough, 0, 0, 0, LinkCmdReload},
        // Enter ends an animation path before it sends the view to the host.
        {13, ToolAnimationPath, 0, 0, 0, CmdAnimationPoint},
        {13, ToolNone, 0, 0, 0, LinkCmdSetView},
        // Keypad digits count as the main digits.
        {98, ToolNone, 0, 0, 0, CmdRenderSolid},
        {98, ToolNone, 1, 0, 0, -1},
        {'2', ToolNone, 0, 0, 0, CmdRenderSolid},
        // The modifiers must match exactly.
        {'B', ToolNone, 1, 1, 1, CmdBackFaceCulling},
        {'B', ToolNone, 0, 0, 0, CmdBoundingBox},
        {'Z', ToolNone, 1, 0, 0, CmdZoomWindow},
        {'Z', ToolNone, 0, 1, 1, -1},
        {112, ToolNone, 0, 1, 0, CmdWebSite},
        {'O', ToolNone, 0, 1, 0, -1},  // Open is off in this run mode
    };
    for (const auto& c : cases) {
        // Must be set before the lookup, because availability under the active tool decides which
        // of the rows sharing a key is found.
        Viewer().ActiveTool = c.tool;
        EXPECT_EQ(FindCommandForKey(c.key, c.shift, c.ctrl, c.alt), c.command) << c.key << " tool " << c.tool;
    }
}

// The name comes from the string loader and the accelerator follows in brackets. A refused command
// keeps its name but loses the brackets, as CmdZoomWindow does under ToolWalkthrough.
// CmdUnused1186 has a row yet gives an empty text.
TEST_F(CommandTableTest, TooltipsCarryTheirAcceleratorWhileTheCommandIsAvailable) {
    const struct {
        int32_t id;
        uint32_t tool;
        const char* text;
    } cases[] = {{CmdZoomWindow, ToolNone, "Zoom Window (Shift+Z)"},
                 {CmdZoomWindow, ToolWalkthrough, "Zoom Window"},
                 {CmdPan, ToolNone, "Pan (P)"},
                 {CmdPreviousView, ToolNone, "Previous view (Page Up)"},
                 {CmdNextView, ToolNone, "Next view (Page Down)"},
                 {LinkCmdSetView, ToolNone, "Set this view in AutoCAD (Enter)"},
                 {CmdUnused1186, ToolNone, ""}};
    for (const auto& c : cases) {
        Viewer().ActiveTool = c.tool;
        char text[CommandTextSize];
        EXPECT_STREQ(FormatCommandTooltip(c.id, text), c.text) << c.id;
    }
    // The checks below run under the tool of the last case above, ToolNone. Keep that case last,
    // or set the tool here, when adding cases.
    char text[CommandTextSize];
    // Fixes the order of the modifiers: Shift, Ctrl, Alt, then the key.
    EXPECT_STREQ(FormatAccelerator(CmdBackFaceCulling, text), "Shift+Ctrl+Alt+B");
    EXPECT_STREQ(FormatAccelerator(CmdPreviousLayer, text), "");  // off in this run mode
    // Here the plus sign is the key itself, not a separator. It is not among the loader's texts,
    // unlike "Right" and "Space" below.
    EXPECT_STREQ(FormatAccelerator(CmdZoomIn, text), "+");
    EXPECT_STREQ(FormatAccelerator(CmdStepRight, text), "Right");
    EXPECT_STREQ(FormatAccelerator(CmdTogglePanel, text), "Space");
}

}  // namespace
