// The Windows side of self-running packages: copying the package base,
// starting the packaging tool and waiting for it, and finding the
// plug-in module's own path.
#include <windows.h>
#include <vector>

#include "scene_package.h"

namespace {

// Starts the tool with its command line, maximised, and waits until it
// ends; true when it ran and ended with code 0. The tool's path is given
// as the program to run, so that a folder name with spaces cannot make
// Windows run something else; the command line stays as the tool expects.
bool RunPackagingTool(const PackagePaths& paths) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION process = {};
    std::vector<char> commandLine(paths.commandLine.begin(), paths.commandLine.end());
    commandLine.push_back('\0');
    if (!CreateProcessA(paths.tool.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    bool ended = GetExitCodeProcess(process.hProcess, &exitCode) != 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended && exitCode == 0;
}

// The intermediate file starts as a copy of the ".exe.pak" base, or of the
// runtime when there is none. Made writable, whatever the source was.
bool CopyPackageBase(const PackagePaths& paths) {
    const char* to = paths.intermediate.c_str();
    if (!CopyFileA(paths.packageBase.c_str(), to, FALSE) && !CopyFileA(paths.runtime.c_str(), to, FALSE)) {
        return false;
    }
    SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
    return true;
}

}  // namespace

bool BuildPackage(const char* modulePath, const char* targetPath, uint32_t kind, const SceneWriteFunction& writeScene) {
    PackagePaths paths;
    if (!paths.Derive(modulePath, targetPath, kind) || !CopyPackageBase(paths) ||
        !AppendPackageScene(paths.intermediate.c_str(), kind, writeScene) || !RunPackagingTool(paths)) {
        return false;
    }
    DeleteFileA(paths.intermediate.c_str());
    return true;
}

bool WriteScenePackage(const char* targetPath, uint32_t kind, const SceneWriteFunction& writeScene) {
    // The module holding this code: the plug-in, into which the viewer core
    // is linked.
    HMODULE module = nullptr;
    DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&WriteScenePackage), &module)) return false;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;  // none, or cut short
    return BuildPackage(path, targetPath, kind, writeScene);
}
