/*
 * Answers questions about commands by searching the rows of CommandRows: whether a command may run
 * now, which command a key stands for, and what its tooltip says. FindCommandRow does the lookup
 * by id, and IsCommandAvailable weighs the row against the current document and active tool. Key
 * lookup and accelerator texts both go through that check, so their answers change with the
 * viewer's state.
 */
#include "command_table.h"

#include <cstdio>
#include <cstring>

#include "command_keys.h"
#include "string_resources.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

// Key names that the string table does not hold.
const char* KeyName(uint32_t key, char (&single)[2]) {
    // Only the default case writes to single, which belongs to the caller so that the returned
    // pointer stays valid; code 65 gives "A".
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

const CommandRow* FindCommandRow(int32_t id) {
    // Both ids are widened to 64 bits, so a negative id cannot match a large unsigned one.
    for (const CommandRow& r : CommandRows())
        if (int64_t(r.id) == int64_t(id)) return &r;
    return nullptr;
}

bool IsCommandAvailable(int32_t id, bool beepWhenRefused) {
    // Recent files share one row: 2007 is looked up as 2000.
    const CommandRow* r = FindCommandRow(id >= RecentFileCommand ? RecentFileCommand : id);
    if (!r) return true;
    if (r->availability == OffInThisMode) return false;
    const ViewerState& viewer = Viewer();
    // The range test on ActiveTool comes before the shift, which would otherwise run past the tool
    // bits. Tool 3 tests bit value 8.
    bool refused = (!viewer.CurrentDocument && r->availability != WithoutScene) ||
                   viewer.ActiveTool >= uint32_t(ToolFlagCount) || (r->tools & (1u << viewer.ActiveTool)) == 0;
    if (refused && beepWhenRefused) Shell().Beep();
    return !refused;
}

bool CommandWorksWithoutDocument(int32_t id) {
    const CommandRow* r = FindCommandRow(id);
    return r && r->availability == WithoutScene;
}

int32_t FindCommandForKey(uint32_t virtualKey, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    // Keypad 1 arrives as 97 and becomes 49, the code of the main 1.
    if (virtualKey >= 96 && virtualKey <= 105) virtualKey -= 48;  // keypad digits
    for (const CommandRow& r : CommandRows()) {
        // Unavailable rows are passed over silently, so rows may share a key and the first one
        // usable now gets it.
        if (!IsCommandAvailable(int32_t(r.id), false)) continue;
        const CommandKey& k = r.key;
        if (k.virtualKey == virtualKey && k.shift == shift && k.ctrl == ctrl && k.alt == alt) return int32_t(r.id);
    }
    return -1;
}

char* GetCommandTooltip(int32_t id, char* buffer) {
    const CommandRow* r = FindCommandRow(id);
    CopyText(buffer, r && r->tooltipStringId != 0 ? LoadResString(r->tooltipStringId) : "");
    return buffer;
}

char* FormatAccelerator(int32_t id, char* buffer) {
    buffer[0] = '\0';
    const CommandRow* r = FindCommandRow(id);
    if (!r || !IsCommandAvailable(id, false) || r->key.virtualKey == NoKey) return buffer;
    const CommandKey& k = r->key;
    char single[2];
    std::snprintf(buffer, CommandTextSize, "%s%s%s%s", k.shift ? "Shift+" : "", k.ctrl ? "Ctrl+" : "",
                  k.alt ? "Alt+" : "", KeyName(k.virtualKey, single));
    return buffer;
}

char* FormatCommandTooltip(int32_t id, char* buffer) {
    GetCommandTooltip(id, buffer);
    char accelerator[CommandTextSize];
    if (FormatAccelerator(id, accelerator)[0] != '\0') {
        // CopyText ends the text within CommandTextSize, so n is smaller than the buffer and the
        // remaining size never wraps below zero.
        size_t n = std::strlen(buffer);
        std::snprintf(buffer + n, CommandTextSize - n, " (%s)", accelerator);
    }
    return buffer;
}
