// The node types that are statements of the file rather than shapes:
// PROTO and EXTERNPROTO definitions, prototype instances, Script nodes,
// ROUTE statements, USE references and VRML 1.0 nodes of types the reader
// does not know, which declare their own fields. They share one record,
// the field declaration.
#pragma once

#include <memory>
#include <vector>

#include "vrml_node.h"

enum VrmlFieldKind : int32_t {
    VrmlKindEventIn,
    VrmlKindEventOut,
    VrmlKindField,
    VrmlKindExposedField,
};

// The field object for a VRML field type name (SFLong and MFLong read as
// SFInt32 and MFInt32); null for a name that is no field type.
std::unique_ptr<VrmlField> MakeVrmlFieldValue(const char* typeName);

class FieldDeclaration : public OCObject {
public:
    FieldDeclaration(int32_t kind, const char* typeName, const char* fieldName);
    // "IS name", or the value of the declared type; false with the scanner
    // failed (or, without a scanner failure, when there is no value to read).
    bool ParseValue(VrmlScanner& scanner);
    void CopyFrom(const FieldDeclaration& source);

    int32_t kind;
    OCString typeName;
    OCString fieldName;
    OCString isName;  // a declaration of a Script inside a prototype, bound with IS
    // Made for fields and exposed fields of a known type only.
    std::unique_ptr<VrmlField> value;
    // An instance gave the value in its body (not the prototype's default).
    bool given = false;
};

// Appends a copy of every declaration of source to target.
void CopyDeclarationList(const VrmlDeclarations& source, VrmlDeclarations& target);
// The declaration named name; null when there is none.
FieldDeclaration* FindDeclaration(const VrmlDeclarations& list, const char* name);

// A prototype: its interface and its body. Its name is the node's DEF
// name. It is never converted itself, only its instances.
class VrmlProto : public VrmlNode {
public:
    explicit VrmlProto(int32_t version);
    // The interface list "[ ... ]", then the body "{ ... }".
    bool Parse(VrmlScanner& scanner) override;
    void CopyFields(const VrmlNode& source) override;
    const VrmlDeclarations* Declarations() const override { return &declarations; }
    VrmlDeclarations declarations;
    MFNode body;

private:
    bool ParseBodyNodes(VrmlScanner& scanner);
};

// A prototype defined in another file: read, never instantiated.
class VrmlExternProto : public VrmlNode {
public:
    explicit VrmlExternProto(int32_t version);
    bool Parse(VrmlScanner& scanner) override;
    VrmlNode* Clone() const override { return nullptr; }
    const VrmlDeclarations* Declarations() const override { return &declarations; }
    VrmlDeclarations declarations;
    MFString url;
};

// A node of a type a PROTO defines: copies of the prototype's
// declarations, which its body sets, and of its body.
class VrmlProtoInstance : public VrmlNode {
public:
    explicit VrmlProtoInstance(int32_t version);
    // The values the instance gives to the prototype's fields.
    bool Parse(VrmlScanner& scanner) override;
    VrmlNode* Clone() const override;
    void CopyFields(const VrmlNode& source) override;
    const VrmlDeclarations* Declarations() const override { return &declarations; }
    OCString protoName;
    VrmlDeclarations declarations;
    MFNode body;
};

class VrmlScript : public VrmlNode {
public:
    explicit VrmlScript(int32_t version);
    bool Parse(VrmlScanner& scanner) override;
    void CopyFields(const VrmlNode& source) override;
    const VrmlDeclarations* Declarations() const override { return &declarations; }
    VrmlDeclarations declarations;
    MFString url;
    SFBool directOutput, mustEvaluate;
};

// "ROUTE node.field TO node.field"; kept, without effect on the geometry.
class VrmlRoute : public VrmlNode {
public:
    explicit VrmlRoute(int32_t version);
    bool Parse(VrmlScanner& scanner) override;
    SFString fromNode, fromField, toNode, toField;
};

// "USE name": a reference to the node last defined with that name before
// it, in the same naming scope. The factory resolves the name when it
// reads the reference, so a reference can only name a node read to its end
// before it: the graph it makes has no cycle.
class VrmlUse : public VrmlNode {
public:
    explicit VrmlUse(int32_t version);
    bool Parse(VrmlScanner& scanner) override;
    void CopyFields(const VrmlNode& source) override;
    SFString useName;
    const VrmlNode* target = nullptr;  // owned by the tree
};

// A VRML 1.0 node of a type the reader does not know, which declares its
// fields first: "{ fields [ type name, ... ] name value ... }".
class VrmlUnknown : public VrmlNode {
public:
    explicit VrmlUnknown(int32_t version);
    bool Parse(VrmlScanner& scanner) override;
    VrmlNode* Clone() const override;
    void CopyFields(const VrmlNode& source) override;
    const VrmlDeclarations* Declarations() const override { return &declarations; }
    OCString keyword;
    VrmlDeclarations declarations;
};
