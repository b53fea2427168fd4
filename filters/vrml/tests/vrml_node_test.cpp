// A node reads its body through its field slots: any order, repeats, the
// defaults kept for an empty body; a word that is no field, or a child the
// factory stops the read at, fails the node and every node around it with
// one reason, never silently (the scene parser's factory instead leaves a
// broken child out and reads on). The type table maps keywords and ids
// both ways.
#include <gtest/gtest.h>

#include <memory>

#include "scanner_text.h"
#include "vrml_node.h"

namespace {

// The smallest node with fields. Its size starts at 2, a value the test bodies do not give for x,
// so a default that survived can be told from a value that was read.
class TestBox : public VrmlNode {
public:
    TestBox() : VrmlNode(VrmlTypeBox) { size.value.x = size.value.y = size.value.z = 2; }
    bool Parse(VrmlScanner& scanner) override {
        // The slots point into this object and are built anew for each call; the count passed to
        // ParseBody has to match them. With the default rules the body must be closed by its own
        // bracket.
        const VrmlFieldSlot slots[] = {{"size", &size}, {"solid", &solid}};
        return ParseBody(scanner, slots, 2, {});
    }
    // Returns a new object that the caller owns. The base part, which includes the node's name, is
    // copied first and then each field by itself, so a field added to the class has to be added
    // here as well as to the slots.
    VrmlNode* Clone() const override {
        auto copy = new TestBox();
        copy->CopyFrom(*this);
        copy->size.CopyFrom(size);
        copy->solid.CopyFrom(solid);
        return copy;
    }
    SFVec3f size;
    SFBool solid;
};

// A VRML 1.0 style group: fields, a "fields" list, an event, children by
// keyword, and the end of the text closing the body.
class TestGroup : public VrmlNode {
public:
    TestGroup() : VrmlNode(VrmlTypeGroup), addChildren("MFNode") {}
    bool Parse(VrmlScanner& scanner) override {
        const VrmlFieldSlot slots[] = {{"children", &children}, {"addChildren", &addChildren}};
        BodyRules rules;
        // Lets the body hold a bracketed "fields" list that declares fields and is passed over,
        // giving no child.
        rules.fieldsList = true;
        rules.endsAtTextEnd = true;
        return ParseBody(scanner, slots, 2, rules);
    }
    // Reached for a word that matches no slot. With a factory the word is taken as the keyword of
    // a child, which joins the same list the children field fills; without one the base class
    // deals with it.
    bool ParseOtherWord(OCString& word, VrmlScanner& scanner) override {
        auto child = std::make_unique<SFNode>();
        if (!scanner.factory) return VrmlNode::ParseOtherWord(word, scanner);
        VrmlNode* node = scanner.factory->CreateNode(word, scanner);
        // The factory has already put its reason into the scanner, so false is enough to stop this
        // body and those around it.
        if (!node) return false;
        child->node.reset(node);
        children.items.push_back(std::move(child));
        return true;
    }
    MFNode children;
    EventIn addChildren;
};

class TestFactory : public VrmlNodeFactory {
public:
    // Called with the keyword already read and the scanner before the body. It returns a node the
    // caller owns, or null with the reason left in the scanner.
    VrmlNode* CreateNode(OCString& word, VrmlScanner& scanner) override {
        OCString name;
        name = "";
        // After DEF come the node's name and then the real keyword, which replaces DEF in word for
        // the choice below.
        if (word == "DEF") {
            scanner.ReadWord(name);
            scanner.ReadWord(word);
        }
        std::unique_ptr<VrmlNode> node;
        if (word == "Box") node = std::make_unique<TestBox>();
        else if (word == "Group") node = std::make_unique<TestGroup>();
        else {
            scanner.Fail(std::string("no node type ") + word.buffer);
            return nullptr;
        }
        node->name.value = name;
        // The unique_ptr frees the half-read node on this way out; ownership passes to the caller
        // only with release.
        if (!node->Parse(scanner)) return nullptr;
        // Takes the comma that may follow a child, so the caller goes on at the next word.
        if (scanner.Current() == ',') scanner.Advance(1);
        return node.release();
    }
    bool ReadStatement(OCString& word, VrmlScanner& scanner) override {
        return scanner.Fail(std::string("no statement ") + word.buffer);
    }
};

TEST(VrmlNodeTest, BodiesKeepDefaultsAndTakeTheLastValue) {
    // The last case has the fields out of slot order and size twice: x ends as 4, from the second
    // size.
    struct Case {
        const char* text;
        double sizeX;
        uint8_t solid;
        const char* rest;
    } cases[] = {
        {"{}", 2, 0, ""},
        {"{ } next", 2, 0, "next"},
        {"{ size 1 2 3 }", 1, 0, ""},
        {"{ solid TRUE size 1 2 3 size 4 5 6 }", 4, 1, ""},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        TestBox box;
        EXPECT_TRUE(box.Parse(t.scanner)) << c.text << ": " << t.scanner.Reason();
        EXPECT_EQ(box.size.value.x, c.sizeX) << c.text;
        EXPECT_EQ(box.solid.value, c.solid) << c.text;
        EXPECT_EQ(t.Rest(), c.rest) << c.text;
    }
}

TEST(VrmlNodeTest, BodiesThatBreakTheGrammarFailWithAReason) {
    // The same texts can be good for another node: a body without its closing bracket fails for
    // TestBox, but TestGroup accepts it through endsAtTextEnd.
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"{ size 1 2 3 colour 1 0 0 }", "'colour' is no field of Box"},
        {"{ size 1 2 3", "the text ends inside a Box body"},
        {"{ size 1 2 }", "number is missing"},
        {"{ [ }", "'[' is out of place in a Box body"},
        {"size 1 2 3 }", "a '{' is missing after Box"},
    };
    for (const Case& c : cases) {
        ScannerText t(c.text);
        TestBox box;
        EXPECT_FALSE(box.Parse(t.scanner)) << c.text;
        EXPECT_NE(t.scanner.Reason().find(c.why), std::string::npos) << t.scanner.Reason();
    }
}

TEST(VrmlNodeTest, AFailedChildFailsEveryNodeAroundItWithItsReason) {
    TestFactory factory;
    // The first Box is read, then bogus fails the inner one: its Parse gives false, CreateNode
    // null, ParseOtherWord false, and the Group around it fails the same way up to the outermost.
    // The reason stays that of the innermost body.
    ScannerText t("{ Box { size 1 1 1 } Group { Box { bogus 1 } } Box { } }", 1);
    t.scanner.factory = &factory;
    TestGroup group;
    EXPECT_FALSE(group.Parse(t.scanner));
    EXPECT_NE(t.scanner.Reason().find("'bogus' is no field of Box"), std::string::npos) << t.scanner.Reason();

    // The same through a node-valued list field.
    ScannerText list("{ children [ Box { }, Box { bogus 1 } ] }");
    list.scanner.factory = &factory;
    TestGroup holder;
    EXPECT_FALSE(holder.Parse(list.scanner));
    EXPECT_NE(list.scanner.Reason().find("'bogus'"), std::string::npos);
}

TEST(VrmlNodeTest, GroupsReadChildrenEventsFieldListsAndEndAtTheText) {
    TestFactory factory;
    // The body has no closing bracket and ends with the text. The comma after the first Box is
    // taken by the factory, and IS binds the event to kids without touching the type name set in
    // the constructor.
    ScannerText t("{ fields [ MFNode children ] DEF Small Box { size 1 1 1 }, Box { } addChildren IS kids", 1);
    t.scanner.factory = &factory;
    TestGroup group;
    EXPECT_TRUE(group.Parse(t.scanner)) << t.scanner.Reason();
    ASSERT_EQ(group.children.GetCount(), 2);
    EXPECT_STREQ(group.children.items[0]->node->name.value.buffer, "Small");
    EXPECT_STREQ(group.addChildren.isName.buffer, "kids");
    EXPECT_STREQ(group.addChildren.typeName.buffer, "MFNode");
    EXPECT_TRUE(t.scanner.AtEnd());
}

TEST(VrmlNodeTest, NodeFieldsCopyDeep) {
    TestFactory factory;
    ScannerText t("DEF A Box { size 3 3 3 }");
    t.scanner.factory = &factory;
    SFNode source, copy;
    ASSERT_TRUE(source.Parse(t.scanner)) << t.scanner.Reason();
    copy.CopyFrom(source);
    ASSERT_NE(copy.node, nullptr);
    EXPECT_NE(copy.node.get(), source.node.get());
    EXPECT_STREQ(copy.node->name.value.buffer, "A");
    // The source is changed and then destroyed before the copy is read, so a shared node or field
    // would show. The cast holds because TestFactory makes a TestBox for the keyword Box.
    static_cast<TestBox*>(source.node.get())->size.value.x = 9;
    source.node.reset();
    EXPECT_EQ(static_cast<TestBox*>(copy.node.get())->size.value.x, 3);
}

TEST(VrmlNodeTest, TypeTableMapsKeywordsAndIds) {
    // A null keyword marks an id without one: 20 and 75 lie between ids in use, 0 and 81 at the
    // outer ends.
    struct Case {
        int32_t id;
        const char* keyword;
    } cases[] = {
        {1, "Anchor"}, {13, "Coordinate3"}, {21, "EXTERNPROTO"}, {48, "PROTO"}, {51, "ROUTE"}, {71, "Transform"},
        {74, "USE"},   {80, "WWWInline"},   {20, nullptr},       {75, nullptr}, {0, nullptr},  {81, nullptr},
    };
    for (const Case& c : cases) {
        if (c.keyword) {
            EXPECT_STREQ(VrmlNodeKeyword(c.id), c.keyword);
            EXPECT_EQ(VrmlNodeTypeOf(c.keyword), c.id);
        } else {
            EXPECT_EQ(VrmlNodeKeyword(c.id), nullptr) << c.id;
        }
    }
    // Every id with a keyword has to come back from it, so two ids sharing a keyword would fail
    // here; ids without one are passed over.
    for (int32_t id = 1; id <= VrmlTypeCount; ++id) {
        const char* keyword = VrmlNodeKeyword(id);
        if (keyword) {
            EXPECT_EQ(VrmlNodeTypeOf(keyword), id) << keyword;
        }
    }
    // Keywords are matched by case, and 0 stands for no type, which is why the ids start at 1.
    EXPECT_EQ(VrmlNodeTypeOf("box"), 0);
    EXPECT_EQ(VrmlNodeTypeOf("Unknown"), 0);
}

}  // namespace
