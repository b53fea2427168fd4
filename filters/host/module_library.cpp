/*
 * Loads a module through the system's own loader, looks up its exports and unloads it, with one
 * set of bodies for Windows and one for the dlopen family. A single handle carries the state: Open
 * fills it after dropping any earlier module, Symbol reads it, and Close, which the destructor
 * also runs, clears it. Pointers got from Symbol must not be used after that.
 */
#include "module_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

ModuleLibrary::~ModuleLibrary() { Close(); }

#if defined(_WIN32)

bool ModuleLibrary::Open(const char* path, std::string* reason) {
    Close();
    handle = reinterpret_cast<void*>(LoadLibraryA(path));
    if (!handle && reason) *reason = "cannot load the module (error " + std::to_string(GetLastError()) + ")";
    return handle != nullptr;
}

void* ModuleLibrary::Symbol(const char* name) const {
    if (!handle) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void ModuleLibrary::Close() {
    if (handle) FreeLibrary(static_cast<HMODULE>(handle));
    handle = nullptr;
}

const char* ModuleLibrary::Suffix() { return ".dll"; }

std::string ModuleLibrary::ProgramDirectory() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A count of MAX_PATH means the path was cut short, so no folder is given.
    if (n == 0 || n >= MAX_PATH) return {};
    std::string p(path, n);
    size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

#else

bool ModuleLibrary::Open(const char* path, std::string* reason) {
    Close();
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle && reason) {
        // Reading dlerror clears it, so it is read once; it may be null, which a string cannot
        // take.
        const char* why = dlerror();
        *reason = why ? why : "cannot load the module";
    }
    return handle != nullptr;
}

void* ModuleLibrary::Symbol(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

void ModuleLibrary::Close() {
    if (handle) dlclose(handle);
    handle = nullptr;
}

const char* ModuleLibrary::Suffix() { return ".so"; }

std::string ModuleLibrary::ProgramDirectory() {
    char path[4096] = {};
    // readlink writes no terminator, so the string is built from the count.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string p(path, size_t(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

#endif
