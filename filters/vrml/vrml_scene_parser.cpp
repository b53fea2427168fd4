#include "vrml_scene_parser.h"

#include <cstring>
#include <set>
#include <unordered_set>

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
        const char c = scanner.Current();
        // A brace that closes nothing ends the read: what follows it is
        // not taken for nodes of the top level.
        if (c == '}') break;
        if (c == '{' || c == '[' || c == ']' || c == '|') {
            scanner.Fail(std::string("'") + c + "' is out of place at the top level");
            Drop();
            if (c == '{' || c == '[') scanner.SkipGroup();
            else scanner.Advance(1);
            scanner.SkipSeparators();
            continue;
        }
        if (!scanner.ReadWord(word)) {
            // A string that the text ends inside: nothing after it is read.
            Drop();
            scanner.MoveTo(scanner.Length());
            break;
        }
        std::unique_ptr<VrmlNode> node(CreateNode(word, scanner));
        if (scanner.Refused()) return false;
        if (!node) continue;
        auto holder = std::make_unique<SFNode>();
        holder->node = std::move(node);
        top->children.items.push_back(std::move(holder));
    }
    readUpTo = scanner.Position();
    // The statements read inside bodies stay in the tree (an instance's
    // USE may name a node of its prototype's body); they draw nothing.
    for (auto& statement : statements) {
        auto holder = std::make_unique<SFNode>();
        holder->node = std::move(statement);
        top->children.items.push_back(std::move(holder));
    }
    statements.clear();
    root = std::move(top);
    return true;
}

bool VrmlSceneParser::ChargeNode(const VrmlNode& node) {
    if (!scanner.Charge(VrmlNodeBytes(node))) return false;
    ++counts.nodesMade;
    return true;
}

void VrmlSceneParser::Drop() { drops.Add(scanner.TakeFailure()); }

void VrmlSceneParser::Forget(const VrmlNode& tree, uint64_t since) {
    std::unordered_set<const VrmlNode*> gone;
    std::set<std::string> names;
    ForEachVrmlNode(tree, [&](const VrmlNode* n) {
        const char* name = n->name.value.buffer;
        if (!name || !*name) return;
        gone.insert(n);
        names.insert(name);
    });
    for (const std::string& name : names)
        for (Scope& scope : scopes) {
            scope.defs.Forget(name, gone, since);
            scope.protos.Forget(name, gone, since);
        }
}

void VrmlSceneParser::ReportProgress() {
    if (!progress || scanner.Length() == 0) return;
    int32_t percent = int32_t(uint64_t(scanner.Position()) * 50 / scanner.Length());
    if (percent == lastProgress) return;
    lastProgress = percent;
    progress(percent);
}

VrmlNode* VrmlSceneParser::CreateNode(OCString& word, VrmlScanner&) {
    // The braces open around the node: a node left out is passed over back
    // to this depth, its body with it.
    const int64_t depth = scanner.BraceDepth();
    const uint64_t since = definitions;
    std::unique_ptr<VrmlNode> node;
    if (!MakeNode(word, node)) {
        if (scanner.Refused()) return nullptr;
        // Its names are taken back; the node itself is kept aside, for a
        // USE already read may name a node in it.
        if (node) Forget(*node, since);
        Retire(node);
        Drop();
        scanner.SkipToDepth(depth);
    }
    if (scanner.Current() == ',') scanner.Advance(1);
    ReportProgress();
    return node.release();
}

bool VrmlSceneParser::ReadStatement(OCString& word, VrmlScanner&) {
    VrmlNode* statement = CreateNode(word, scanner);
    if (statement) statements.emplace_back(statement);
    return !scanner.Failed();
}

bool VrmlSceneParser::MakeNode(OCString& word, std::unique_ptr<VrmlNode>& node) {
    OCString defName;
    defName = "";
    if (word == "DEF") {
        if (!scanner.ReadWord(defName)) return false;
        if (defName.GetLength() == 0) return scanner.Fail("DEF is not followed by a name");
        if (!scanner.ReadWord(word)) return false;
        ++counts.defs;
    }
    if (scanner.nodeDepth > VrmlScanner::MaxNodeDepth) {
        // The node and everything in it are passed over here, before the
        // body is entered.
        scanner.Fail("nodes are nested too deeply");
        scanner.SkipGroup();
        return false;
    }
    if (word == "USE") {
        node.reset(MakeUse());
        if (node && defName.GetLength() != 0) return scanner.Fail("DEF cannot name a USE");
        return node != nullptr;
    }
    if (word == "PROTO" || word == "EXTERNPROTO") {
        node.reset(MakeVrmlNode(word == "PROTO" ? VrmlTypeProto : VrmlTypeExternProto, scanner.Version()));
        return ParsePrototype(node.get());
    }
    node.reset(MakeKeywordNode(word));
    // A node type the file does not define is left out, its body passed.
    if (!node) return !scanner.Failed();
    node->name.value = defName;
    if (!node->Parse(scanner)) return false;
    if (node->typeId == VrmlTypeProtoInstance) {
        auto* instance = static_cast<VrmlProtoInstance*>(node.get());
        if (!Bind(instance->body, instance->declarations)) return false;
    }
    if (protoDepth == 0 && !CheckNoBinding(*node)) return false;
    if (node->typeId != VrmlTypeRoute) ++counts.nodesByKeyword[word.buffer];
    else ++counts.routes;
    // The name is known from here on: a USE inside the node's own body
    // cannot reach it, so USE never makes a cycle.
    if (defName.GetLength() != 0) scopes.back().defs.Define(defName.buffer, node.get(), definitions++);
    return true;
}

VrmlNode* VrmlSceneParser::MakeKeywordNode(OCString& word) {
    int32_t type = VrmlNodeTypeOf(word);
    std::unique_ptr<VrmlNode> node;
    if (type != 0 && type != VrmlTypeUse && type != VrmlTypeProto && type != VrmlTypeExternProto) {
        node.reset(MakeVrmlNode(type, scanner.Version()));
    } else if (scanner.Version() == 1) {
        auto unknown = std::make_unique<VrmlUnknown>(1);
        unknown->keyword = word;
        node = std::move(unknown);
    } else {
        return MakeInstance(word);
    }
    return ChargeNode(*node) ? node.release() : nullptr;
}

VrmlNode* VrmlSceneParser::MakeUse() {
    auto use = std::make_unique<VrmlUse>(scanner.Version());
    if (!use->Parse(scanner) || !ChargeNode(*use)) return nullptr;
    ++counts.uses;
    VrmlNode* found = scopes.back().defs.Find(use->useName.value.buffer);
    if (!found) {
        // Kept without a node: it draws nothing where it stands.
        scanner.Fail(std::string("USE names '") + use->useName.value.buffer + "', which no node before it defines");
        Drop();
        return use.release();
    }
    use->target = found;
    found->namedByUse = true;
    return use.release();
}

VrmlNode* VrmlSceneParser::MakeInstance(const OCString& word) {
    const VrmlNode* found = nullptr;
    for (size_t i = scopes.size(); i-- > 0 && !found;) found = scopes[i].protos.Find(word.buffer);
    if (!found || found->typeId != VrmlTypeProto) {
        scanner.Fail(std::string("'") + word.buffer +
                     (found ? "' is a prototype defined in another file"
                            : "' is no node type and no prototype defined before it"));
        Drop();
        if (found && found->typeId == VrmlTypeExternProto)
            for (const auto& url : static_cast<const VrmlExternProto*>(found)->url.items)
                drops.NotOpened(url->value.buffer);
        scanner.SkipGroup();
        return nullptr;
    }
    const auto& proto = static_cast<const VrmlProto&>(*found);
    // The copy is charged before it is made, so that a file whose
    // prototypes double at every level stops at the budget, not in memory.
    if (!scanner.Charge(VrmlTreeBytes(proto))) return nullptr;
    counts.nodesMade += CountVrmlNodes(proto);
    auto instance = std::make_unique<VrmlProtoInstance>(scanner.Version());
    instance->protoName = word;
    CopyDeclarationList(proto.declarations, instance->declarations);
    instance->body.CopyFrom(proto.body);
    return instance.release();
}

bool VrmlSceneParser::ParsePrototype(VrmlNode* node) {
    if (!ChargeNode(*node)) return false;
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
    scopes.back().protos.Define(node->name.value.buffer, node, definitions++);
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
        if (!scanner.Charge(VrmlTreeBytes(*d->value))) return false;
        counts.nodesMade += CountVrmlNodes(*d->value);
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
