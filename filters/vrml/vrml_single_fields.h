// The single-value VRML fields, named after their VRML types. Each holds
// its value with the construction default, reads it from the text (or an
// IS clause, vrml_field.h) and copies another field of its class.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "oc_matrice.h"
#include "oc_point.h"
#include "vrml_field.h"
#include "vrml_values.h"

class VrmlNode;

class SFBitMask : public VrmlField {
public:
    const char* TypeName() const override { return "SFBitMask"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFBitMask&>(source)); }
    explicit SFBitMask(VrmlNameTable names = {}) : table(names) {}
    // One name, or names joined by '|' in parentheses: their values ORed.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFBitMask& source);
    int32_t value = 0;
    VrmlNameTable table;
};

class SFBool : public VrmlField {
public:
    const char* TypeName() const override { return "SFBool"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFBool&>(source)); }
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFBool& source);
    uint8_t value = 0;
};

class SFColor : public VrmlField {
public:
    const char* TypeName() const override { return "SFColor"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFColor&>(source)); }
    bool Parse(VrmlScanner& scanner) override;
    // One value as a list holds it: the scanner's numbers, no IS clause.
    static bool ReadValue(VrmlScanner& scanner, VrmlRgb* out);
    VrmlRgb ListValue() const { return {r, g, b}; }
    void CopyFrom(const SFColor& source);
    double r = 0, g = 0, b = 0;  // as written, not clamped
};

class SFEnum : public VrmlField {
public:
    const char* TypeName() const override { return "SFEnum"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFEnum&>(source)); }
    explicit SFEnum(VrmlNameTable names = {}) : table(names) {}
    // One name of the table.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFEnum& source);
    int32_t value = -1;
    VrmlNameTable table;
};

class SFFloat : public VrmlField {
public:
    const char* TypeName() const override { return "SFFloat"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFFloat&>(source)); }
    bool Parse(VrmlScanner& scanner) override;
    static bool ReadValue(VrmlScanner& scanner, double* out) { return scanner.ReadFloat(out); }
    double ListValue() const { return value; }
    void CopyFrom(const SFFloat& source);
    double value = 0;
};

class SFImage : public VrmlField {
public:
    const char* TypeName() const override { return "SFImage"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFImage&>(source)); }
    // Width, height, components, then one integer per pixel, its
    // components most significant first.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFImage& source);
    uint64_t HeapBytes() const override { return pixels.empty() ? 0 : HeapBlockBytes(pixels.size()); }
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    // width x height x components bytes; empty for an empty image or one
    // whose component count is not 1 to 4.
    std::vector<uint8_t> pixels;
};

class SFInt32 : public VrmlField {
public:
    const char* TypeName() const override { return "SFInt32"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFInt32&>(source)); }
    bool Parse(VrmlScanner& scanner) override;
    static bool ReadValue(VrmlScanner& scanner, int32_t* out) { return scanner.ReadInt(out); }
    int32_t ListValue() const { return value; }
    void CopyFrom(const SFInt32& source);
    int32_t value = 0;
};

class SFMatrix : public VrmlField {
public:
    const char* TypeName() const override { return "SFMatrix"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFMatrix&>(source)); }
    // Sixteen numbers, row by row.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFMatrix& source);
    OCMatrice value;
};

class SFNode : public VrmlField {
public:
    const char* TypeName() const override { return "SFNode"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFNode&>(source)); }
    SFNode();
    ~SFNode() override;
    // NULL, or a node read through the scanner's factory.
    bool Parse(VrmlScanner& scanner) override;
    // A deep copy of the source's node (none for a node that cannot be
    // cloned).
    void CopyFrom(const SFNode& source);
    std::unique_ptr<VrmlNode> node;
};

class SFVec3f : public VrmlField {
public:
    const char* TypeName() const override { return "SFVec3f"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFVec3f&>(source)); }
    bool Parse(VrmlScanner& scanner) override;
    static bool ReadValue(VrmlScanner& scanner, VrmlVec3* out);
    VrmlVec3 ListValue() const { return {value.x, value.y, value.z}; }
    void CopyFrom(const SFVec3f& source);
    OCVector value;
};

class SFRotation : public VrmlField {
public:
    const char* TypeName() const override { return "SFRotation"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFRotation&>(source)); }
    // An axis of three numbers, then the angle in radians.
    bool Parse(VrmlScanner& scanner) override;
    static bool ReadValue(VrmlScanner& scanner, VrmlAxisAngle* out);
    VrmlAxisAngle ListValue() const { return {axis.ListValue(), angle.value}; }
    void CopyFrom(const SFRotation& source);
    SFVec3f axis;
    SFFloat angle;
};

class SFString : public VrmlField {
public:
    const char* TypeName() const override { return "SFString"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFString&>(source)); }
    SFString() { value = ""; }
    // A quoted string or a bare word.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFString& source);
    uint64_t HeapBytes() const override {
        return value.GetLength() > 0 ? HeapBlockBytes(uint64_t(value.GetLength()) + 1) : 0;
    }
    OCString value;
};

class SFTime : public VrmlField {
public:
    const char* TypeName() const override { return "SFTime"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFTime&>(source)); }
    bool Parse(VrmlScanner& scanner) override;
    static bool ReadValue(VrmlScanner& scanner, double* out) { return scanner.ReadFloat(out); }
    double ListValue() const { return value; }
    void CopyFrom(const SFTime& source);
    double value = 0;  // seconds
};

class SFVec2f : public VrmlField {
public:
    const char* TypeName() const override { return "SFVec2f"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const SFVec2f&>(source)); }
    bool Parse(VrmlScanner& scanner) override;
    static bool ReadValue(VrmlScanner& scanner, VrmlVec2* out);
    VrmlVec2 ListValue() const { return {value.x, value.y}; }
    void CopyFrom(const SFVec2f& source);
    OCPoint2D value;
};
