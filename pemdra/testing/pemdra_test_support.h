// What the library's tests share: byte strings of text and binary DXF
// built in code, pairs fed to records as the text reader makes them, a
// temporary file written through DxfFile and read back, and the corpus of
// real files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dxf_file.h"

namespace pemdra_test {

using Bytes = std::vector<unsigned char>;

Bytes ToBytes(const std::string& text);

// A binary DXF: the sentinel, then what the caller appends.
struct BinaryDxf {
    Bytes bytes;
    bool twoByteCodes;
    explicit BinaryDxf(bool twoByte);
    BinaryDxf& Code(int code);
    BinaryDxf& Raw(std::initializer_list<int> values);
    BinaryDxf& String(const std::string& text);
    BinaryDxf& Double(double value);
};

// Feeds a record the pairs (code, value text) as a text file gives them;
// returns how many it took.
int Feed(const std::function<bool(DxfPair*)>& take, const std::vector<std::pair<int, std::string>>& pairs);

// The bytes DxfFile writes: Create(version, binary), then write(file).
std::string Written(int version, bool binary, const std::function<bool(DxfFile&)>& write);

// Every pair of a text file, "code\r\nvalue\r\n" each, codes as "% 3i".
std::string TextPairs(const std::vector<std::pair<int, std::string>>& pairs);

// The corpus folder (HV_TESTDATA, else ../shared/testdata from the
// project's root); empty when absent.
std::string TestData();
// The DXF files of the corpus's r12, r2000plus and binary folders.
std::vector<std::string> CorpusDxfFiles();

std::string TempPath(const std::string& name);

}  // namespace pemdra_test
