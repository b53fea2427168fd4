// What the view draws over the rendered frame for the tool in progress:
// the point of view's cone, the measured distance with its label, the
// section line with its side arrows, the camera path being recorded, the
// annotation being placed and the walkthrough's marker.
#pragma once

#include <windows.h>
#include <cstdint>

// Whether the active tool has something to draw now.
bool HasToolOverlay();
// Draws it on dc, a copy of the frame of the view's size.
void PaintToolOverlay(HDC dc, int32_t width, int32_t height);
