// VrmlSceneParser: the node factory and the parse of a whole VRML text
// into one tree under a root Separator named "Root". It makes each node by
// its keyword, reads DEF names into a naming scope, resolves USE against
// the nodes read before it, defines prototypes and makes their instances
// with the IS bindings applied. It bounds what a file can make: nesting
// (through the scanner) and the total of nodes made, copies included, so
// that a file that doubles its instances at every level fails instead of
// filling memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // no tree kept).
    bool ParseRoot();
    VrmlNode* CreateNode(OCString& word, VrmlScanner& scanner) override;
    void EnterScope() override;
    void LeaveScope() override;

    // The tree; null before a successful parse. ReleaseRoot hands it over.
    VrmlSeparator* Root() const { return root.get(); }
    std::unique_ptr<VrmlSeparator> ReleaseRoot() { return std::move(root); }
    const VrmlParseCounts& Counts() const { return counts; }

    // Called with the parse progress, 0 to 50, as it rises.
    std::function<void(int32_t)> progress;

    // Nodes one file can make, prototype copies included.
    static constexpr int64_t MaxNodesMade = 250000;

private:
    // DEF names and prototypes of one naming scope: the file, or the body
    // of a prototype (whose names do not leak out of it).
    struct Scope {
        std::map<std::string, VrmlNode*> defs;
        std::map<std::string, const VrmlNode*> protos;
    };

    VrmlNode* MakeKeywordNode(OCString& word);
    VrmlNode* MakeUse();
    VrmlNode* MakeInstance(const OCString& word);
    bool ParsePrototype(VrmlNode* node);
    // Charges n nodes to the budget; false with the scanner failed past it.
    bool Charge(int64_t n);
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
    int32_t protoDepth = 0;
    int32_t lastProgress = -1;
    VrmlParseCounts counts;
};
