// The scene the viewer holds, saved by the viewer itself as a user saves
// it: its Save As command given to its main window, its save dialog given
// the file's path and confirmed. The drawing the host sent it is thus
// written as the viewer holds it, without a second capture; the file is
// then read back as any scene file is.
#pragma once

#include <functional>
#include <memory>
#include <string>

class ViewDocument;

// Runs the host's message loop for a while (ms) as the viewer works on
// its own thread.
using HostIdle = std::function<void(int ms)>;

// Saves the viewer's scene to path (replacing a file there) and waits,
// a bounded time, until the viewer has written it. False, with the reason
// on the output, when there is no viewer, its save dialog does not come or
// does not close, or no file was written.
bool SaveViewerScene(const std::string& path, const HostIdle& idle);

// The scene file at path read into a document of its own; null, with the
// reason on the output, when it cannot be read.
std::unique_ptr<ViewDocument> LoadSceneFile(const std::string& path);
