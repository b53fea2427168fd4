/*
 * Serves lines, strings and byte runs from a window over the current data: the caller's memory, or
 * a 65536-byte block that Refill loads again and again. Lines and strings are first tried in
 * place; when the window holds no stop byte, or a line comes from memory, the pieces are gathered
 * in text_ instead. Both ways leave the result in line_ and lineLength_, and pos_ just past what
 * was taken. Loading a new block overwrites the old one, and with it any text handed out in place.
 */
#include "dxf_byte_reader.h"

#include <algorithm>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr size_t BlockSize = 1 << 16;

// One low-level read of at most size bytes; -1 on error.
long ReadHandle(int handle, unsigned char* out, size_t size) {
#if defined(_WIN32)
    return _read(handle, out, unsigned(size));
#else
    return long(read(handle, out, size));
#endif
}

// The index of the first stop byte in bytes, or their size when there is
// none (memchr: the C library's search, many bytes at a time).
size_t StopAt(std::span<const unsigned char> bytes, unsigned char stop) {
    // An empty span may have a null pointer, which memchr must not be given.
    if (bytes.empty()) return 0;
    const void* found = std::memchr(bytes.data(), stop, bytes.size());
    return found ? size_t(static_cast<const unsigned char*>(found) - bytes.data()) : bytes.size();
}

}  // namespace

// line_ starts at the single NUL in text_, so Text() is an empty string before any read; this
// relies on text_ being declared before line_.
DxfByteReader::DxfByteReader()
    : source_(NoSource),
      handle_(-1),
      stream_(nullptr),
      pos_(0),
      text_(1, '\0'),
      line_(text_.data()),
      lineLength_(0),
      failed_(false) {}

void DxfByteReader::OnHandle(int handle) {
    Detach();
    source_ = HandleSource;
    handle_ = handle;
}

void DxfByteReader::OnStream(FILE* stream) {
    Detach();
    source_ = StreamSource;
    stream_ = stream;
}

void DxfByteReader::OnMemory(std::span<const unsigned char> data) {
    Detach();
    source_ = MemorySource;
    window_ = data;
}

// Clears the sticky failure too, so a reader can be attached again; block_ keeps its storage for
// the next file.
void DxfByteReader::Detach() {
    source_ = NoSource;
    handle_ = -1;
    stream_ = nullptr;
    window_ = {};
    pos_ = 0;
    failed_ = false;
    text_.assign(1, '\0');
    line_ = text_.data();
    lineLength_ = 0;
}

// Call only when pos_ has reached the window's end, since unread bytes would be lost. Memory has
// no next block, so its end returns false without setting failed_.
bool DxfByteReader::Refill() {
    if (failed_) return false;
    if (source_ != HandleSource && source_ != StreamSource) return false;
    if (block_.size() != BlockSize) block_.resize(BlockSize);
    long n = 0;
    if (source_ == HandleSource) {
        n = ReadHandle(handle_, block_.data(), block_.size());
    } else {
        n = long(std::fread(block_.data(), 1, block_.size(), stream_));
        // A short count still delivers its bytes; an error counts only once nothing was read.
        if (n == 0 && std::ferror(stream_)) n = -1;
    }
    if (n < 0) failed_ = true;
    if (n <= 0) return false;
    window_ = std::span<const unsigned char>(block_).first(size_t(n));
    pos_ = 0;
    return true;
}

// On failure the bytes already copied stay in out and stay consumed.
bool DxfByteReader::ReadBytes(unsigned char* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        if (pos_ == window_.size() && !Refill()) return false;
        const auto take = window_.subspan(pos_, std::min(n - done, window_.size() - pos_));
        std::copy(take.begin(), take.end(), out + done);
        done += take.size();
        pos_ += take.size();
    }
    return true;
}

void DxfByteReader::StartText() { text_.clear(); }

void DxfByteReader::EndText() {
    text_.push_back('\0');
    line_ = text_.data();
    lineLength_ = text_.size() - 1;
}

bool DxfByteReader::TakeInPlace(unsigned char stop, bool line, size_t* consumed) {
    // A line is ended by writing over its LF, which only a block of our own
    // allows; a string's own NUL ends it wherever it lies.
    if (line && source_ != HandleSource && source_ != StreamSource) return false;
    const auto rest = window_.subspan(pos_);
    const size_t stopAt = StopAt(rest, stop);
    if (stopAt == rest.size()) return false;
    size_t length = stopAt;
    char* first = nullptr;
    if (line) {
        first = reinterpret_cast<char*>(block_.data()) + (window_.data() - block_.data()) + pos_;
        if (length > 0 && first[length - 1] == '\r') --length;
        // For "ab\r\n" the NUL replaces the CR at index 2, lineLength_ is 2 and consumed is 4.
        first[length] = '\0';
    }
    line_ = line ? first : reinterpret_cast<const char*>(rest.data());
    lineLength_ = length;
    const size_t taken = stopAt + 1;
    pos_ += taken;
    *consumed = taken;
    return true;
}

bool DxfByteReader::TakeUntil(unsigned char stop, size_t* consumed) {
    const auto rest = window_.subspan(pos_);
    const size_t taken = StopAt(rest, stop);
    text_.insert(text_.end(), rest.begin(), rest.begin() + long(taken));
    pos_ += taken;
    *consumed += taken;
    // Without a stop byte the window is used up, so the caller's loop refills and appends the next
    // piece.
    if (taken == rest.size()) return false;
    ++pos_;
    ++*consumed;
    return true;
}

bool DxfByteReader::ReadLine(size_t* consumed) {
    if (TakeInPlace('\n', true, consumed)) return true;
    StartText();
    size_t taken = 0;
    for (;;) {
        if (pos_ == window_.size() && !Refill()) {
            EndText();
            *consumed = taken;
            // A last line without a line end is a line; nothing at all is the end.
            return taken > 0 && !failed_;
        }
        if (TakeUntil('\n', &taken)) break;
    }
    // Checked only after joining, because the CR may end one block and the LF begin the next.
    if (!text_.empty() && text_.back() == '\r') text_.pop_back();
    EndText();
    *consumed = taken;
    return true;
}

bool DxfByteReader::ReadString() {
    size_t consumed = 0;
    if (TakeInPlace('\0', false, &consumed)) return true;
    StartText();
    size_t taken = 0;
    for (;;) {
        if (pos_ == window_.size() && !Refill()) {
            EndText();
            return false;
        }
        if (TakeUntil('\0', &taken)) break;
    }
    EndText();
    return true;
}
