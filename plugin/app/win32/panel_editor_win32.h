// The in-place editors of the panel: an edit control laid over a value or a
// label of the view, or the list of cities below the Location box, each
// run in a nested message loop until the user confirms or cancels.
#pragma once

#include <windows.h>
#include <cstdint>

#include "panel_editors.h"

// Edits initial in an edit control at rect (left, top, right, bottom),
// child of parent; a left press outside inside (in parent's client
// coordinates) confirms. A confirmed text is refused with a beep (the edit
// stays open) unless accept takes it. On confirmation the text, at most
// size - 1 characters, is in buffer and the answer is true. A quit message
// ends the edit without a change and is posted again for the thread's own
// loop.
bool RunTextEditor(HWND parent, const RECT& rect, const RECT& inside, const char* initial, char* buffer, int32_t size,
                   bool (*accept)(const char* text));

// The city table in a list box at rect, child of parent, row selected (-1:
// none): Enter or a release of the left button on the list chooses the
// selected row; Esc or a left press outside inside cancels. The row chosen,
// or -1. A quit message ends it as it ends the text editor.
int32_t RunCityList(HWND parent, const RECT& rect, const RECT& inside, int32_t selected);

// The page editors over the draw window and the colour dialog.
PanelValueInput& DrawWindowValueInput();
