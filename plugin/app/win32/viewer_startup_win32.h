// The viewer thread's start-up, once its windows and OpenGL context exist:
// the orientation widget's scene from the module's resources, the viewer
// preferences of the plug-in, the stored settings, the panel-page buttons
// and the menu bar.
#pragma once

bool ViewerStartup(const char* commandLine);
