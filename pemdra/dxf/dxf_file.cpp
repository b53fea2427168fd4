/*
 * Reads and writes the group code and value pairs of a DXF file, in text or binary form. Open and
 * OpenMemory look at no more than the first 24 bytes, let StartReading settle the form, and attach
 * reader_ to a handle, a stream or memory. GetNextPair then refills the one pair_ by the text or
 * the binary route, so a pair must be used before the next call. Create opens textStream for both
 * forms, and WriteInt, WriteHex and WriteReal turn their values into text that WritePair writes or
 * converts. Binary reading and writing share DxfBinaryValueType, so both agree on how wide a value
 * is.
 */
#include "dxf_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>

#include "utils.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

int OpenForReading(const char* path) {
#if defined(_WIN32)
    // Without _O_BINARY the C runtime would turn CR LF into LF and stop at a Ctrl-Z, and the
    // binary sentinel contains both.
    return _open(path, _O_RDONLY | _O_BINARY);
#else
    return open(path, O_RDONLY);
#endif
}

int64_t SeekHandle(int handle, int64_t offset, int whence) {
#if defined(_WIN32)
    return _lseeki64(handle, offset, whence);
#else
    return int64_t(lseek(handle, off_t(offset), whence));
#endif
}

// May return fewer bytes than asked for, 0 at the end of the file and a negative number on an
// error, so a caller that needs a full buffer has to loop.
long ReadHandle(int handle, unsigned char* out, size_t size) {
#if defined(_WIN32)
    return _read(handle, out, unsigned(size));
#else
    return long(read(handle, out, size));
#endif
}

void CloseHandle(int handle) {
#if defined(_WIN32)
    _close(handle);
#else
    close(handle);
#endif
}

// Builds the value from the last byte down, so the result does not depend on the host's byte
// order: 34 12 gives 0x12, then 0x1234. Bits above the n bytes stay zero; callers narrow the
// result to a signed type to get the sign back.
uint64_t LittleEndian(const unsigned char* bytes, size_t n) {
    uint64_t value = 0;
    for (size_t i = n; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

// The inverse of LittleEndian: 300 with n = 2 becomes 2C 01. Bits of value above the n bytes are
// dropped.
void PutLittleEndian(unsigned char* out, uint64_t value, size_t n) {
    for (size_t i = 0; i < n; ++i, value >>= 8) out[i] = static_cast<unsigned char>(value & 0xFF);
}

constexpr char HexDigits[] = "0123456789ABCDEF";

// The pair's text becomes the line's, up to its first NUL as an
// assignment takes it; written into the block the text already has
// when it fits, so that the one pair of a file is not reallocated for
// every line of another length.
void SetPairText(OCString& text, const char* line, size_t lineLength) {
    const void* nul = std::memchr(line, '\0', lineLength);
    const size_t n = nul ? size_t(static_cast<const char*>(nul) - line) : lineLength;
    // Strictly less, because the NUL needs a place too: a capacity of 8 takes at most 7
    // characters.
    if (text.capacity > 0 && n < size_t(text.capacity)) {
        std::memcpy(text.buffer, line, n);
        text.buffer[n] = '\0';
        text.length = int32_t(n);
        return;
    }
    text = line;
}

}  // namespace

DxfPair::DxfPair() : code(0), integer(0), real(0.0) { text = ""; }

DxfPair::~DxfPair() {}

DxfValueType DxfBinaryValueType(int code) {
    struct Range {
        int first, last;
        DxfValueType type;
    };
    // The value types of the group codes as binary DXF files of every
    // version hold them.
    static constexpr Range ranges[] = {
        {0, 9, DxfValueString},       {10, 59, DxfValueReal},      {60, 79, DxfValueInt16},
        {90, 99, DxfValueInt32},      {100, 109, DxfValueString},  {110, 149, DxfValueReal},
        {160, 169, DxfValueInt64},    {170, 179, DxfValueInt16},   {210, 239, DxfValueReal},
        {270, 289, DxfValueInt16},    {290, 299, DxfValueBool},    {300, 309, DxfValueString},
        {310, 319, DxfValueChunk},    {320, 369, DxfValueString},  {370, 389, DxfValueInt16},
        {390, 399, DxfValueString},   {400, 409, DxfValueInt16},   {410, 419, DxfValueString},
        {420, 429, DxfValueInt32},    {430, 439, DxfValueString},  {440, 459, DxfValueInt32},
        {460, 469, DxfValueReal},     {470, 481, DxfValueString},  {999, 999, DxfValueString},
        {1000, 1003, DxfValueString}, {1004, 1004, DxfValueChunk}, {1005, 1009, DxfValueString},
        {1010, 1059, DxfValueReal},   {1060, 1070, DxfValueInt16}, {1071, 65535, DxfValueInt32},
    };
    // The ranges include both ends, ascend and do not overlap, so the first match is the only one.
    // A code in a gap, such as 85 between 79 and 90, falls through to DxfValueNone, as do negative
    // codes and those above 65535.
    for (const Range& range : ranges) {
        if (code >= range.first && code <= range.last) return range.type;
    }
    return DxfValueNone;
}

// The -1 and the null stream are what Close tests before it closes anything. Open, Create and
// Close leave progress as it is, so a callback set once serves later files too.
DxfFile::DxfFile()
    : fileHandle(-1),
      textStream(nullptr),
      fileSize(0),
      bytesRead(0),
      pairCount(0),
      binary(true),
      progress(nullptr),
      twoByteCodes(false) {}

DxfFile::~DxfFile() { Close(); }

// The reader lets go before its handle or stream is closed. Resetting both members makes a second
// Close harmless, which matters because Open, OpenMemory, Create and the destructor all call it.
void DxfFile::Close() {
    reader_.Detach();
    if (fileHandle >= 0) CloseHandle(fileHandle);
    if (textStream) std::fclose(textStream);
    fileHandle = -1;
    textStream = nullptr;
}

// Decides the form from the first bytes: the sentinel makes a binary file,
// whose codes are 2 bytes long when the first code (always 0) fills two
// zero bytes. Returns whether the file is binary.
bool DxfFile::StartReading(std::span<const unsigned char> head, uint64_t size) {
    binary = head.size() >= sizeof(DxfBinarySentinel) &&
             std::memcmp(head.data(), DxfBinarySentinel, sizeof(DxfBinarySentinel)) == 0;
    // Offset 22 is the first byte after the sentinel. The first pair is code 0 with the text
    // SECTION, so 1-byte codes show 00 53 there and 2-byte codes show 00 00.
    twoByteCodes = binary && head.size() >= 24 && head[22] == 0 && head[23] == 0;
    fileSize = size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
    bytesRead = 0;
    pairCount = 0;
    if (progress) progress(0.0);
    return binary;
}

// Until fileHandle is set the handle belongs to this function alone, so each failing path has to
// close it itself; Close would not know of it.
bool DxfFile::Open(const char* path) {
    Close();
    if (!path) return false;
    const int handle = OpenForReading(path);
    if (handle < 0) return false;
    // Seeking to the end yields the size. If that fails or gives 0, got stays 0 below and the file
    // is refused.
    const int64_t size = SeekHandle(handle, 0, SEEK_END);
    unsigned char head[24];
    long got = 0;
    if (size > 0 && SeekHandle(handle, 0, SEEK_SET) == 0) {
        // A read may come back short, so the loop goes on until 24 bytes are there or a read gives
        // 0. A 10-byte file ends it with got = 10, which is enough to be taken as text.
        for (long n = 1; got < long(sizeof(head)) && n > 0; got += n) {
            n = ReadHandle(handle, head + got, sizeof(head) - size_t(got));
            // An error discards the bytes already read, so that a partly read head is not used to
            // decide the form.
            if (n < 0) got = 0, n = 0;
        }
    }
    if (got <= 0) {
        CloseHandle(handle);
        return false;
    }
    if (StartReading(std::span<const unsigned char>(head, size_t(got)), uint64_t(size))) {
        // The head was read past the sentinel, so the handle goes back to byte 22, where the first
        // group code starts.
        if (SeekHandle(handle, sizeof(DxfBinarySentinel), SEEK_SET) != int64_t(sizeof(DxfBinarySentinel))) {
            CloseHandle(handle);
            return false;
        }
        fileHandle = handle;
        reader_.OnHandle(handle);
        return true;
    }
    CloseHandle(handle);
    // Text files are read as bytes: line ends are taken off here, the same
    // on every system, and a stray Ctrl-Z does not end the file.
    textStream = std::fopen(path, "rb");
    if (!textStream) return false;
    reader_.OnStream(textStream);
    return true;
}

bool DxfFile::OpenMemory(std::span<const unsigned char> data) {
    Close();
    if (data.empty()) return false;
    // The subspan below cannot run past the data, since StartReading returns true only for a head
    // that holds the whole sentinel.
    if (StartReading(data.first(std::min<size_t>(data.size(), 24)), data.size())) {
        reader_.OnMemory(data.subspan(sizeof(DxfBinarySentinel)));
    } else {
        reader_.OnMemory(data);
    }
    return true;
}

bool DxfFile::Readln(size_t* consumed) {
    if (!reader_.ReadLine(consumed)) return false;
    // Added in 64 bits so that the sum is capped instead of wrapping: 4294967290 + 10 becomes
    // 4294967295, not 4.
    const uint64_t total = uint64_t(bytesRead) + *consumed;
    bytesRead = total > UINT32_MAX ? UINT32_MAX : uint32_t(total);
    return true;
}

void DxfFile::ReportProgress() {
    // Tested before the count goes up, so the 1st, 1001st and 2001st pairs report. Reading covers
    // only the first half of the scale: 3000 of 12000 bytes gives 0.125.
    if (progress && pairCount % 1000 == 0 && fileSize > 0) progress(double(bytesRead) / double(fileSize) * 0.5);
    if (pairCount < INT_MAX) ++pairCount;
}

// On failure *pair is left alone, though pair_ itself may already be partly overwritten. A null
// pair reads past one pair without handing it out.
bool DxfFile::GetNextPair(DxfPair** pair) {
    // A value too long for the memory left is a pair that cannot be read;
    // no exception leaves the library.
    try {
        const bool ok = binary ? GetNextBinaryPair(&pair_) : GetNextTextPair(&pair_);
        if (ok && pair) *pair = &pair_;
        return ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool DxfFile::GetNextTextPair(DxfPair* pair) {
    size_t consumed = 0;
    for (;;) {
        int code = 0;
        // The end of the file and a code line that is not a number both end up here, and the
        // caller cannot tell them apart.
        if (!Readln(&consumed) || !Utils::TextToCode(reader_.Text(), &code)) return false;
        if (!Readln(&consumed)) return false;
        pair->code = code;
        // Text and numbers both come from the same value line, and the next Readln replaces it.
        // Unlike the binary route, no value type is looked up: the line is also read as numbers
        // whatever the code.
        SetPairText(pair->text, reader_.Text(), reader_.TextLength());
        pair->integer = Utils::TextToNumbers(reader_.Text(), &pair->real);
        ReportProgress();
        if (code != 999) return true;  // comments are not handed out
    }
}

bool DxfFile::GetBinaryCode(int* code) {
    unsigned char bytes[2];
    const size_t width = twoByteCodes ? 2 : 1;
    if (!reader_.ReadBytes(bytes, width)) return false;
    *code = int(LittleEndian(bytes, width));
    // With 1-byte codes, 255 announces that the real code follows in 2 bytes: FF E8 03 is code
    // 1000.
    if (*code == 255) {
        if (!reader_.ReadBytes(bytes, 2)) return false;
        *code = int(LittleEndian(bytes, 2));
    }
    return true;
}

bool DxfFile::GetNextBinaryPair(DxfPair* pair) {
    for (;;) {
        int code = 0;
        if (!GetBinaryCode(&code)) return false;
        const DxfValueType type = DxfBinaryValueType(code);
        // Without a type the length of the value is unknown, so the start of the next pair cannot
        // be found and reading has to stop.
        if (type == DxfValueNone) return false;
        pair->code = code;
        // The same pair is reused, and GetBinaryValue sets only the fields its type has; without
        // this reset the others would still show the previous pair's value.
        SetPairText(pair->text, "", 0);
        pair->integer = 0;
        pair->real = 0.0;
        if (!GetBinaryValue(pair, type)) return false;
        // The comment's text has been consumed by now, so the loop continues at the next code.
        if (code != 999) return true;
    }
}

bool DxfFile::GetBinaryValue(DxfPair* pair, DxfValueType type) {
    unsigned char bytes[8];
    switch (type) {
    case DxfValueString:
        if (!reader_.ReadString()) return false;
        SetPairText(pair->text, reader_.Text(), reader_.TextLength());
        return true;
    case DxfValueReal: {
        if (!reader_.ReadBytes(bytes, 8)) return false;
        const double value = std::bit_cast<double>(LittleEndian(bytes, 8));
        if (!std::isfinite(value)) return false;
        pair->real = value;
        return true;
    }
    case DxfValueInt16:
        if (!reader_.ReadBytes(bytes, 2)) return false;
        // Narrowing to 16 bits before the signed cast restores the sign: FF FF is 65535, then -1.
        pair->integer = int16_t(uint16_t(LittleEndian(bytes, 2)));
        return true;
    case DxfValueInt32:
        if (!reader_.ReadBytes(bytes, 4)) return false;
        pair->integer = int32_t(uint32_t(LittleEndian(bytes, 4)));
        return true;
    case DxfValueInt64: {
        if (!reader_.ReadBytes(bytes, 8)) return false;
        const int64_t value = int64_t(LittleEndian(bytes, 8));
        char digits[24];
        *std::to_chars(digits, digits + sizeof(digits) - 1, value).ptr = '\0';
        pair->text = digits;
        // The text keeps the full number while integer is held to its limits: 5000000000 gives the
        // text 5000000000 and the integer 2147483647.
        pair->integer = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
        return true;
    }
    case DxfValueBool:
        if (!reader_.ReadBytes(bytes, 1)) return false;
        pair->integer = bytes[0];
        return true;
    case DxfValueChunk: {
        if (!reader_.ReadBytes(bytes, 1)) return false;
        unsigned char chunk[255];
        // A length byte is at most 255, so chunk and hex are large enough for any n. A length of 0
        // gives an empty text.
        const size_t n = bytes[0];
        if (!reader_.ReadBytes(chunk, n)) return false;
        char hex[2 * 255 + 1];
        for (size_t i = 0; i < n; ++i) {
            // The high half of the byte comes first, so 3F becomes the characters 3 and F.
            hex[2 * i] = HexDigits[chunk[i] >> 4];
            hex[2 * i + 1] = HexDigits[chunk[i] & 0x0F];
        }
        hex[2 * n] = '\0';
        pair->text = hex;
        return true;
    }
    case DxfValueNone: break;
    }
    return false;
}

// The form and the code width are fixed here for the pairs that follow. A text file starts empty,
// while a binary one starts with the sentinel.
bool DxfFile::Create(const char* path, int version, bool binaryForm) {
    Close();
    binary = binaryForm;
    twoByteCodes = binaryForm && version >= 2;
    if (!path) return false;
    // Both forms are written as bytes: text lines end in CR LF on every system.
    textStream = std::fopen(path, "wb");
    if (!textStream) return false;
    if (binary && !WriteBytes(DxfBinarySentinel, sizeof(DxfBinarySentinel))) {
        Close();
        return false;
    }
    return true;
}

bool DxfFile::WriteBytes(const unsigned char* bytes, size_t n) {
    return textStream && std::fwrite(bytes, 1, n, textStream) == n;
}

bool DxfFile::WriteLn(const char* line) {
    const size_t n = std::strlen(line);
    return WriteBytes(reinterpret_cast<const unsigned char*>(line), n) &&
           WriteBytes(reinterpret_cast<const unsigned char*>("\r\n"), 2);
}

bool DxfFile::WritePair(int code, const char* value) {
    if (!textStream) return false;
    if (!value) value = "";
    if (!binary) {
        char line[16];
        // At least three characters wide, with a blank in the sign's place: 0 is written as two
        // blanks and 0, and 1000 as one blank and 1000.
        std::snprintf(line, sizeof(line), "% 3i", code);
        return WriteLn(line) && WriteLn(value);
    }
    const DxfValueType type = DxfBinaryValueType(code);
    if (!WriteBinaryCode(code)) return false;
    return type != DxfValueNone && WriteBinaryValue(type, value);
}

// 2-byte codes hold every code as it is; 1-byte codes hold 0 to 254 and
// escape the others with 255 followed by the code in 2 bytes.
bool DxfFile::WriteBinaryCode(int code) {
    if (code < 0 || code > 65535) return false;
    unsigned char bytes[3];
    if (twoByteCodes) {
        PutLittleEndian(bytes, uint64_t(code), 2);
        return WriteBytes(bytes, 2);
    }
    // 254 is the last code that fits one byte; 255 itself must be escaped, or it would be read as
    // the escape.
    if (code < 255) {
        bytes[0] = static_cast<unsigned char>(code);
        return WriteBytes(bytes, 1);
    }
    bytes[0] = 255;
    PutLittleEndian(bytes + 1, uint64_t(code), 2);
    return WriteBytes(bytes, 3);
}

bool DxfFile::WriteBinaryValue(DxfValueType type, const char* value) {
    unsigned char bytes[8];
    switch (type) {
    // The NUL is written too, because it is what ends the string when it is read back.
    case DxfValueString: return WriteBytes(reinterpret_cast<const unsigned char*>(value), std::strlen(value) + 1);
    case DxfValueReal:
        PutLittleEndian(bytes, std::bit_cast<uint64_t>(Utils::TextToReal(value)), 8);
        return WriteBytes(bytes, 8);
    case DxfValueInt16:
        // Widening through int64_t extends the sign, so the low bytes are the two's complement
        // form: -2 is written as FE FF.
        PutLittleEndian(bytes, uint64_t(int64_t(Utils::TextToInt(value))), 2);
        return WriteBytes(bytes, 2);
    case DxfValueInt32:
        PutLittleEndian(bytes, uint64_t(int64_t(Utils::TextToInt(value))), 4);
        return WriteBytes(bytes, 4);
    case DxfValueInt64: {
        // Stays 0 when no number can be read from the text. from_chars does not skip blanks by
        // itself, hence the loop before it.
        int64_t number = 0;
        const char* first = value;
        while (*first == ' ' || *first == '\t') ++first;
        std::from_chars(first, first + std::strlen(first), number);
        PutLittleEndian(bytes, uint64_t(number), 8);
        return WriteBytes(bytes, 8);
    }
    case DxfValueBool:
        bytes[0] = static_cast<unsigned char>(Utils::TextToInt(value) & 0xFF);
        return WriteBytes(bytes, 1);
    case DxfValueChunk: {
        const size_t n = std::strlen(value) / 2;
        if (n > 255) return false;  // one length byte cannot say more
        // One length byte and up to 255 data bytes; the data starts at index 1, and both go out in
        // a single write.
        unsigned char chunk[256];
        chunk[0] = static_cast<unsigned char>(n);
        for (size_t i = 0; i < n; ++i) chunk[i + 1] = Utils::Hextobyte(value + 2 * i, 2);
        return WriteBytes(chunk, n + 1);
    }
    case DxfValueNone: break;
    }
    return false;
}

bool DxfFile::WriteInt(int code, int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    return WritePair(code, text);
}

bool DxfFile::WriteHex(int code, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%X", value);
    return WritePair(code, text);
}

bool DxfFile::WriteReal(int code, double value, int precision) {
    // The largest double has 309 digits before the point, which leaves about 90 characters for the
    // sign, the point and the decimals. When FormatReal fails, nothing is written.
    char text[400];
    return Utils::FormatReal(text, sizeof(text), value, precision) && WritePair(code, text);
}
