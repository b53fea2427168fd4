// VrmlField: the base of every VRML field class. A field reads its value
// from the scanner, or an "IS name" clause that binds it to a prototype's
// field instead; a value that breaks the grammar fails the read.
#pragma once

#include <cstdint>

#include "load_budget.h"
#include "oc_object.h"
#include "oc_string.h"
#include "vrml_scanner.h"

class VrmlField : public OCObject {
public:
    // isName stays without a buffer until a binding is read: a list of
    // many values then costs no string per element.
    VrmlField() {}
    // The value at the scanner; false with the scanner failed.
    virtual bool Parse(VrmlScanner& scanner) = 0;
    // The VRML type of the field ("SFVec3f", "MFNode"); for an event, the
    // word "event".
    virtual const char* TypeName() const = 0;
    // Copies value and binding from a field of the same class (the caller
    // guarantees the class: both are the same member of two nodes of one
    // type, or two values made for one type name).
    virtual void CopyField(const VrmlField& source) = 0;
    // Takes the value of a prototype's field for an IS binding: only from a
    // field of the same VRML type, the binding kept. False, and nothing
    // changed, for another type or an event. A list also takes a single
    // value of its element type (a VRML 1.0 list field bound to a VRML 2.0
    // single field, as a Material's colours).
    virtual bool BindValue(const VrmlField& source);
    // The heap the value holds beyond the field object (list elements,
    // pixels, text); the nodes it holds are not counted.
    virtual uint64_t HeapBytes() const { return 0; }

    // Empty (length 0) unless the field was written "IS name": then the
    // name.
    OCString isName;

protected:
    // Reads an "IS name" clause into isName when the text at the scanner
    // holds the word IS (a word that merely starts with the two letters,
    // such as ISLAND, is no clause); true when it did.
    bool ParseIsClause(VrmlScanner& scanner);
};

// A name of an enumeration or bit mask and its value.
struct VrmlNameValue {
    const char* name;
    int32_t value;
};

// The table of names that an enumeration or bit mask field accepts.
struct VrmlNameTable {
    const VrmlNameValue* entries = nullptr;
    int32_t count = 0;
    // The value of name; false when no entry has it.
    bool Find(const char* name, int32_t* value) const;
};
