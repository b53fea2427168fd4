// VrmlScanner: the checked reader over a normalised VRML text (vrml_text.h).
// It keeps the scan position and never moves it past the terminating NUL;
// its tokens are words, quoted strings and numbers, separated by blanks
// and commas. A token that breaks the grammar fails the read: the first
// failure is sticky, with a one-line reason that says where, until the
// node factory takes it to leave the broken node out and read on past it.
// The scanner counts the braces it has passed, so that a broken node's
// body can be passed over to its closing brace, and holds the memory
// budget of the read, whose refusal no one takes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class OCString;
class VrmlNode;
class VrmlScanner;

// Makes the node whose keyword (or DEF, USE, prototype name) the caller has
// read, reading its body from the scanner. Null when there is none: with
// the scanner failed when the read must stop, otherwise the node was left
// out and the scanner stands past it.
class VrmlNodeFactory {
public:
    virtual ~VrmlNodeFactory() = default;
    virtual VrmlNode* CreateNode(OCString& word, VrmlScanner& scanner) = 0;
    // A ROUTE, PROTO or EXTERNPROTO statement met inside a node's body,
    // read and kept by the factory; false with the scanner failed when the
    // read must stop.
    virtual bool ReadStatement(OCString& word, VrmlScanner& scanner) = 0;
    // Around the body of a prototype, a naming scope of its own.
    virtual void EnterScope() {}
    virtual void LeaveScope() {}
    // Takes a node that a field given again lets go, leaving the holder
    // empty: a USE read before may name it, so it is kept while the tree
    // is. (The base deletes it.)
    virtual void Retire(std::unique_ptr<VrmlNode>& node);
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
    // The braces passed so far: the '{' less the '}', outside strings.
    int64_t BraceDepth() const { return braceDepth; }
    // Passes over the text, strings whole, until the braces passed close
    // back to depth (past the '}' that does it) or the text ends; then the
    // separators. Nothing moves at depth or below.
    void SkipToDepth(int64_t depth);
    // A place in the text to come back to, with the braces passed there.
    struct Mark {
        size_t position;
        int64_t braceDepth;
    };
    Mark Marked() const { return {position, braceDepth}; }
    // Back to a place marked before, to pass over what lies after it.
    void Return(const Mark& mark) {
        position = mark.position;
        braceDepth = mark.braceDepth;
    }
    // Passes over the group that opens at the position, '{' or '[', to its
    // closing brace or bracket (strings whole; the end of the text when it
    // does not close); then the separators.
    void SkipGroup();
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
    // TRUE, FALSE (in any case: "true" is what its writer meant) or an
    // integer (non-zero is true).
    bool ReadBool(uint8_t* out);
    // A bracketed list "[ ... ]" passed over, the position on its '['.
    bool SkipBracketList();

    // Fails the read with why (and where), unless it has failed already.
    // Always false, so that a reader can return it.
    bool Fail(const std::string& why);
    bool Failed() const { return failed; }
    const std::string& Reason() const { return reason; }
    // The reason of a failure the caller reads on past, the failure
    // cleared; a refused budget stays failed.
    std::string TakeFailure();

    // The memory the read may build, in bytes; no bound until it is set.
    void SetMemoryBudget(uint64_t bytes) { memoryLeft = bytes; }
    uint64_t MemoryLeft() const { return memoryLeft; }
    // Counts bytes about to be built against the budget: true when they
    // fit; otherwise the read fails for good, saying so.
    bool Charge(uint64_t bytes);
    bool Refused() const { return refused; }

    // The node whose keyword word the caller has read, made by the factory
    // one level deeper than the node around it; null when there is none
    // (the scanner failed when the read must stop; see VrmlNodeFactory).
    VrmlNode* ReadNestedNode(OCString& word);
    // A statement inside a node's body, read by the factory one level
    // deeper; false with the scanner failed.
    bool ReadStatement(OCString& word);
    // A node a field lets go, handed to the factory (see VrmlNodeFactory);
    // the holder is left empty.
    void Retire(std::unique_ptr<VrmlNode>& node);

    // The factory for node-valued fields, null while none is set.
    VrmlNodeFactory* factory = nullptr;
    // Node bodies open inside one another, held under MaxNodeDepth by the
    // factory.
    int32_t nodeDepth = 0;
    static constexpr int32_t MaxNodeDepth = 200;

private:
    // The end of the number token at the position: up to a blank, ',',
    // '[', ']', '{', '}' or the end. The position does not move.
    size_t NumberEnd() const;
    // Fails the read at the number token from start to end.
    bool FailToken(size_t start, size_t end, const char* empty, const char* wrong);
    // Moves to at (not before the position), counting the braces passed.
    void PassTo(size_t at);
    // Passes over the text from at, strings whole and braces counted, until
    // the open groups closed by close ('}' or ']') have closed, or the text
    // ends; then the separators.
    void PassGroups(size_t at, char close, int64_t open);
    // The end of the string that opens at at; the end of the text when it
    // does not close.
    size_t StringEnd(size_t at) const;

    const char* text;
    size_t length;
    size_t position = 0;
    int32_t version;
    int64_t braceDepth = 0;
    bool failed = false;
    bool refused = false;
    std::string reason;
    uint64_t memoryLeft = UINT64_MAX;
};
