// A filter module as a host meets it, for the filters' fuzz targets: each
// input is written to a file (in a folder of the process's own, held in
// memory where the system has one: fuzz_scratch.h) and imported through
// the module by the filter host, which runs the scene validator over every
// scene it accepts and undoes every failed import. A scene the host
// accepted that breaks a rule, or a failed import that left something
// behind, stops the run. A filter whose files refer to others
// takes inputs that stand for two files (reference_pair.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "filter_host.h"
#include "fuzz_scratch.h"
#include "layer_list.h"
#include "reference_pair.h"
#include "scene_validator.h"
#include "view_document.h"

class FilterFuzzHost {
public:
    // Loads the module beside the program; aborts when it cannot.
    explicit FilterFuzzHost(const char* module) {
        std::string why;
        std::string path = ModuleLibrary::ProgramDirectory() + module + ModuleLibrary::Suffix();
        if (!host.LoadModule(path.c_str(), &why)) {
            std::fprintf(stderr, "%s: %s\n", module, why.c_str());
            std::abort();
        }
        folder = FuzzScratchPath(std::string(module) + "_fuzz", "/");
        mkdir(folder.c_str(), 0700);
        stem = folder + "input";
    }

    // Imports the bytes before the reference mark as a file with the
    // extension, the bytes after it written beside it as referenceName;
    // without the mark, the whole input, and no file of that name.
    void ImportWithReference(const uint8_t* data, size_t size, const char* extension, const char* referenceName) {
        size_t second = size;
        const size_t first = SplitReferencePair(data, size, &second);
        const std::string reference = folder + referenceName;
        if (first == size) std::remove(reference.c_str());
        else if (!Write(reference, data + second, size - second)) return;
        Import(data, first, extension);
    }

    // Imports the bytes as a file with the extension (".3ds").
    void Import(const uint8_t* data, size_t size, const char* extension) {
        const std::string path = stem + extension;
        if (!Write(path, data, size)) return;
        ViewDocument document;
        document.layers = new LayerList();
        ImportRecord record;
        std::string reason;
        // The one module loaded, whatever its patterns say of the name.
        int32_t result = host.Import(document, path.c_str(), record, &reason, host.Modules()[0].get());
        if (result == 1 && !ValidateScene(document)) std::abort();
        if (result != 1 && document.layers->layerCount != 0) std::abort();
    }

private:
    static bool Write(const std::string& path, const uint8_t* data, size_t size) {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        return true;
    }

    FilterHost host;
    std::string folder, stem;
};
