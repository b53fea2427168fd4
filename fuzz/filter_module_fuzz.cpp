// A filter module as a host meets it (FUZZ_MODULE, reading files named
// *FUZZ_EXTENSION): each input is written to a file and imported through
// the module by the filter host, which runs the
// scene validator over every scene it accepts and undoes every failed
// import. A scene the host accepted that breaks a rule, or a failed import
// that left something behind, stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "filter_host.h"
#include "layer_list.h"
#include "scene_validator.h"
#include "view_document.h"

namespace {

FilterHost* host = nullptr;
std::string inputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host = new FilterHost();
    std::string why;
    std::string module = ModuleLibrary::ProgramDirectory() + FUZZ_MODULE + ModuleLibrary::Suffix();
    if (!host->LoadModule(module.c_str(), &why)) {
        std::fprintf(stderr, FUZZ_MODULE "_fuzz: %s\n", why.c_str());
        std::abort();
    }
    inputPath = "/tmp/" FUZZ_MODULE "_fuzz_" + std::to_string(getpid()) + FUZZ_EXTENSION;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(inputPath.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ViewDocument document;
    document.layers = new LayerList();
    ImportRecord record;
    std::string reason;
    int32_t result = host->Import(document, inputPath.c_str(), record, &reason);
    if (result == 1 && !ValidateScene(document)) std::abort();
    if (result != 1 && document.layers->layerCount != 0) std::abort();
    return 0;
}
