/*
 * Builds by hand the block that WM_DROPFILES carries: a DROPFILES header, then a list of one ANSI
 * path.
 */
#include "dropped_files.h"

#include <cstring>
#include <shlobj.h>

HGLOBAL MakeFileDrop(const std::string& path) {
    // Two extra bytes end the path and the list; GHND zeroes the block, so the second null and
    // fWide need no write.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
    if (!memory) return nullptr;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(drop + 1), path.c_str(), path.size() + 1);
    GlobalUnlock(memory);
    return memory;
}
