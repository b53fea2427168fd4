// OCString: a heap string grown and shrunk with realloc in 32-byte steps.
// A string that was never assigned has no buffer and equals nothing; one
// assigned the empty text has a 32-byte buffer holding the terminator.
#include "oc_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oc_heap.h"

namespace {

// ASCII lower case, independent of the C locale.
int LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

const char kEmpty[] = "";

// The largest capacity, a multiple of 32, that an int32 can count.
constexpr int64_t kMostBytes = INT32_MAX - 31;

}  // namespace

OCString::OCString() : capacity(0), length(0), buffer(nullptr) {}

// The copy has its own buffer of the same capacity (a trimmed string keeps
// its larger block), or reads the same shared text; a copy of an
// unassigned string, or one whose block cannot be had, is unassigned.
OCString::OCString(const OCString& other) : OCObject(), capacity(0), length(0), buffer(nullptr)
{
    if (other.buffer != nullptr && other.capacity == 0) {
        ShareStatic(other.buffer);
        return;
    }
    if (other.buffer == nullptr || !DoRealloc(other.capacity))
        return;
    length = other.length;
    std::memcpy(buffer, other.buffer, length);
    buffer[length] = '\0';
}

OCString::~OCString()
{
    if (capacity > 0)
        std::free(buffer);
}

void OCString::ShareStatic(const char* text)
{
    if (text == nullptr)
        return;
    if (capacity > 0)
        std::free(buffer);
    buffer = const_cast<char*>(text);
    capacity = 0;
    length = static_cast<int32_t>(std::strlen(text));
}

// Sets the allocation to n bytes raised to the next multiple of 32. False,
// with the buffer as it was, when a new or larger block cannot be had; a
// smaller block that cannot be had leaves the larger one, which still holds
// the text.
bool OCString::DoRealloc(int64_t n)
{
    if (n > kMostBytes)
        return false;
    int32_t newCapacity = n <= 0 ? 0 : static_cast<int32_t>((n + 31) / 32 * 32);
    if (buffer != nullptr && capacity == 0) {
        // A shared text: a block of its own, holding as much of the text as
        // it can.
        char* block = newCapacity == 0 ? nullptr : static_cast<char*>(OCHeap::MallocArray(newCapacity, 1));
        if (newCapacity != 0 && block == nullptr)
            return false;
        if (block != nullptr) {
            length = length < newCapacity ? length : newCapacity - 1;
            std::memcpy(block, buffer, length);
            block[length] = '\0';
        }
        buffer = block;
        capacity = newCapacity;
        return true;
    }
    if (buffer == nullptr) {
        if (newCapacity == 0)
            return true;
        void* block = OCHeap::MallocArray(newCapacity, 1);
        if (block == nullptr)
            return false;
        buffer = static_cast<char*>(block);
        capacity = newCapacity;
        return true;
    }
    if (newCapacity == capacity)
        return true;
    if (newCapacity == 0) {
        std::free(buffer);
        buffer = nullptr;
        capacity = 0;
        return true;
    }
    void* block = OCHeap::ReallocArray(buffer, newCapacity, 1);
    if (block == nullptr)
        return newCapacity < capacity;
    buffer = static_cast<char*>(block);
    capacity = newCapacity;
    return true;
}

// Makes the text the n characters at `text`. Text from outside gets its
// block first, so that a refused block leaves the old text. Text inside
// this string's own buffer (trims, self-assignment) fits where it is: it is
// moved to the start, then the block is shrunk around it.
void OCString::Assign(const char* text, int64_t n)
{
    bool inside = buffer != nullptr && text >= buffer && text < buffer + capacity;
    if (!inside && !DoRealloc(n + 1))
        return;
    if (n > 0)
        std::memmove(buffer, text, n);
    length = static_cast<int32_t>(n);
    buffer[length] = '\0';
    if (inside)
        DoRealloc(length + 1);
}

OCString& OCString::operator=(char c)
{
    if (!DoRealloc(2))
        return *this;
    buffer[0] = c;
    buffer[1] = '\0';
    length = 1;
    return *this;
}

OCString& OCString::operator=(const char* s)
{
    if (s != nullptr)
        Assign(s, static_cast<int64_t>(std::strlen(s)));
    return *this;
}

OCString& OCString::operator=(const OCString& s)
{
    if (s.buffer != nullptr)
        Assign(s.buffer, s.length);
    else
        Assign(kEmpty, 0);
    return *this;
}

int OCString::operator==(const char* s) const
{
    if (buffer == nullptr || s == nullptr)
        return 0;
    return std::strcmp(buffer, s) == 0 ? 1 : 0;
}

int OCString::operator==(const OCString& s) const
{
    if (buffer == nullptr || s.buffer == nullptr)
        return 0;
    return std::strcmp(buffer, s.buffer) == 0 ? 1 : 0;
}

int OCString::operator!=(const char* s) const
{
    return *this == s ? 0 : 1;
}

int OCString::operator!=(const OCString& s) const
{
    return *this == s ? 0 : 1;
}

OCString& OCString::operator+=(char c)
{
    if (!DoRealloc(static_cast<int64_t>(length) + 2))
        return *this;
    buffer[length] = c;
    ++length;
    buffer[length] = '\0';
    return *this;
}

// Appends n characters; the source may be this string's own text, so its
// place is kept as an offset across the reallocation.
OCString& OCString::operator+=(const char* s)
{
    if (s == nullptr)
        return *this;
    int64_t n = static_cast<int64_t>(std::strlen(s));
    bool inside = buffer != nullptr && s >= buffer && s < buffer + capacity;
    std::ptrdiff_t offset = inside ? s - buffer : 0;
    if (!DoRealloc(length + n + 1))
        return *this;
    const char* source = inside ? buffer + offset : s;
    if (n > 0)
        std::memmove(buffer + length, source, n);
    length += static_cast<int32_t>(n);
    buffer[length] = '\0';
    return *this;
}

OCString& OCString::operator+=(const OCString& s)
{
    return *this += (s.buffer != nullptr ? static_cast<const char*>(s.buffer) : kEmpty);
}

int OCString::Find(char c, int start) const
{
    if (start < 0)
        start = 0;
    if (buffer == nullptr || start >= length)
        return -1;
    const void* hit = std::memchr(buffer + start, c, length - start);
    return hit != nullptr ? static_cast<int>(static_cast<const char*>(hit) - buffer) : -1;
}

int OCString::Find(const char* s, int start) const
{
    if (start < 0)
        start = 0;
    if (buffer == nullptr || s == nullptr || start >= length)
        return -1;
    const char* hit = std::strstr(buffer + start, s);
    return hit != nullptr ? static_cast<int>(hit - buffer) : -1;
}

int OCString::ReverseFind(char c) const
{
    if (buffer == nullptr)
        return -1;
    for (int i = length - 1; i >= 0; --i)
        if (buffer[i] == c)
            return i;
    return -1;
}

// Only the space character counts; tabs and other blanks stay.
OCString& OCString::TrimLeft()
{
    if (buffer == nullptr)
        return *this;
    int first = 0;
    while (first < length && buffer[first] == ' ')
        ++first;
    if (first > 0)
        Assign(buffer + first, length - first);
    return *this;
}

// Overwrites trailing spaces with terminators and keeps the allocation.
OCString& OCString::TrimRight()
{
    if (buffer == nullptr)
        return *this;
    // A shared text is never written: the string takes its own block first.
    if (capacity == 0 && length > 0 && buffer[length - 1] == ' ' && !DoRealloc(length + 1))
        return *this;
    for (int i = length - 1; i >= 0 && buffer[i] == ' '; --i)
        buffer[i] = '\0';
    length = static_cast<int>(std::strlen(buffer));
    return *this;
}

OCString OCString::Left(int n) const
{
    if (n < 0)
        n = 0;
    if (n > length)
        n = length;
    OCString result;
    result.Assign(buffer != nullptr ? buffer : kEmpty, n);
    return result;
}

OCString OCString::Right(int n) const
{
    if (n < 0)
        n = 0;
    if (n > length)
        n = length;
    OCString result;
    result.Assign(buffer != nullptr ? buffer + (length - n) : kEmpty, n);
    return result;
}

// Compare is the same case-insensitive comparison as CompareNoCase.
int OCString::Compare(const char* s) const
{
    return CompareNoCase(s);
}

// Byte by byte, with A to Z taken as lower case; an unassigned string (and
// a null argument) count as the empty text.
int OCString::CompareNoCase(const char* s) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(buffer != nullptr ? buffer : kEmpty);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s != nullptr ? s : kEmpty);
    for (;; ++a, ++b) {
        int ca = LowerAscii(*a);
        int cb = LowerAscii(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// Formats into a 1024-byte work buffer: longer output is cut to its first
// 1023 characters. The terminator is forced in place in case the C
// runtime's vsnprintf leaves a full buffer unterminated.
void OCString::Format(const char* format, ...)
{
    if (format == nullptr)
        return;
    char work[1024];
    work[0] = '\0';
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(work, sizeof work, format, args);
    va_end(args);
    work[sizeof work - 1] = '\0';
    int n = written < 0 ? static_cast<int>(std::strlen(work)) : written;
    if (n > static_cast<int>(sizeof work) - 1)
        n = static_cast<int>(sizeof work) - 1;
    Assign(work, n);
}
