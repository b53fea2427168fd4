/*
 * Supplies DXF input in three forms, binary bytes, text bytes and ready-made pairs, and captures
 * what DxfFile writes by going through a temporary file. The builders return themselves so that
 * calls can be chained, and a code must be appended before its value. Corpus lookups give empty
 * results when the files are absent, so callers can tell that there is nothing to read.
 */
#include "pemdra_test_support.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "utils.h"

namespace pemdra_test {

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

BinaryDxf::BinaryDxf(bool twoByte)
    : bytes(std::begin(DxfBinarySentinel), std::end(DxfBinarySentinel)), twoByteCodes(twoByte) {}

BinaryDxf& BinaryDxf::Code(int code) {
    if (twoByteCodes) return Raw({code & 0xFF, code >> 8});
    // In the one-byte form 255 is the mark of a two-byte code: 1071 is written as 255, 0x2F, 0x04.
    if (code < 255) return Raw({code});
    return Raw({255, code & 0xFF, code >> 8});
}

BinaryDxf& BinaryDxf::Raw(std::initializer_list<int> values) {
    for (int v : values) bytes.push_back(static_cast<unsigned char>(v));
    return *this;
}

BinaryDxf& BinaryDxf::String(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return *this;
}

BinaryDxf& BinaryDxf::Double(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    return *this;
}

int Feed(const std::function<bool(DxfPair*)>& take, const std::vector<std::pair<int, std::string>>& pairs) {
    // One pair serves all the calls, and its text points into pairs, so take must copy what it
    // keeps.
    DxfPair pair;
    int taken = 0;
    for (const auto& [code, text] : pairs) {
        pair.code = code;
        pair.text = text.c_str();
        // Both numbers are set whatever the code, so take may read either.
        pair.integer = Utils::TextToInt(text.c_str());
        pair.real = Utils::TextToReal(text.c_str());
        if (take(&pair)) ++taken;
    }
    return taken;
}

std::string TempPath(const std::string& name) {
    // The counter keeps names apart within one process, even for the same name.
    static int serial = 0;
    const auto dir = std::filesystem::temp_directory_path();
    return (dir / ("pemdra_test_" + std::to_string(serial++) + "_" + name)).string();
}

std::string Written(int version, bool binary, const std::function<bool(DxfFile&)>& write) {
    const std::string path = TempPath("written.dxf");
    std::string bytes;
    {
        // The inner block destroys the file object before the path is opened for reading.
        DxfFile file;
        if (!file.Create(path.c_str(), version, binary)) return "<not created>";
        // The mark stays in front of the bytes, so a failed write cannot compare equal to the
        // expected output.
        if (!write(file)) bytes = "<write failed>";
    }
    std::ifstream in(path, std::ios::binary);
    bytes += std::string(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::remove(path.c_str());
    return bytes;
}

std::string TextPairs(const std::vector<std::pair<int, std::string>>& pairs) {
    std::string text;
    for (const auto& [code, value] : pairs) {
        char line[16];
        // The blank flag and width 3 give "  0", " 10" and " 100": a three-digit code takes four
        // characters.
        std::snprintf(line, sizeof(line), "% 3i", code);
        text += std::string(line) + "\r\n" + value + "\r\n";
    }
    return text;
}

std::string TestData() {
    const char* env = std::getenv("HV_TESTDATA");
    // A variable that is set but empty counts as not set.
    std::string root = env && *env ? env : "../shared/testdata";
    std::error_code error;
    return std::filesystem::is_directory(root + "/dxf", error) ? root : std::string();
}

std::vector<std::string> CorpusDxfFiles() {
    std::vector<std::string> files;
    const std::string root = TestData();
    if (root.empty()) return files;
    for (const char* folder : {"r12", "r2000plus", "binary"}) {
        std::error_code error;
        // With an error code given, a missing folder yields no entries instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(root + "/dxf/" + folder, error)) {
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified; sorting makes runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace pemdra_test
