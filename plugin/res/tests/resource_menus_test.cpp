// The menus: the menu bar's and the pop-ups', with every item's command.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>

#include "resource.h"

namespace {

// Command ids of a menu's items, sub-menus walked in place; separators
// give 0.
void CollectIds(HMENU menu, std::vector<int>& ids) {
    // Walks by position, since separators and sub-menus have no command id to look them up by.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        // A sub-menu adds its items but no entry for itself. In the Edit menu, 1072, 0, 1150, 0
        // are followed directly by 1128, the first item inside "Model unit".
        if (HMENU sub = GetSubMenu(menu, i)) CollectIds(sub, ids);
        else ids.push_back(int(GetMenuItemID(menu, i)));
    }
}

// Looking up by command also searches the sub-menus, so callers can pass the handle of the whole
// loaded menu. The buffer starts zeroed, so an id that is not found gives an empty string, which
// then fails the comparison; a text longer than 255 characters would be cut.
std::string ItemText(HMENU menu, UINT id) {
    char text[256] = {};
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// Compares the flattened ids of each menu with a fixed list, so a command or separator that is
// added, lost or reordered fails.
TEST(Menus, EachMenuHoldsItsCommandsInOrder) {
    struct Menu {
        int id;
        std::vector<int> items;
    };
    const Menu menus[] = {
        {IDM_MENU_BAR,
         {1104, 1088, 1171, 0,    1148, 1149, 1097, 0,    1040,                                            // File
          1072, 0,    1150, 0,    1128, 1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139,  // Edit
          1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1077, 1076, 1152, 0,    1001, 0,    1004, 1047,
          1005, 1006, 1007, 1008, 1010, 1009,  // View
          1049, 1050,                          // Layers
          1054, 1401, 0,    1046}},            // Help
        {IDM_SLIDES, {1065, 1066, 1067, 0, 1155, 1156, 0, 1124, 1160, 0, 1170}},
        {IDM_SLIDESHOW, {1122, 1123, 1154}},
        {IDM_ANIMATIONS, {1157, 1161, 1162, 0, 1163, 1164}},
        {IDM_ANNOTATIONS, {1169, 0, 1170}},
        {IDM_HOUSE, {1023}},
    };
    for (const Menu& m : menus) {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m.id));
        // Stops the whole test, as the calls below need a valid handle; the later menus then go
        // unchecked.
        ASSERT_NE(menu, nullptr) << m.id;
        std::vector<int> ids;
        CollectIds(menu, ids);
        EXPECT_EQ(ids, m.items) << m.id;
        // The pop-ups are tracked as the first sub-menu of their menu.
        if (m.id != IDM_MENU_BAR) {
            EXPECT_EQ(GetMenuItemCount(menu), 1) << m.id;
            EXPECT_NE(GetSubMenu(menu, 0), nullptr) << m.id;
        }
        // The menu belongs to no window, so nothing else frees it; its sub-menus go with it.
        DestroyMenu(menu);
    }
}

TEST(Menus, TheMenuBarNamesItsMenusAndItemsWithTheirKeys) {
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_MENU_BAR));
    ASSERT_NE(menu, nullptr);
    const char* names[] = {"File", "Edit", "View", "Layers", "Help"};
    // Fatal on a mismatch, because the loop below asks for exactly these five positions.
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    for (int i = 0; i < 5; ++i) {
        char text[64] = {};
        // Headings open sub-menus and carry no command id, so they are read by position, unlike
        // the items further down.
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, names[i]);
    }
    // The key follows a character 8, which the menus right-align.
    struct Item {
        UINT id;
        const char* text;
    };
    const Item items[] = {
        {1104, "Save as JOV..."},       {1097, "Print...\bCtrl+P"},
        {1072, "Copy\bCtrl+C"},         {1150, "Information...\bCtrl+I"},
        {1145, "Astronomical units"},   {1077, "Previous\bPage Up"},
        {1076, "Next\bPage Down"},      {1001, "Automatic perspective\bA"},
        {1004, "Perspective\bShift+P"}, {1050, "Show visible layers only"},
        {1054, "JOV|Link help...\bF1"}, {1401, "QEB|JOV on the web...\bCtrl+F1"},
        {1046, "About JOV|Link..."},
    };
    for (const Item& item : items) EXPECT_EQ(ItemText(menu, item.id), item.text) << item.id;
    // Position 1 is "Edit", counting from 0 as in names above. The handle is part of menu and is
    // not destroyed separately.
    HMENU edit = GetSubMenu(menu, 1);
    char unit[64] = {};
    // Position 4 counts separators: 1072, a separator, 1150, a separator, then this sub-menu.
    GetMenuStringA(edit, 4, unit, sizeof unit, MF_BYPOSITION);
    EXPECT_STREQ(unit, "Model unit");
    DestroyMenu(menu);
}

TEST(Menus, TheWidgetsAndSlideshowsItemsReadAsTheirCommands) {
    // The menu is part of the key, since an id can occur in more than one: 1170 is listed under
    // both IDM_SLIDES and IDM_ANNOTATIONS.
    struct Item {
        int menu;
        UINT id;
        const char* text;
    };
    const Item items[] = {
        {IDM_HOUSE, 1023, "Light visible"},          {IDM_SLIDESHOW, 1122, "Next"},
        {IDM_SLIDESHOW, 1123, "Previous"},           {IDM_SLIDESHOW, 1154, "Stop slideshow"},
        {IDM_SLIDES, 1065, "Add\bCtrl+V"},           {IDM_SLIDES, 1156, "Down"},
        {IDM_SLIDES, 1170, "Annotation options..."}, {IDM_ANIMATIONS, 1161, "Rename"},
        {IDM_ANNOTATIONS, 1169, "Supprimer"},        {IDM_ANNOTATIONS, 1170, "Annotation options..."}};
    for (const Item& item : items) {
        // Loaded anew for each row and destroyed at its end, so rows can stand in any order and
        // share no handle.
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(item.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(ItemText(menu, item.id), item.text) << item.id;
        DestroyMenu(menu);
    }
}

}  // namespace
