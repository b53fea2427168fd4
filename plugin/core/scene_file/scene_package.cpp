/*
 * Works out the paths and command line of a package, and adds a scene to the end of a file that
 * already holds a program. PackagePaths::Derive cuts two paths apart and builds its fields from
 * the pieces. AppendPackageScene needs the intermediate file to exist already and lets the
 * caller's function write the scene.
 */
#include "scene_package.h"

#include "scene_file_stream.h"

namespace {

// Position of the last folder separator, or npos.
size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool CutExtension(const std::string& path, std::string& base) {
    size_t dot = path.find_last_of('.');
    size_t separator = LastSeparator(path);
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return false;
    base = path.substr(0, dot);
    return true;
}

bool PackagePaths::Derive(const char* modulePath, const char* targetPath, uint32_t kind) {
    if (kind != BasicPackage && kind != ExtendedPackage) return false;
    std::string module(modulePath), moduleBase;
    size_t separator = LastSeparator(module);
    if (separator == std::string::npos || !CutExtension(module, moduleBase)) return false;
    if (!CutExtension(targetPath, targetBase)) return false;
    moduleFolder = module.substr(0, separator + 1);
    // Module "C:\v\plug.dll" gives "C:\v\plug.exe" here and "C:\v\plug.exe.pak" next: ".pak" is
    // added after ".exe", not put in its place.
    runtime = moduleBase + ".exe";
    packageBase = runtime + ".pak";
    intermediate = targetBase + ".ex_";
    tool = moduleFolder + "wendle.exe";
    std::string help = moduleFolder + (kind == BasicPackage ? "p1" : "p2") + "\\help.";
    commandLine = tool + " " + Quoted(targetBase + ".exe") + " " + Quoted(intermediate) + " " + Quoted(help + "htm") +
                  " " + Quoted(help + "gif");
    return true;
}

bool AppendPackageScene(const char* intermediatePath, uint32_t kind, const SceneWriteFunction& writeScene) {
    FILE* file = std::fopen(intermediatePath, "r+b");
    if (!file) return false;
    SceneTarget target = SceneTarget::OnFile(file);
    // "r+b" opens at the start, so without the seek the kind would overwrite the program's first
    // bytes. The scene follows from where the kind ends.
    bool written = std::fseek(file, 0, SEEK_END) == 0 && WriteU32(target, kind) && writeScene(file);
    // Buffered writes that fail show only when the file is closed.
    bool closed = std::fclose(file) == 0;
    return written && closed;
}
