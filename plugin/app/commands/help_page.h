// The viewer's help page: what the viewer does, every command that has a
// key with that key, and what the mouse does. The keys come from the
// command table's rows, so the page says what the keyboard does; the page
// kept beside the plug-in (plugin/res/help.htm, written by make_help_page)
// is this text, which a test holds it to.
#pragma once

#include <cstdint>
#include <string>

#include "command_table.h"

// The key as the page names it: "Shift+Ctrl+Alt+B", "Page Up", "F1";
// empty for a row without a key.
std::string HelpKeyName(const CommandKey& key);
// What the page says a command does; null for a command it does not know.
const char* HelpCommandText(uint32_t id);
// The page, in HTML.
std::string MakeHelpPage();
