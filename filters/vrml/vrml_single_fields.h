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

class VrmlNode;

class SFBitMask : public VrmlField {
public:
    explicit SFBitMask(VrmlNameTable names = {}) : table(names) {}
    // One name, or names joined by '|' in parentheses: their values ORed.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFBitMask& source);
    int32_t value = 0;
    VrmlNameTable table;
};

class SFBool : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFBool& source);
    uint8_t value = 0;
};

class SFColor : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFColor& source);
    double r = 0, g = 0, b = 0;  // as written, not clamped
};

class SFEnum : public VrmlField {
public:
    explicit SFEnum(VrmlNameTable names = {}) : table(names) {}
    // One name of the table.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFEnum& source);
    int32_t value = -1;
    VrmlNameTable table;
};

class SFFloat : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFFloat& source);
    double value = 0;
};

class SFImage : public VrmlField {
public:
    // Width, height, components, then one integer per pixel, its
    // components most significant first.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFImage& source);
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    // width x height x components bytes; empty for an empty image or one
    // whose component count is not 1 to 4.
    std::vector<uint8_t> pixels;
};

class SFInt32 : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFInt32& source);
    int32_t value = 0;
};

class SFMatrix : public VrmlField {
public:
    // Sixteen numbers, row by row.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFMatrix& source);
    OCMatrice value;
};

class SFNode : public VrmlField {
public:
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
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFVec3f& source);
    OCVector value;
};

class SFRotation : public VrmlField {
public:
    // An axis of three numbers, then the angle in radians.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFRotation& source);
    SFVec3f axis;
    SFFloat angle;
};

class SFString : public VrmlField {
public:
    SFString() { value = ""; }
    // A quoted string or a bare word.
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFString& source);
    OCString value;
};

class SFTime : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFTime& source);
    double value = 0;  // seconds
};

class SFVec2f : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const SFVec2f& source);
    OCPoint2D value;
};
