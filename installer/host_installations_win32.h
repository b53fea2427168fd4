// The AutoCAD R15 installations listed in the registry.
#pragma once

#include <windows.h>
#include <optional>
#include <string>
#include <vector>

// One installation: its directory, missing when its "AcadLocation" value is
// missing, unreadable or empty.
struct HostInstallation {
    std::optional<std::string> location;
};

// Under HKEY_LOCAL_MACHINE "SOFTWARE\Zerizidu\AutoCAD\R15.0", one per
// subkey, in the order of the subkey indices; none when the key is missing.
std::vector<HostInstallation> FindHostInstallations();

// The value as text, however long; nothing when the key or the value cannot
// be read.
std::optional<std::string> ReadRegistryString(HKEY root, const std::string& subkey, const char* valueName);
