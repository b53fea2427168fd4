// VrmlSceneParser: the node factory and the parse of a whole VRML text
// into one tree under a root Separator named "Root". It makes each node by
// its keyword, reads DEF names into a naming scope, resolves USE against
// the nodes read before it, defines prototypes and makes their instances
// with the IS bindings applied.
//
// A node that cannot be read is left out and the read goes on after it:
// its body is passed over to its closing brace, the names defined inside
// it are taken back (an earlier definition of a name is in force again),
// and the drop is counted with the reason of the first.
// A node type the file does not define, a USE that names no node before
// it, and a statement out of place are left out the same way; a '}' that
// closes nothing ends the read, keeping what came before it. No node the
// read lets go (left out, or replaced by a field given again) is deleted
// before the parser: it is kept aside, since a USE may name it. What
// the read builds is counted against the scanner's memory budget before it
// is built, prototype copies included, so that a file that doubles its
// instances at every level stops at the budget instead of filling memory;
// only that stops the parse with failure.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vrml_definitions.h"
#include "vrml_drop_log.h"
#include "vrml_grouping_nodes.h"
#include "vrml_proto_nodes.h"
#include "vrml_scanner.h"

// What the parse read, as a lexical count sees it.
struct VrmlParseCounts {
    // The nodes read with a body, by keyword: a prototype's instances under
    // its name, unknown VRML 1.0 types under theirs.
    std::map<std::string, int32_t> nodesByKeyword;
    int32_t defs = 0, uses = 0, protos = 0, externProtos = 0, routes = 0;
    int64_t nodesMade = 0;  // every node made, the copies of prototypes included
};

class VrmlSceneParser : public VrmlNodeFactory {
public:
    // The scanner over the normalised text; the parser is its factory.
    explicit VrmlSceneParser(VrmlScanner& scanner);
    ~VrmlSceneParser() override;

    // Reads the whole text into Root(); false with the scanner failed (and
    // no tree kept) when the memory budget stopped the read.
    bool ParseRoot();
    VrmlNode* CreateNode(OCString& word, VrmlScanner& scanner) override;
    bool ReadStatement(OCString& word, VrmlScanner& scanner) override;
    void EnterScope() override;
    void LeaveScope() override;
    void Retire(std::unique_ptr<VrmlNode>& node) override {
        if (node) retired.push_back(std::move(node));
    }

    // The tree; null before a successful parse. ReleaseRoot hands it over.
    VrmlSeparator* Root() const { return root.get(); }
    std::unique_ptr<VrmlSeparator> ReleaseRoot() { return std::move(root); }
    const VrmlParseCounts& Counts() const { return counts; }
    // What the read left out.
    const VrmlDropLog& Drops() const { return drops; }
    // Where a '}' that closes nothing ended the read; the length of the
    // text when the read went to its end.
    size_t ReadUpTo() const { return readUpTo; }

    // Called with the parse progress, 0 to 50, as it rises.
    std::function<void(int32_t)> progress;

private:
    // DEF names and prototypes of one naming scope: the file, or the body
    // of a prototype (whose names do not leak out of it).
    struct Scope {
        VrmlDefinitions<VrmlNode> defs;
        VrmlDefinitions<const VrmlNode> protos;
    };

    // The node of word into node (null when it is left out, counted);
    // false with the scanner failed.
    bool MakeNode(OCString& word, std::unique_ptr<VrmlNode>& node);
    VrmlNode* MakeKeywordNode(OCString& word);
    VrmlNode* MakeUse();
    VrmlNode* MakeInstance(const OCString& word);
    bool ParsePrototype(VrmlNode* node);
    // Charges a node just made to the budget; false with the scanner
    // failed past it.
    bool ChargeNode(const VrmlNode& node);
    // The scanner's failure taken as a node left out, counted.
    void Drop();
    // Takes back the names that the nodes of a tree being left out
    // defined, all from the definition serial since on: the definitions
    // they replaced are in force again.
    void Forget(const VrmlNode& tree, uint64_t since);
    // The IS bindings of an instance applied to its body.
    bool Bind(MFNode& body, const VrmlDeclarations& declarations);
    bool BindNode(VrmlNode& node, const VrmlDeclarations& declarations);
    bool BindField(VrmlField& field, const VrmlDeclarations& declarations);
    // Fails a node outside any prototype body that holds an IS binding.
    bool CheckNoBinding(const VrmlNode& node);
    void ReportProgress();

    VrmlScanner& scanner;
    std::unique_ptr<VrmlSeparator> root;
    std::vector<Scope> scopes;
    // Statements read inside node bodies, kept beside the top-level nodes.
    std::vector<std::unique_ptr<VrmlNode>> statements;
    // Nodes the read let go, kept while the parser lives for the USE nodes
    // that name them (the import keeps the parser until its conversion is
    // done).
    std::vector<std::unique_ptr<VrmlNode>> retired;
    int32_t protoDepth = 0;
    // The definitions made so far, DEF names and prototypes.
    uint64_t definitions = 0;
    int32_t lastProgress = -1;
    VrmlParseCounts counts;
    VrmlDropLog drops;
    size_t readUpTo = 0;
};
