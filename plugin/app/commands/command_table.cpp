#include "command_table.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "string_resources.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

// The rows in their fixed order (the tie-break of the key lookup).
constexpr uint32_t RowOrder[CommandTableRows] = {
    1001, 1186, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018,
    1019, 1022, 1023, 1024, 1025, 1060, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1037, 1038, 1039, 1040,
    1041, 1042, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1059, 1062, 1063, 1064, 1065, 1066,
    1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1084, 1085,
    1086, 1087, 1088, 1089, 1090, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105,
    1106, 1107, 1108, 1109, 2000, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1122, 1123, 1124, 1125,
    1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144,
    1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1159, 1160, 1161, 1162, 1163, 1164,
    1165, 1166, 1167, 1168, 1169, 1170, 1171, 1300, 1302, 1301, 1303, 1305, 1401, 1402};

// Rows whose availability differs from the default (tools {0}).
struct Availability {
    bool withoutScene;
    bool off;
    std::initializer_list<int> tools;
    std::initializer_list<uint32_t> ids;
};

const Availability Groups[] = {
    {false, false, {0, 2}, {1001, 1073, 1074, 1075, 1076, 1077, 1088, 1113, 1125, 1126, 1127, 1171}},
    {false, false, {0, 6}, {1013, 1014, 1015, 1016, 1017, 1018, 1019, 1022, 1023, 1065,
                            1072, 1097, 1117, 1148, 1149, 1150, 1151, 1152, 1153, 1160}},
    {false, false, {0, 4}, {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1114}},
    {false, false, {0, 1}, {1003, 1047}},
    {false, false, {0, 1, 2}, {1002}},
    {false, false, {0, 1, 8}, {1030, 1031}},
    {false, false, {0, 2, 6, 9}, {1011, 1012}},
    {false, false, {0, 6, 9}, {1108}},
    {false, false, {0, 3}, {1106}},
    {false, false, {0, 5}, {1107, 1115}},
    {false, false, {0, 1, 2, 3, 4, 5, 6}, {1033, 1096, 1116}},
    {false, false, {0, 1, 2, 3, 4, 5, 6, 9}, {1090, 1092, 1110, 1111, 1112}},
    {false, false, {0, 1, 2, 3, 4, 5, 6, 7}, {1122}},
    {false, false, {0, 7}, {1123}},
    {false, false, {7}, {1154}},
    {false, false, {8}, {1159}},
    {false, false, {1, 2, 3, 4, 5, 6, 8, 9, 10}, {1032}},
    {false, false, {0, 6, 7, 8, 9, 10}, {1301, 1302}},
    {false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1300}},
    {true, false, {0}, {1186}},
    {true, false, {0, 1}, {1059}},
    {true, false, {0, 1, 2, 3, 4, 5, 6}, {1040, 1041, 1042, 1046, 1054, 1086, 1109, 1401, 1402}},
    {true, false, {0, 6, 7, 8, 9, 10}, {1303}},
    {true, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1305}},
    {false, true, {0}, {1034, 1051, 1052, 1053, 1068, 1078, 1079, 1080, 1087, 2000}},
};

// Virtual-key codes of the accelerators.
enum Key : uint32_t {
    KeyTab = 9,
    KeyEnter = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyDelete = 46,
    KeyPadPlus = 107,
    KeyPadMinus = 109,
    KeyF1 = 112,
    KeyF5 = 116,
};

struct Accelerator {
    uint32_t id, key;
    uint8_t shift, ctrl, alt;
};

const Accelerator Accelerators[] = {
    {1001, 'A', 0, 0, 0},         {1002, 'X', 0, 0, 0},       {1003, 'F', 0, 0, 0},         {1004, 'P', 1, 0, 0},
    {1011, '1', 0, 0, 0},         {1012, '2', 0, 0, 0},       {1015, 'B', 1, 1, 1},         {1023, 'L', 0, 0, 0},
    {1024, 'O', 0, 0, 0},         {1025, 'R', 0, 0, 0},       {1060, 'D', 0, 0, 0},         {1026, KeyRight, 0, 0, 0},
    {1027, KeyLeft, 0, 0, 0},     {1028, KeyUp, 0, 0, 0},     {1029, KeyDown, 0, 0, 0},     {1030, KeyPadPlus, 0, 0, 0},
    {1031, KeyPadMinus, 0, 0, 0}, {1032, KeyEscape, 0, 0, 0}, {1033, 'D', 1, 1, 1},         {1034, 'O', 0, 1, 0},
    {1037, 'P', 0, 0, 0},         {1038, 'Z', 0, 0, 0},       {1039, 'Z', 1, 0, 0},         {1047, 'A', 1, 0, 0},
    {1048, KeySpace, 0, 0, 0},    {1049, 'A', 0, 1, 0},       {1050, 'G', 0, 1, 0},         {1051, 'W', 0, 1, 0},
    {1052, KeyTab, 0, 0, 0},      {1053, KeyTab, 1, 0, 0},    {1054, KeyF1, 0, 0, 0},       {1065, 'V', 0, 1, 0},
    {1068, 'S', 0, 0, 0},         {1072, 'C', 0, 1, 0},       {1076, KeyPageDown, 0, 0, 0}, {1077, KeyPageUp, 0, 0, 0},
    {1078, 'X', 0, 1, 1},         {1079, 'Y', 0, 1, 1},       {1080, 'Z', 0, 1, 1},         {1087, 'S', 0, 1, 0},
    {1097, 'P', 0, 1, 0},         {1102, KeyF5, 0, 0, 0},     {1105, 'B', 0, 0, 0},         {1106, 'M', 0, 0, 0},
    {1107, 'C', 1, 0, 0},         {1108, '3', 0, 0, 0},       {1114, 'C', 0, 0, 0},         {1117, 'W', 0, 0, 0},
    {1150, 'I', 0, 1, 0},         {1151, 'I', 0, 0, 0},       {1154, KeyEscape, 0, 0, 0},   {1159, KeyEnter, 0, 0, 0},
    {1169, KeyDelete, 0, 0, 0},   {1300, KeyEnter, 0, 0, 0},  {1301, 'R', 0, 0, 0},         {1401, KeyF1, 0, 1, 0},
};

// Command and tooltip string id, 11500 .. 11558 in this order.
constexpr uint32_t TooltipCommands[] = {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1024,
                                        1025, 1060, 1037, 1038, 1039, 1040, 1041, 1042, 1048, 1051, 1052, 1053,
                                        1054, 1068, 1072, 1073, 1076, 1077, 1081, 1082, 1086, 1093, 1094, 1095,
                                        1096, 1097, 1105, 1106, 1107, 1108, 1113, 1114, 1115, 1117, 1034, 1023,
                                        1074, 1151, 1153, 1154, 1124, 1165, 1166, 1167, 1168, 1300, 1301};
constexpr uint32_t FirstTooltipString = 11500;

struct Table {
    CommandEntry rows[CommandTableRows];

    Table() {
        for (int i = 0; i < CommandTableRows; ++i) {
            CommandEntry& r = rows[i];
            r = CommandEntry{};
            r.id = RowOrder[i];
            r.enabledInRunMode = 1;
            r.toolFlags[0] = 1;
            r.virtualKey = NoKey;
        }
        for (const Availability& g : Groups) {
            for (uint32_t id : g.ids) {
                CommandEntry& r = Row(id);
                r.availableWithoutScene = g.withoutScene ? 1 : 0;
                r.enabledInRunMode = g.off ? 0 : 1;
                for (uint8_t& f : r.toolFlags) f = 0;
                for (int t : g.tools) r.toolFlags[t] = 1;
            }
        }
        // Rows 1128 .. 1147 (the model units) share the flags of 1125.
        for (uint32_t id = 1128; id <= 1147; ++id) {
            CommandEntry& r = Row(id);
            for (uint8_t& f : r.toolFlags) f = 0;
            r.toolFlags[0] = r.toolFlags[2] = 1;
        }
        for (const Accelerator& a : Accelerators) {
            CommandEntry& r = Row(a.id);
            r.virtualKey = a.key;
            r.shift = a.shift;
            r.ctrl = a.ctrl;
            r.alt = a.alt;
        }
        // Two rows carry the control flag without a key.
        Row(1186).ctrl = 1;
        Row(1402).ctrl = 1;
        for (size_t i = 0; i < sizeof(TooltipCommands) / sizeof(TooltipCommands[0]); ++i)
            Row(TooltipCommands[i]).tooltipStringId = FirstTooltipString + uint32_t(i);
    }

    CommandEntry& Row(uint32_t id) {
        for (CommandEntry& r : rows)
            if (r.id == id) return r;
        return rows[0];  // every id above is one of the rows
    }
};

const Table& TheTable() {
    static const Table table;
    return table;
}

// Key names that the string table does not hold.
const char* KeyName(uint32_t key, char (&single)[2]) {
    switch (key) {
    case KeyTab: return LoadResString(10302);
    case KeyEscape: return LoadResString(10300);
    case KeySpace: return LoadResString(10301);
    case KeyPageUp: return LoadResString(10308);
    case KeyPageDown: return LoadResString(10307);
    case KeyLeft: return LoadResString(10304);
    case KeyUp: return LoadResString(10305);
    case KeyRight: return LoadResString(10303);
    case KeyDown: return LoadResString(10306);
    case KeyPadPlus: return "+";
    case KeyPadMinus: return "-";
    case KeyF1: return "F1";
    // Keys whose code is no printable character get readable names.
    case KeyEnter: return "Enter";
    case KeyDelete: return "Del";
    case KeyF5: return "F5";
    default:
        single[0] = char(key);
        single[1] = '\0';
        return single;
    }
}

void CopyText(char* buffer, const char* text) { std::snprintf(buffer, CommandTextSize, "%s", text ? text : ""); }

}  // namespace

const CommandEntry* CommandTable() { return TheTable().rows; }

const CommandEntry* FindCommandRow(int32_t id) {
    for (const CommandEntry& r : TheTable().rows)
        if (int64_t(r.id) == int64_t(id)) return &r;
    return nullptr;
}

bool IsCommandAvailable(int32_t id, bool beepWhenRefused) {
    const CommandEntry* r = FindCommandRow(id >= RecentFileCommand ? RecentFileCommand : id);
    if (!r) return true;
    if (r->enabledInRunMode == 0) return false;
    const ViewerState& viewer = Viewer();
    bool refused = (!viewer.CurrentDocument && r->availableWithoutScene == 0) ||
                   viewer.ActiveTool >= uint32_t(ToolFlagCount) || r->toolFlags[viewer.ActiveTool] != 1;
    if (refused && beepWhenRefused) Shell().Beep();
    return !refused;
}

bool CommandWorksWithoutDocument(int32_t id) {
    const CommandEntry* r = FindCommandRow(id);
    return r && r->availableWithoutScene == 1;
}

int32_t FindCommandForKey(uint32_t virtualKey, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    if (virtualKey >= 96 && virtualKey <= 105) virtualKey -= 48;  // keypad digits
    for (const CommandEntry& r : TheTable().rows) {
        if (!IsCommandAvailable(int32_t(r.id), false)) continue;
        if (r.virtualKey == virtualKey && r.shift == shift && r.ctrl == ctrl && r.alt == alt) return int32_t(r.id);
    }
    return -1;
}

char* GetCommandTooltip(int32_t id, char* buffer) {
    const CommandEntry* r = FindCommandRow(id);
    CopyText(buffer, r && r->tooltipStringId != 0 ? LoadResString(r->tooltipStringId) : "");
    return buffer;
}

char* FormatAccelerator(int32_t id, char* buffer) {
    buffer[0] = '\0';
    const CommandEntry* r = FindCommandRow(id);
    if (!r || !IsCommandAvailable(id, false) || r->virtualKey == NoKey) return buffer;
    char single[2];
    std::snprintf(buffer, CommandTextSize, "%s%s%s%s", r->shift ? "Shift+" : "", r->ctrl ? "Ctrl+" : "",
                  r->alt ? "Alt+" : "", KeyName(r->virtualKey, single));
    return buffer;
}

char* FormatCommandTooltip(int32_t id, char* buffer) {
    GetCommandTooltip(id, buffer);
    char accelerator[CommandTextSize];
    if (FormatAccelerator(id, accelerator)[0] != '\0') {
        size_t n = std::strlen(buffer);
        std::snprintf(buffer + n, CommandTextSize - n, " (%s)", accelerator);
    }
    return buffer;
}
