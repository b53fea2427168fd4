// One filter module loaded by the host: its Dispatch bound by name, its
// descriptor read (operation 1), the host callback registered (13) and its
// formats listed (15, then 5 and 6 for each format).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filter_contract.h"
#include "module_library.h"

struct FilterFormat {
    std::string description;
    std::string pattern;
};

class FilterModule {
public:
    // Loads the module at path and asks it the calls above, registering
    // callback; null with a one-line reason when it cannot be loaded, does
    // not export Dispatch or answers no descriptor.
    static std::unique_ptr<FilterModule> Load(const char* path, FilterHostCallback callback, std::string* reason);

    intptr_t Call(int32_t op, void* arg, int32_t extra) const { return dispatch(op, arg, extra); }
    bool Imports() const { return (kinds & FilterKindImport) != 0; }
    // True when one of its formats' patterns takes the file's name.
    bool Takes(const char* path) const;
    // The module's reason for its last failed import, or empty.
    std::string FailureText() const;

    std::string path;
    FilterDispatch dispatch = nullptr;
    FilterFailureTextFunction failureText = nullptr;
    uint32_t tag = 0;
    int32_t kinds = 0;
    std::vector<FilterFormat> formats;

private:
    ModuleLibrary library;
};
