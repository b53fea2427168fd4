#include "vrml_node.h"

#include <cstring>
#include <memory>
#include <string>

bool VrmlEvent::Parse(VrmlScanner& scanner) {
    if (ParseIsClause(scanner)) return !scanner.Failed();
    return scanner.Fail("an event takes no value, only an IS binding");
}

void VrmlEvent::CopyFrom(const VrmlEvent& source) {
    typeName = source.typeName;
    isName = source.isName;
}

bool VrmlNode::Parse(VrmlScanner& scanner) { return ParseBody(scanner, fields.data(), fields.size(), rules); }

VrmlNode* VrmlNode::Clone() const {
    VrmlNode* copy = MakeVrmlNode(typeId, version);
    if (copy) copy->CopyFields(*this);
    return copy;
}

void VrmlNode::CopyFields(const VrmlNode& source) {
    CopyFrom(source);
    // Both nodes are of one class, so their slot tables match entry by
    // entry; an alias names a field copied already.
    for (size_t i = 0; i < fields.size() && i < source.fields.size(); ++i)
        if (!fields[i].alias) fields[i].field->CopyField(*source.fields[i].field);
}

void VrmlNode::CopyFrom(const VrmlNode& source) { name.CopyFrom(source.name); }

const char* VrmlNode::Keyword() const {
    if (typeId == VrmlTypeUnknown) return "(unknown)";
    if (typeId == VrmlTypeProtoInstance) return "(prototype instance)";
    const char* keyword = VrmlNodeKeyword(typeId);
    return keyword ? keyword : "(none)";
}

bool VrmlNode::ParseBody(VrmlScanner& scanner, const VrmlFieldSlot* slots, size_t count, BodyRules bodyRules) {
    if (scanner.Current() != '{') return scanner.Fail(std::string("a '{' is missing after ") + Keyword());
    scanner.Advance(1);
    OCString word;
    for (;;) {
        if (scanner.Current() == '}') {
            scanner.Advance(1);
            return true;
        }
        if (scanner.AtEnd()) {
            if (bodyRules.endsAtTextEnd) return true;
            return scanner.Fail(std::string("the text ends inside a ") + Keyword() + " body");
        }
        char first = scanner.Current();
        if (!scanner.ReadWord(word)) return false;
        if (word.GetLength() == 0)
            return scanner.Fail(std::string("'") + first + "' is out of place in a " + Keyword() + " body");
        const VrmlFieldSlot* slot = nullptr;
        for (size_t i = 0; i < count && !slot; ++i)
            if (slots[i].name && word == slots[i].name) slot = &slots[i];
        bool ok;
        if (slot) ok = slot->field->Parse(scanner);
        else if (bodyRules.fieldsList && word == "fields") ok = scanner.SkipBracketList();
        else ok = ParseOtherWord(word, scanner);
        // A field or child that fails ends this body too: the scanner holds
        // the one reason, and nothing above reads on from the middle of a
        // body as if it were its own.
        if (!ok) return false;
    }
}

bool VrmlNode::ParseOtherWord(OCString& word, VrmlScanner& scanner) {
    if (childList && version == 1) return ParseChild(word, scanner, *childList);
    if (IsVrmlStatement(word)) return scanner.ReadStatement(word);
    return scanner.Fail(std::string("'") + word.buffer + "' is no field of " + Keyword());
}

bool VrmlNode::ParseChild(OCString& word, VrmlScanner& scanner, MFNode& list) {
    VrmlNode* made = scanner.ReadNestedNode(word);
    // A child left out: the body reads on past it.
    if (!made) return !scanner.Failed();
    auto holder = std::make_unique<SFNode>();
    holder->node.reset(made);
    list.items.push_back(std::move(holder));
    return true;
}
