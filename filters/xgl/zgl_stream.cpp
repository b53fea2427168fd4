#include "zgl_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "filter_memory_budget.h"

namespace {

constexpr size_t ChunkSize = 16384;

bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? char(*a - 'A' + 'a') : *a;
        if (x != *b) return false;
    }
    return *a == *b;
}

}  // namespace

ZglStream::ZglStream() : budget(FilterMemoryBudget()) {}

bool ZglStream::IsCompressedPath(const char* path) {
    if (!path) return false;
    const char* dot = std::strrchr(path, '.');
    return dot && EqualNoCase(dot, ".zgl");
}

bool ZglStream::Fail(const std::string& why) {
    if (reason.empty()) reason = why;
    return false;
}

std::string ZglStream::BudgetText() const {
    return "the import's memory budget of " + std::to_string(BudgetMegabytes(budget)) + " MB";
}

bool XglText::Reserve(size_t n, size_t limit) {
    if (capacity - size >= n) return true;
    if (n > SIZE_MAX - size) return false;
    size_t grown = capacity > SIZE_MAX / 2 ? SIZE_MAX : capacity + capacity / 2;
    if (grown > limit) grown = limit;
    if (grown < size + n) grown = size + n;
    char* moved = static_cast<char*>(std::realloc(data, grown));
    if (!moved) return false;
    data = moved;
    capacity = grown;
    return true;
}

bool ZglStream::ReadFile(const char* path, XglText* text, const Progress& progress) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return Fail("the file cannot be opened");
    const bool compressed = IsCompressedPath(path);
    // A plain file is read straight into the text, a compressed one into a
    // buffer of its own.
    XglText data;
    XglText* into = compressed ? &data : text;
    into->Clear();
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok && uint64_t(size) > budget) {
        std::fclose(file);
        return Fail("the file is larger than " + BudgetText());
    }
    if (ok && !into->Reserve(size_t(size))) {
        std::fclose(file);
        return Fail("out of memory");
    }
    if (ok) {
        // In slices, so that a large file reports its progress.
        size_t done = 0;
        while (ok && done < size_t(size)) {
            size_t n = size_t(size) - done < (size_t(1) << 22) ? size_t(size) - done : size_t(1) << 22;
            ok = std::fread(into->End(), 1, n, file) == n;
            into->Extend(n);
            done += n;
            if (progress) progress(double(done) / double(size));
        }
    }
    std::fclose(file);
    if (!ok) return Fail("the file cannot be read");
    if (!compressed) return true;
    const std::string_view bytes = data.View();
    return ReadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true, text);
}

bool ZglStream::ReadBytes(const uint8_t* data, size_t size, bool compressed, XglText* text) {
    text->Clear();
    // The bytes are held while their text is made from them.
    if (uint64_t(size) > budget) return Fail("the file is larger than " + BudgetText());
    if (!compressed) {
        if (!text->Reserve(size)) return Fail("out of memory");
        if (size > 0) std::memcpy(text->End(), data, size);
        text->Extend(size);
        return true;
    }
    if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B)
        return Fail("the file is gzip-compressed, not a zlib stream: Maybe a .gz archive. Try to decompact first");
    const uint64_t left = budget - size;
    return Inflate(data, size, text, left < SIZE_MAX ? size_t(left) : SIZE_MAX);
}

bool ZglStream::Inflate(const uint8_t* data, size_t size, XglText* text, size_t limit) {
    // First the text's length, counted through a small buffer, so that a
    // stream that inflates past the limit is refused before its text takes
    // any memory; then the text, into one block of that length.
    size_t length = 0;
    if (!InflatePass(data, size, nullptr, limit, &length)) return false;
    if (!text->Reserve(length, length)) return Fail("out of memory");
    return InflatePass(data, size, text, length, &length);
}

bool ZglStream::InflatePass(const uint8_t* data, size_t size, XglText* text, size_t limit, size_t* length) {
    z_stream z{};
    // The zlib format: header, deflate data and the Adler-32 of the text,
    // which inflate compares itself before it answers the stream's end.
    if (inflateInit2(&z, 15) != Z_OK) return Fail("the decompressor cannot start");
    z.next_in = const_cast<Bytef*>(data);
    Bytef scratch[ChunkSize];
    size_t total = 0;
    size_t left = size;
    int status = Z_OK;
    bool over = false;
    while (status == Z_OK) {
        if (z.avail_in == 0 && left > 0) {
            uInt n = left < ChunkSize ? uInt(left) : uInt(ChunkSize);
            z.avail_in = n;
            left -= n;
        }
        if (z.avail_in == 0) break;  // the file ends inside the stream
        // Into the text while it has room; past it (and when only
        // counting) into the scratch buffer, whose bytes are counted.
        const bool intoText = text && text->Room() > 0;
        const uInt room = intoText ? uInt(std::min<size_t>(text->Room(), size_t(1) << 30)) : uInt(ChunkSize);
        z.next_out = intoText ? reinterpret_cast<Bytef*>(text->End()) : scratch;
        z.avail_out = room;
        status = inflate(&z, Z_NO_FLUSH);
        const size_t produced = room - z.avail_out;
        if (intoText) text->Extend(produced);
        total += produced;
        if (total > limit) {
            over = true;
            break;
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0 && left > 0) status = Z_OK;
    }
    *length = total;
    const uLong consumed = z.total_in;
    const char* message = z.msg;
    const std::string damage = message ? message : "inflate failed";
    inflateEnd(&z);
    if (over)
        return Fail("the text inflates past " + BudgetText() + ", after " + std::to_string(consumed) +
                    " compressed bytes");
    if (status == Z_STREAM_END) return true;
    if (status == Z_OK || status == Z_BUF_ERROR)
        return Fail("the compressed stream ends early, after " + std::to_string(consumed) + " bytes");
    return Fail("the compressed stream is damaged at byte " + std::to_string(consumed) + ": " + damage);
}
