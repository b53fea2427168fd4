// One run of the installer, from its command line to its exit code and the
// message it shows, if any.
#pragma once

#include <string_view>

struct InstallerOutcome {
    int exitCode = 0;
    const char* message = nullptr;  // shown in the error box when not null
};

// Installs the plug-in into, or removes it from, every AutoCAD R15
// installation in the registry: each one's start-up list "acad.rx" and its
// toolbar bitmaps, which an install takes from the current directory. No
// other file is touched.
InstallerOutcome RunInstaller(std::string_view commandLine);
