// dxf_pairs: prints every pair of a DXF file as the library reads it, one
// a line, up to and including the "0 EOF" pair:
//   <code> <kind> <value>
// kind t: the text of a text file's value line; for binary files the
// field the value type fills: s text, r real (shortest exact form),
// i integer, q 64-bit integer, h chunk as hexadecimal digits. Bytes of
// text outside printable ASCII, and the backslash, are written \xHH.
// The exit code is 0 when the file ended with its EOF pair or at a pair
// boundary, 1 when a pair could not be read.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "dxf_file.h"

namespace {

void PrintText(const char* text) {
    for (size_t i = 0; text && text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            std::printf("\\x%02X", c);
        } else {
            std::putchar(c);
        }
    }
}

void PrintPair(const DxfFile& file, const DxfPair& pair) {
    std::printf("%d ", pair.code);
    if (!file.binary) {
        std::fputs("t ", stdout);
        PrintText(pair.text);
    } else {
        switch (DxfBinaryValueType(pair.code)) {
        case DxfValueReal: {
            char digits[64];
            *std::to_chars(digits, digits + sizeof(digits) - 1, pair.real).ptr = '\0';
            std::printf("r %s", digits);
            break;
        }
        case DxfValueInt16:
        case DxfValueInt32:
        case DxfValueBool: std::printf("i %d", pair.integer); break;
        case DxfValueInt64: std::printf("q %s", pair.text.buffer); break;
        case DxfValueChunk: std::printf("h %s", pair.text.buffer); break;
        default:
            std::fputs("s ", stdout);
            PrintText(pair.text);
            break;
        }
    }
    std::putchar('\n');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxf_pairs <file.dxf>\n");
        return 2;
    }
    DxfFile file;
    if (!file.Open(argv[1])) {
        std::fprintf(stderr, "dxf_pairs: cannot open %s\n", argv[1]);
        return 1;
    }
    DxfPair* pair = nullptr;
    long count = 0;
    while (file.GetNextPair(&pair)) {
        PrintPair(file, *pair);
        ++count;
        if (pair->code == 0 && std::strcmp(pair->text, "EOF") == 0) return 0;
    }
    std::fprintf(stderr, "dxf_pairs: no pair after %ld pairs\n", count);
    return 1;
}
