// Fuzz target: a whole DXF document opened from bytes held in memory, text
// or binary, linked, then written back and the written file opened again.
//
// Input that starts with the letter B followed by other bytes is made a
// binary file (the sentinel is put before the rest), so that binary values
// are reached without the fuzzer having to find the sentinel; any other
// input is read as it is. Seed the corpus with DXF files
// (build/fuzz/corpus/dxf_document_fuzz is filled from the test corpus).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "dxf_file.h"
#include "pemdra_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto input = std::span<const unsigned char>(data, size);
    std::vector<unsigned char> bytes;
    if (input[0] == 'B' && size > 1) {
        bytes.assign(std::begin(DxfBinarySentinel), std::end(DxfBinarySentinel));
        bytes.insert(bytes.end(), input.begin() + 1, input.end());
    } else {
        bytes.assign(input.begin(), input.end());
    }
    PemdraAPI document;
    document.OpenDxfMemory(bytes, ~DxfObjectMask(0));

    // What the library reads it writes, and what it writes it reads again.
    static const std::string scratch =
        (std::filesystem::temp_directory_path() / ("dxf_document_fuzz_" + std::to_string(getpid()) + ".dxf")).string();
    const bool binary = input[0] == 'B';
    if (document.SaveDxf(scratch.c_str(), 3, binary, 6, 1)) {
        PemdraAPI again;
        again.OpenDxf(scratch.c_str(), ~DxfObjectMask(0));
    }
    std::remove(scratch.c_str());
    document.CloseDxf();
    return 0;
}
