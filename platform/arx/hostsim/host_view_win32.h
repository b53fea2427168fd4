// The host's own view of a drawing, drawn as the host draws it: the
// display driver sarvok7 loaded through its HD_Device export, bound to a
// window of the host's, the drawing regenerated through the graphics
// framework into it (host_view_regen.h), and the picture read back through
// the driver's read-back action. The picture is written as a PNG and
// checked as the viewer's pictures are: it fails when it shows nothing of
// the drawing or the drawing runs off its edge. The window is then
// photographed on the X screen, which must show the same picture; that
// photograph is written too.
#pragma once

#include <string>

class AcDbDatabase;

// pump(ms): the caller's message loop, run while the screen catches up.
// True when both pictures were written and pass; else false, with the
// reason on the output.
bool TakeHostViewPictures(AcDbDatabase& db, const std::string& path, const std::string& screenPath,
                          void (*pump)(int ms));
