#include "vrml_node.h"

#include <cstring>
#include <string>

bool VrmlEvent::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    return true;
}

void VrmlEvent::CopyFrom(const VrmlEvent& source) {
    typeName = source.typeName;
    isName = source.isName;
}

void VrmlNode::ApplyProtoField(FieldDeclaration&) {}

bool VrmlNode::Parse(VrmlScanner& scanner) {
    return scanner.Fail(std::string("nodes of type ") + Keyword() + " cannot be read");
}

VrmlNode* VrmlNode::Clone() const { return nullptr; }

void VrmlNode::CopyFrom(const VrmlNode& source) { name.CopyFrom(source.name); }

const char* VrmlNode::Keyword() const {
    if (typeId == VrmlTypeUnknown) return "(unknown)";
    if (typeId == VrmlTypeProtoInstance) return "(prototype instance)";
    const char* keyword = VrmlNodeKeyword(typeId);
    return keyword ? keyword : "(none)";
}

bool VrmlNode::ParseBody(VrmlScanner& scanner, const VrmlFieldSlot* slots, size_t count, BodyRules rules) {
    if (scanner.Current() != '{') return scanner.Fail(std::string("a '{' is missing after ") + Keyword());
    scanner.Advance(1);
    OCString word;
    for (;;) {
        if (scanner.Current() == '}') {
            scanner.Advance(1);
            return true;
        }
        if (scanner.AtEnd()) {
            if (rules.endsAtTextEnd) return true;
            return scanner.Fail(std::string("the text ends inside a ") + Keyword() + " body");
        }
        char first = scanner.Current();
        if (!scanner.ReadWord(word)) return false;
        if (word.GetLength() == 0)
            return scanner.Fail(std::string("'") + first + "' is out of place in a " + Keyword() + " body");
        const VrmlFieldSlot* slot = nullptr;
        for (size_t i = 0; i < count && !slot; ++i)
            if (word == slots[i].name) slot = &slots[i];
        bool ok;
        if (slot) ok = slot->field->Parse(scanner);
        else if (rules.fieldsList && word == "fields") ok = scanner.SkipBracketList();
        else ok = ParseOtherWord(word, scanner);
        // A field or child that fails ends this body too: the scanner holds
        // the one reason, and nothing above reads on from the middle of a
        // body as if it were its own.
        if (!ok) return false;
    }
}

bool VrmlNode::ParseOtherWord(OCString& word, VrmlScanner& scanner) {
    return scanner.Fail(std::string("'") + word.buffer + "' is no field of " + Keyword());
}
