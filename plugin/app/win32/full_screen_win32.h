// Full screen: the main window spread over the whole screen so that its
// frame, title and edges lie outside it, and put back where it was.
#pragma once

// True while the main window is spread over the screen.
bool IsMainWindowFullScreen();
// Keeps the main window's rectangle and moves the window to (-13, -25)
// with the screen's width + 27 and height + 71. Nothing when it already is.
void EnterMainWindowFullScreen();
// The main window back to the kept rectangle, which is forgotten.
void LeaveMainWindowFullScreen();
