// The viewer's software frames on Windows: the frame with the viewer's
// services, and its side of long solid frames, kept for the viewer's life
// so that the Esc poll counts triangles across frames.
#pragma once

#include <windows.h>

class ViewDocument;
class WindowSolidFrameEvents;

// The frame fills it in before each frame: the viewer's draw window, the
// paint context and the tool state.
WindowSolidFrameEvents& ViewerSolidFrameEvents();

// Renders one frame of the document into its canvas with the viewer's
// services (ViewerFrameServices) and the viewer's tool state. windowDC is
// the paint context that a long solid frame is shown on step by step; null
// for the orientation widget's document.
void RenderSoftware(ViewDocument* document, HDC windowDC);
