// VrmlNode: the base of the VRML node classes. A node has its type id and
// its DEF name, holds its fields as field objects and reads its own body
// "{ name value ... }" from the scanner through its table of field slots.
// Event members hold no value, only an IS binding inside a prototype.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vrml_multiple_fields.h"
#include "vrml_node_types.h"
#include "vrml_single_fields.h"

class FieldDeclaration;
// The field declarations of a prototype, a Script or a VRML 1.0 node of an
// unknown type.
using VrmlDeclarations = std::vector<std::unique_ptr<FieldDeclaration>>;

// An event a node receives (EventIn) or sends (EventOut). In a node body
// only "IS name" can follow its name: an event takes no value.
class VrmlEvent : public VrmlField {
public:
    explicit VrmlEvent(const char* type) { typeName = type; }
    bool Parse(VrmlScanner& scanner) override;
    const char* TypeName() const override { return "event"; }
    void CopyField(const VrmlField& source) override { CopyFrom(static_cast<const VrmlEvent&>(source)); }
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

// A field of a node by the name the file gives it. A null name is a member
// that no keyword reads (the children of a VRML 1.0 group, a prototype's
// body); an alias is a second keyword of a member listed before it.
struct VrmlFieldSlot {
    const char* name;
    VrmlField* field;
    bool alias = false;
};

// Whether a word starts a ROUTE, PROTO or EXTERNPROTO statement, which
// may stand wherever a node or a node's field may.
inline bool IsVrmlStatement(const OCString& word) {
    return word == "ROUTE" || word == "PROTO" || word == "EXTERNPROTO";
}

class VrmlNode : public OCObject {
public:
    explicit VrmlNode(int32_t type = 0, int32_t fileVersion = 2) : typeId(type), version(fileVersion) {}
    VrmlNode(const VrmlNode&) = delete;
    VrmlNode& operator=(const VrmlNode&) = delete;

    // Reads the node's body, the scanner on its '{'; false with the scanner
    // failed. The base reads the fields of its table by the common rules.
    virtual bool Parse(VrmlScanner& scanner);
    // A deep copy of the node, DEF name included: a node of the same type
    // and version with CopyFields; null for a class that has no copy.
    virtual VrmlNode* Clone() const;
    // Copies the name and every field of a node of the same class.
    virtual void CopyFields(const VrmlNode& source);
    // Copies the DEF name (value and binding).
    void CopyFrom(const VrmlNode& source);

    // The keyword of the node's type, or a description for the types that
    // have none.
    const char* Keyword() const;

    // The declarations of the types that have them; null for the others.
    virtual const VrmlDeclarations* Declarations() const { return nullptr; }

    // The node's field slots, in member order.
    const std::vector<VrmlFieldSlot>& Fields() const { return fields; }

    int32_t typeId;
    int32_t version;  // of the file the node was read from: 1 or 2
    SFString name;    // the DEF name, empty when the node has none
    // Set when a USE names the node: the scene holds it again where each
    // USE stands. A copy of the node starts without it.
    bool namedByUse = false;

protected:
    struct BodyRules {
        bool fieldsList = false;     // a VRML 1.0 "fields [ ... ]" list is passed over
        bool endsAtTextEnd = false;  // the end of the text closes the body
    };

    // Adds a field slot; Alias adds a second keyword for the field just
    // added under another name.
    void Add(const char* keyword, VrmlField& field) { fields.push_back({keyword, &field}); }
    void Alias(const char* keyword, VrmlField& field) { fields.push_back({keyword, &field, true}); }

    // The common body reading: '{', then field names each followed by its
    // value, in any order and repeated at will (the last value holds), up
    // to '}'. A word that names no slot goes to ParseOtherWord.
    bool ParseBody(VrmlScanner& scanner, const VrmlFieldSlot* slots, size_t count, BodyRules rules);
    // A word of the body that names no field: the grouping classes of a
    // VRML 1.0 file take it as a child node's keyword (into childList); a
    // statement is read and kept by the factory. The base fails the read
    // at any other word, naming it.
    virtual bool ParseOtherWord(OCString& word, VrmlScanner& scanner);
    // Reads a child node whose keyword is word into list (nothing when the
    // child is left out); false with the scanner failed.
    static bool ParseChild(OCString& word, VrmlScanner& scanner, MFNode& list);

    std::vector<VrmlFieldSlot> fields;
    BodyRules rules;
    MFNode* childList = nullptr;  // where child nodes by keyword go, if anywhere
};

// Makes an empty node of a type with its defaults; null for the types that
// only the factory makes (prototype instances, USE, unknown VRML 1.0 types).
VrmlNode* MakeVrmlNode(int32_t typeId, int32_t version);
// The size of the object of a type's class; 0 for an id that names none.
size_t VrmlNodeObjectSize(int32_t typeId);
