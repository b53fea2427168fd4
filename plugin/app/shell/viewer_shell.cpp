/*
 * Keeps a borrowed pointer to the installed shell and answers with a static base object while it
 * is null.
 */
#include "viewer_shell.h"

#include "viewer_state.h"

namespace {
ViewerShell standIn;
ViewerShell* installed = nullptr;
}  // namespace

ViewerShell& Shell() { return installed ? *installed : standIn; }

void SetShell(ViewerShell* shell) { installed = shell; }

void Redraw(bool rerender, bool now, bool flushFirst) { Shell().RequestRedraw(rerender, now, flushFirst); }

ViewDocument* CurrentDocument() { return Viewer().CurrentDocument; }
