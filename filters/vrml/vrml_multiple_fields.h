// The multiple-value VRML fields, in text order: number, point, colour and
// rotation lists as plain values side by side, node and string lists as
// field objects. A list is one value without brackets or any number of
// values in brackets, separated by blanks or commas.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "vrml_single_fields.h"

// Whether list, a multiple-value field, takes the single value source as
// its one element: "MFColor" takes an "SFColor", the same type after the
// first letter.
inline bool TakesSingle(const VrmlField& list, const VrmlField& source) {
    const char* single = source.TypeName();
    return single[0] == 'S' && std::strcmp(single + 1, list.TypeName() + 1) == 0;
}

// Reads the list at the scanner into the field's elements through
// readElement (one element, false with the scanner failed): one value
// without brackets, or any number of values in brackets.
template <class ReadElement>
bool ParseVrmlList(VrmlScanner& scanner, ReadElement readElement) {
    if (scanner.Current() != '[') return readElement();
    scanner.Advance(1);
    while (scanner.Current() != ']') {
        // A list the text ends inside ends there, with what it read.
        if (scanner.AtEnd()) return true;
        // Each element must move the scan on: a token no element can
        // start with ends the list as a failure, never as a loop.
        size_t before = scanner.Position();
        if (!readElement()) return false;
        if (scanner.Position() == before) return scanner.Fail("a list holds a token that is no value");
    }
    scanner.Advance(1);
    scanner.SkipSeparators();
    return true;
}

// A list of plain values side by side (vrml_values.h), one contiguous
// block however long the list: Single is the single-value field of its
// elements, which reads one value and gives it for a binding.
template <class Single, class Value>
class VrmlValueList : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override {
        // A list given twice keeps only the second, and a node's default
        // elements give way to what the file gives.
        items.clear();
        if (ParseIsClause(scanner)) return !scanner.Failed();
        Value value{};
        bool ok = ParseVrmlList(scanner, [&] {
            if (!Single::ReadValue(scanner, &value)) return false;
            items.push_back(value);
            return true;
        });
        // The block's spare room, up to half of it while the list grew, is
        // given back: a long list is kept at its own size.
        if (items.capacity() - items.size() > items.size() / 16 + 16) items.shrink_to_fit();
        return ok && scanner.Charge(HeapBytes());
    }

    uint64_t HeapBytes() const override {
        return items.empty() ? 0 : HeapBlockBytes(uint64_t(items.capacity()) * sizeof(Value));
    }

    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const VrmlValueList&>(source)); }

    bool BindValue(const VrmlField& source) override {
        if (!TakesSingle(*this, source)) return VrmlField::BindValue(source);
        items.assign(1, static_cast<const Single&>(source).ListValue());
        return true;
    }

    void CopyFrom(const VrmlValueList& source) {
        items = source.items;
        isName = source.isName;
    }

    int GetCount() const { return int(items.size()); }

    std::vector<Value> items;
};

// A list of fields, each element a field object of its own: the node and
// string lists, whose elements own a node or a text.
template <class Element>
class VrmlFieldList : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override {
        // The nodes of a list given before are kept aside (SFNode::Parse).
        if constexpr (std::is_same_v<Element, SFNode>)
            for (std::unique_ptr<Element>& e : items) scanner.Retire(e->node);
        items.clear();
        if (ParseIsClause(scanner)) return !scanner.Failed();
        bool ok = ParseVrmlList(scanner, [&] {
            auto element = std::make_unique<Element>();
            if (!element->Parse(scanner)) return false;
            items.push_back(std::move(element));
            return true;
        });
        return ok && scanner.Charge(HeapBytes());
    }

    // The elements' objects and their own heap; the nodes an element holds
    // are not counted.
    uint64_t HeapBytes() const override {
        uint64_t bytes = items.empty() ? 0 : HeapBlockBytes(uint64_t(items.capacity()) * sizeof(void*));
        for (const std::unique_ptr<Element>& e : items) bytes += HeapBlockBytes(sizeof(Element)) + e->HeapBytes();
        return bytes;
    }

    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const VrmlFieldList&>(source)); }

    bool BindValue(const VrmlField& source) override {
        if (!TakesSingle(*this, source)) return VrmlField::BindValue(source);
        auto element = std::make_unique<Element>();
        element->CopyFrom(static_cast<const Element&>(source));
        element->isName = "";
        items.clear();
        items.push_back(std::move(element));
        return true;
    }

    void CopyFrom(const VrmlFieldList& source) {
        items.clear();
        for (const std::unique_ptr<Element>& e : source.items) {
            auto copy = std::make_unique<Element>();
            copy->CopyFrom(*e);
            items.push_back(std::move(copy));
        }
        isName = source.isName;
    }

    int GetCount() const { return int(items.size()); }

    std::vector<std::unique_ptr<Element>> items;
};

class MFColor : public VrmlValueList<SFColor, VrmlRgb> {
public:
    const char* TypeName() const override { return "MFColor"; }
};
class MFFloat : public VrmlValueList<SFFloat, double> {
public:
    const char* TypeName() const override { return "MFFloat"; }
};
class MFInt32 : public VrmlValueList<SFInt32, int32_t> {
public:
    const char* TypeName() const override { return "MFInt32"; }
};
class MFNode : public VrmlFieldList<SFNode> {
public:
    const char* TypeName() const override { return "MFNode"; }
};
class MFRotation : public VrmlValueList<SFRotation, VrmlAxisAngle> {
public:
    const char* TypeName() const override { return "MFRotation"; }
};
class MFString : public VrmlFieldList<SFString> {
public:
    const char* TypeName() const override { return "MFString"; }
};
class MFTime : public VrmlValueList<SFTime, double> {
public:
    const char* TypeName() const override { return "MFTime"; }
};
class MFVec2f : public VrmlValueList<SFVec2f, VrmlVec2> {
public:
    const char* TypeName() const override { return "MFVec2f"; }
};
class MFVec3f : public VrmlValueList<SFVec3f, VrmlVec3> {
public:
    const char* TypeName() const override { return "MFVec3f"; }
};
