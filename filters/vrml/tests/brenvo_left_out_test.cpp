// Files the reader takes in part, through the host: what it cannot read
// is left out, the rest imported, and the import's line of what it left
// out counts what went and names the first; hostile files stopped by the
// import's memory budget before they are built, the budget named in the
// reason.
#include <string>

#include "brenvo_import_fixture.h"
#include "process_load_budget.h"

namespace {

using BrenvoLeftOutTest = BrenvoImportFixture;

TEST_F(BrenvoLeftOutTest, WhatCannotBeReadIsLeftOutAndTheImportSaysSo) {
    struct Case {
        const char* text;
        int32_t version;
        int64_t triangles;    // of the scene imported
        const char* leftOut;  // what the import says it left out; empty: nothing
    } cases[] = {
        // Legal statements among a node's fields.
        {"Transform { ROUTE T.a TO U.b children [ Shape { geometry Box { } } ] ROUTE U.b TO T.a }", 2, 12, ""},
        {"Transform { PROTO Brick [ ] { Box { } } children [ Shape { geometry Brick { } } ] } "
         "Shape { geometry Brick { } }",
         2, 24, ""},
        // A node with a field it does not have, a node of a type nobody
        // defined: each goes, the Box beside it stays.
        {"Shape { geometry Box { colour 1 0 0 } } Shape { geometry Box { } }", 2, 12,
         "1 part of the file left out; the first: 'colour' is no field of Box"},
        {"Shape { geometry Teapot { size 2 } } Shape { geometry Box { } }", 2, 12,
         "'Teapot' is no node type and no prototype defined before it"},
        // A use before its node draws nothing.
        {"Shape { geometry USE Later } DEF Later Box { }", 2, 12, "USE names 'Later', which no node before it defines"},
        // A prototype whose interface breaks goes with the names its
        // defaults gave, so that a later use names nothing.
        {"PROTO P [ field MFNode kids [ DEF G Shape { geometry Box { } } { } ] ] { Group { } } "
         "Group { children USE G } Shape { geometry Sphere { } }",
         2, 360, "2 parts of the file left out; the first: a node is missing"},
        // The read ends at a brace that closes nothing.
        {"Shape { geometry Box { } } } Shape { geometry Box { } }", 2, 12,
         "the text from byte 43 on was not read: a '}' there closes nothing"},
        // The text ends inside a group: what was read of it stays.
        {"Group { children [ Shape { geometry Box { } } Shape { geometry Sphere { radius", 2, 12,
         "2 parts of the file left out; the first: a number is missing"},
        // Booleans in lower case: the caps are drawn.
        {"Shape { geometry Extrusion { beginCap true endCap false } }", 2, 8 + 2, ""},
        // Two groups in VRML 1.0, the first with an unknown node.
        {"Separator { Cube { } Gear { teeth 12 } } Separator { Cube { } }", 1, 24,
         "'Gear' is unknown and declares no fields"},
        // A group left out takes back the names its nodes defined: the
        // earlier node of the same name is the one a later use draws.
        {"DEF Leg Shape { geometry Box { } } Group { children [ DEF Leg Shape { geometry Sphere { } } ] colour 1 } "
         "Transform { children USE Leg }",
         2, 24, "1 part of the file left out; the first: 'colour' is no field of Group"},
        // The files of inlines and external prototypes are not opened: each
        // named once, as what was left out; none where nothing shows it.
        {"DEF Chair Inline { url [ \"chair.wrl\", \"http://example.org/chair.wrl\" ] } Transform { children USE "
         "Chair } Shape { geometry Box { } }",
         2, 12,
         "2 files it refers to not opened (the import reads this file alone): \"chair.wrl\", "
         "\"http://example.org/chair.wrl\""},
        {"Separator { WWWInline { name \"table.wrl\" } Cube { } }", 1, 12,
         "1 file it refers to not opened (the import reads this file alone): \"table.wrl\""},
        {"EXTERNPROTO Leg [ field SFFloat length ] [ \"legs.wrl#Leg\" ] Transform { children Leg { length 2 } } "
         "Shape { geometry Box { } }",
         2, 12,
         "another file (at byte 101); 1 file it refers to not opened (the import reads this file alone): "
         "\"legs.wrl#Leg\""},
        {"Switch { choice Inline { url \"hidden.wrl\" } } Shape { geometry Box { } }", 2, 12, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import(c.text, c.version), 1) << c.text << ": " << reason;
        EXPECT_EQ(Total(&Layer::triangleCount), c.triangles) << c.text;
        if (*c.leftOut == 0) EXPECT_EQ(record.leftOut, "") << c.text;
        else EXPECT_NE(record.leftOut.find(c.leftOut), std::string::npos) << c.text << ": " << record.leftOut;
    }

    // Uses that nest deeper than the walk goes: each level uses the one
    // before inside 150 groups, and what lies past the bound is left out.
    std::string chain = "DEF L0 Shape { geometry Box { } } ";
    for (int level = 1; level <= 4; ++level) {
        chain += "DEF L" + std::to_string(level) + " Group { children [ ";
        for (int i = 0; i < 150; ++i) chain += "Group { children [ ";
        chain += "USE L" + std::to_string(level - 1);
        for (int i = 0; i < 150; ++i) chain += " ] }";
        chain += " ] } ";
    }
    ASSERT_EQ(Import(chain), 1) << reason;
    EXPECT_EQ(Total(&Layer::triangleCount), 3 * 12);
    EXPECT_NE(record.leftOut.find("is nested too deeply in nodes and uses"), std::string::npos) << record.leftOut;
}

TEST_F(BrenvoLeftOutTest, HostileFilesStopAtTheBudgetBeforeTheyAreBuilt) {
    // Small files that expand: an extrusion of 3000 spine points by 3000
    // cross-section points (18 million triangles), and a shape used twice
    // at each of 30 levels. Neither is built: each is weighed first. The
    // prototypes that double at each level are copied while the file is
    // read, each copy weighed before it is made, up to the budget.
    auto extrusion = [](int spinePoints, int sectionPoints) {
        std::string text = "Shape { geometry Extrusion { spine [ ";
        for (int i = 0; i < spinePoints; ++i) text += "0 " + std::to_string(i) + " 0, ";
        text += "] crossSection [ ";
        for (int i = 0; i < sectionPoints; ++i) text += std::to_string(i) + " 0, ";
        return text + "] } }";
    };
    std::string doubling = "DEF G0 Shape { geometry Box { } } ";
    for (int i = 1; i <= 30; ++i)
        doubling += "DEF G" + std::to_string(i) + " Group { children [ USE G" + std::to_string(i - 1) + " USE G" +
                    std::to_string(i - 1) + " ] } ";
    std::string prototypes = "PROTO L0 [ ] { Shape { geometry Box { } } } ";
    for (int i = 1; i <= 40; ++i)
        prototypes += "PROTO L" + std::to_string(i) + " [ ] { Group { children [ L" + std::to_string(i - 1) + " { } L" +
                      std::to_string(i - 1) + " { } ] } } ";
    prototypes += "L40 { }";
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {extrusion(3000, 3000), "the scene expands past the import's memory budget of 64 MB"},
        {doubling, "the scene expands past the import's memory budget of 64 MB"},
        {prototypes, "the file's nodes take more than the import's memory budget"},
    };
    const ProcessLoadBudget budget(uint64_t(64) << 20);
    for (const Case& c : cases) {
        EXPECT_EQ(Import(c.text), 0);
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        EXPECT_EQ(LayerCount(), 0);
    }
    // What fits the budget comes whole (the cross-section is a line: its
    // caps have no area).
    ASSERT_EQ(Import(extrusion(300, 200)), 1) << reason;
    EXPECT_EQ(Total(&Layer::triangleCount), 2 * 299 * 199);
    EXPECT_EQ(record.leftOut, "");
}

}  // namespace
