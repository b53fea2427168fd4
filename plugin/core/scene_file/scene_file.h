// The scene file (".jov") as a whole: its writer, the version tag and the
// result codes of ViewDocument::Load.
//
// A scene is the file header chunk (version tag, colour scheme, custom
// colours, author) holding the document chunk, which holds the options,
// the sizes, texts and slideshow settings, the model matrix, the two
// cameras, the light, the layer list, the slides, the animations and the
// page setup; then the end chunk and the u32 size of the whole scene.
#pragma once

#include <cstdint>
#include <cstdio>

class ViewDocument;

enum SceneLoadResult : uint32_t {
    SceneLoaded = 0,        // read
    SceneNewer = 1,         // written by a newer version of the format
    SceneIncompatible = 2,  // another version tag
    SceneDamaged = 3,       // incorrect or damaged
};

// The format's version tag: 15 characters and a NUL.
constexpr char SceneVersionTag[16] = "qz_010909______";

// Writes the whole scene at the file's current position, which becomes
// the scene's start; false at the first failed write. Used by Save for
// files and packages.
bool WriteScene(FILE* file, const ViewDocument& document, bool showProgress);
