// Fuzz target: a whole DXF document opened from bytes held in memory, text
// or binary (dxf_fuzz_input.h), linked, then written back in the same form
// and the written file opened again. Seed the corpus with DXF files
// (build/fuzz/corpus/dxf_document_fuzz is filled from the test corpus).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "dxf_file.h"
#include "dxf_fuzz_input.h"
#include "fuzz_scratch.h"
#include "pemdra_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto input = std::span<const unsigned char>(data, size);
    const std::vector<unsigned char> bytes = DxfFuzzBytes(input);
    PemdraAPI document;
    document.OpenDxfMemory(bytes, ~DxfObjectMask(0));

    // What the library reads it writes, and what it writes it reads again.
    static const std::string scratch = FuzzScratchPath("dxf_document_fuzz", ".dxf");
    const bool binary = DxfFuzzInputIsBinary(input);
    if (document.SaveDxf(scratch.c_str(), 3, binary, 6, 1)) {
        PemdraAPI again;
        again.OpenDxf(scratch.c_str(), ~DxfObjectMask(0));
    }
    std::remove(scratch.c_str());
    document.CloseDxf();
    return 0;
}
