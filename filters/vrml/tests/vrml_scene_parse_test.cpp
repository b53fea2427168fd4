// Whole texts parsed into one tree: the factory by keyword, DEF and USE in
// their scopes, prototypes and their instances with IS bindings, scripts,
// routes and unknown VRML 1.0 nodes; what the read leaves out and goes on
// past; and the bounds that keep a hostile file from looping, recursing or
// filling memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vrml_environment_nodes.h"
#include "vrml_geometry_nodes.h"
#include "vrml_scene_parser.h"
#include "vrml_text.h"
#include "vrml_tree.h"

namespace {

// A VRML text parsed whole; the tree stays while the object lives.
struct Parsed {
    // The read may build 64 MB.
    Parsed(const std::string& body, int32_t version = 2) {
        std::string file = (version == 1 ? "#VRML V1.0 ascii\n" : "#VRML V2.0 utf8\n") + body;
        std::string why;
        EXPECT_TRUE(NormaliseVrmlText(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &text, &why));
        scanner = std::make_unique<VrmlScanner>(text.text.data(), text.Length(), text.version);
        scanner->SetMemoryBudget(uint64_t(64) << 20);
        parser = std::make_unique<VrmlSceneParser>(*scanner);
        ok = parser->ParseRoot();
    }
    // The i-th top-level node.
    VrmlNode* Top(size_t i) const {
        if (!parser->Root() || i >= parser->Root()->children.items.size()) return nullptr;
        return parser->Root()->children.items[i]->node.get();
    }
    size_t TopCount() const { return parser->Root() ? parser->Root()->children.items.size() : 0; }
    std::string Reason() const { return scanner->Reason(); }
    int64_t Dropped() const { return parser->Drops().count; }
    const std::string& FirstDropped() const { return parser->Drops().first; }

    VrmlSourceText text;
    std::unique_ptr<VrmlScanner> scanner;
    std::unique_ptr<VrmlSceneParser> parser;
    bool ok = false;
};

// The first node of the body of a prototype instance.
template <class Node>
Node* BodyNode(VrmlNode* instance, size_t i = 0) {
    EXPECT_NE(instance, nullptr);
    if (!instance || instance->typeId != VrmlTypeProtoInstance) return nullptr;
    auto& body = static_cast<VrmlProtoInstance*>(instance)->body.items;
    return i < body.size() ? static_cast<Node*>(body[i]->node.get()) : nullptr;
}

TEST(VrmlSceneParseTest, TheFactoryMakesNodesByKeywordWithTheirNames) {
    Parsed v1("DEF Foo Cube { } Cube { }, Separator { Sphere { radius 2 } Cube { width 3 } }", 1);
    ASSERT_TRUE(v1.ok) << v1.Reason();
    EXPECT_EQ(v1.Top(0)->typeId, VrmlTypeCube);
    EXPECT_STREQ(v1.Top(0)->name.value.buffer, "Foo");
    EXPECT_STREQ(v1.Top(1)->name.value.buffer, "");
    auto* separator = static_cast<VrmlSeparator*>(v1.Top(2));
    ASSERT_EQ(separator->children.GetCount(), 2);
    EXPECT_EQ(static_cast<VrmlSphere*>(separator->children.items[0]->node.get())->radius.value, 2);
    EXPECT_STREQ(v1.parser->Root()->name.value.buffer, "Root");

    // Children by keyword are VRML 1.0 only; a LOD takes them there too.
    Parsed lod1("LOD { range [ 10 ] Cube { } }", 1);
    ASSERT_TRUE(lod1.ok) << lod1.Reason();
    EXPECT_EQ(static_cast<VrmlLOD*>(lod1.Top(0))->level.GetCount(), 1);
    Parsed lod2("LOD { Box { } } Box { }");
    ASSERT_TRUE(lod2.ok) << lod2.Reason();
    ASSERT_EQ(lod2.TopCount(), 1u);
    EXPECT_EQ(lod2.Top(0)->typeId, VrmlTypeBox);
    EXPECT_NE(lod2.FirstDropped().find("'Box' is no field of LOD"), std::string::npos) << lod2.FirstDropped();
}

// The keywords of the top-level nodes, in order.
std::string TopKeywords(const Parsed& p) {
    std::string keywords;
    for (size_t i = 0; i < p.TopCount(); ++i) keywords += (i ? " " : "") + std::string(p.Top(i)->Keyword());
    return keywords;
}

TEST(VrmlSceneParseTest, TheReadLeavesOutWhatItCannotReadAndGoesOn) {
    struct Case {
        const char* text;
        int32_t version;
        const char* kept;  // the top-level nodes, statements read inside bodies last
        int64_t dropped;
        const char* why;  // of the first node left out
    } cases[] = {
        // Statements stand among a node's fields.
        {"Transform { translation 1 0 0 ROUTE A.b TO C.d children [ Box { } ] } Box { }", 2, "Transform Box ROUTE", 0,
         ""},
        {"Group { PROTO Wall [ ] { Box { } } children [ ] } Shape { geometry Wall { } }", 2, "Group Shape PROTO", 0,
         ""},
        {"Script { ROUTE A.b TO C.d url \"x.js\" } Box { }", 2, "Script Box ROUTE", 0, ""},
        // A node that cannot be read goes, with everything in its body.
        {"Transform { bogus 1 children [ Box { } ] } Box { }", 2, "Box", 1, "'bogus' is no field of Transform"},
        {"Ext { a \"}\" b [ 1 2 ] c Box { d } } Box { }", 2, "Box", 1, "'Ext' is no node type"},
        {"Box { size 1 2 three } Cone { }", 2, "Cone", 1, "'three' is not a number"},
        {"Group { children [ Box { } { } ] } Cone { }", 2, "Cone", 1, "a node is missing"},
        {"Box { } WorldInfo { title \"open", 2, "Box", 1, "string is not closed"},
        {"Separator { Cube { } Spinner { x 1 } Sphere { } }", 1, "Separator", 1, "'Spinner' is unknown"},
        {"] Box { } { a } [ b ] | Cone { }", 2, "Box Cone", 4, "']' is out of place at the top level"},
        // A use before the node it names stays, naming nothing.
        {"Shape { geometry USE B } DEF B Box { }", 2, "Shape Box", 1, "'B', which no node before it defines"},
        // A brace that closes nothing ends the read.
        {"Box { } } Cone { }", 2, "Box", 0, ""},
        // A file that ends inside a group keeps what was read of it.
        {"Group { children [ Shape { geometry Box { } } Shape { geometry Sphere {", 2, "Group", 2,
         "the text ends inside a Sphere body"},
        {"Transform { children [ Box { } ", 2, "Transform", 0, ""},
        {"Separator { Cube { } Sphere {", 1, "Separator", 1, "the text ends inside a Sphere body"},
        // Booleans in lower case are read as what they say.
        {"Extrusion { beginCap false endCap true ccw FALSE }", 2, "Extrusion", 0, ""},
    };
    for (const Case& c : cases) {
        Parsed p(c.text, c.version);
        ASSERT_TRUE(p.ok) << c.text << ": " << p.Reason();
        EXPECT_EQ(TopKeywords(p), c.kept) << c.text;
        EXPECT_EQ(p.Dropped(), c.dropped) << c.text << ": " << p.FirstDropped();
        EXPECT_NE(p.FirstDropped().find(c.why), std::string::npos) << c.text << ": " << p.FirstDropped();
    }

    Parsed wall("Group { PROTO Wall [ ] { Box { } } children [ ] } Shape { geometry Wall { } }");
    EXPECT_EQ(static_cast<VrmlShape*>(wall.Top(1))->geometry.node->typeId, VrmlTypeProtoInstance);
    // The child left out keeps its place in the list, without a node.
    Parsed truncated("Group { children [ Shape { geometry Box { } } Shape { geometry Sphere {");
    const auto& children = static_cast<VrmlGroup*>(truncated.Top(0))->children.items;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->node->typeId, VrmlTypeShape);
    EXPECT_EQ(children[1]->node, nullptr);
    Parsed stray("Box { } } Cone { }");
    EXPECT_EQ(stray.parser->ReadUpTo(), stray.text.text.size() - 1 - std::string("} Cone { }").size());
    Parsed lower("Extrusion { beginCap false endCap true ccw FALSE }");
    auto* extrusion = static_cast<VrmlExtrusion*>(lower.Top(0));
    EXPECT_EQ(extrusion->beginCap.value, 0);
    EXPECT_EQ(extrusion->endCap.value, 1);
}

TEST(VrmlSceneParseTest, ClassRulesReadAliasesDefaultsAndVersions) {
    Parsed p(
        "Switch { whichChild 2 whichChoice 1 } Transform { scaleFactor 2 2 2 } "
        "Material { diffuseColor 1 0 0 } Material { } FontStyle { family \"SANS\" style \"BOLD\" } "
        "IndexedFaceSet { texCoordIndex [ 1 2 ] } "
        "OrientationInterpolator { keyValue [ 0 1 0 0, 0 1 0 1.57 ] } ScalarInterpolator { keyValue [ 1 2 ] } "
        "Normal NULL Extrusion { }");
    ASSERT_TRUE(p.ok) << p.Reason();
    EXPECT_EQ(static_cast<VrmlSwitch*>(p.Top(0))->whichChoice.value, 1);
    EXPECT_EQ(static_cast<VrmlTransform*>(p.Top(1))->scale.value.y, 2);
    auto* red = static_cast<VrmlMaterial*>(p.Top(2));
    ASSERT_EQ(red->diffuseColor.GetCount(), 1);
    EXPECT_EQ(red->diffuseColor.items[0].r, 1);
    EXPECT_EQ(red->ambientColor.GetCount() + red->specularColor.GetCount() + red->emissiveColor.GetCount(), 0);
    EXPECT_EQ(red->transparency.items[0], 0);
    auto* plain = static_cast<VrmlMaterial*>(p.Top(3));
    EXPECT_EQ(plain->diffuseColor.items[0].g, 0.8);
    EXPECT_EQ(plain->emissiveColor.GetCount(), 1);
    auto* font = static_cast<VrmlFontStyle*>(p.Top(4));
    EXPECT_STREQ(font->family.items[0]->value.buffer, "SANS");
    EXPECT_STREQ(font->style.value.buffer, "BOLD");
    EXPECT_EQ(font->size.value, 1);
    EXPECT_EQ(static_cast<VrmlIndexedFaceSet*>(p.Top(5))->textureCoordIndex.GetCount(), 2);
    auto* orientation = static_cast<VrmlInterpolator*>(p.Top(6));
    ASSERT_EQ(orientation->keyValue.GetCount(), 3);
    EXPECT_EQ(orientation->keyValue.items[1].z, 1);
    EXPECT_EQ(orientation->keyValue.items[2].y, 1.57);
    auto* scalar = static_cast<VrmlInterpolator*>(p.Top(7));
    ASSERT_EQ(scalar->keyValue.GetCount(), 1);
    EXPECT_EQ(scalar->keyValue.items[0].z, 0);
    EXPECT_EQ(p.Top(8)->typeId, VrmlTypeNormal);
    EXPECT_EQ(static_cast<VrmlExtrusion*>(p.Top(9))->crossSection.GetCount(), 5);

    Parsed v1("FontStyle { family SANS style BOLD }", 1);
    ASSERT_TRUE(v1.ok) << v1.Reason();
    auto* font1 = static_cast<VrmlFontStyle*>(v1.Top(0));
    EXPECT_EQ(font1->family1.value, 1);
    EXPECT_EQ(font1->style1.value, 1);
    EXPECT_EQ(font1->size.value, 10);
    EXPECT_STREQ(font1->family.items[0]->value.buffer, "SERIF");
}

TEST(VrmlSceneParseTest, UseNamesANodeReadBeforeItInItsScope) {
    Parsed p("DEF B Box { size 1 2 3 } Shape { geometry USE B } DEF B Sphere { } Shape { geometry USE B }");
    ASSERT_TRUE(p.ok) << p.Reason();
    auto use = [&](size_t i) {
        return static_cast<const VrmlUse*>(static_cast<VrmlShape*>(p.Top(i))->geometry.node.get());
    };
    EXPECT_EQ(use(1)->target, p.Top(0));
    EXPECT_EQ(use(3)->target, p.Top(2));

    // A use that names no node before it stays, without a node: it draws
    // nothing where it stands.
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        // A node that uses itself: its name is not known inside its body.
        {"DEF LOOP Transform { children [ Transform { children [ USE LOOP ] } ] }", "'LOOP', which no node"},
        {"Shape { geometry USE Nothing }", "'Nothing', which no node"},
        // DEF names inside a prototype's body stay there.
        {"PROTO P [ ] { DEF Inside Box { } } Shape { geometry USE Inside }", "'Inside', which no node"},
        // A node left out takes its names with it.
        {"Transform { children [ DEF Gone Box { } ] bogus 1 } Shape { geometry USE Gone }", "'bogus' is no field"},
    };
    for (const Case& c : cases) {
        Parsed p(c.text);
        ASSERT_TRUE(p.ok) << c.text << ": " << p.Reason();
        EXPECT_NE(p.FirstDropped().find(c.why), std::string::npos) << p.FirstDropped();
        const VrmlUse* use = nullptr;
        ForEachVrmlNode(*p.parser->Root(), [&](const VrmlNode* n) {
            if (n->typeId == VrmlTypeUse) use = static_cast<const VrmlUse*>(n);
        });
        ASSERT_NE(use, nullptr) << c.text;
        EXPECT_EQ(use->target, nullptr) << c.text;
    }
}

const char* const sizedProto =
    "PROTO Sized [ field SFVec3f size 1 1 1 field SFFloat radius 1 exposedField MFNode kids [ ] ] {"
    "  Transform { scale IS size children [ Shape { geometry Cylinder { radius IS radius } } ] }"
    "  Group { children IS kids } } ";

TEST(VrmlSceneParseTest, InstancesCopyThePrototypeAndTakeTheirValuesThroughIs) {
    Parsed p(std::string(sizedProto) +
             "Sized { size 2 2 2 radius 5 kids [ Box { } Box { } ] } Sized { } Sized { radius IS radius }");
    ASSERT_TRUE(p.ok) << p.Reason();
    // The last instance binds outside any prototype: it is left out.
    EXPECT_EQ(p.TopCount(), 3u);
    EXPECT_NE(p.FirstDropped().find("outside a prototype"), std::string::npos) << p.FirstDropped();

    Parsed q(std::string(sizedProto) + "Sized { size 2 2 2 radius 5 kids [ Box { } Box { } ] } Sized { }");
    ASSERT_TRUE(q.ok) << q.Reason();
    auto* given = BodyNode<VrmlTransform>(q.Top(1));
    auto* defaults = BodyNode<VrmlTransform>(q.Top(2));
    ASSERT_TRUE(given && defaults);
    EXPECT_EQ(given->scale.value.x, 2);
    EXPECT_EQ(defaults->scale.value.x, 1);
    // The binding reaches fields below the body's top nodes too.
    auto cylinder = [](VrmlTransform* t) {
        auto* shape = static_cast<VrmlShape*>(t->children.items[0]->node.get());
        return static_cast<VrmlCylinder*>(shape->geometry.node.get());
    };
    EXPECT_EQ(cylinder(given)->radius.value, 5);
    EXPECT_EQ(cylinder(defaults)->radius.value, 1);
    EXPECT_EQ(BodyNode<VrmlGroup>(q.Top(1), 1)->children.GetCount(), 2);
    EXPECT_EQ(BodyNode<VrmlGroup>(q.Top(2), 1)->children.GetCount(), 0);
    // The prototype itself keeps its defaults.
    auto& proto = static_cast<VrmlProto&>(*q.Top(0));
    EXPECT_EQ(static_cast<VrmlTransform*>(proto.body.items[0]->node.get())->scale.value.x, 1);
}

TEST(VrmlSceneParseTest, NestedPrototypesPassTheirValuesDown) {
    Parsed p(
        "PROTO Leg [ field SFColor color 1 1 0 ] {"
        "  Shape { appearance Appearance { material Material { diffuseColor IS color } } } }"
        "PROTO Table [ field SFColor legColor 0 0 1 ] { Group { children [ Leg { color IS legColor } ] } }"
        "Table { legColor 1 0 0 } Table { }");
    ASSERT_TRUE(p.ok) << p.Reason();
    auto colour = [&](size_t i) {
        auto* group = BodyNode<VrmlGroup>(p.Top(i));
        auto* shape = BodyNode<VrmlShape>(group->children.items[0]->node.get());
        auto* appearance = static_cast<VrmlAppearance*>(shape->appearance.node.get());
        return static_cast<VrmlMaterial*>(appearance->material.node.get())->diffuseColor.items.data();
    };
    EXPECT_EQ(colour(2)->r, 1);
    EXPECT_EQ(colour(2)->b, 0);
    EXPECT_EQ(colour(3)->b, 1);
}

TEST(VrmlSceneParseTest, BindingsTakeOnlyValuesOfTheirOwnType) {
    // An SFVec3f cannot reach an SFFloat, nor a Box a field that holds an
    // Appearance through an SFNode of the wrong declared type.
    Parsed p(
        "PROTO Odd [ field SFVec3f r 5 5 5 field MFString s [ \"x\" ] ] {"
        "  Shape { geometry Sphere { radius IS r } appearance IS s } } Odd { }");
    ASSERT_TRUE(p.ok) << p.Reason();
    auto* shape = BodyNode<VrmlShape>(p.Top(1));
    EXPECT_EQ(static_cast<VrmlSphere*>(shape->geometry.node.get())->radius.value, 1);
    EXPECT_EQ(shape->appearance.node, nullptr);
}

TEST(VrmlSceneParseTest, PrototypeStatementsAndTheirRefusals) {
    Parsed p(
        "PROTO ISLAND [ ] { Box { } } Shape { geometry ISLAND { } } "
        "EXTERNPROTO Far [ field SFFloat a eventIn SFBool b ] [ \"far.wrl#Far\" ] "
        "Script { eventIn SFTime touched field SFBool on TRUE url \"javascript: x\" } "
        "ROUTE Here.touchTime TO There.touched");
    ASSERT_TRUE(p.ok) << p.Reason();
    // A word that starts with the letters IS is a word, not a binding.
    auto* island = static_cast<VrmlShape*>(p.Top(1))->geometry.node.get();
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->typeId, VrmlTypeProtoInstance);
    auto* far = static_cast<VrmlExternProto*>(p.Top(2));
    EXPECT_STREQ(far->name.value.buffer, "Far");
    EXPECT_EQ(far->declarations.size(), 2u);
    EXPECT_EQ(far->url.GetCount(), 1);
    auto* script = static_cast<VrmlScript*>(p.Top(3));
    ASSERT_EQ(script->declarations.size(), 2u);
    EXPECT_EQ(script->declarations[0]->value, nullptr);
    EXPECT_EQ(static_cast<SFBool&>(*script->declarations[1]->value).value, 1);
    EXPECT_EQ(script->url.GetCount(), 1);
    auto* route = static_cast<VrmlRoute*>(p.Top(4));
    EXPECT_STREQ(route->fromNode.value.buffer, "Here");
    EXPECT_STREQ(route->fromField.value.buffer, "touchTime");
    EXPECT_STREQ(route->toNode.value.buffer, "There");
    EXPECT_STREQ(route->toField.value.buffer, "touched");

    // Each broken statement is left out whole, with its reason, and the
    // read goes on after it.
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"PROTO P [ field SFFloat a 1 ] { Box { } } P { b 2 }", "'b' is no field of P"},
        {"PROTO P [ field SFLong a 1 ] { Box { } } P { a 2.5 }", "not a 32-bit integer"},
        {"PROTO P [ exposedField SFFloat a 1 eventIn SFFloat set_a ] { Box { } }", "declares 'set_a' twice"},
        {"PROTO P [ eventIn MFNode add ] { Group { addChildren IS add } } P { add [ ] }", "takes no value"},
        {"PROTO P [ field SFThing a 1 ] { Box { } }", "'SFThing' is no field type"},
        {"EXTERNPROTO Far [ ] \"far.wrl\" Far { }", "defined in another file"},
        {"Forever { }", "no prototype defined before it"},
        {"PROTO Forever [ ] { Group { children [ Forever { } ] } } Forever { }", "no prototype defined before it"},
        {"Group { children IS kids }", "outside a prototype"},
        {"Group { addChildren [ Box { } ] }", "takes no value"},
        {"ROUTE A TO B.c", "not node.field"},
    };
    for (const Case& c : cases) {
        Parsed bad(std::string(c.text) + " Cone { }");
        ASSERT_TRUE(bad.ok) << c.text << ": " << bad.Reason();
        EXPECT_EQ(bad.Dropped(), 1) << c.text << ": " << bad.FirstDropped();
        EXPECT_NE(bad.FirstDropped().find(c.why), std::string::npos) << c.text << ": " << bad.FirstDropped();
        ASSERT_GE(bad.TopCount(), 1u) << c.text;
        EXPECT_EQ(bad.Top(bad.TopCount() - 1)->typeId, VrmlTypeCone) << c.text;
    }
}

TEST(VrmlSceneParseTest, UnknownVrml1NodesDeclareTheirFields) {
    Parsed p("Separator { Spinner { fields [ SFFloat speed, SFBool on ] speed 2 on FALSE } }", 1);
    ASSERT_TRUE(p.ok) << p.Reason();
    auto* unknown = static_cast<VrmlUnknown*>(static_cast<VrmlSeparator*>(p.Top(0))->children.items[0]->node.get());
    ASSERT_EQ(unknown->typeId, VrmlTypeUnknown);
    ASSERT_EQ(unknown->declarations.size(), 2u);
    EXPECT_EQ(static_cast<SFFloat&>(*unknown->declarations[0]->value).value, 2);
    EXPECT_EQ(static_cast<SFBool&>(*unknown->declarations[1]->value).value, 0);
    EXPECT_EQ(p.parser->Counts().nodesByKeyword.at("Spinner"), 1);

    // Without its declarations the node is left out; its group keeps the
    // rest.
    Parsed bad("Separator { Cube { } Spinner { speed 2 } Sphere { } }", 1);
    ASSERT_TRUE(bad.ok) << bad.Reason();
    EXPECT_EQ(static_cast<VrmlSeparator*>(bad.Top(0))->children.GetCount(), 2);
    EXPECT_NE(bad.FirstDropped().find("'Spinner' is unknown and declares no fields"), std::string::npos)
        << bad.FirstDropped();
}

TEST(VrmlSceneParseTest, CopiesAreDeepAndIndependent) {
    Parsed p("DEF Outer Transform { translation 1 0 0 children [ DEF Inner Transform { children [ Box { } ] } ] }");
    ASSERT_TRUE(p.ok) << p.Reason();
    SFNode source, copy;
    source.node.reset(p.parser->Root()->children.items[0]->node.release());
    copy.CopyFrom(source);
    auto* original = static_cast<VrmlTransform*>(source.node.get());
    auto* clone = static_cast<VrmlTransform*>(copy.node.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->name.value.buffer, "Outer");
    auto* inner = static_cast<VrmlTransform*>(clone->children.items[0]->node.get());
    EXPECT_STREQ(inner->name.value.buffer, "Inner");
    EXPECT_NE(inner, original->children.items[0]->node.get());
    original->translation.value.x = 9;
    source.node.reset();
    EXPECT_EQ(clone->translation.value.x, 1);
    EXPECT_EQ(inner->children.items[0]->node->typeId, VrmlTypeBox);
}

TEST(VrmlSceneParseTest, HostileFilesStopAtTheirBounds) {
    // Each prototype holds two instances of the one before: the last would
    // make 2^40 nodes. The copies are weighed before they are made, and the
    // read stops at the budget.
    std::string doubling = "PROTO L0 [ ] { Box { } } ";
    for (int i = 1; i <= 40; ++i)
        doubling += "PROTO L" + std::to_string(i) + " [ ] { Group { children [ L" + std::to_string(i - 1) + " { } L" +
                    std::to_string(i - 1) + " { } ] } } ";
    doubling += "L40 { }";
    Parsed bad(doubling);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.Reason().find("memory budget"), std::string::npos) << bad.Reason();
    EXPECT_EQ(bad.parser->Root(), nullptr);

    // Nesting past the bound: the node there is left out with everything
    // in it, the nodes around it stay.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "Separator { ";
    Parsed nested(deep, 1);
    ASSERT_TRUE(nested.ok) << nested.Reason();
    EXPECT_EQ(nested.Dropped(), 1);
    EXPECT_NE(nested.FirstDropped().find("nested too deeply"), std::string::npos) << nested.FirstDropped();
    // The root, the top-level node and the nodes nested in it up to the
    // bound.
    EXPECT_EQ(CountVrmlNodes(*nested.parser->Root()), 2 + VrmlScanner::MaxNodeDepth);
}

TEST(VrmlSceneParseTest, ProgressRisesToFifty) {
    std::vector<int32_t> reports;
    std::string file = "#VRML V2.0 utf8\n";
    for (int i = 0; i < 200; ++i) file += "Transform { translation 1 2 3 children [ Shape { geometry Box { } } ] }\n";
    VrmlSourceText text;
    std::string why;
    ASSERT_TRUE(NormaliseVrmlText(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &text, &why));
    VrmlScanner scanner(text.text.data(), text.Length(), text.version);
    VrmlSceneParser parser(scanner);
    parser.progress = [&](int32_t p) { reports.push_back(p); };
    ASSERT_TRUE(parser.ParseRoot()) << scanner.Reason();
    ASSERT_FALSE(reports.empty());
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i], reports[i - 1]);
    EXPECT_LT(reports.front(), 5);
    EXPECT_EQ(reports.back(), 50);
}

}  // namespace
