// ZglStream: the text of an XGL file, read whole. A path whose extension
// is ".zgl" (in any case) holds the text as a zlib stream (two-byte header,
// deflate data, Adler-32 trailer), which zlib inflates and checks to its
// end; any other path holds the text as it stands. The file and its text
// are held within the import's memory budget: a file larger than it, or a
// stream that inflates past it, fails before its text takes any memory. A file that cannot be read, a gzip file named .zgl, a
// stream that is damaged or ends early all fail with a one-line reason.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

// The text of a file: one block of the C heap, which grows by realloc (on
// large blocks the system moves pages rather than bytes) and is never
// filled beforehand, so that each page of it is touched once.
class XglText {
public:
    XglText() = default;
    XglText(const XglText&) = delete;
    XglText& operator=(const XglText&) = delete;
    ~XglText() { std::free(data); }

    std::string_view View() const { return {data, size}; }
    // Room for at least n more bytes after the text, and for no more than
    // limit bytes in all when that is enough; false when there is no
    // memory for it.
    bool Reserve(size_t n, size_t limit = SIZE_MAX);
    char* End() { return data + size; }
    size_t Room() const { return capacity - size; }
    size_t Capacity() const { return capacity; }
    // The next n bytes of the room belong to the text.
    void Extend(size_t n) { size += n; }
    void Clear() { size = 0; }

private:
    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
};

class ZglStream {
public:
    // Called with the share of the file read, 0 to 1.
    using Progress = std::function<void(double)>;

    // Within the machine's memory budget for an import, or within budget
    // bytes.
    ZglStream();
    explicit ZglStream(uint64_t budget) : budget(budget) {}

    // True when the path names a compressed file.
    static bool IsCompressedPath(const char* path);

    // The whole text of the file into text; false with Reason().
    bool ReadFile(const char* path, XglText* text, const Progress& progress);
    // The text of bytes held in memory, compressed or plain.
    bool ReadBytes(const uint8_t* data, size_t size, bool compressed, XglText* text);

    const std::string& Reason() const { return reason; }

private:
    // The text inflated into at most limit bytes.
    bool Inflate(const uint8_t* data, size_t size, XglText* text, size_t limit);
    // One pass of inflate over the whole stream, its text into text's
    // room, or only counted when text is null; its length into *length.
    // False past limit bytes of text, and for a damaged stream or one that
    // ends early.
    bool InflatePass(const uint8_t* data, size_t size, XglText* text, size_t limit, size_t* length);
    bool Fail(const std::string& why);
    std::string BudgetText() const;

    uint64_t budget;
    std::string reason;
};
