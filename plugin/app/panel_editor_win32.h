// The in-place text editor of the panel: an edit control laid over a value
// or a label of the view, run in a nested message loop until Enter or a
// click outside confirms or Esc cancels.
#pragma once

#include <windows.h>
#include <cstdint>

// Edits initial in an edit control at rect (left, top, right, bottom),
// child of parent; a left press outside inside (in parent's client
// coordinates) confirms. A confirmed text is refused with a beep (the edit
// stays open) unless accept takes it. On confirmation the text, at most
// size - 1 characters, is in buffer and the answer is true. A quit message
// ends the edit without a change and is posted again for the thread's own
// loop.
bool RunTextEditor(HWND parent, const RECT& rect, const RECT& inside, const char* initial, char* buffer, int32_t size,
                   bool (*accept)(const char* text));
