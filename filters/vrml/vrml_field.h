// VrmlField: the base of every VRML field class. A field reads its value
// from the scanner, or an "IS name" clause that binds it to a prototype's
// field instead; a value that breaks the grammar fails the read.
#pragma once

#include "oc_object.h"
#include "oc_string.h"
#include "vrml_scanner.h"

class VrmlField : public OCObject {
public:
    VrmlField() { isName = ""; }
    // The value at the scanner; false with the scanner failed.
    virtual bool Parse(VrmlScanner& scanner) = 0;

    // Empty unless the field was written "IS name": then the name.
    OCString isName;

protected:
    // Reads an "IS name" clause into isName when the text at the scanner
    // starts with the letters IS; true when it did.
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
