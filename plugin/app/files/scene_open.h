// Opening a scene: a scene file (".jov"), a scene appended to a program
// (".exe", from a file already positioned at the scene) or, for any other
// extension, an import through the filter that takes it. The scene is read
// into a document of its own, its passwords are asked for, and only a scene
// that opened becomes the current one with its path; any failure leaves
// the current scene, the viewer's state and the path as they were.
#pragma once

#include <cstdint>
#include <cstdio>

class ViewDocument;

// Strings of the open's messages.
enum OpenSceneString : uint32_t {
    StringImportNewerDwg = 12100,
    StringImportUnsupportedDwg = 12101,
    StringImportCorrupted = 12102,
    StringImportPartial = 12103,
    StringSceneNewer = 12500,
    StringSceneIncompatible = 12501,
    StringSceneDamaged = 12502,
    StringOutOfMemory = 13310,
    StringPathTooLong = 13311,
};

bool OpenScene(const char* path, FILE* openFile);
// A file dropped on the view: opened, and on success added to the recent
// files, the view history started and the toolbar layout updated.
bool OpenDroppedFile(const char* path);
// The scene that the viewer opened itself and owns, or null.
ViewDocument* OpenedScene();
