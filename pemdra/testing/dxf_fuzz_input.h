// The DXF bytes a fuzz input stands for: input that starts with the letter
// B followed by other bytes is made a binary file (the sentinel is put
// before the rest), so that binary values are reached without the fuzzer
// having to find the sentinel; any other input is read as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "dxf_file.h"

inline bool DxfFuzzInputIsBinary(std::span<const unsigned char> input) { return input.size() > 1 && input[0] == 'B'; }

inline std::vector<unsigned char> DxfFuzzBytes(std::span<const unsigned char> input) {
    std::vector<unsigned char> bytes;
    if (DxfFuzzInputIsBinary(input)) {
        bytes.assign(std::begin(DxfBinarySentinel), std::end(DxfBinarySentinel));
        bytes.insert(bytes.end(), input.begin() + 1, input.end());
    } else {
        bytes.assign(input.begin(), input.end());
    }
    return bytes;
}
