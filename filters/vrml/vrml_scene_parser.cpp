#include "vrml_scene_parser.h"

#include <cstring>

#include "vrml_tree.h"

VrmlSceneParser::VrmlSceneParser(VrmlScanner& s) : scanner(s) { scanner.factory = this; }

VrmlSceneParser::~VrmlSceneParser() {
    if (scanner.factory == this) scanner.factory = nullptr;
}

bool VrmlSceneParser::ParseRoot() {
    auto top = std::make_unique<VrmlSeparator>(scanner.Version());
    top->name.value = "Root";
    scopes.assign(1, Scope());
    OCString word;
    scanner.SkipSeparators();
    while (!scanner.AtEnd()) {
        if (scanner.Current() == '}' || scanner.Current() == ']')
            return scanner.Fail(std::string("a '") + scanner.Current() + "' closes nothing open");
        char first = scanner.Current();
        if (!scanner.ReadWord(word)) return false;
        if (word.GetLength() == 0) return scanner.Fail(std::string("'") + first + "' is out of place at the top level");
        VrmlNode* node = CreateNode(word, scanner);
        if (!node) return scanner.Fail(std::string("the node '") + word.buffer + "' cannot be read");
        auto holder = std::make_unique<SFNode>();
        holder->node.reset(node);
        top->children.items.push_back(std::move(holder));
    }
    root = std::move(top);
    return true;
}

bool VrmlSceneParser::Charge(int64_t n) {
    if (n > MaxNodesMade - counts.nodesMade)
        return scanner.Fail("the file makes more than " + std::to_string(MaxNodesMade) + " nodes");
    counts.nodesMade += n;
    return true;
}

void VrmlSceneParser::ReportProgress() {
    if (!progress || scanner.Length() == 0) return;
    int32_t percent = int32_t(uint64_t(scanner.Position()) * 50 / scanner.Length());
    if (percent == lastProgress) return;
    lastProgress = percent;
    progress(percent);
}

VrmlNode* VrmlSceneParser::CreateNode(OCString& word, VrmlScanner&) {
    OCString defName;
    defName = "";
    if (word == "DEF") {
        if (!scanner.ReadWord(defName)) return nullptr;
        if (defName.GetLength() == 0) {
            scanner.Fail("DEF is not followed by a name");
            return nullptr;
        }
        if (!scanner.ReadWord(word)) return nullptr;
        ++counts.defs;
    }
    std::unique_ptr<VrmlNode> node;
    if (word == "USE") {
        if (defName.GetLength() != 0) {
            scanner.Fail("DEF cannot name a USE");
            return nullptr;
        }
        node.reset(MakeUse());
    } else if (word == "PROTO" || word == "EXTERNPROTO") {
        node.reset(MakeVrmlNode(word == "PROTO" ? VrmlTypeProto : VrmlTypeExternProto, scanner.Version()));
        if (!ParsePrototype(node.get())) return nullptr;
    } else {
        node.reset(MakeKeywordNode(word));
        if (!node) return nullptr;
        node->name.value = defName;
        if (!node->Parse(scanner)) return nullptr;
        if (node->typeId == VrmlTypeProtoInstance) {
            auto* instance = static_cast<VrmlProtoInstance*>(node.get());
            if (!Bind(instance->body, instance->declarations)) return nullptr;
        }
        if (node->typeId != VrmlTypeRoute) ++counts.nodesByKeyword[word.buffer];
        else ++counts.routes;
        if (protoDepth == 0 && !CheckNoBinding(*node)) return nullptr;
        // The name is known from here on: a USE inside the node's own body
        // cannot reach it, so USE never makes a cycle.
        if (defName.GetLength() != 0) scopes.back().defs[defName.buffer] = node.get();
    }
    if (!node) return nullptr;
    if (scanner.Current() == ',') scanner.Advance(1);
    ReportProgress();
    return node.release();
}

VrmlNode* VrmlSceneParser::MakeKeywordNode(OCString& word) {
    int32_t type = VrmlNodeTypeOf(word);
    if (type != 0 && type != VrmlTypeUse && type != VrmlTypeProto && type != VrmlTypeExternProto) {
        if (!Charge(1)) return nullptr;
        return MakeVrmlNode(type, scanner.Version());
    }
    if (scanner.Version() == 1) {
        if (!Charge(1)) return nullptr;
        auto unknown = new VrmlUnknown(1);
        unknown->keyword = word;
        return unknown;
    }
    return MakeInstance(word);
}

VrmlNode* VrmlSceneParser::MakeUse() {
    auto use = std::make_unique<VrmlUse>(scanner.Version());
    if (!use->Parse(scanner)) return nullptr;
    const auto& defs = scopes.back().defs;
    auto found = defs.find(use->useName.value.buffer);
    if (found == defs.end()) {
        scanner.Fail(std::string("USE names '") + use->useName.value.buffer + "', which no node before it defines");
        return nullptr;
    }
    if (!Charge(1)) return nullptr;
    use->target = found->second;
    found->second->namedByUse = true;
    ++counts.uses;
    return use.release();
}

VrmlNode* VrmlSceneParser::MakeInstance(const OCString& word) {
    const VrmlNode* found = nullptr;
    for (size_t i = scopes.size(); i-- > 0 && !found;) {
        auto at = scopes[i].protos.find(word.buffer);
        if (at != scopes[i].protos.end()) found = at->second;
    }
    if (!found) {
        scanner.Fail(std::string("'") + word.buffer + "' is no node type and no prototype defined before it");
        return nullptr;
    }
    if (found->typeId != VrmlTypeProto) {
        scanner.Fail(std::string("the prototype '") + word.buffer + "' is defined in another file");
        return nullptr;
    }
    const auto& proto = static_cast<const VrmlProto&>(*found);
    // The copy is charged before it is made, so that a file whose
    // prototypes double at every level stops at the bound, not in memory.
    int64_t copied = 1 + CountVrmlNodes(proto.body);
    for (const auto& d : proto.declarations)
        if (d->value) copied += CountVrmlNodes(*d->value);
    if (!Charge(copied)) return nullptr;
    auto instance = std::make_unique<VrmlProtoInstance>(scanner.Version());
    instance->protoName = word;
    CopyDeclarationList(proto.declarations, instance->declarations);
    instance->body.CopyFrom(proto.body);
    return instance.release();
}

bool VrmlSceneParser::ParsePrototype(VrmlNode* node) {
    if (!Charge(1)) return false;
    if (!scanner.ReadWord(node->name.value)) return false;
    if (node->name.value.GetLength() == 0) return scanner.Fail("a prototype has no name");
    // The body is a naming scope of its own (EnterScope): DEF names inside
    // stay inside, prototypes inside are known only there. The defaults of
    // the interface belong to the scope around.
    int32_t depth = int32_t(scopes.size());
    bool ok = node->Parse(scanner);
    scopes.resize(size_t(depth));
    protoDepth = depth - 1;
    if (!ok) return false;
    scopes.back().protos[node->name.value.buffer] = node;
    if (node->typeId == VrmlTypeProto) ++counts.protos;
    else ++counts.externProtos;
    return true;
}

bool VrmlSceneParser::Bind(MFNode& body, const VrmlDeclarations& declarations) {
    for (auto& item : body.items)
        if (item->node && !BindNode(*item->node, declarations)) return false;
    return true;
}

bool VrmlSceneParser::BindField(VrmlField& field, const VrmlDeclarations& declarations) {
    if (field.isName.GetLength() != 0) {
        const FieldDeclaration* d = FindDeclaration(declarations, field.isName);
        // A binding to a field of another type takes nothing (BindValue):
        // a value of the wrong type never reaches a field.
        if (!d || !d->value) return true;
        if (!Charge(CountVrmlNodes(*d->value))) return false;
        field.BindValue(*d->value);
        return true;
    }
    if (!IsNodeField(field)) return true;
    bool ok = true;
    ForEachNodeOf(field, [&](const VrmlNode* n) { ok = ok && BindNode(const_cast<VrmlNode&>(*n), declarations); });
    return ok;
}

bool VrmlSceneParser::BindNode(VrmlNode& node, const VrmlDeclarations& declarations) {
    // A prototype defined inside the body binds to its own interface.
    if (node.typeId == VrmlTypeProto || node.typeId == VrmlTypeExternProto) return true;
    if (node.typeId == VrmlTypeProtoInstance) {
        // An instance inside the body takes the bound values into its own
        // declarations, then binds its own body to them again.
        auto& inner = static_cast<VrmlProtoInstance&>(node);
        for (auto& d : inner.declarations) {
            if (!d->value) continue;
            if (!BindField(*d->value, declarations)) return false;
        }
        return Bind(inner.body, inner.declarations);
    }
    for (const VrmlFieldSlot& slot : node.Fields())
        if (!slot.alias && !BindField(*slot.field, declarations)) return false;
    if (node.typeId == VrmlTypeScript)
        for (auto& d : static_cast<VrmlScript&>(node).declarations)
            if (d->value && !BindField(*d->value, declarations)) return false;
    return true;
}

bool VrmlSceneParser::CheckNoBinding(const VrmlNode& node) {
    for (const VrmlFieldSlot& slot : node.Fields())
        if (slot.field->isName.GetLength() != 0)
            return scanner.Fail(std::string("IS binds '") + (slot.name ? slot.name : "a field") + "' of " +
                                node.Keyword() + " outside a prototype");
    if (const VrmlDeclarations* declarations = node.Declarations())
        for (const auto& d : *declarations)
            if (d->isName.GetLength() != 0 || (d->value && d->value->isName.GetLength() != 0))
                return scanner.Fail(std::string("IS binds '") + d->fieldName.buffer + "' outside a prototype");
    return true;
}

void VrmlSceneParser::EnterScope() {
    scopes.emplace_back();
    ++protoDepth;
}

void VrmlSceneParser::LeaveScope() {
    if (scopes.size() > 1) scopes.pop_back();
    if (protoDepth > 0) --protoDepth;
}
