// The command table: its rows in their fixed order, availability by run
// mode, scene and tool, the key lookup with its tie-break by row order, and
// the accelerator and tooltip texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "app_test_shell.h"
#include "command_table.h"
#include "string_resources.h"
#include "test_scene.h"
#include "viewer_state.h"

namespace {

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

struct CommandTableTest : ::testing::Test {
    TestDocument scene;
    AppTestShell shell;
    void SetUp() override {
        SetStringTableLoader(LoadTestString);
        Viewer().CurrentDocument = &scene.document;
        Viewer().ActiveTool = ToolNone;
    }
    void TearDown() override {
        SetStringTableLoader(nullptr);
        Viewer().CurrentDocument = nullptr;
        Viewer().ActiveTool = ToolNone;
    }
};

TEST_F(CommandTableTest, RowsStandInTheirFixedOrderWithUniqueIdsInRange) {
    const CommandEntry* rows = CommandTable();
    std::set<uint32_t> seen;
    int position2000 = -1;
    for (int i = 0; i < CommandTableRows; ++i) {
        uint32_t id = rows[i].id;
        EXPECT_TRUE((id >= 1001 && id <= 1402) || id == 2000) << id;
        EXPECT_TRUE(seen.insert(id).second) << "twice: " << id;
        if (id == 2000) position2000 = i;
    }
    EXPECT_EQ(rows[0].id, 1001u);
    EXPECT_EQ(rows[1].id, 1186u);
    EXPECT_EQ(rows[24].id, 1060u);  // dolly stands after rotate
    ASSERT_GT(position2000, 0);
    EXPECT_EQ(rows[position2000 - 1].id, 1109u);
    EXPECT_EQ(rows[position2000 + 1].id, 1110u);
    EXPECT_EQ(rows[CommandTableRows - 3].id, 1305u);
    EXPECT_EQ(rows[CommandTableRows - 1].id, 1402u);
}

// Availability with a scene, by command and tool, as the table gives it.
TEST_F(CommandTableTest, AvailabilityFollowsRunModeSceneAndTool) {
    const struct {
        int32_t id;
        uint32_t tool;
        bool available;
    } cases[] = {
        {1024, 0, true},
        {1024, 2, false},
        {1001, 2, true},
        {1013, 6, true},
        {1013, 5, false},
        {1004, 4, true},
        {1002, 1, true},
        {1002, 6, false},
        {1030, 8, true},
        {1011, 9, true},
        {1108, 2, false},
        {1106, 3, true},
        {1107, 5, true},
        {1096, 6, true},
        {1090, 9, true},
        {1122, 7, true},
        {1123, 6, false},
        {1154, 0, false},
        {1154, 7, true},
        {1159, 8, true},
        {1032, 0, false},
        {1032, 10, true},
        {1301, 7, true},
        {1301, 1, false},
        {1300, 10, true},
        {1305, 10, true},
        {1303, 5, false},
        {1128, 2, true},
        {1147, 1, false},
        {1306, 13, true},
        // Off in this run mode, whatever the tool.
        {1034, 0, false},
        {1068, 0, false},
        {1087, 0, false},
        {2000, 0, false},
        {2001, 0, false},
        {2004, 0, false},
    };
    for (const auto& c : cases) {
        Viewer().ActiveTool = c.tool;
        EXPECT_EQ(IsCommandAvailable(c.id, false), c.available) << c.id << " under tool " << c.tool;
    }
    EXPECT_EQ(shell.beeps, 0);
}

TEST_F(CommandTableTest, WithoutASceneOnlyItsCommandsRunAndRefusalsBeep) {
    Viewer().CurrentDocument = nullptr;
    EXPECT_FALSE(IsCommandAvailable(1002, true));
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_TRUE(IsCommandAvailable(1040, true));
    EXPECT_FALSE(IsCommandAvailable(1034, true));  // off: silently
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_TRUE(CommandWorksWithoutDocument(1305));
    EXPECT_FALSE(CommandWorksWithoutDocument(1002));
    EXPECT_FALSE(CommandWorksWithoutDocument(2001));  // no row of its own
    // An id without a row is available and has nothing else.
    for (int32_t id : {1306, 1187}) {
        Viewer().CurrentDocument = &scene.document;
        EXPECT_TRUE(IsCommandAvailable(id, true));
        EXPECT_FALSE(CommandWorksWithoutDocument(id));
        char text[CommandTextSize];
        EXPECT_STREQ(FormatAccelerator(id, text), "");
        EXPECT_STREQ(GetCommandTooltip(id, text), "");
    }
}

TEST_F(CommandTableTest, KeysFindTheFirstAvailableRow) {
    const struct {
        uint32_t key, tool;
        uint8_t shift, ctrl, alt;
        int32_t command;
    } cases[] = {
        {27, 7, 0, 0, 0, 1154},  {27, 0, 0, 0, 0, -1},    {27, 1, 0, 0, 0, 1032},  {'R', 0, 0, 0, 0, 1025},
        {'R', 6, 0, 0, 0, 1301}, {13, 8, 0, 0, 0, 1159},  {13, 0, 0, 0, 0, 1300},  {98, 0, 0, 0, 0, 1012},
        {98, 0, 1, 0, 0, -1},    {'2', 0, 0, 0, 0, 1012}, {'B', 0, 1, 1, 1, 1015}, {'B', 0, 0, 0, 0, 1105},
        {'Z', 0, 1, 0, 0, 1039}, {'Z', 0, 0, 1, 1, -1},   {112, 0, 0, 1, 0, 1401}, {'O', 0, 0, 1, 0, -1},
    };
    for (const auto& c : cases) {
        Viewer().ActiveTool = c.tool;
        EXPECT_EQ(FindCommandForKey(c.key, c.shift, c.ctrl, c.alt), c.command) << c.key << " tool " << c.tool;
    }
}

TEST_F(CommandTableTest, TooltipsCarryTheirAcceleratorWhileTheCommandIsAvailable) {
    const struct {
        int32_t id;
        uint32_t tool;
        const char* text;
    } cases[] = {{1039, 0, "Zoom Window (Shift+Z)"},
                 {1039, 6, "Zoom Window"},
                 {1037, 0, "Pan (P)"},
                 {1077, 0, "Previous view (Page Up)"},
                 {1076, 0, "Next view (Page Down)"},
                 {1300, 0, "Set this view in AutoCAD (Enter)"},
                 {1186, 0, ""}};
    for (const auto& c : cases) {
        Viewer().ActiveTool = c.tool;
        char text[CommandTextSize];
        EXPECT_STREQ(FormatCommandTooltip(c.id, text), c.text) << c.id;
    }
    char text[CommandTextSize];
    EXPECT_STREQ(FormatAccelerator(1015, text), "Shift+Ctrl+Alt+B");
    EXPECT_STREQ(FormatAccelerator(1053, text), "");  // off in this run mode
    EXPECT_STREQ(FormatAccelerator(1030, text), "+");
    EXPECT_STREQ(FormatAccelerator(1026, text), "Right");
    EXPECT_STREQ(FormatAccelerator(1048, text), "Space");
}

}  // namespace
