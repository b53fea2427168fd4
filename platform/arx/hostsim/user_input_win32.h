// What a person does to the viewer, as hostsim's steps give it: keys
// pressed, the mouse moved and clicked. The input goes through the system's
// input queue (SendInput), so it reaches whichever window is under the
// cursor or has the focus, as a person's.
#pragma once

#include <windows.h>
#include <cstdint>
#include <string>

// A key pressed and let go: a virtual-key code, a single letter or digit,
// or one of the names ESC, ENTER, SPACE, TAB, F1..F12, LEFT, RIGHT, UP,
// DOWN, HOME, END, PGUP, PGDN, DEL. False for a name it does not know.
bool PressKey(const std::string& key);

// The mouse moved to (x, y) of the window's client area; with a button
// ('L' or 'R') pressed there, let go there, or both.
enum class MouseAction { Move, Down, Up, Click };
bool MouseAt(HWND window, int x, int y, MouseAction action, char button);
