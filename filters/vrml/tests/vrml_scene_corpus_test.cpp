// The corpus's VRML files parsed into their trees, against what
// independent readers report of them (facts.json): the lexical counts of
// nodes by keyword, DEF, USE, PROTO and ROUTE, and Coin's counts of
// distinct nodes and of node instances (a USE counted once per use). The
// openvrml bad cases and the damaged files are read as far as they go,
// what breaks the grammar left out with its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "vrml_scene_parser.h"
#include "vrml_test_data.h"
#include "vrml_text.h"
#include "vrml_tree.h"

namespace {

using Counts = std::map<std::string, int32_t>;

// The facts object of one file, as text.
std::string FactsOf(const std::string& facts, const std::string& path) {
    size_t at = facts.find("\"path\": \"" + path + "\"");
    if (at == std::string::npos) return "";
    size_t next = facts.find("\"path\":", at + 1);
    return facts.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

int32_t NumberOf(const std::string& object, const std::string& key) {
    size_t k = object.find("\"" + key + "\": ");
    return k == std::string::npos ? -1 : std::atoi(object.c_str() + k + key.size() + 4);
}

// A flat object of counts: "key": {"Name": n, ...}.
Counts CountsOf(const std::string& object, const std::string& key) {
    Counts out;
    size_t k = object.find("\"" + key + "\": {");
    if (k == std::string::npos) return out;
    size_t end = object.find('}', k);
    for (size_t q = object.find('"', k + key.size() + 4); q < end; q = object.find('"', q)) {
        size_t close = object.find('"', q + 1);
        std::string name = object.substr(q + 1, close - q - 1);
        out[name] = std::atoi(object.c_str() + object.find(':', close) + 1);
        q = object.find_first_of(",}", close);
    }
    return out;
}

// The entries of a list of strings: "key": ["a", "b"].
int32_t ListLength(const std::string& object, const std::string& key) {
    size_t k = object.find("\"" + key + "\": [");
    if (k == std::string::npos) return -1;
    size_t end = object.find(']', k);
    int32_t quotes = 0;
    for (size_t i = k + key.size() + 4; i < end; ++i) quotes += object[i] == '"';
    return quotes / 2;
}

// Nodes by keyword as Coin builds the scene: prototype definitions left
// out, an instance by the nodes of its body (its field values live there),
// a USE as the node it names. Distinct nodes (seen non-null) count each
// node once however often it is used; instances count every use.
void CountTree(const VrmlNode& node, std::set<const VrmlNode*>* seen, Counts& out) {
    if (seen && !seen->insert(&node).second) return;
    switch (node.typeId) {
    case VrmlTypeProto:
    case VrmlTypeExternProto:
    case VrmlTypeRoute: return;
    case VrmlTypeUse:
        if (const VrmlNode* target = static_cast<const VrmlUse&>(node).target) CountTree(*target, seen, out);
        return;
    case VrmlTypeProtoInstance:
        for (const auto& item : static_cast<const VrmlProtoInstance&>(node).body.items)
            if (item->node) CountTree(*item->node, seen, out);
        return;
    default: ++out[node.Keyword()]; ForEachChild(node, [&](const VrmlNode* c) { CountTree(*c, seen, out); });
    }
}

// Coin's names for the types of one version: VRML 2.0 types carry the
// prefix VRML; its own prototype records are left out.
Counts CoinCounts(const std::string& object, const std::string& key, int32_t version) {
    Counts out;
    for (const auto& [name, n] : CountsOf(object, key)) {
        if (version == 2 && name.rfind("VRML", 0) == 0) out[name.substr(4)] = n;
        if (version == 1) out[name] = n;
    }
    return out;
}

struct ParsedFile {
    VrmlSourceText text;
    std::unique_ptr<VrmlScanner> scanner;
    std::unique_ptr<VrmlSceneParser> parser;
    std::string reason;
    bool Parse(const std::string& path) {
        if (!LoadVrmlText(path.c_str(), &text, &reason)) return false;
        scanner = std::make_unique<VrmlScanner>(text.text.data(), text.Length(), text.version);
        parser = std::make_unique<VrmlSceneParser>(*scanner);
        bool ok = parser->ParseRoot();
        reason = scanner->Reason();
        return ok;
    }
};

TEST(VrmlSceneCorpusTest, EveryFileParsesToTheCountsOfIndependentReaders) {
    std::string root = VrmlTestData();
    if (root.empty()) GTEST_SKIP() << "no test corpus (set HV_TESTDATA)";
    std::ifstream in(root + "/facts.json");
    std::stringstream all;
    all << in.rdbuf();
    for (const char* folder : {"v1", "v2"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root + "/vrml/" + folder)) {
            if (entry.path().extension() != ".wrl") continue;
            std::string name = std::string("vrml/") + folder + "/" + entry.path().filename().string();
            std::string facts = FactsOf(all.str(), name);
            ASSERT_FALSE(facts.empty()) << name;
            ParsedFile file;
            ASSERT_TRUE(file.Parse(entry.path().string())) << name << ": " << file.reason;
            const VrmlParseCounts& c = file.parser->Counts();
            EXPECT_EQ(Counts(c.nodesByKeyword.begin(), c.nodesByKeyword.end()), CountsOf(facts, "lexical_node_counts"))
                << name;
            EXPECT_EQ(c.defs, NumberOf(facts, "DEF")) << name;
            EXPECT_EQ(c.uses, NumberOf(facts, "USE")) << name;
            EXPECT_EQ(c.protos, ListLength(facts, "PROTO")) << name;
            EXPECT_EQ(c.externProtos, NumberOf(facts, "EXTERNPROTO")) << name;
            EXPECT_EQ(c.routes, NumberOf(facts, "ROUTE")) << name;

            // Coin read every file but v1/cones.wrl (its Info string's
            // escapes). Its root is its own: the tree's root Separator is
            // left out; and for v1/castle.wrl Coin reports one Separator
            // fewer than the file holds, distinct and in instances alike.
            if (facts.find("\"coin_read_ok\": true") == std::string::npos) continue;
            int32_t version = folder[1] == '1' ? 1 : 2;
            Counts unique, instances;
            std::set<const VrmlNode*> seen;
            for (const auto& child : file.parser->Root()->children.items) {
                CountTree(*child->node, &seen, unique);
                CountTree(*child->node, nullptr, instances);
            }
            if (name == "vrml/v1/castle.wrl") --unique["Separator"], --instances["Separator"];
            EXPECT_EQ(unique, CoinCounts(facts, "coin_unique_nodes_by_type", version)) << name;
            EXPECT_EQ(instances, CoinCounts(facts, "coin_node_instances_by_type", version)) << name;
        }
    }
}

TEST(VrmlSceneCorpusTest, BadAndDamagedFilesAreReadAsFarAsTheyGo) {
    std::string root = VrmlTestData();
    if (root.empty()) GTEST_SKIP() << "no test corpus (set HV_TESTDATA)";
    // Each is read, the nodes that break the grammar left out with the
    // reason of the first.
    struct Case {
        const char* path;
        const char* why;
    } cases[] = {
        {"vrml/bad/is-outside-proto.wrl", "outside a prototype"},
        {"vrml/bad/proto-eventin-conflict.wrl", "declares 'foo' twice"},
        {"vrml/bad/unrecognized-node.wrl", "'UnrecognizedNode' is no node type"},
        {"vrml/bad/value-for-eventin-in-proto.wrl", "'set_children' is no field of Group"},
        {"damaged/vrml1_deep_nesting.wrl", "nested too deeply"},
        {"damaged/vrml2_deep_nesting.wrl", "nested too deeply"},
        {"damaged/vrml2_proto_self_instantiation.wrl", "'Forever' is no node type"},
        {"damaged/vrml2_use_cycle.wrl", "USE names 'LOOP'"},
        {"damaged/vrml2_truncated.wrl", "no prototype defined before it"},
    };
    for (const Case& c : cases) {
        ParsedFile file;
        ASSERT_TRUE(file.Parse(root + "/" + c.path)) << c.path << ": " << file.reason;
        EXPECT_GE(file.parser->Drops().count, 1) << c.path;
        EXPECT_NE(file.parser->Drops().first.find(c.why), std::string::npos)
            << c.path << ": " << file.parser->Drops().first;
    }
}

}  // namespace
