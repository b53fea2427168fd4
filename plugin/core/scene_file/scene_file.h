// The scene file (".jov") as a whole: saving and loading a document's
// scene, its writer, the version tag and the result codes of a load.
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
struct SceneReader;

enum SceneLoadResult : uint32_t {
    SceneLoaded = 0,        // read
    SceneNewer = 1,         // written by a newer version of the format
    SceneIncompatible = 2,  // another version tag
    SceneDamaged = 3,       // incorrect or damaged
    SceneTooLarge = 4,      // asks for more memory than the load's budget
};

// The format's version tag: 15 characters and a NUL.
constexpr char SceneVersionTag[16] = "qz_010909______";

// Writes the document's scene to path (packageKind 0) or makes a
// self-running package of it (BasicPackage, ExtendedPackage); true when all
// was written, and then the document is no longer modified. A scene file is
// written beside path and takes its place only once complete, so a failed
// save leaves an existing file as it was.
bool SaveScene(ViewDocument& document, const char* path, uint32_t packageKind);

// Reads the scene at the reader's position into the document:
// SceneLoadResult. The scene is read into a document of its own and
// replaces this one's scene (options, texts, layer list, cameras, light,
// slides, animations, page setup; the viewer's colours, author and
// preferences) only when the whole file was read, so that any other result
// leaves the document and the viewer as they were. showProgress shows the
// layers' progress. Everything the load builds counts against one budget
// set from the machine's and the process's memory (load_budget.h), not
// from the file's size: a file that asks for more is too large, however
// well it compressed.
uint32_t LoadScene(SceneReader& reader, ViewDocument& document, bool showProgress);

// Writes the whole scene at the file's current position, which becomes
// the scene's start; false at the first failed write. Used by Save for
// files and packages.
bool WriteScene(FILE* file, const ViewDocument& document, bool showProgress);
