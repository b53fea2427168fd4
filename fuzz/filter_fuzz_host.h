// A filter module as a host meets it, for the filters' fuzz targets: each
// input is written to a file and imported through the module by the filter
// host, which runs the scene validator over every scene it accepts and
// undoes every failed import. A scene the host accepted that breaks a
// rule, or a failed import that left something behind, stops the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "filter_host.h"
#include "layer_list.h"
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
        stem = "/tmp/" + std::string(module) + "_fuzz_" + std::to_string(getpid());
    }

    // Imports the bytes as a file with the extension (".3ds").
    void Import(const uint8_t* data, size_t size, const char* extension) {
        const std::string path = stem + extension;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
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
    FilterHost host;
    std::string stem;
};
