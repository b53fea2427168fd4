// The DXF filter's texts, multilines and leaders, through the host.
#include <cmath>

#include "dorsen_test_host.h"
#include "layer_text.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

TEST_F(DorsenTest, TextsArePlacedSizedAndColoured) {
    const std::string blocks = Block("T", "0\nTEXT\n8\n0\n10\n1\n40\n2\n50\n10\n1\nin block\n");
    const std::string tables = Table("STYLE", "0\nSTYLE\n2\nITAL\n70\n0\n40\n0\n41\n1\n50\n0\n3\nitalict.shx\n") +
                               Table("LAYER", "0\nLAYER\n2\nL\n70\n0\n62\n5\n");
    const std::string entities =
        // Scaled by 2 and turned a quarter: twice as high, its angle plus
        // the insertion's.
        "0\nINSERT\n8\nI\n2\nT\n41\n2\n42\n2\n43\n2\n50\n90\n" +
        std::string("0\nTEXT\n8\nL\n7\nITAL\n10\n3\n20\n4\n40\n1.5\n1\n%%uRed \\C1;here\n") +
        "0\nTEXT\n8\nL\n1\n   \n" +
        "0\nMTEXT\n8\nM\n10\n1\n20\n2\n40\n0.5\n11\n-1\n21\n-1\n71\n5\n1\nline one\\Pline two\n" +
        "0\nMTEXT\n8\nM\n40\n0.5\n71\n0\n1\n\\A7;left\n";
    ASSERT_EQ(Import(Drawing(entities, tables, 1, blocks)), 1) << reason;

    const Layer* inserted = LayerNamed("I");
    ASSERT_NE(inserted, nullptr);
    ASSERT_EQ(inserted->textCount, 1);
    const LayerText& t = *inserted->texts[0];
    EXPECT_NEAR(t.height, 4, 1e-5);
    EXPECT_NEAR(t.rotation, (10 + 90) * Pi / 180, 1e-5);
    EXPECT_NEAR(t.x, 0, 1e-5);
    EXPECT_NEAR(t.y, 2, 1e-5);

    const Layer* l = LayerNamed("L");
    ASSERT_EQ(l->textCount, 1);  // the blank TEXT sends nothing
    const LayerText& red = *l->texts[0];
    EXPECT_STREQ(red.text, "Red here");
    EXPECT_EQ(red.colour, 0x0000FFu);
    EXPECT_EQ(red.underline, 1);
    EXPECT_STREQ(red.faceName, "Times New Roman");
    EXPECT_EQ(red.weight, 700u);
    EXPECT_EQ(red.italic, 1);
    EXPECT_FLOAT_EQ(red.height, 1.5f);

    const Layer* m = LayerNamed("M");
    ASSERT_EQ(m->textCount, 2);
    const LayerText& lines = *m->texts[0];
    EXPECT_STREQ(lines.text, "line one\r\nline two");
    EXPECT_NEAR(lines.rotation, -3 * Pi / 4, 1e-6);
    EXPECT_EQ(lines.horizontalJustify, 1);
    EXPECT_EQ(lines.verticalJustify, 2);
    EXPECT_EQ(lines.textFlag, 1);
    EXPECT_STREQ(lines.faceName, "Arial");
    const LayerText& left = *m->texts[1];
    EXPECT_EQ(left.horizontalJustify, 0);
    EXPECT_EQ(left.verticalJustify, 1);
}

TEST_F(DorsenTest, AttributesFollowTheirInsert) {
    // The library gives an INSERT's ATTRIBs the INSERT's layer; they are
    // drawn after the block, outside its placement; an invisible one not.
    const std::string blocks = Block("B", "0\nPOINT\n8\n0\n");
    const std::string entities =
        "0\nINSERT\n8\nI\n66\n1\n2\nB\n10\n5\n0\nATTRIB\n8\nA\n10\n1\n40\n1\n1\nvalue\n2\nTAG\n70\n0\n"
        "0\nATTRIB\n8\nA\n40\n1\n1\nhidden\n2\nTAG\n70\n1\n0\nSEQEND\n8\n0\n";
    ASSERT_EQ(Import(Drawing(entities, "", 1, blocks)), 1) << reason;
    const Layer* i = LayerNamed("I");
    ASSERT_NE(i, nullptr);
    ASSERT_EQ(i->textCount, 1);
    EXPECT_STREQ(i->texts[0]->text, "value");
    EXPECT_FLOAT_EQ(i->texts[0]->x, 1);
    EXPECT_FLOAT_EQ(i->vertices[0].x, 5);
}

TEST_F(DorsenTest, MultilinesAndLeadersDrawTheirLines) {
    // A closed multiline of three vertices and two elements, 0.5 either
    // side of its path along the miter (0, 1, 0).
    std::string mline = "0\nMLINE\n8\nML\n2\nSTANDARD\n70\n0\n71\n2\n72\n3\n73\n2\n10\n0\n20\n0\n30\n0\n";
    const double xs[3] = {0, 10, 10};
    for (double x : xs) {
        mline += "11\n" + std::to_string(x) + "\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n";
        mline += "74\n1\n41\n0.5\n75\n0\n74\n1\n41\n-0.5\n75\n0\n";
    }
    const std::string leader =
        "0\nLEADER\n8\nLD\n3\nSTANDARD\n71\n1\n76\n3\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n5\n"
        "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n0.18\n1070\n40\n1040\n2\n1002\n}\n";
    ASSERT_EQ(Import(Drawing(mline + leader)), 1) << reason;
    const Layer* ml = LayerNamed("ML");
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(ml->vertexCount, 6);
    ASSERT_EQ(ml->edgeCount, 6);
    EXPECT_EQ(ml->edges[2].vertexA, 2u);
    EXPECT_EQ(ml->edges[2].vertexB, 0u);
    EXPECT_FLOAT_EQ(ml->vertices[0].y, 0.5f);
    EXPECT_FLOAT_EQ(ml->vertices[3].y, -0.5f);
    const Layer* ld = LayerNamed("LD");
    ASSERT_NE(ld, nullptr);
    // Three vertices and two continuous edges; the arrowhead: three more
    // vertices, its outline and one filled triangle, its tip at (0, 0)
    // and its barbs 0.36 back towards (10, 0).
    ASSERT_EQ(ld->vertexCount, 6);
    EXPECT_EQ(ld->edgeCount, 5);
    ASSERT_EQ(ld->triangleCount, 1);
    EXPECT_EQ(ld->edges[0].lineStyle, 0xFFFF);
    EXPECT_NEAR(ld->vertices[4].x, 0, 1e-6);
    EXPECT_NEAR(ld->vertices[3].x, 0.36, 1e-5);
    EXPECT_NEAR(ld->vertices[3].y, -0.06, 1e-4);
    EXPECT_NEAR(ld->vertices[5].y, 0.06, 1e-4);
}

}  // namespace
