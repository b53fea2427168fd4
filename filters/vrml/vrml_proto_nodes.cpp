/*
 * Reads and copies the nodes whose fields are declared in the text itself (prototypes, their
 * instances, scripts and unknown types), and also ROUTE and USE. Each declared field is a
 * FieldDeclaration, with a value object from MakeVrmlFieldValue unless it is an event or its type
 * is unknown. The Parse methods fill the declaration lists from the scanner, and CopyFields
 * rebuilds them value by value, so a copy does not share them with its source. An instance must
 * have its prototype's declarations before its Parse runs, because the body is matched against
 * them.
 */
#include "vrml_proto_nodes.h"

#include <cstring>
#include <string>

namespace {

struct KindName {
    const char* word;
    int32_t kind;
};
const KindName kindNames[] = {
    {"eventIn", VrmlKindEventIn},
    {"eventOut", VrmlKindEventOut},
    {"field", VrmlKindField},
    {"exposedField", VrmlKindExposedField},
};

// Gives -1 for a word that is no kind; both callers take a result below zero as an error.
int32_t KindOf(const OCString& word) {
    for (const KindName& k : kindNames)
        if (word == k.word) return k.kind;
    return -1;
}

// Whether name clashes with a declaration already in list: the same name,
// or, for an exposed field, one of the events it implies (set_name and
// name_changed), either way round.
bool Clashes(const VrmlDeclarations& list, int32_t kind, const OCString& name) {
    // Held as a std::string so that the implied event names can be put together with +.
    std::string n = name.buffer;
    for (const auto& d : list) {
        std::string other = d->fieldName.buffer;
        if (other == n) return true;
        // The new exposed field against names already there: exposedField color clashes with an
        // earlier set_color or color_changed. The kind of the earlier one is not asked, so a plain
        // field of that name clashes too.
        if (kind == VrmlKindExposedField && (other == "set_" + n || other == n + "_changed")) return true;
        // The other way round: with exposedField color in the list, a new color_changed of
        // whatever kind is refused.
        if (d->kind == VrmlKindExposedField && (n == "set_" + other || n == other + "_changed")) return true;
    }
    return false;
}

// The interface list of a PROTO or EXTERNPROTO, the scanner on its '['.
bool ParseInterface(VrmlScanner& scanner, VrmlDeclarations& declarations, bool withValues) {
    if (scanner.Current() != '[') return scanner.Fail("a prototype's interface list is missing");
    scanner.Advance(1);
    OCString word, type, name;
    while (scanner.Current() != ']') {
        // Tested on every turn, because the loop itself ends only at a ']'.
        if (scanner.AtEnd()) return scanner.Fail("the text ends inside a prototype's interface list");
        if (!scanner.ReadWord(word)) return false;
        int32_t kind = KindOf(word);
        if (kind < 0) return scanner.Fail(std::string("'") + word.buffer + "' is no kind of prototype field");
        if (!scanner.ReadWord(type) || !scanner.ReadWord(name)) return false;
        if (name.GetLength() == 0) return scanner.Fail("a prototype field has no name");
        if (Clashes(declarations, kind, name))
            return scanner.Fail(std::string("the prototype declares '") + name.buffer + "' twice");
        // Events carry no value. For the other two kinds a default follows the name in a PROTO, as
        // in "field SFFloat size 2", but not in an EXTERNPROTO, which passes withValues as false.
        bool valued = kind == VrmlKindField || kind == VrmlKindExposedField;
        // The declaration is the list's before its value is read: a value
        // that fails half read stays with its node, whose names a USE may
        // already have taken.
        declarations.push_back(std::make_unique<FieldDeclaration>(kind, type.buffer, name.buffer));
        FieldDeclaration& declaration = *declarations.back();
        // The constructor leaves the value null for a type it does not know. The type of an event
        // is not checked, since an event has no value in either case.
        if (valued && !declaration.value) return scanner.Fail(std::string("'") + type.buffer + "' is no field type");
        if (withValues && valued && !declaration.ParseValue(scanner)) return false;
    }
    scanner.Advance(1);
    return true;
}

// A prototype statement that cannot be read is passed over whole, from
// its interface list (at mark) to the end of its body or URL, so that
// the read goes on after it.
void PassOverPrototype(VrmlScanner& scanner, const VrmlScanner::Mark& mark) {
    scanner.Return(mark);
    // The first group is the interface list. What comes next tells the statements apart: '{' opens
    // a PROTO body, '[' a list of URLs, and a quote starts a single URL.
    scanner.SkipGroup();
    if (scanner.Current() == '{' || scanner.Current() == '[') scanner.SkipGroup();
    else if (scanner.Current() == '"') {
        OCString url;
        scanner.ReadWord(url);
    }
}

}  // namespace

// Makes an empty value object for a field type name, matched exactly. Null, for a null or unknown
// name, is how the callers learn that a type does not exist.
std::unique_ptr<VrmlField> MakeVrmlFieldValue(const char* t) {
    if (!t) return nullptr;
    auto is = [t](const char* name) { return std::strcmp(t, name) == 0; };
    if (is("SFBool")) return std::make_unique<SFBool>();
    if (is("SFColor")) return std::make_unique<SFColor>();
    if (is("MFColor")) return std::make_unique<MFColor>();
    if (is("SFFloat")) return std::make_unique<SFFloat>();
    if (is("MFFloat")) return std::make_unique<MFFloat>();
    if (is("SFImage")) return std::make_unique<SFImage>();
    // SFLong and SFInt32 are two names for one type, as are MFLong and MFInt32 below.
    if (is("SFInt32") || is("SFLong")) return std::make_unique<SFInt32>();
    if (is("MFInt32") || is("MFLong")) return std::make_unique<MFInt32>();
    if (is("SFMatrix")) return std::make_unique<SFMatrix>();
    if (is("SFNode")) return std::make_unique<SFNode>();
    if (is("MFNode")) return std::make_unique<MFNode>();
    if (is("SFRotation")) return std::make_unique<SFRotation>();
    if (is("MFRotation")) return std::make_unique<MFRotation>();
    if (is("SFString")) return std::make_unique<SFString>();
    if (is("MFString")) return std::make_unique<MFString>();
    if (is("SFTime")) return std::make_unique<SFTime>();
    if (is("MFTime")) return std::make_unique<MFTime>();
    if (is("SFVec2f")) return std::make_unique<SFVec2f>();
    if (is("MFVec2f")) return std::make_unique<MFVec2f>();
    if (is("SFVec3f")) return std::make_unique<SFVec3f>();
    if (is("MFVec3f")) return std::make_unique<MFVec3f>();
    if (is("SFBitMask")) return std::make_unique<SFBitMask>();
    if (is("SFEnum")) return std::make_unique<SFEnum>();
    return nullptr;
}

FieldDeclaration::FieldDeclaration(int32_t k, const char* type, const char* field) : kind(k) {
    typeName = type;
    // The two Long names are stored as their Int32 forms, so that code that compares typeName has
    // one spelling to deal with.
    if (typeName == "SFLong") typeName = "SFInt32";
    if (typeName == "MFLong") typeName = "MFInt32";
    fieldName = field;
    isName = "";
    if (kind == VrmlKindField || kind == VrmlKindExposedField) value = MakeVrmlFieldValue(typeName);
}

// Reads a default value or an "IS name" binding. It returns false in two ways: with the scanner
// failed when the text is wrong, and without a failure when the declaration has no value object to
// read into. Callers ask scanner.Failed() to tell them apart.
bool FieldDeclaration::ParseValue(VrmlScanner& scanner) {
    if (scanner.LooksAt("IS")) {
        // The character after the two letters decides whether IS is the whole word: "IS size" is a
        // binding, while a word such as ISLAND is left to the value's own Parse.
        char after = scanner.Here()[2];
        if (after == ' ' || after == '\0' || after == ',') {
            // Two reads into one variable: the first takes the word IS itself, the second the name
            // that stays.
            scanner.ReadWord(isName);
            scanner.ReadWord(isName);
            if (isName.GetLength() == 0) return scanner.Fail("IS is not followed by a name");
            // The value carries the binding too. An event has no value, so its binding is in the
            // declaration alone.
            if (value) value->isName = isName;
            return true;
        }
    }
    if (!value) return false;
    // A declaration has no table of names: a bit mask or enumeration value
    // is read as a name that adds nothing.
    return value->Parse(scanner);
}

void FieldDeclaration::CopyFrom(const FieldDeclaration& source) {
    kind = source.kind;
    typeName = source.typeName;
    fieldName = source.fieldName;
    isName = source.isName;
    // A fresh object of the same type is made and then filled, so source and copy can be changed
    // apart.
    value = MakeVrmlFieldValue(typeName);
    if (value && source.value) value->CopyField(*source.value);
    // An event of type SFTime has no value, but the type name alone would have made one above; it
    // is dropped here so that the copy matches its source.
    if (!source.value) value.reset();
}

// Appends to target without emptying it, so the CopyFields methods clear their list first. Source
// and target must be different lists, as target grows while source is walked.
void CopyDeclarationList(const VrmlDeclarations& source, VrmlDeclarations& target) {
    for (const auto& d : source) {
        auto copy = std::make_unique<FieldDeclaration>(d->kind, d->typeName, d->fieldName);
        copy->CopyFrom(*d);
        target.push_back(std::move(copy));
    }
}

// Gives the first declaration of that name, or null. The list still owns it, so the pointer is
// good only while the declaration stays in the list.
FieldDeclaration* FindDeclaration(const VrmlDeclarations& list, const char* name) {
    for (const auto& d : list)
        if (d->fieldName == name) return d.get();
    return nullptr;
}

VrmlProto::VrmlProto(int32_t v) : VrmlNode(VrmlTypeProto, v) { Add(nullptr, body); }

bool VrmlProto::Parse(VrmlScanner& scanner) {
    // Marked before the interface list is read, because PassOverPrototype has to start again from
    // its '['.
    const VrmlScanner::Mark start = scanner.Marked();
    if (!ParseInterface(scanner, declarations, true)) {
        PassOverPrototype(scanner, start);
        return false;
    }
    if (scanner.Current() != '{') return scanner.Fail("a prototype's body is missing");
    scanner.Advance(1);
    if (scanner.factory) scanner.factory->EnterScope();
    // The result is kept and not returned at once, so that the scope entered above is left even
    // when the body fails.
    bool ok = ParseBodyNodes(scanner);
    if (scanner.factory) scanner.factory->LeaveScope();
    return ok;
}

bool VrmlProto::ParseBodyNodes(VrmlScanner& scanner) {
    while (scanner.Current() != '}') {
        if (scanner.AtEnd()) return scanner.Fail("the text ends inside a prototype's body");
        auto element = std::make_unique<SFNode>();
        if (!element->Parse(scanner)) return false;
        // A comma after a node is optional and belongs to no node, so it is passed over here.
        if (scanner.Current() == ',') scanner.Advance(1);
        body.items.push_back(std::move(element));
    }
    scanner.Advance(1);
    return true;
}

// The source must be a VrmlProto, as the cast is not checked. The old list is cleared because
// CopyDeclarationList only appends.
void VrmlProto::CopyFields(const VrmlNode& source) {
    VrmlNode::CopyFields(source);
    declarations.clear();
    CopyDeclarationList(static_cast<const VrmlProto&>(source).declarations, declarations);
}

VrmlExternProto::VrmlExternProto(int32_t v) : VrmlNode(VrmlTypeExternProto, v) { Add(nullptr, url); }

bool VrmlExternProto::Parse(VrmlScanner& scanner) {
    const VrmlScanner::Mark start = scanner.Marked();
    // The URL is read only once the interface list has succeeded. A failure in either goes back to
    // the mark and passes over the whole statement.
    if (ParseInterface(scanner, declarations, false) && url.Parse(scanner)) return true;
    PassOverPrototype(scanner, start);
    return false;
}

VrmlProtoInstance::VrmlProtoInstance(int32_t v) : VrmlNode(VrmlTypeProtoInstance, v) {
    protoName = "";
    Add(nullptr, body);
}

bool VrmlProtoInstance::Parse(VrmlScanner& scanner) {
    if (scanner.Current() != '{') return scanner.Fail(std::string("a '{' is missing after ") + protoName.buffer);
    scanner.Advance(1);
    OCString word;
    while (scanner.Current() != '}') {
        if (scanner.AtEnd()) return scanner.Fail(std::string("the text ends inside a ") + protoName.buffer + " body");
        // Kept before the read, because an empty word leaves nothing to show in the message below.
        char first = scanner.Current();
        if (!scanner.ReadWord(word)) return false;
        if (word.GetLength() == 0)
            return scanner.Fail(std::string("'") + first + "' is out of place in a " + protoName.buffer + " body");
        // Declared names are looked up before statement words, so a field that shares its name
        // with a statement is read as the field.
        FieldDeclaration* d = FindDeclaration(declarations, word);
        if (!d && IsVrmlStatement(word)) {
            if (!scanner.ReadStatement(word)) return false;
            continue;
        }
        if (!d) return scanner.Fail(std::string("'") + word.buffer + "' is no field of " + protoName.buffer);
        if (d->kind == VrmlKindEventIn || d->kind == VrmlKindEventOut) {
            // An event takes only an IS binding, inside another prototype.
            if (!d->ParseValue(scanner) && !scanner.Failed())
                return scanner.Fail(std::string("the event '") + word.buffer + "' takes no value");
            // Reached with the failure already set when IS has no name after it; a good binding
            // goes on to the next word.
            if (scanner.Failed()) return false;
            continue;
        }
        // Tested before the IS check below, so these types are refused a binding as well as a
        // value.
        if (!d->value || d->typeName == "SFBitMask" || d->typeName == "SFEnum" || d->typeName == "SFMatrix")
            return scanner.Fail(std::string("the field '") + word.buffer + "' cannot take a value");
        // The value the instance gives replaces the prototype's default;
        // "IS name" binds it to the field of a prototype around.
        if (!scanner.LooksAt("IS")) {
            // A value given before in this body may hold nodes a USE names:
            // its Parse keeps them aside. The prototype's default is a copy
            // no USE can name.
            if (!d->given) d->value = MakeVrmlFieldValue(d->typeName);
            // A binding copied from the prototype's default must not outlast a value given here.
            // With given set, a second value for the same field in this body reuses the object.
            d->value->isName = "";
            d->given = true;
        }
        if (!d->value->Parse(scanner)) return false;
    }
    scanner.Advance(1);
    return true;
}

// Makes its own copy, since MakeVrmlNode returns null for this type. The caller owns the result.
VrmlNode* VrmlProtoInstance::Clone() const {
    auto copy = new VrmlProtoInstance(version);
    copy->CopyFields(*this);
    return copy;
}

void VrmlProtoInstance::CopyFields(const VrmlNode& source) {
    VrmlNode::CopyFields(source);
    const auto& s = static_cast<const VrmlProtoInstance&>(source);
    protoName = s.protoName;
    declarations.clear();
    CopyDeclarationList(s.declarations, declarations);
}

VrmlScript::VrmlScript(int32_t v) : VrmlNode(VrmlTypeScript, v) {
    Add(nullptr, url);
    Add(nullptr, directOutput);
    Add(nullptr, mustEvaluate);
}

bool VrmlScript::Parse(VrmlScanner& scanner) {
    if (scanner.Current() != '{') return scanner.Fail("a '{' is missing after Script");
    scanner.Advance(1);
    OCString word, type, name;
    // The words that can begin the next entry of a Script body. Finding one right after a
    // declaration's name means that the declaration has no value.
    static const char* const nextWords[] = {"eventIn", "eventOut",     "field",       "exposedField",
                                            "url",     "directOutput", "mustEvaluate"};
    while (scanner.Current() != '}') {
        if (scanner.AtEnd()) return scanner.Fail("the text ends inside a Script body");
        char first = scanner.Current();
        if (!scanner.ReadWord(word)) return false;
        if (word.GetLength() == 0) return scanner.Fail(std::string("'") + first + "' is out of place in a Script body");
        bool ok = true;
        if (word == "url") ok = url.Parse(scanner);
        else if (word == "directOutput") ok = directOutput.Parse(scanner);
        else if (word == "mustEvaluate") ok = mustEvaluate.Parse(scanner);
        else if (IsVrmlStatement(word)) ok = scanner.ReadStatement(word);
        else {
            // Whatever is neither a built-in field nor a statement must begin a declaration: a
            // kind, a type and a name.
            int32_t kind = KindOf(word);
            if (kind < 0) return scanner.Fail(std::string("'") + word.buffer + "' is no field of Script");
            if (!scanner.ReadWord(type) || !scanner.ReadWord(name)) return false;
            if (name.GetLength() == 0) return scanner.Fail("a Script field has no name");
            // The script's before its value is read (see ParseInterface).
            declarations.push_back(std::make_unique<FieldDeclaration>(kind, type.buffer, name.buffer));
            // In "eventIn SFBool start eventOut SFTime done" the word eventOut follows start, so
            // no value is read for it; in "field SFBool on TRUE" the word TRUE is read as the
            // value. A '}' ends the last declaration in the same way.
            bool next = scanner.Current() == '}';
            for (const char* w : nextWords) next = next || scanner.LooksAt(w);
            // A value, or an IS binding for any kind: an event without one
            // reads nothing.
            if (!next && !declarations.back()->ParseValue(scanner) && scanner.Failed()) return false;
        }
        if (!ok) return false;
    }
    scanner.Advance(1);
    return true;
}

void VrmlScript::CopyFields(const VrmlNode& source) {
    VrmlNode::CopyFields(source);
    declarations.clear();
    CopyDeclarationList(static_cast<const VrmlScript&>(source).declarations, declarations);
}

VrmlRoute::VrmlRoute(int32_t v) : VrmlNode(VrmlTypeRoute, v) {
    Add(nullptr, fromNode);
    Add(nullptr, fromField);
    Add(nullptr, toNode);
    Add(nullptr, toField);
}

namespace {

// Splits node.field at its first dot; false when there is none.
bool SplitRouteEnd(const OCString& word, SFString& node, SFString& field) {
    // "Clock.fraction_changed" has 22 characters and its dot at 5: the left 5 give Clock, the
    // right 22 - 5 - 1 = 16 give fraction_changed. Further dots stay in the field part.
    int dot = word.Find('.');
    if (dot < 0) return false;
    node.value = word.Left(dot);
    field.value = word.Right(word.GetLength() - dot - 1);
    return true;
}

}  // namespace

bool VrmlRoute::Parse(VrmlScanner& scanner) {
    // The three words are read before they are checked, so that a broken
    // statement is passed over whole.
    OCString from, to, target;
    if (!scanner.ReadWord(from) || !scanner.ReadWord(to) || !scanner.ReadWord(target)) return false;
    // The ends are split in turn, so when only the second is wrong, fromNode and fromField have
    // been set although the result is false.
    if (!SplitRouteEnd(from, fromNode, fromField) || !SplitRouteEnd(target, toNode, toField))
        return scanner.Fail("an end of a ROUTE is not node.field");
    return true;
}

VrmlUse::VrmlUse(int32_t v) : VrmlNode(VrmlTypeUse, v) { Add(nullptr, useName); }

bool VrmlUse::Parse(VrmlScanner& scanner) { return useName.Parse(scanner); }

void VrmlUse::CopyFields(const VrmlNode& source) {
    VrmlNode::CopyFields(source);
    // Parse reads only the name, so target has to be carried over here for the copy to have it.
    target = static_cast<const VrmlUse&>(source).target;
}

VrmlUnknown::VrmlUnknown(int32_t v) : VrmlNode(VrmlTypeUnknown, v) { keyword = ""; }

// Reads a body that describes itself, such as "{ fields [ SFFloat size ] size 2 }": the list
// declares size, then "size 2" is matched against it. A field must be declared before its value
// comes.
bool VrmlUnknown::Parse(VrmlScanner& scanner) {
    if (scanner.Current() != '{') return scanner.Fail(std::string("a '{' is missing after ") + keyword.buffer);
    scanner.Advance(1);
    OCString word, type, name;
    bool first = true;
    while (scanner.Current() != '}') {
        if (scanner.AtEnd()) return scanner.Fail(std::string("the text ends inside a ") + keyword.buffer + " body");
        if (!scanner.ReadWord(word)) return false;
        if (first && word != "fields")
            return scanner.Fail(std::string("the node type '") + keyword.buffer +
                                "' is unknown and declares no fields");
        // Only the first word has to be fields. A further fields list later in the body adds to
        // the same declarations.
        first = false;
        if (word == "fields") {
            if (scanner.Current() != '[') return scanner.Fail("a '[' is missing after fields");
            scanner.Advance(1);
            while (scanner.Current() != ']') {
                if (scanner.AtEnd()) return scanner.Fail("the text ends inside a fields list");
                if (!scanner.ReadWord(type) || !scanner.ReadWord(name)) return false;
                if (type.GetLength() == 0 || name.GetLength() == 0)
                    return scanner.Fail("a declared field has no type or no name");
                // A type that is not known is accepted here with a null value; it becomes an error
                // only if the body goes on to give that field a value.
                declarations.push_back(std::make_unique<FieldDeclaration>(VrmlKindField, type.buffer, name.buffer));
                if (scanner.Current() == ',') scanner.Advance(1);
            }
            scanner.Advance(1);
            continue;
        }
        FieldDeclaration* d = FindDeclaration(declarations, word);
        if (!d) return scanner.Fail(std::string("'") + word.buffer + "' is no field of " + keyword.buffer);
        if (!d->ParseValue(scanner)) {
            // No failure from ParseValue means that there was no value object, hence the unknown
            // type. If the scanner has failed already, its own message is kept.
            if (!scanner.Failed()) scanner.Fail(std::string("the field '") + word.buffer + "' has an unknown type");
            return false;
        }
    }
    scanner.Advance(1);
    return true;
}

// MakeVrmlNode gives null for this type too, so the copy is built here and belongs to the caller.
VrmlNode* VrmlUnknown::Clone() const {
    auto copy = new VrmlUnknown(version);
    copy->CopyFields(*this);
    return copy;
}

void VrmlUnknown::CopyFields(const VrmlNode& source) {
    VrmlNode::CopyFields(source);
    const auto& s = static_cast<const VrmlUnknown&>(source);
    // The constructor leaves the keyword empty, so a clone would lose the name of its node type
    // without this.
    keyword = s.keyword;
    declarations.clear();
    CopyDeclarationList(s.declarations, declarations);
}
