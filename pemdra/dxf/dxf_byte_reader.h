// DxfByteReader: the one checked reader under every DXF parse. It hands
// out the bytes of a low-level file handle, a buffered stream or a block
// of memory as whole lines, NUL-ended strings and runs of exactly n bytes;
// a request the data cannot satisfy fails and nothing is read past the end
// of what was given. A line or string that lies whole in the block read
// from a file (or a string in memory) is handed out where it lies, ended
// in place; one that spans blocks is copied into a buffer of its own. A read error of the
// underlying file is sticky: every later request fails too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

#include "pemdra_api.h"

class PEMDRA_API DxfByteReader {
public:
    DxfByteReader();
    DxfByteReader(const DxfByteReader&) = delete;
    DxfByteReader& operator=(const DxfByteReader&) = delete;

    // Reading starts at the current position of the handle or stream, or
    // at the first byte of the memory, which must outlive the reading.
    void OnHandle(int handle);
    void OnStream(FILE* stream);
    void OnMemory(std::span<const unsigned char> data);
    // Forgets the source; the handle or stream is not closed here.
    void Detach();

    // Exactly n bytes into out; false when fewer are left.
    bool ReadBytes(unsigned char* out, size_t n);
    // The bytes up to the next LF, or up to the end of the data for a last
    // line without one, held whole however long, without the LF and one
    // CR before it. consumed receives the bytes taken from the data.
    // False at the end of the data.
    bool ReadLine(size_t* consumed);
    // The bytes up to the next NUL, which is read too; false when the
    // data ends first.
    bool ReadString();

    // The text of the last ReadLine or ReadString, NUL-terminated; valid
    // until the next request.
    const char* Text() const { return line_; }
    size_t TextLength() const { return lineLength_; }
    bool Failed() const { return failed_; }

private:
    enum Source { NoSource, HandleSource, StreamSource, MemorySource };

    // Moves the window to the next block of the file; false at the end.
    bool Refill();
    // Appends to the text the window's bytes from pos_ up to the first
    // stop byte; true when the stop byte was found (and passed).
    bool TakeUntil(unsigned char stop, size_t* consumed);
    void StartText();
    void EndText();
    // The text as the bytes from pos_ to the first stop byte of the
    // window, where they lie: true when the window holds a stop byte and
    // the text may be ended there.
    bool TakeInPlace(unsigned char stop, bool line, size_t* consumed);

    Source source_;
    int handle_;
    FILE* stream_;
    std::vector<unsigned char> block_;
    std::span<const unsigned char> window_;
    size_t pos_;
    std::vector<char> text_;
    const char* line_;  // the last text: in text_ or in the data
    size_t lineLength_;
    bool failed_;
};
