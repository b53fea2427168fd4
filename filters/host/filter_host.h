// The filter host: loads filter modules, lists their formats, picks the
// module for a file by its patterns and imports the file into a document
// through the host callback (host_callback_entry.h).
//
// An import either completes or leaves the document as it was: a module
// that answers failure, throws or runs the host out of memory, and a scene
// that the scene validator refuses, are undone before Import returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filter_module.h"
#include "import_record.h"

class OCObjectList;
class ViewDocument;

class FilterHost {
public:
    FilterHost();
    ~FilterHost();
    FilterHost(const FilterHost&) = delete;
    FilterHost& operator=(const FilterHost&) = delete;

    // Loads one module; false with a one-line reason.
    bool LoadModule(const char* path, std::string* reason);
    // Loads every module in dir whose name ends with the platform's module
    // suffix and that exports Dispatch, in name order; the number loaded.
    int LoadModulesIn(const char* dir);

    const std::vector<std::unique_ptr<FilterModule>>& Modules() const { return modules; }
    // The first import module in load order whose patterns take the file.
    const FilterModule* ModuleFor(const char* path) const;
    const FilterModule* ModuleByTag(uint32_t tag) const;

    // Imports path into document through the module that takes it, or
    // through the one given (a module may read files its patterns do not
    // name): the module's status (1 success), with a one-line reason on
    // failure. A document without a layer list gets one. What a completed
    // import left out, as its module says, is in the record.
    int32_t Import(ViewDocument& document, const char* path, ImportRecord& record, std::string* reason,
                   const FilterModule* module = nullptr);
    // The extended import of a module that answers it: path, or its file
    // part in fallbackDir (which ends with its separator), with the
    // caller's list of layer names, which the module reads and rewrites.
    // The items the module puts there are deleted by the caller before the
    // module is unloaded.
    int32_t ImportEx(ViewDocument& document, const char* path, const char* fallbackDir, OCObjectList* layerNames,
                     ImportRecord& record, std::string* reason);

private:
    int32_t Run(ViewDocument& document, const char* path, int32_t op, void* request, ImportRecord& record,
                std::string* reason, const FilterModule* module);

    std::vector<std::unique_ptr<FilterModule>> modules;
};
