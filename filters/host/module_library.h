// A loadable module opened by path (a DLL on Windows, a shared object
// elsewhere) and the functions it exports, looked up by name.
#pragma once

#include <string>

class ModuleLibrary {
public:
    ModuleLibrary() = default;
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // False with the system's reason when the module cannot be loaded.
    bool Open(const char* path, std::string* reason);
    // The exported function, or null.
    void* Symbol(const char* name) const;
    void Close();
    bool IsOpen() const { return handle != nullptr; }

    // The file name suffix of a loadable module on this platform.
    static const char* Suffix();
    // The folder of the running program (where the build puts the modules),
    // with its separator at the end; empty when it cannot be found.
    static std::string ProgramDirectory();

private:
    void* handle = nullptr;
};
