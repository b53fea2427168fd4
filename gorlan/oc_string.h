// OCString: a heap string that knows the difference between "never
// assigned" (no buffer) and "assigned the empty text" (a 32-byte buffer
// holding the terminator). A never-assigned string equals nothing. A
// string may also read a text that lives as long as the program (a
// literal) where it lies, without a block of its own (capacity 0): many
// records then share one default text, and a string makes its own block
// at its first change; such a text is never written through the buffer.
// An assignment or append whose block cannot be had leaves the string as
// it was; a copy or slice that cannot get its block is never assigned.
#pragma once

#include <cstdint>

#include "oc_object.h"

class GORLAN_API OCString : public OCObject {
public:
    int32_t capacity;  // bytes allocated: 0 or a multiple of 32
    int32_t length;    // characters, without the terminator
    char* buffer;      // NUL-terminated text, null until first assigned

    OCString();
    OCString(const OCString& other);
    ~OCString() override;

    int GetLength() const { return length; }
    operator char*() const { return buffer; }
    operator const char*() const { return buffer; }

    OCString& operator=(char c);
    OCString& operator=(const char* s);
    OCString& operator=(const OCString& s);
    // Reads text, which must live as long as the program, where it lies.
    void ShareStatic(const char* text);

    int operator==(const char* s) const;
    int operator==(const OCString& s) const;
    int operator!=(const char* s) const;
    int operator!=(const OCString& s) const;

    OCString& operator+=(char c);
    OCString& operator+=(const char* s);
    OCString& operator+=(const OCString& s);

    int Find(char c, int start = 0) const;
    int Find(const char* s, int start = 0) const;
    int ReverseFind(char c) const;

    OCString& TrimLeft();
    OCString& TrimRight();

    OCString Left(int n) const;
    OCString Right(int n) const;

    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    // printf-style; the result is cut to 1023 characters.
    void Format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

private:
    bool DoRealloc(int64_t n);
    void Assign(const char* text, int64_t n);
};
