// VrmlNode: the base of the VRML node classes. A node has its type id and
// its DEF name, holds its fields as field objects and reads its own body
// "{ name value ... }" from the scanner through its table of field slots.
// Event members hold no value, only an IS binding inside a prototype.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vrml_multiple_fields.h"
#include "vrml_node_types.h"
#include "vrml_single_fields.h"

class FieldDeclaration;

// An event a node receives (EventIn) or sends (EventOut). In a node body
// only "IS name" can follow its name; anything else is read as the next
// field name.
class VrmlEvent : public VrmlField {
public:
    explicit VrmlEvent(const char* type) { typeName = type; }
    bool Parse(VrmlScanner& scanner) override;
    void CopyFrom(const VrmlEvent& source);
    OCString typeName;  // the VRML type of the event ("MFNode")
};

class EventIn : public VrmlEvent {
public:
    using VrmlEvent::VrmlEvent;
};

class EventOut : public VrmlEvent {
public:
    using VrmlEvent::VrmlEvent;
};

// A field of a node by the name the file gives it.
struct VrmlFieldSlot {
    const char* name;
    VrmlField* field;
};

class VrmlNode : public OCObject {
public:
    explicit VrmlNode(int32_t type = 0) : typeId(type) {}

    // Binds the node's fields to a prototype's declaration; nothing in the
    // base.
    virtual void ApplyProtoField(FieldDeclaration& declaration);
    // Reads the node's body, the scanner on its '{'; false with the scanner
    // failed. The base has no body to read.
    virtual bool Parse(VrmlScanner& scanner);
    // A deep copy of the node, DEF name included; null for a class that has
    // no copy.
    virtual VrmlNode* Clone() const;
    // Copies the DEF name (value and binding).
    void CopyFrom(const VrmlNode& source);

    // The keyword of the node's type, or a description for the types that
    // have none.
    const char* Keyword() const;

    int32_t typeId;
    SFString name;  // the DEF name, empty when the node has none

protected:
    struct BodyRules {
        bool fieldsList = false;     // a VRML 1.0 "fields [ ... ]" list is passed over
        bool endsAtTextEnd = false;  // the end of the text closes the body
    };

    // The common body reading: '{', then field names each followed by its
    // value, in any order and repeated at will (the last value holds), up
    // to '}'. A word that names no slot goes to ParseOtherWord.
    bool ParseBody(VrmlScanner& scanner, const VrmlFieldSlot* slots, size_t count, BodyRules rules);
    // A word of the body that names no field: the grouping classes take it
    // as a child node's keyword. The base fails the read, naming the word.
    virtual bool ParseOtherWord(OCString& word, VrmlScanner& scanner);
};
