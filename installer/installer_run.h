// One run of the installer, from its command line to its exit code and the
// message it shows, if any.
#pragma once

#include <string>
#include <string_view>

struct InstallerOutcome {
    int exitCode = 0;
    std::string message;  // shown in the error box when not empty
};

// Installs the plug-in into, or removes it from, every AutoCAD R15
// installation in the registry. The bundle's files are taken from
// bundleFolder, the installer's own folder.
InstallerOutcome RunInstaller(std::string_view commandLine, const std::string& bundleFolder);
