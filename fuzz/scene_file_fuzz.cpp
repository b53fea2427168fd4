// Fuzz target: the whole scene file reader (LoadScene) on bytes
// held in memory.
//
// A scene that reads must hold every rule of the scene validator, and
// must come back through the writer: written to a file and read again, it
// reads. The document that received it is loaded a second time from the
// same bytes, so that a document replacing its own scene is fuzzed too.
// Seed the corpus with scene files (".jov") saved by the viewer or the
// tests. Every load runs within a load budget of 256 MiB.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "layer.h"
#include "layer_list.h"
#include "load_budget.h"
#include "scene_file.h"
#include "scene_reader.h"
#include "scene_validator.h"
#include "slide.h"
#include "view_document.h"

namespace {

uint32_t LoadFromMemory(ViewDocument& document, const uint8_t* data, size_t size) {
    const uint8_t* cursor = data;
    SceneReader reader = SceneReader::OnMemory(&cursor, data + size);
    return LoadScene(reader, document, false);
}

// Every rule of the model holds for what was read, and for the document
// a failed load left as it was.
void CheckRecords(const ViewDocument& document) {
    SceneFault fault;
    if (ValidateScene(document, &fault)) return;
    std::fprintf(stderr, "scene_file_fuzz: the scene breaks a rule: %s\n", fault.text);
    __builtin_trap();
}

// What was read is written and read again.
void CheckWrittenBack(const ViewDocument& document) {
    FILE* file = std::tmpfile();
    if (!file) return;
    if (!WriteScene(file, document, false)) __builtin_trap();
    std::rewind(file);
    ViewDocument again(64, 64);
    again.layers = new LayerList();
    SceneReader reader = SceneReader::OnFile(file);
    if (LoadScene(reader, again, false) != SceneLoaded) __builtin_trap();
    std::fclose(file);
}

}  // namespace

// Loads run within 256 MiB: an input that asks for more must fail within
// that rather than take the fuzzer's memory.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLoadBudget(uint64_t(256) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ViewDocument document(64, 64);
    document.layers = new LayerList();
    const uint32_t result = LoadFromMemory(document, data, size);
    if (result > SceneTooLarge) __builtin_trap();
    if (result != SceneLoaded) {
        CheckRecords(document);
        return 0;
    }
    CheckRecords(document);
    CheckWrittenBack(document);
    if (LoadFromMemory(document, data, size) != SceneLoaded) __builtin_trap();
    CheckRecords(document);
    return 0;
}
