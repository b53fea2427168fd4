// DxfFile: the group-code/value pairs of a DXF file, text or binary, read
// one at a time and written one at a time. DxfPair is the pair a file
// hands out: the group code with its value as text, integer and real.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "dxf_byte_reader.h"
#include "oc_object.h"
#include "oc_string.h"
#include "pemdra_api.h"
#include "pemdra_progress.h"

class PEMDRA_API DxfPair : public OCObject {
public:
    int code;
    OCString text;
    int integer;
    double real;

    DxfPair();
    ~DxfPair() override;
    DxfPair(const DxfPair&) = delete;
    DxfPair& operator=(const DxfPair&) = delete;
};

// How a binary DXF file holds the value of a group code.
enum DxfValueType {
    DxfValueNone,    // no value: the code cannot stand in a binary file
    DxfValueString,  // bytes ended by a NUL -> text
    DxfValueReal,    // 8-byte little-endian IEEE double -> real
    DxfValueInt16,   // 2-byte little-endian signed -> integer
    DxfValueInt32,   // 4-byte little-endian signed -> integer
    DxfValueInt64,   // 8-byte little-endian signed -> text (decimal), integer (held to 32 bits)
    DxfValueBool,    // one byte -> integer
    DxfValueChunk,   // one length byte n, then n bytes -> text (2n upper-case hexadecimal digits)
};

PEMDRA_API DxfValueType DxfBinaryValueType(int code);

// The 22 bytes that open a binary DXF file.
inline constexpr unsigned char DxfBinarySentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ',  'B',  'i',  'n',
                                                        'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 0x1A, 0x00};

class PEMDRA_API DxfFile {
public:
    int fileHandle;             // low-level handle of a binary file being read; -1 when none
    FILE* textStream;           // stream of a text file being read, or of any file being written; NULL when none
    uint32_t fileSize;          // size of the file being read, in bytes (held at 2^32 - 1)
    uint32_t bytesRead;         // characters of text lines read so far
    int pairCount;              // pairs read so far from a text file
    bool binary;                // binary DXF, else text
    ProgressFunction progress;  // told the fraction read, or NULL
    bool twoByteCodes;          // binary group codes are 2 bytes long

    DxfFile();
    virtual ~DxfFile();
    DxfFile(const DxfFile&) = delete;
    DxfFile& operator=(const DxfFile&) = delete;

    // Opens a DXF file for reading and finds its form; false when it
    // cannot be opened, is empty or cannot be positioned.
    bool Open(const char* path);
    // The same on bytes held by the caller, which must outlive the reading.
    bool OpenMemory(std::span<const unsigned char> data);
    void Close();
    unsigned GetSize() const { return fileSize; }

    // The next pair, in the file's own pair, whose address goes to *pair;
    // valid until the next call. False at the end of the file,
    // on a read error, and for a pair that is not well formed: a code line
    // that is not a number, a binary code without a value type, a binary
    // real that is not finite.
    bool GetNextPair(DxfPair** pair);

    // Creates or truncates a file for writing; binary files of version 2
    // and later use 2-byte group codes.
    bool Create(const char* path, int version, bool binary);
    // One pair, its value given as text and converted for binary files.
    bool WritePair(int code, const char* value);
    // The same with the value formatted in the C locale: "%i", "%X", and
    // "%.*f" with precision decimals.
    bool WriteInt(int code, int value);
    bool WriteHex(int code, unsigned value);
    bool WriteReal(int code, double value, int precision);

private:
    bool StartReading(std::span<const unsigned char> head, uint64_t size);
    bool Readln(size_t* consumed);
    bool GetNextTextPair(DxfPair* pair);
    bool GetNextBinaryPair(DxfPair* pair);
    bool GetBinaryCode(int* code);
    bool GetBinaryValue(DxfPair* pair, DxfValueType type);
    void ReportProgress();

    bool WriteLn(const char* line);
    bool WriteBinaryCode(int code);
    bool WriteBinaryValue(DxfValueType type, const char* value);
    bool WriteBytes(const unsigned char* bytes, size_t n);

    DxfByteReader reader_;
    DxfPair pair_;
};
