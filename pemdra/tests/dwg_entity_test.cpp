// DWG entity objects built in code, bit by bit, and read by the entity
// readers: the common data and handle references of every version, and
// the fields the readers of the simple, text and annotation entities
// derive.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dwg_entity_objects.h"
#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_line.h"
#include "dxf_entity_text.h"

namespace {

using namespace dwg_entity_test;

// The R13 and R14 layout of a line: start and end as whole points, then thickness and extrusion,
// with no flag bits. The R2000 layout packs the same data differently, so this must not be written
// for version 15.
void LineFields(BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD(0).BD3(0, 0, 1); }

TEST(DwgEntity, CommonDataAndHandlesOfEachVersion) {
    struct Case {
        const char* name;
        // Filled by position: version, mode, reactors, linetype flags, by-layer bit, no-links bit.
        // {15, 0, 1, 3, true, false} is thus an R2000 entity with an owner, one reactor, linetype
        // flags 3 and links present.
        Common common;
        int paperSpace;
        uint32_t owner;
        // In R2000 linetype flags 0, 1 and 2 stand for a fixed name and bring no handle, while 3
        // leaves the name empty and brings one. R14 has a single bit instead, and there the name
        // stays BYLAYER even when a handle follows, so the handle has to be looked at first.
        const char* linetype;
        uint32_t linetypeHandle;
    };
    const std::vector<Case> cases = {
        {"R2000 model space", {15, 2}, 0, 0, "BYLAYER", 0},
        {"R2000 paper space", {15, 1}, 1, 0, "BYLAYER", 0},
        {"R2000 in a block, two reactors", {15, 0, 2}, 0, 0x30, "BYLAYER", 0},
        {"R2000 BYBLOCK", {15, 2, 0, 1}, 0, 0, "BYBLOCK", 0},
        {"R2000 CONTINUOUS", {15, 2, 0, 2}, 0, 0, "CONTINUOUS", 0},
        {"R2000 linetype handle", {15, 2, 0, 3}, 0, 0, "", Linetype},
        {"R2000 with links", {15, 0, 1, 3, true, false}, 0, 0x30, "", Linetype},
        {"R14 by layer", {14, 2}, 0, 0, "BYLAYER", 0},
        {"R14 linetype handle", {14, 2, 0, 0, false}, 0, 0, "BYLAYER", Linetype},
        {"R14 with links, in a block", {14, 0, 1, 0, false, false}, 0, 0x30, "BYLAYER", Linetype},
        {"R13 paper space", {12, 1}, 1, 0, "BYLAYER", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Common common = c.common;
        // A negative value shows a lost sign: the 16-bit pattern of -3 read as unsigned would come
        // out as 65533.
        common.color = -3;
        const Bytes bytes = Entity(19, common, [&](BitWriter& w) {
            if (common.version == 15) {
                // Start and end alternate by axis: start X 1, end X kept from it, start Y 2, end Y
                // kept from it. The leading true means that no Z values are written.
                w.B(true).RD(1).DDKept().RD(2).DDKept().B(true).B(true);  // flat; no thickness, default extrusion
            } else {
                LineFields(w);
            }
        });
        std::unique_ptr<DxfEntity> holder;
        DxfEntityLine* line = nullptr;
        ASSERT_EQ(Read(common.version, bytes, &holder, &line), 1);
        // Read casts the record with dynamic_cast, so a reader that built another class leaves
        // null here even though it answered 1. The assertion has to come before the first
        // dereference.
        ASSERT_TRUE(line);
        EXPECT_EQ(line->handle, Self);
        EXPECT_EQ(line->paperSpace, c.paperSpace);
        EXPECT_EQ(line->dwgOwnerHandle, c.owner);
        // The order of the handles depends on the version: R2000 puts the two links before the
        // layer, R14 puts them after layer and linetype. In the R2000 case with links, a reader
        // that forgot to skip them would take 0x3E as the layer.
        EXPECT_EQ(line->layerHandle, Layer);
        EXPECT_STREQ(line->linetype, c.linetype);
        EXPECT_EQ(line->linetypeHandle, c.linetypeHandle);
        EXPECT_EQ(line->color, -3) << "a bit short sign-extended";
        EXPECT_EQ(line->linetypeScale, 1.0);
        EXPECT_EQ(line->visibility, 0);
    }
}

// One hand-made entity of a type and version: its fields, the handles
// after its common ones, and what the record must hold.
TEST(DwgEntity, SimpleEntitiesDeriveTheirFields) {
    const OCPoint3D first(1, 2, 3);
    // A read that does not answer 1 makes RunFieldCases return at once, so the cases listed after
    // it do not run. A failed expectation inside a check lets the rest go on.
    RunFieldCases({
        {"R2000 LINE, end defaults to start", 15, 19,
         [](BitWriter& w) { w.B(false).RD(1).DDKept().RD(2).Put(3, 2).RD(7).RD(3).DDKept().B(true).B(true); },
         Check<DxfEntityLine>([](DxfEntityLine& l) {
             EXPECT_EQ(l.start, OCPoint3D(1, 2, 3));
             // Only Y carries a value of its own: code 3 says a full double follows, here 7. X and
             // Z have the keep code and take 1 and 3 from the start point.
             EXPECT_EQ(l.end, OCPoint3D(1, 7, 3));
         })},
        {"R2000 LINE, flat", 15, 19,
         [](BitWriter& w) { w.B(true).RD(1).Put(3, 2).RD(4).RD(2).Put(3, 2).RD(5).B(true).B(true); },
         Check<DxfEntityLine>([](DxfEntityLine& l) {
             // The flat bit is set, so both Z values are absent from the data and become 0. A
             // reader that still looked for them would consume the thickness and extrusion bits.
             EXPECT_EQ(l.start, OCPoint3D(1, 2, 0));
             EXPECT_EQ(l.end, OCPoint3D(4, 5, 0));
         })},
        {"R2000 3DFACE, corners default to the one before", 15, 28,
         [](BitWriter& w) {
             w.B(true).B(false).RD(1).RD(2).RD(3);
             // Three further corners of three coordinates make nine kept values. Each corner
             // defaults to the one before it, not to the first, which gives the same result here
             // as nothing ever changes.
             for (int i = 0; i < 9; ++i) w.DDKept();
         },
         Check<DxfEntity3Dface>([first](DxfEntity3Dface& f) {
             EXPECT_EQ(f.corner1, first);
             EXPECT_EQ(f.corner2, first);
             EXPECT_EQ(f.corner4, first);
             // The first bit of the face says that no edge flags are stored, so 0 is a default.
             // R14 has no such bit and always writes the flags.
             EXPECT_EQ(f.edgeFlags, 0);
         })},
        {"R14 3DFACE", 14, 28, [](BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD3(7, 8, 9).BD3(1, 1, 1).BS(5); },
         Check<DxfEntity3Dface>([](DxfEntity3Dface& f) {
             EXPECT_EQ(f.corner3, OCPoint3D(7, 8, 9));
             EXPECT_EQ(f.edgeFlags, 5);
         })},
        {"R2000 INSERT, one scale for all", 15, 7,
         [](BitWriter& w) { w.BD3(1, 2, 3).Put(2, 2).RD(2.5).BD(0.5).BD3(0, 0, 1).B(false); },
         Check<DxfEntityInsert>([](DxfEntityInsert& i) {
             // Code 2 is followed by one double that serves all three axes, so 2.5 is written
             // once.
             EXPECT_EQ(i.scale, OCPoint3D(2.5, 2.5, 2.5));
             EXPECT_EQ(i.rotation, 0.5);
             // A plain INSERT stores no counts. The record must still hold 1 by 1, since a zero
             // would describe an array without any copies.
             EXPECT_EQ(i.columnCount, 1);
             EXPECT_EQ(i.rowCount, 1);
             // RunFieldCases appends 0x18 and 0x19 after the case's own handles, so 0x22 is
             // expected only because the block is the first handle after the common ones.
             EXPECT_EQ(i.blockHeaderHandle, 0x22u);
         }),
         [](BitWriter& w) { w.H(5, 0x22); }},
        {"R2000 INSERT, unit scale", 15, 7, [](BitWriter& w) { w.BD3(1, 2, 3).Put(3, 2).BD(0).BD3(0, 0, 1).B(true); },
         Check<DxfEntityInsert>([](DxfEntityInsert& i) {
             // Code 3 means that no scale data follows at all; the next bits already belong to the
             // rotation.
             EXPECT_EQ(i.scale, OCPoint3D(1, 1, 1));
             EXPECT_EQ(i.attributesFollow, 1);
         })},
        {"R2000 INSERT, X 1 and Y given", 15, 7,
         [](BitWriter& w) { w.BD3(1, 2, 3).Put(1, 2).Put(3, 2).RD(4).DDKept().BD(0).BD3(0, 0, 1).B(false); },
         Check<DxfEntityInsert>([](DxfEntityInsert& i) { EXPECT_EQ(i.scale, OCPoint3D(1, 4, 1)); })},
        {"R14 MINSERT", 14, 8,
         [](BitWriter& w) { w.BD3(1, 2, 3).BD3(2, 2, 2).BD(0).BD3(0, 0, 1).B(false).BS(3).BS(-4).BD(1.5).BD(2.5); },
         Check<DxfEntityInsert>([](DxfEntityInsert& i) {
             EXPECT_EQ(i.scale, OCPoint3D(2, 2, 2));
             EXPECT_EQ(i.columnCount, 3);
             // MINSERT has the fields of INSERT followed by column count, row count and the two
             // spacings in the same order. The count is a signed short and is kept as stored, with
             // no clamping or absolute value.
             EXPECT_EQ(i.rowCount, -4);
             EXPECT_EQ(i.rowSpacing, 2.5);
         })},
        {"R2000 SOLID at elevation 5", 15, 31,
         [](BitWriter& w) { w.B(true).BD(5).RD2(1, 2).RD2(3, 4).RD2(5, 6).RD2(7, 8).B(true); },
         Check<DxfEntitySolid>([](DxfEntitySolid& s) {
             // Elevation stays in its own field and is not added to the corners, whose Z remains
             // 0. Code that needs the real height has to combine the two.
             EXPECT_EQ(s.elevation, 5.0);
             EXPECT_EQ(s.corner1, OCPoint3D(1, 2, 0));
             EXPECT_EQ(s.corner4, OCPoint3D(7, 8, 0));
             EXPECT_EQ(s.extrusion, OCPoint3D(0, 0, 1));
         })},
        {"R14 ARC", 14, 17, [](BitWriter& w) { w.BD3(1, 2, 3).BD(4).BD(0).BD3(0, 0, -1).BD(0.25).BD(1.5); },
         Check<DxfEntityArc>([](DxfEntityArc& a) {
             EXPECT_EQ(a.radius, 4.0);
             // The extrusion is stored between the thickness and the angles. A downward one does
             // not make the reader mirror or swap the angles.
             EXPECT_EQ(a.extrusion, OCPoint3D(0, 0, -1));
             EXPECT_EQ(a.startAngle, 0.25) << "radians as stored";
             EXPECT_EQ(a.endAngle, 1.5);
         })},
        {"R2000 BLOCK", 15, 4, [](BitWriter& w) { w.T("Door"); }, Check<DxfEntityBlock>([](DxfEntityBlock& b) {
             // The object holds a single string, and the reader fills both name fields from it.
             EXPECT_STREQ(b.name, "Door");
             EXPECT_STREQ(b.name2, "Door");
         })},
    });
}

// R2000 text opens with a byte in which a set bit means that a field is left out. 0xFF leaves out
// all the optional ones, 0x00 none, and 0xFC has its two lowest bits clear, so just the elevation
// and the second point are written. Position, height and string are written in all three.
TEST(DwgEntity, TextAndDimensionFields) {
    RunFieldCases({
        {"R2000 TEXT, every field left out", 15, 1,
         [](BitWriter& w) { w.RC(0xFF).RD2(1, 2).B(true).B(true).RD(2.5).T("Hi"); },
         Check<DxfEntityText>([](DxfEntityText& t) {
             EXPECT_EQ(t.alignPoint1, OCPoint3D(1, 2, 0));
             // A second point that is left out becomes the origin, not a copy of the first. Only a
             // point that is present but made of keep codes copies it, as in the next case.
             EXPECT_EQ(t.alignPoint2, OCPoint3D());
             EXPECT_EQ(t.height, 2.5);
             EXPECT_EQ(t.widthFactor, 1.0);
             EXPECT_EQ(t.rotation, 0.0);
             EXPECT_STREQ(t.text, "Hi");
             EXPECT_EQ(t.styleHandle, 0x18u);
         }),
         [](BitWriter& w) { w.H(5, 0x18); }},
        {"R2000 TEXT, second point defaults to the first", 15, 1,
         [](BitWriter& w) { w.RC(0xFC).RD(3).RD2(1, 2).DDKept().DDKept().B(true).B(true).RD(2.5).T(""); },
         Check<DxfEntityText>([](DxfEntityText& t) {
             EXPECT_EQ(t.alignPoint2, OCPoint3D(1, 2, 0));
             EXPECT_EQ(t.elevation, 3.0);
         })},
        {"R2000 TEXT, every field given", 15, 1,
         [](BitWriter& w) {
             w.RC(0x00).RD(3).RD2(1, 2).Put(3, 2).RD(5).Put(3, 2).RD(6).B(true).B(true);
             // Height sits among the optional fields, between rotation and width factor, and the
             // three shorts come after the string. With other flags the optional ones vanish and
             // the rest close up.
             w.RD(0.1).RD(0.2).RD(2.5).RD(0.8).T("Text").BS(2).BS(4).BS(-1);
         },
         Check<DxfEntityText>([](DxfEntityText& t) {
             EXPECT_EQ(t.alignPoint2, OCPoint3D(5, 6, 0));
             EXPECT_EQ(t.oblique, 0.1);
             EXPECT_EQ(t.rotation, 0.2);
             EXPECT_EQ(t.widthFactor, 0.8);
             EXPECT_EQ(t.generationFlags, 2);
             EXPECT_EQ(t.horizontalJustification, 4);
             // The value is read as a signed short, so -1 must not turn into 65535.
             EXPECT_EQ(t.verticalJustification, -1);
         })},
        {"R14 ATTRIB at elevation 3", 14, 2,
         [](BitWriter& w) {
             // R14 has no flag byte: every field is present, and the numbers are bit doubles,
             // apart from the two points. The text part ends with three shorts on the next line,
             // followed by the tag, field length and flags.
             w.BD(3).RD2(1, 2).RD2(4, 5).BD3(0, 0, 1).BD(0).BD(0).BD(0.5).BD(2).BD(1).T("12");
             w.BS(0).BS(1).BS(2).T("NUMBER").BS(6).RC(4);
         },
         Check<DxfEntityAttrib>([](DxfEntityAttrib& a) {
             EXPECT_EQ(a.elevation, 3.0);
             EXPECT_EQ(a.alignPoint1, OCPoint3D(1, 2, 0));
             EXPECT_EQ(a.alignPoint2, OCPoint3D(4, 5, 0));
             EXPECT_STREQ(a.value, "12");
             EXPECT_STREQ(a.tag, "NUMBER");
             EXPECT_EQ(a.fieldLength, 6);
             EXPECT_EQ(a.flags, 4);
             // The object refers to its style by handle alone, so this name does not come from the
             // bytes. The handle below is what identifies the style.
             EXPECT_STREQ(a.styleName, "STANDARD");
             EXPECT_EQ(a.styleHandle, 0x18u);
         }),
         [](BitWriter& w) { w.H(5, 0x18); }},
        {"R2000 ATTDEF", 15, 3,
         [](BitWriter& w) { w.RC(0xFF).RD2(1, 2).B(true).B(true).RD(1).T("v").T("TAG").BS(0).RC(1).T("Which?"); },
         Check<DxfEntityAttdef>([](DxfEntityAttdef& a) {
             // An ATTDEF reuses the text layout, so the string that TEXT shows is the default
             // value here. Tag, field length, flags and prompt follow it.
             EXPECT_STREQ(a.defaultValue, "v");
             EXPECT_STREQ(a.prompt, "Which?");
             EXPECT_EQ(a.flags, 1);
         })},
        {"SHAPE 132", 14, 33, [](BitWriter& w) { w.BD3(1, 2, 3).BD(1).BD(0).BD(1).BD(0).BD(0).BS(132).BD3(0, 0, 1); },
         Check<DxfEntityShape>([](DxfEntityShape& s) { EXPECT_STREQ(s.shapeName, "132"); })},
        {"SHAPE 0", 15, 33, [](BitWriter& w) { w.BD3(1, 2, 3).BD(1).BD(0).BD(1).BD(0).BD(0).BS(0).B(true); },
         Check<DxfEntityShape>([](DxfEntityShape& s) { EXPECT_STREQ(s.shapeName, "0"); })},
        {"R2000 MTEXT", 15, 44,
         [](BitWriter& w) {
             w.BD3(1, 2, 0).BD3(0, 0, 1).BD3(1, 0, 0).BD(10).BD(2.5).BS(5).BS(1).BD(3).BD(9).T("Two\\Plines");
             // Line spacing exists in the R2000 layout only, after the string.
             w.BS(2).BD(1.5).B(false);
         },
         Check<DxfEntityMtext>([](DxfEntityMtext& m) {
             EXPECT_EQ(m.referenceWidth, 10.0);
             EXPECT_EQ(m.attachmentPoint, 5);
             // The paragraph code is kept as written and not turned into a line break; whoever
             // draws the text has to interpret it.
             EXPECT_STREQ(m.text, "Two\\Plines");
             EXPECT_EQ(m.lineSpacingStyle, 2);
             EXPECT_EQ(m.lineSpacingFactor, 1.5);
             // Comparing with a fresh record avoids fixing the default in the test. The 3 and 9
             // written before the string have to be read past, or the string would start at the
             // wrong bit.
             EXPECT_EQ(m.horizontalWidth, DxfEntityMtext().horizontalWidth) << "the extents are not kept";
         })},
    });
}

// The common part of a dimension of that version with these first flags.
void DimensionCommon(BitWriter& w, int version, unsigned flags) {
    w.BD3(0, 0, 1).RD2(5, 6).BD(0).RC(flags).T("<>").BD(0).BD(0).BD3(1, 1, 1).BD(0);
    // R2000 alone has these four fields, the last being the measurement. For R14 the clone point
    // follows the common part directly, and the measurement stays 0.
    if (version == 15) w.BS(5).BS(1).BD(1).BD(42);
    w.RD2(7, 8);  // the clone point
}

TEST(DwgEntity, DimensionKindsAndFlags) {
    struct Case {
        const char* name;
        int version;
        int16_t type;
        // The bits are translated, not copied, into dimensionType: 0x02 adds 32 and 128 to the
        // kind, 0x01 adds neither. So radius gives 4 + 32 + 128 = 164 and linear with 0x01 gives
        // plain 0.
        unsigned flags;
        std::function<void(BitWriter&)> points;
        int dimensionType;
        std::function<void(DxfEntityDimension&)> check;
    };
    const std::vector<Case> cases = {
        {"radius, text moved", 15, 25, 0x02, [](BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD(7); }, 4 + 32 + 128,
         [](DxfEntityDimension& d) {
             // For a radius the first point is the definition point and the second goes to
             // definitionPoint15. The diameter case below stores them the other way round.
             EXPECT_EQ(d.definitionPoint, OCPoint3D(1, 2, 3));
             EXPECT_EQ(d.definitionPoint15, OCPoint3D(4, 5, 6));
             EXPECT_EQ(d.leaderLength, 7.0);
         }},
        {"ordinate of X", 15, 20, 0x01, [](BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD3(7, 8, 9).RC(0x01); }, 6 + 64,
         [](DxfEntityDimension& d) { EXPECT_EQ(d.definitionPoint14, OCPoint3D(7, 8, 9)); }},
        {"linear", 14, 21, 0x01, [](BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD3(7, 8, 9).BD(0.5).BD(1.5); }, 0,
         [](DxfEntityDimension& d) {
             EXPECT_EQ(d.definitionPoint13, OCPoint3D(1, 2, 3));
             // The definition point comes last of the three for a linear dimension, after the two
             // measured points. Oblique angle precedes rotation; an aligned dimension has the same
             // layout without the rotation.
             EXPECT_EQ(d.definitionPoint, OCPoint3D(7, 8, 9));
             EXPECT_EQ(d.obliqueAngle, 0.5);
             EXPECT_EQ(d.rotation, 1.5);
         }},
        {"aligned", 15, 22, 0x01, [](BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD3(7, 8, 9).BD(0.5); }, 1,
         [](DxfEntityDimension& d) { EXPECT_EQ(d.obliqueAngle, 0.5); }},
        {"angular 3-point", 15, 23, 0x01, [](BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD3(7, 8, 9).BD3(1, 1, 1); },
         5, [](DxfEntityDimension& d) { EXPECT_EQ(d.definitionPoint15, OCPoint3D(1, 1, 1)); }},
        {"angular 2-line", 15, 24, 0x01,
         [](BitWriter& w) { w.RD2(9, 9).BD3(1, 2, 3).BD3(4, 5, 6).BD3(7, 8, 9).BD3(1, 1, 1); }, 2,
         [](DxfEntityDimension& d) {
             EXPECT_EQ(d.arcPoint, OCPoint3D(9, 9, 0));
             // Both angular kinds end with (1, 1, 1), but here it is the definition point, while
             // the 3-point kind puts it in definitionPoint15. The leading arc point has only X and
             // Y, so its Z is 0.
             EXPECT_EQ(d.definitionPoint, OCPoint3D(1, 1, 1));
         }},
        {"diameter", 14, 26, 0x01, [](BitWriter& w) { w.BD3(1, 2, 3).BD3(4, 5, 6).BD(7); }, 3,
         [](DxfEntityDimension& d) {
             EXPECT_EQ(d.definitionPoint15, OCPoint3D(1, 2, 3));
             EXPECT_EQ(d.definitionPoint, OCPoint3D(4, 5, 6));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Common common;
        common.version = c.version;
        const Bytes bytes = Entity(
            c.type, common,
            [&](BitWriter& w) {
                // The common part comes first for every kind, and the points start right after its
                // clone point. An error in its length would therefore shift all the points.
                DimensionCommon(w, c.version, c.flags);
                c.points(w);
            },
            [](BitWriter& w) { w.H(5, 0x1A).H(5, 0x1C); });
        std::unique_ptr<DxfEntity> holder;
        DxfEntityDimension* dimension = nullptr;
        ASSERT_EQ(Read(c.version, bytes, &holder, &dimension), 1);
        ASSERT_TRUE(dimension);
        // The object type selects the kind and the flags add to it. For the ordinate a second flag
        // byte, after its points, adds 64 for X: 6 + 64 = 70.
        EXPECT_EQ(dimension->dimensionType, c.dimensionType);
        EXPECT_EQ(dimension->textMidpoint, OCPoint3D(5, 6, 0));
        EXPECT_EQ(dimension->clonePoint, OCPoint3D(7, 8, 0));
        EXPECT_STREQ(dimension->text, "<>");
        EXPECT_EQ(dimension->measurement, c.version == 15 ? 42.0 : 0.0);
        // Style comes before block. Entity is called directly here, so these two are the only
        // handles after the common ones.
        EXPECT_EQ(dimension->styleHandle, 0x1Au);
        EXPECT_EQ(dimension->blockHandle, 0x1Cu);
        c.check(*dimension);
    }
}

TEST(DwgEntity, LeaderAndTolerance) {
    RunFieldCases({
        {"R14 LEADER without vertices", 14, 45,
         [](BitWriter& w) {
             // R13 and R14 leaders have fields that R2000 drops: the 0.6 at the end of this line,
             // and the arrowhead type, arrow size and colour on the next. The R2000 case shows the
             // shorter layout.
             w.B(false).BS(3).BS(1).BL(0).BD3(1, 1, 0).BD3(0, 0, 1).BD3(1, 0, 0).BD3(0, 0, 0).BD3(9, 9, 9).BD(0.6);
             w.BD(2).BD(3).B(true).B(true).BS(5).BD(0.2).B(false).B(false).BS(0).BS(3).B(false).B(false);
         },
         Check<DxfEntityLeader>([](DxfEntityLeader& l) {
             EXPECT_EQ(l.vertexCount, 0);
             // A count of zero leaves the array null rather than empty, so vertexCount has to be
             // checked before any element is touched.
             EXPECT_EQ(l.vertices, nullptr);
             EXPECT_EQ(l.creationFlag, 3);
             EXPECT_EQ(l.pathType, 1) << "the arrowhead type is no path type";
             // This is the point written right after the vertex count. With no vertices, a reader
             // that always consumed at least one would take it as a vertex and shift everything
             // behind it.
             EXPECT_EQ(l.annotationOffset, OCPoint3D(1, 1, 0));
             EXPECT_EQ(l.textHeight, 2.0);
             EXPECT_EQ(l.annotationColor, 3);
             // The case writes no handles of its own, so these are the two RunFieldCases appends:
             // the annotation first, then the style.
             EXPECT_EQ(l.annotationHandle, 0x18u);
             EXPECT_EQ(l.styleHandle, 0x19u);
         })},
        {"R2000 LEADER", 15, 45,
         [](BitWriter& w) {
             w.B(false).BS(0).BS(0).BL(2).BD3(1, 2, 3).BD3(4, 5, 6).BD3(0, 0, 0).BD3(0, 0, 1).BD3(1, 0, 0);
             w.BD3(0, 0, 0).BD3(4, 5, 6).BD(2).BD(3).B(false).B(true).BS(0).B(false).B(false);
         },
         Check<DxfEntityLeader>([](DxfEntityLeader& l) {
             // An assertion and not an expectation, because the next line indexes the second
             // vertex.
             ASSERT_EQ(l.vertexCount, 2);
             EXPECT_EQ(l.vertices[1], OCPoint3D(4, 5, 6));
             EXPECT_EQ(l.textWidth, 3.0);
             EXPECT_EQ(l.arrowhead, 1);
         })},
        // The extrusion of an R2000 tolerance is three bit doubles, and
        // its text all the tolerance shows.
        {"R2000 TOLERANCE", 15, 46,
         [](BitWriter& w) { w.BD3(1, 2, 0).BD3(0, 1, 0).BD3(0, 0, -1).T("{\\Fgdt;j}%%v0.1"); },
         Check<DxfEntityTolerance>([](DxfEntityTolerance& t) {
             EXPECT_EQ(t.insertionPoint, OCPoint3D(1, 2, 0));
             // The X axis precedes the extrusion here, the reverse of MTEXT, so swapped fields
             // would show as two exchanged vectors.
             EXPECT_EQ(t.xAxisDirection, OCPoint3D(0, 1, 0));
             EXPECT_EQ(t.extrusion, OCPoint3D(0, 0, -1));
             EXPECT_STREQ(t.text, "{\\Fgdt;j}%%v0.1");
             EXPECT_EQ(t.styleHandle, 0x18u);
         })},
        {"R13 TOLERANCE", 12, 46,
         [](BitWriter& w) { w.BS(0).BD(1).BD(0.5).BD3(1, 2, 0).BD3(1, 0, 0).BD3(0, 0, 1).T("x"); },
         Check<DxfEntityTolerance>([](DxfEntityTolerance& t) {
             // R13 puts a short and two doubles before the insertion point. A reader using the
             // R2000 layout would take its coordinates from them.
             EXPECT_EQ(t.insertionPoint, OCPoint3D(1, 2, 0));
             EXPECT_STREQ(t.text, "x");
         })},
    });
}

}  // namespace
