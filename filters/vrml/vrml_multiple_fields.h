// The multiple-value VRML fields: a list of elements of the matching
// single-value class, in text order. A list is one value without brackets
// or any number of values in brackets, separated by blanks or commas.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "vrml_single_fields.h"

template <class Element>
class VrmlFieldList : public VrmlField {
public:
    bool Parse(VrmlScanner& scanner) override {
        // A list given twice keeps only the second, and a node's default
        // elements give way to what the file gives.
        items.clear();
        if (ParseIsClause(scanner)) return !scanner.Failed();
        if (scanner.Current() != '[') return ParseElement(scanner);
        scanner.Advance(1);
        while (scanner.Current() != ']') {
            if (scanner.AtEnd()) return scanner.Fail("a list is not closed before the end of the text");
            // Each element must move the scan on: a token no element can
            // start with ends the list as a failure, never as a loop.
            size_t before = scanner.Position();
            if (!ParseElement(scanner)) return false;
            if (scanner.Position() == before) return scanner.Fail("a list holds a token that is no value");
        }
        scanner.Advance(1);
        scanner.SkipSeparators();
        return true;
    }

    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const VrmlFieldList&>(source)); }

    bool BindValue(const VrmlField& source) override {
        const char* list = TypeName();
        const char* single = source.TypeName();
        // "MFColor" takes an "SFColor": the same type after the first letter.
        if (single[0] != 'S' || std::strcmp(single + 1, list + 1) != 0) return VrmlField::BindValue(source);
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

private:
    bool ParseElement(VrmlScanner& scanner) {
        auto element = std::make_unique<Element>();
        if (!element->Parse(scanner)) return false;
        items.push_back(std::move(element));
        return true;
    }
};

class MFColor : public VrmlFieldList<SFColor> {
public:
    const char* TypeName() const override { return "MFColor"; }
};
class MFFloat : public VrmlFieldList<SFFloat> {
public:
    const char* TypeName() const override { return "MFFloat"; }
};
class MFInt32 : public VrmlFieldList<SFInt32> {
public:
    const char* TypeName() const override { return "MFInt32"; }
};
class MFNode : public VrmlFieldList<SFNode> {
public:
    const char* TypeName() const override { return "MFNode"; }
};
class MFRotation : public VrmlFieldList<SFRotation> {
public:
    const char* TypeName() const override { return "MFRotation"; }
};
class MFString : public VrmlFieldList<SFString> {
public:
    const char* TypeName() const override { return "MFString"; }
};
class MFTime : public VrmlFieldList<SFTime> {
public:
    const char* TypeName() const override { return "MFTime"; }
};
class MFVec2f : public VrmlFieldList<SFVec2f> {
public:
    const char* TypeName() const override { return "MFVec2f"; }
};
class MFVec3f : public VrmlFieldList<SFVec3f> {
public:
    const char* TypeName() const override { return "MFVec3f"; }
};
