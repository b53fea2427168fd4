// What the command handlers share: commands sent and posted to a window,
// flag toggles, standard views with the orientation widget following, and
// the set-up and end of the tools that take over the view.
#pragma once

#include <cstdint>

#include "command_ids.h"
#include "viewer_shell.h"

class ViewDocument;

constexpr uint32_t FitToScene = CmdFitMode1126;
// The viewer's navigation modes (NavigationMode).
constexpr uint32_t OrbitFamily = 1, PanMode = 2, ZoomMode = 3, ZoomWindowMode = 4;
// Control panel pages.
constexpr int32_t PreferencesPage = 0, PresentationPage = 2;

void Post(WindowHandle window, int32_t id, intptr_t param = 0);
void Send(WindowHandle window, int32_t id, intptr_t param = 0);
// Flips a 0/1 flag; true when it is now on.
bool Toggle(uint8_t& flag);
inline int32_t Flag(bool on) { return on ? 1 : 0; }

// The orientation widget's camera follows the document's.
void HouseSync(ViewDocument* d);
// The document's modified flag, and a new picture only with auto-refresh.
void OptionChanged(ViewDocument* d);
void StandardView(ViewDocument* d, uint32_t code, bool zoom);
// The model matrix back to the identity, the vertices to their captured
// positions.
void ResetModelMatrix(ViewDocument* d);
// The tools that work on a wireframe top view (Lorvane, Mektic, the
// animation path) save the camera and render options and restore them.
void ToolSetUp(ViewDocument* d);
void ToolEnd(ViewDocument* d);
