// The files that travel with the installer, in one table: the modules it
// puts into the plug-in's directory and the toolbar bitmaps it puts into
// each AutoCAD directory. A new deliverable of the bundle is one more row.
#pragma once

#include <span>

enum class BundleFileKind {
    Module,         // must be beside the installer: an install without it is refused
    ToolbarBitmap,  // copied when beside the installer; the toolbar shows without a missing one
};

struct BundleFile {
    const char* name;
    BundleFileKind kind;
};

std::span<const BundleFile> BundleFiles();
