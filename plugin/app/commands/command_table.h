// The command table: one row per viewer command with everything the viewer
// knows of it: what it does (its handler), its active state (checked
// buttons and menu items), whether it may run at all in the plug-in's run
// mode, whether it may run without a current scene, under which active
// tools it may run, its accelerator key and its tooltip text. The
// dispatcher asks it before running a command, the keyboard maps keys
// through it, menus grey their items with it and tool buttons take their
// tooltips from it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "viewer_shell.h"

class ViewDocument;

constexpr uint32_t PluginMode = 107;  // RunMode: always the plug-in's window here
constexpr int ToolFlagCount = 14;
constexpr uint32_t NoKey = 0xFFFFFFFF;
constexpr int32_t RecentFileCommand = 2000;  // the row of every id from 2000 on

// What a handler or an active-state query works on. The document is null
// only for the commands that run without a scene.
struct CommandContext {
    ViewDocument* document;
    WindowHandle window;
    int32_t id;
    intptr_t param;
};

// A command's effect, and its active state: 1 active, 0 not.
using CommandHandler = void (*)(const CommandContext& c);
using CommandQuery = int32_t (*)(const CommandContext& c);

// The accelerator: a virtual key and the modifiers held with it.
struct CommandKey {
    uint32_t virtualKey = NoKey;
    uint8_t shift = 0, ctrl = 0, alt = 0;
};

// Where a command may run: with a scene only (the usual), also without
// one, or nowhere in this run mode.
enum CommandAvailability : uint8_t { NeedsScene = 0, WithoutScene = 1, OffInThisMode = 2 };

struct CommandRow {
    uint32_t id;
    CommandHandler run;    // null: the command does nothing here
    CommandQuery active;   // null: the command has no active state
    uint8_t availability;  // CommandAvailability
    uint16_t tools;        // bit t: may run while tool t is active
    CommandKey key;
    uint32_t tooltipStringId;  // 0: none
};

// The tool bits of the tools given (ViewerTool values).
constexpr uint16_t Under(std::initializer_list<uint32_t> tools) {
    uint16_t bits = 0;
    for (uint32_t t : tools) bits = uint16_t(bits | (1u << t));
    return bits;
}

// The rows in table order: the first row that matches a key wins.
std::span<const CommandRow> CommandRows();
// The row of id (ids are not mapped to 2000 here), or null.
const CommandRow* FindCommandRow(int32_t id);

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
