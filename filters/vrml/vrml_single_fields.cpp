/*
 * Reads and copies the fields that hold one value. Each Parse first tries an IS clause; when there
 * is one, no value is read from the text, and the parser's BindField later fills the field from
 * the prototype's interface. Otherwise the value comes from the scanner, and false means that the
 * scanner has failed. Each CopyFrom takes isName along with the value, so that a copied prototype
 * body can still be bound. The ReadValue functions read bare numbers with no IS clause, for
 * callers that supply their own storage.
 */
#include "vrml_single_fields.h"

#include <string>

#include "vrml_node.h"

namespace {

// Stops at the first number that cannot be read, with the earlier ones already written, so the
// caller passes a scratch array.
bool ReadFloats(VrmlScanner& scanner, double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!scanner.ReadFloat(&v[i])) return false;
    return true;
}

}  // namespace

bool SFBitMask::Parse(VrmlScanner& scanner) {
    // The bits are gathered with |=, so a field given twice must start from zero or it would keep
    // the bits of its first mask.
    value = 0;
    if (ParseIsClause(scanner)) return !scanner.Failed();
    bool parenthesised = scanner.Current() == '(';
    if (parenthesised) scanner.Advance(1);
    // Names end at '(' and ')' too, so that "BOTTOM)" is the name and its
    // parenthesis; every turn consumes a name or ends the mask, and a mask
    // that the text ends inside fails instead of reading on.
    OCString name;
    for (;;) {
        scanner.ReadBareWord(name, "()");
        // An empty name also catches "()", where the word ends at the parenthesis before it has a
        // character.
        if (name.GetLength() == 0) return scanner.Fail("a name of a bit mask is missing");
        // A name in no entry adds no bit (a mask a file declares itself has
        // no table).
        int32_t bit = 0;
        // The bit goes through a local so that a name's entry is added to the mask and does not
        // replace the bits found before it.
        if (table.Find(name, &bit)) value |= bit;
        if (scanner.Current() == '|') scanner.Advance(1);
        if (!parenthesised) return true;
        if (scanner.Current() == ')') {
            scanner.Advance(1);
            // Leaves the scanner at the next token, because callers look at Current() directly, as
            // the test for '(' above does.
            scanner.SkipSeparators();
            return true;
        }
        if (scanner.AtEnd()) return scanner.Fail("a bit mask is not closed before the end of the text");
    }
}

// The name table is not copied: the target goes on using its own.
void SFBitMask::CopyFrom(const SFBitMask& source) {
    value = source.value;
    isName = source.isName;
}

bool SFBool::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    return scanner.ReadBool(&value);
}

void SFBool::CopyFrom(const SFBool& source) {
    value = source.value;
    isName = source.isName;
}

// The parts are read in order and the first failure ends the read, so out may be partly filled
// when this returns false.
bool SFColor::ReadValue(VrmlScanner& scanner, VrmlRgb* out) {
    return scanner.ReadFloat(&out->r) && scanner.ReadFloat(&out->g) && scanner.ReadFloat(&out->b);
}

bool SFColor::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    // Read into a local first, so that a colour broken off after one or two numbers leaves the
    // field's earlier value whole.
    VrmlRgb v;
    if (!ReadValue(scanner, &v)) return false;
    r = v.r, g = v.g, b = v.b;
    return true;
}

void SFColor::CopyFrom(const SFColor& source) {
    r = source.r, g = source.g, b = source.b;
    isName = source.isName;
}

bool SFEnum::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    OCString name;
    if (!scanner.ReadWord(name)) return false;
    if (name.GetLength() == 0) return scanner.Fail("a name of an enumeration is missing");
    // A name in no entry gives -1 (an enumeration a file declares itself
    // has no table).
    value = -1;
    // The result of Find is not needed, since value already holds -1 for a name without an entry.
    // An unknown name is therefore no failure, and users of the field must expect -1.
    table.Find(name, &value);
    return true;
}

void SFEnum::CopyFrom(const SFEnum& source) {
    value = source.value;
    isName = source.isName;
}

bool SFFloat::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    return scanner.ReadFloat(&value);
}

void SFFloat::CopyFrom(const SFFloat& source) {
    value = source.value;
    isName = source.isName;
}

bool SFImage::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    int32_t w = 0, h = 0, c = 0;
    if (!scanner.ReadInt(&w) || !scanner.ReadInt(&h) || !scanner.ReadInt(&c)) return false;
    // Must come before the casts below: as an unsigned number, -1 would be an enormous size.
    if (w < 0 || h < 0 || c < 0) return scanner.Fail("an image has a negative size");
    // Every pixel value takes at least one character and one separator, so
    // an image cannot have more pixels than half the text left: a size the
    // text cannot hold is refused before anything is allocated, and the
    // 64-bit product cannot overflow.
    uint64_t count = uint64_t(w) * uint64_t(h);
    // The + 1 allows for a last value with no separator after it. With the 7 characters "0 1 2 3"
    // left, (7 + 1) / 2 = 4 and a 2 by 2 image passes; with 6 left the limit is 3 and it is
    // refused.
    if (count > (scanner.Length() - scanner.Position() + 1) / 2)
        return scanner.Fail("an image declares more pixels than the text holds");
    // Bounds the bytes to be allocated, and holds for component counts that are not stored as
    // well.
    if (count * uint64_t(c) > uint64_t(INT32_MAX)) return scanner.Fail("an image is too large");
    std::vector<uint8_t> bytes;
    if (c == 0) count = 0;  // no components: no pixel values follow
    // With more than 4 components the pixel values are still read, so that the scanner ends up
    // after the image, but they are dropped. The pixels are then empty while width, height and
    // components keep the declared numbers, so a user must check the pixels before indexing them.
    bool stored = c >= 1 && c <= 4;
    if (stored) bytes.resize(size_t(count) * size_t(c));
    for (uint64_t i = 0; i < count; ++i) {
        int32_t p = 0;
        if (!scanner.ReadInt(&p)) return false;
        if (!stored) continue;
        uint32_t bits = uint32_t(p);
        // The highest byte in use is the first component. With c = 3 the value 0xFF8000 is shifted
        // by 16, 8 and 0 and gives FF, 80, 00. The unsigned copy keeps the shift free of sign
        // bits.
        for (int k = 0; k < c; ++k) bytes[size_t(i) * size_t(c) + size_t(k)] = uint8_t(bits >> (8 * (c - 1 - k)));
    }
    width = w, height = h, components = c;
    // The field changes only after every value was read; the swap hands the new bytes over without
    // copying, and the old ones go when the function returns.
    pixels.swap(bytes);
    return true;
}

void SFImage::CopyFrom(const SFImage& source) {
    width = source.width, height = source.height, components = source.components;
    pixels = source.pixels;
    isName = source.isName;
}

bool SFInt32::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    return scanner.ReadInt(&value);
}

void SFInt32::CopyFrom(const SFInt32& source) {
    value = source.value;
    isName = source.isName;
}

bool SFMatrix::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    double v[16];
    if (!ReadFloats(scanner, v, 16)) return false;
    // The numbers come row by row: v[6] goes to m[1][2]. The matrix is filled only when all 16
    // were read.
    for (int i = 0; i < 16; ++i) value.m[i / 4][i % 4] = v[i];
    return true;
}

void SFMatrix::CopyFrom(const SFMatrix& source) {
    value = source.value;
    isName = source.isName;
}

SFNode::SFNode() = default;
// Defined here, where vrml_node.h is included, because destroying the owned node needs its
// complete type.
SFNode::~SFNode() = default;

bool SFNode::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    OCString word;
    if (!scanner.ReadWord(word)) return false;
    if (word == "NULL") {
        node.reset();
        return true;
    }
    // Tested before the old node is given up, so a missing node leaves the field as it was.
    if (word.GetLength() == 0) return scanner.Fail("a node is missing");
    // A node given before is kept aside; a node left out leaves the field
    // without one.
    scanner.Retire(node);
    // The factory may return null without a failure, when it left the node out and went on after
    // it. Parse then succeeds with an empty field, so users must test node before following it.
    node.reset(scanner.ReadNestedNode(word));
    return !scanner.Failed();
}

void SFNode::CopyFrom(const SFNode& source) {
    // The copy gets a node of its own from Clone, as each field owns its node alone. An empty
    // source empties the target.
    node.reset(source.node ? source.node->Clone() : nullptr);
    isName = source.isName;
}

// Four numbers, the axis and then the angle, as in 0 1 0 1.57.
bool SFRotation::ReadValue(VrmlScanner& scanner, VrmlAxisAngle* out) {
    return SFVec3f::ReadValue(scanner, &out->axis) && scanner.ReadFloat(&out->angle);
}

bool SFRotation::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    // Axis and angle are fields themselves and run their own Parse, while the IS clause tested
    // above stands for the whole rotation.
    return axis.Parse(scanner) && angle.Parse(scanner);
}

// The two parts copy their own isName with their values; the rotation's own is copied apart from
// them.
void SFRotation::CopyFrom(const SFRotation& source) {
    axis.CopyFrom(source.axis);
    angle.CopyFrom(source.angle);
    isName = source.isName;
}

bool SFString::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    // Noted before ReadWord, which consumes the quote. Afterwards it alone tells the valid empty
    // string "" from a string that is not there.
    bool quoted = scanner.Current() == '"';
    if (!scanner.ReadWord(value)) return false;
    if (!quoted && value.GetLength() == 0) return scanner.Fail("a string is missing");
    return true;
}

void SFString::CopyFrom(const SFString& source) {
    value = source.value;
    isName = source.isName;
}

bool SFTime::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    return scanner.ReadFloat(&value);
}

void SFTime::CopyFrom(const SFTime& source) {
    value = source.value;
    isName = source.isName;
}

bool SFVec2f::ReadValue(VrmlScanner& scanner, VrmlVec2* out) {
    return scanner.ReadFloat(&out->x) && scanner.ReadFloat(&out->y);
}

bool SFVec2f::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    VrmlVec2 v;
    // As with SFColor, a failed read leaves the old value untouched.
    if (!ReadValue(scanner, &v)) return false;
    value.x = v.x, value.y = v.y;
    return true;
}

void SFVec2f::CopyFrom(const SFVec2f& source) {
    value = source.value;
    isName = source.isName;
}

// SFRotation reads its axis through this too, so a change in how the three numbers are read
// applies to both.
bool SFVec3f::ReadValue(VrmlScanner& scanner, VrmlVec3* out) {
    return scanner.ReadFloat(&out->x) && scanner.ReadFloat(&out->y) && scanner.ReadFloat(&out->z);
}

bool SFVec3f::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    VrmlVec3 v;
    if (!ReadValue(scanner, &v)) return false;
    value.x = v.x, value.y = v.y, value.z = v.z;
    return true;
}

void SFVec3f::CopyFrom(const SFVec3f& source) {
    value = source.value;
    isName = source.isName;
}
