// Self-running packages: a copy of the viewer program with one scene
// appended, finished by the packaging tool `wendle.exe`.
//
// The intermediate file (the target path with the extension ".ex_") holds
// a byte copy of the package base (the runtime's ".exe.pak" file, else the
// runtime itself), the package kind (u32) and the scene exactly as a scene
// file holds it. It therefore ends with the end chunk's tag, a 0 length and
// the scene's size, from which the runtime finds the scene. The tool is
// then started with the final program's path, the intermediate file and the
// two help files; the intermediate file is deleted once it has built the
// program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

constexpr uint32_t BasicPackage = 100;     // help from the folder "p1"
constexpr uint32_t ExtendedPackage = 101;  // help from the folder "p2"

// Writes the scene at the file's current position, which is its start.
using SceneWriteFunction = std::function<bool(FILE* file)>;

// The files of a package, from the path of the plug-in module (in the
// folder of the runtime, the tool and the help files) and the target path.
struct PackagePaths {
    std::string moduleFolder;  // up to and including its last separator
    std::string runtime;       // the module's path, extension ".exe"
    std::string packageBase;   // runtime + ".pak", preferred when it exists
    std::string targetBase;    // the target path without its extension
    std::string intermediate;  // targetBase + ".ex_"
    std::string tool;          // moduleFolder + "wendle.exe"
    std::string commandLine;   // the tool's command line

    // False for a module path without a folder, a path whose file name has
    // no extension, or a kind other than 100 and 101.
    bool Derive(const char* modulePath, const char* targetPath, uint32_t kind);
};

// The path without the extension of its file name; false when the file
// name has none (a dot in a folder name is no extension).
bool CutExtension(const std::string& path, std::string& base);

// Appends the kind and the scene to the intermediate file, which already
// holds the copy of the package base.
bool AppendPackageScene(const char* intermediatePath, uint32_t kind, const SceneWriteFunction& writeScene);

#ifdef _WIN32
// Builds the package for the module at modulePath: copies the base, appends
// kind and scene, runs the tool and waits for it. False when the paths
// cannot be derived, no base can be copied, the scene cannot be written,
// the tool cannot be started or the tool ends with a non-zero code; the
// intermediate file then stays beside the target.
bool BuildPackage(const char* modulePath, const char* targetPath, uint32_t kind, const SceneWriteFunction& writeScene);
// The same for the module this code is linked into (the plug-in).
bool WriteScenePackage(const char* targetPath, uint32_t kind, const SceneWriteFunction& writeScene);
#endif
