// Fuzz target: a whole DWG document of R13 to R2000 opened from bytes held
// in memory: the file header and its locators, the header variables, the
// classes, the object map, the objects' two walks and the linking. Seed the corpus with DWG
// files (build/fuzz/corpus/dwg_document_fuzz is filled from the test
// corpus).
#include <cstddef>
#include <cstdint>
#include <span>

#include "pemdra_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PemdraAPI document;
    document.OpenDwgMemory(std::span<const unsigned char>(data, size), ~DxfObjectMask(0));
    document.CloseDxf();
    return 0;
}
