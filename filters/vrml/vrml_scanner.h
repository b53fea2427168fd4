// VrmlScanner: the checked reader over a normalised VRML text (vrml_text.h).
// It keeps the scan position and never moves it past the terminating NUL;
// its tokens are words, quoted strings and numbers, separated by blanks
// and commas. A token that breaks the grammar fails the read: the first
// failure is sticky, with a one-line reason that says where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class OCString;
class VrmlNode;
class VrmlScanner;

// Makes the node whose keyword (or DEF, USE, prototype name) the caller has
// read, reading its body from the scanner; null with the scanner failed
// when there is none.
class VrmlNodeFactory {
public:
    virtual ~VrmlNodeFactory() = default;
    virtual VrmlNode* CreateNode(OCString& word, VrmlScanner& scanner) = 0;
    // Around the body of a prototype, a naming scope of its own.
    virtual void EnterScope() {}
    virtual void LeaveScope() {}
};

class VrmlScanner {
public:
    // text: NUL-terminated, length characters before the NUL.
    VrmlScanner(const char* text, size_t length, int32_t version);

    int32_t Version() const { return version; }
    char Current() const { return text[position]; }
    bool AtEnd() const { return position >= length; }
    size_t Position() const { return position; }
    size_t Length() const { return length; }
    // The text from the position on.
    const char* Here() const { return text + position; }
    // Whether the text at the position begins with prefix.
    bool LooksAt(const char* prefix) const;

    // Blanks passed over.
    // The scans run on a local position: a store through the text could
    // otherwise be taken to change the member at every step.
    void SkipBlanks() {
        size_t at = position;
        while (at < length && text[at] == ' ') ++at;
        position = at;
    }
    // The position set to at, never past the end: for a reader that went
    // over the text on its own.
    void MoveTo(size_t at) { position = at < length ? at : length; }
    // n characters passed over, never past the end, then blanks.
    void Advance(size_t n);
    // Blanks, then any run of commas and blanks.
    void SkipSeparators() {
        size_t at = position;
        while (at < length && (text[at] == ' ' || text[at] == ',')) ++at;
        position = at;
    }

    // A bare word (up to a blank, ',', '|', '[', ']', '{', '}') or a quoted
    // string without its quotes, \" and \\ read as " and \; then the
    // separators. Always true for a bare word (maybe empty); false for a
    // string that the text ends inside.
    bool ReadWord(OCString& out);
    // The same token passed over without a copy: where it starts in the
    // text and how many characters it has (a string's with its quotes).
    bool PassWord(const char** start, size_t* count);
    // A bare word that also ends at any character of stops; then the
    // separators.
    void ReadBareWord(OCString& out, const char* stops);
    // A real number: sign, digits, point, exponent as VRML writes them.
    bool ReadFloat(double* out);
    // An integer: decimal, 0x hexadecimal or 0 octal, signed; hexadecimal
    // values take all 32 bits (0xFFFFFFFF is -1).
    bool ReadInt(int32_t* out);
    // TRUE, FALSE or an integer (non-zero is true).
    bool ReadBool(uint8_t* out);
    // A bracketed list "[ ... ]" passed over, the position on its '['.
    bool SkipBracketList();

    // Fails the read with why (and where), unless it has failed already.
    // Always false, so that a reader can return it.
    bool Fail(const std::string& why);
    bool Failed() const { return failed; }
    const std::string& Reason() const { return reason; }

    // The node whose keyword word the caller has read, made by the factory
    // one level deeper than the node around it; null with the read failed
    // (no factory, nesting past MaxNodeDepth, or a node that cannot be read).
    VrmlNode* ReadNestedNode(OCString& word);

    // The factory for node-valued fields, null while none is set.
    VrmlNodeFactory* factory = nullptr;
    // Node bodies open inside one another, held under MaxNodeDepth.
    int32_t nodeDepth = 0;
    static constexpr int32_t MaxNodeDepth = 200;

private:
    // The end of the number token at the position: up to a blank, ',',
    // '[', ']', '{', '}' or the end. The position does not move.
    size_t NumberEnd() const;
    // Fails the read at the number token from start to end.
    bool FailToken(size_t start, size_t end, const char* empty, const char* wrong);

    const char* text;
    size_t length;
    size_t position = 0;
    int32_t version;
    bool failed = false;
    std::string reason;
};
