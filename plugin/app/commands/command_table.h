// The command table: for every viewer command, whether it may run at all
// in the plug-in's run mode, whether it may run without a current scene,
// under which active tools it may run, its accelerator key and its
// tooltip text. The dispatcher asks it before running a command, the
// keyboard maps keys through it, menus grey their items with it and tool
// buttons take their tooltips from it.
#pragma once

#include <cstdint>

constexpr uint32_t PluginMode = 107;  // RunMode: always the plug-in's window here
constexpr int CommandTableRows = 166;
constexpr int ToolFlagCount = 14;
constexpr uint32_t NoKey = 0xFFFFFFFF;
constexpr int32_t RecentFileCommand = 2000;  // the row of every id from 2000 on

struct CommandEntry {
    uint32_t id;
    uint8_t availableWithoutScene;
    uint8_t enabledInRunMode;
    uint8_t toolFlags[ToolFlagCount];
    uint32_t virtualKey;
    uint8_t shift, ctrl, alt;
    uint32_t tooltipStringId;
};

// The rows in table order.
const CommandEntry* CommandTable();
// The row of id (ids are not mapped to 2000 here), or null.
const CommandEntry* FindCommandRow(int32_t id);

// Whether the command may run now: no row: yes; off in this run mode: no,
// silently; no current scene and not available without one, or refused by
// the active tool: no, with the refusal beep when asked.
bool IsCommandAvailable(int32_t id, bool beepWhenRefused);
bool CommandWorksWithoutDocument(int32_t id);
// The first row, in table order, available now and matching the key and
// the modifiers exactly; keypad digits count as the main digits. -1 for
// none.
int32_t FindCommandForKey(uint32_t virtualKey, uint8_t shift, uint8_t ctrl, uint8_t alt);

// The three write into buffer (at least CommandTextSize characters) and
// return it.
constexpr int CommandTextSize = 256;
char* GetCommandTooltip(int32_t id, char* buffer);
char* FormatAccelerator(int32_t id, char* buffer);
// "Tooltip (Accelerator)", or the tooltip alone without an accelerator.
char* FormatCommandTooltip(int32_t id, char* buffer);
