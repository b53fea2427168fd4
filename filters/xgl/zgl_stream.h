// ZglStream: the text of an XGL file, read whole. A path whose extension
// is ".zgl" (in any case) holds the text as a zlib stream (two-byte header,
// deflate data, Adler-32 trailer), which zlib inflates and checks to its
// end; any other path holds the text as it stands. A file that cannot be
// read, a gzip file named .zgl, a stream that is damaged or ends early all
// fail with a one-line reason.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ZglStream {
public:
    // Called with the share of the file read, 0 to 1.
    using Progress = std::function<void(double)>;

    // True when the path names a compressed file.
    static bool IsCompressedPath(const char* path);

    // The whole text of the file into text; false with Reason().
    bool ReadFile(const char* path, std::string* text, const Progress& progress);
    // The text of bytes held in memory, compressed or plain.
    bool ReadBytes(const uint8_t* data, size_t size, bool compressed, std::string* text);

    const std::string& Reason() const { return reason; }

private:
    bool Inflate(const uint8_t* data, size_t size, std::string* text);
    bool Fail(const std::string& why);

    std::string reason;
};
