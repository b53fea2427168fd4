// The records that hold lists, sub-records or data of their own (blocks
// and inserts, dimensions, leaders and tolerances, hatches, viewports,
// ACIS solids, images, OLE frames and proxies) fed the pairs of real
// entities of the corpus, text and binary files, and their fields checked
// against what the files hold (the values as an independent reader, ezdxf,
// reports them).
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>

#include "dxf_entity_block.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_hatch.h"
#include "dxf_entity_viewport.h"
#include "entity_test_cases.h"
#include "utils.h"

namespace {

using namespace pemdra_test;

// Paths are relative to the corpus folder, the form AllCorpusDxf also returns. A handle identifies
// an entity only together with its file: "43B" is used below for a dimension of Binary2000 and for
// another of TextR12.
const char* const Binary2000 = "dxf/binary/example_2000.dxfb";
const char* const BinaryR12 = "dxf/binary/ezdxf_bin_r12_entities-3d.dxf";
const char* const TextR12 = "dxf/r12/example_r12.dxf";
const char* const Gh109 = "dxf/r2000plus/gh109_1.dxf";
const char* const Trig = "dxf/r2000plus/librecad_trig.dxf";
const char* const Ts1 = "dwg/r2000/TS1.dxf";
const char* const Leader14 = "dwg/r14/Leader.dxf";

// Expected angles are written in degrees and multiplied by this, because the records hold radians.
// The product can differ from the reader's own in the last bits, so such angles are compared with
// EXPECT_DOUBLE_EQ, which allows 4 units in the last place, and not with EXPECT_EQ.
constexpr double Degree = std::numbers::pi / 180;

// An override item as (variable, group code, value text).
std::string Override(const OCObjectList& list, int index) {
    // The cast is unchecked, so the list must hold DxfStyleOverride items and the index must be in
    // range. That is why callers assert the count of the list before they ask for an item.
    const auto* item = static_cast<const DxfStyleOverride*>(list.GetAt(index));
    return std::to_string(item->variableCode) + "," + std::to_string(item->groupCode) + "," +
           (item->value.buffer ? item->value.buffer : "<none>");
}

// Each case names a file, a record type and a handle, and its lambda checks the record after the
// pairs were fed. The cases take blocks and inserts from both binary and text files, so both ways
// of reading a pair end in the same fields.
TEST(DxfEntityCompoundCorpus, BlocksAndInserts) {
    RunCorpus({
        Entity<DxfEntityBlock>(Binary2000, "BLOCK", "17E",
                               [](DxfEntityBlock& b) {
                                   EXPECT_STREQ(b.name, "bloko");
                                   EXPECT_STREQ(b.name2, "bloko");
                                   EXPECT_STREQ(b.xrefPath, "");
                                   EXPECT_EQ(b.flags, 2);
                                   // Handles are hexadecimal text in DXF and numbers in the
                                   // record, so "17D" must arrive as 0x17D.
                                   EXPECT_EQ(b.ownerHandle, 0x17Du);
                                   // The entities inside a block are records of their own. Feeding
                                   // the BLOCK's pairs alone must leave this list empty.
                                   EXPECT_EQ(b.entities.count, 0);
                               }),
        // A block whose extended data follows its own pairs.
        Entity<DxfEntityBlock>(BinaryR12, "BLOCK", "",
                               [](DxfEntityBlock& b) {
                                   // Name, flags and base point are checked after the extended
                                   // data has been fed as well, so a pair of that data which
                                   // landed in one of these fields would show here.
                                   EXPECT_STREQ(b.name, "$Model_Space");
                                   EXPECT_EQ(b.flags, 2);
                                   EXPECT_EQ(b.basePoint, OCPoint3D(0, 0, 0));
                               }),
        Entity<DxfEntityInsert>(Binary2000, "INSERT", "756",
                                [](DxfEntityInsert& i) {
                                    EXPECT_STREQ(i.blockName, "bloko");
                                    // The flag only announces that ATTRIB records come next. It is
                                    // 1 here while the attribute list is still empty, so code must
                                    // not take the flag as a sign that the list is filled.
                                    EXPECT_EQ(i.attributesFollow, 1);
                                    // The negative y factor mirrors the block. The sign has to
                                    // survive, so the three factors cannot be reduced to one size.
                                    EXPECT_EQ(i.scale,
                                              OCPoint3D(3256.517756985835, -1843.4920186768359, 3256.517756985835));
                                    EXPECT_DOUBLE_EQ(i.rotation, 311.3439199910583 * Degree);
                                    // A plain insert counts as an array of one column and one row.
                                    // Code that multiplies or loops over these counts would draw
                                    // nothing if they were 0.
                                    EXPECT_EQ(i.columnCount, 1);
                                    EXPECT_EQ(i.rowCount, 1);
                                    EXPECT_EQ(i.attributes.count, 0);  // the section reader fills it
                                }),
        Entity<DxfEntityInsert>(TextR12, "INSERT", "1D6",
                                [](DxfEntityInsert& i) {
                                    EXPECT_STREQ(i.blockName, "CIRKLO_PUNKTOJ");
                                    // The literal has more digits than a double can hold, as text
                                    // files may. It is rounded to a double by the compiler just as
                                    // the file's text is by the reader.
                                    EXPECT_EQ(i.insertionPoint,
                                              OCPoint3D(9101.4605651819565537, -1582.968414015892904, 0));
                                    EXPECT_EQ(i.scale, OCPoint3D(1, 1, 1));
                                    EXPECT_EQ(i.attributesFollow, 0);
                                }),
        Entity<DxfEntityInsert>(BinaryR12, "INSERT", "",
                                [](DxfEntityInsert& i) {
                                    EXPECT_STREQ(i.blockName, "BLOCK1");
                                    EXPECT_EQ(i.insertionPoint, OCPoint3D(6, 1, 3));
                                    EXPECT_EQ(i.scale, OCPoint3D(0.5, 0.5, 0.5));
                                    // 30 degrees, held as pi / 6 radians.
                                    EXPECT_DOUBLE_EQ(i.rotation, std::numbers::pi / 6);
                                }),
    });
}

// The cases for dimensions cover the kinds 0 to 6 one by one. Those for leaders and tolerances add
// the other records that carry a style name and a list of style overrides, which is read from
// extended data.
TEST(DxfEntityCompoundCorpus, DimensionsOfEveryKindLeadersAndTolerances) {
    RunCorpus({
        Entity<DxfEntityDimension>(
            Binary2000, "DIMENSION", "467",
            [](DxfEntityDimension& d) {
                // The kind is in the low three bits and higher bits hold flags, so the value must
                // be masked before it is compared. The cases below give the whole number: 33 is 32
                // + 1, 38 is 32 + 6, and 163 is 128 + 32 + 3.
                EXPECT_EQ(d.dimensionType & 7, 0);  // rotated
                EXPECT_STREQ(d.blockName, "*D9");
                EXPECT_STREQ(d.styleName, "ISO-25");
                EXPECT_EQ(d.definitionPoint, OCPoint3D(-791.1912341074083, 2783.280182684132, 0));
                EXPECT_EQ(d.textMidpoint, OCPoint3D(-930.1249829387982, 2785.3635160174654, 0));
                EXPECT_EQ(d.definitionPoint13, OCPoint3D(-1069.058731770188, 4152.277196884142, 0));
                EXPECT_EQ(d.definitionPoint14, OCPoint3D(-791.1912341074083, 3229.020066817358, 0));
                // For this rotated dimension the measurement is the distance in x alone: 1069.0587
                // - 791.1912 = 277.8675 between points 13 and 14, although they also lie about 923
                // apart in y. The record keeps the file's number, and the comparison is exact.
                EXPECT_EQ(d.measurement, 277.86749766277956);
                EXPECT_EQ(d.attachmentPoint, 5);
                EXPECT_EQ(d.lineSpacingFactor, 1.0);
                EXPECT_EQ(d.ownerHandle, 0x1Fu);
                EXPECT_EQ(d.overrides.count, 0);
                // The flag is on only while the pairs of an override group are being taken. If it
                // stayed on after the last pair, the record would have missed the end of a group.
                EXPECT_FALSE(d.collectingOverrides);
            }),
        Entity<DxfEntityDimension>(Binary2000, "DIMENSION", "37E",
                                   [](DxfEntityDimension& d) {
                                       EXPECT_EQ(d.dimensionType, 33);  // aligned
                                       EXPECT_EQ(d.definitionPoint13,
                                                 OCPoint3D(-473.75875245349016, 10344.68927305872, 1));
                                       EXPECT_EQ(d.measurement, 1504.679477024474);
                                   }),
        Entity<DxfEntityDimension>(Binary2000, "DIMENSION", "43B",
                                   [](DxfEntityDimension& d) {
                                       EXPECT_EQ(d.dimensionType, 34);  // angular
                                       EXPECT_EQ(d.definitionPoint15,
                                                 OCPoint3D(172.7442546208081, 3207.985617767696, 0));
                                       EXPECT_EQ(d.arcPoint, OCPoint3D(3.5427146050460565, 4128.871501442696, 0));
                                       // Angular dimensions measure in radians, while linear ones
                                       // measure in drawing units: 1.884955592153875 is 108
                                       // degrees. The kind has to be known before the number can
                                       // be shown.
                                       EXPECT_EQ(d.measurement, 1.884955592153875);
                                   }),
        Entity<DxfEntityDimension>(Ts1, "DIMENSION", "1EA",
                                   [](DxfEntityDimension& d) {
                                       EXPECT_EQ(d.dimensionType, 163);  // diameter
                                       EXPECT_EQ(d.definitionPoint15,
                                                 OCPoint3D(27.70314351327004, 41.48450061844277, 0));
                                       EXPECT_EQ(d.leaderLength, 0.0);
                                       EXPECT_EQ(d.measurement, 2.379392110858475);
                                       // The "DSTYLE" group alone; the radial extension's data
                                       // that follows it, another application's, is no override.
                                       ASSERT_EQ(d.overrides.count, 1);
                                       // An override takes two pairs of the extended data: the
                                       // first gives the variable, here 288, and the second the
                                       // value, whose group code 1070 is kept beside it. The code
                                       // tells later readers how to parse the text.
                                       EXPECT_EQ(Override(d.overrides, 0), "288,1070,     1");
                                       // Another application's data comes after the group here, so
                                       // the flag must already be off when those pairs arrive, or
                                       // they would be added as overrides.
                                       EXPECT_FALSE(d.collectingOverrides);
                                   }),
        Entity<DxfEntityDimension>(Ts1, "DIMENSION", "1FC",
                                   [](DxfEntityDimension& d) {
                                       EXPECT_EQ(d.dimensionType, 164);  // radius
                                       EXPECT_STREQ(d.styleName, "Standard");
                                       EXPECT_EQ(d.definitionPoint15,
                                                 OCPoint3D(27.08935449428321, 39.45160436483458, 0));
                                       EXPECT_EQ(d.overrides.count, 1);
                                   }),
        Entity<DxfEntityDimension>(Ts1, "DIMENSION", "19A",
                                   [](DxfEntityDimension& d) {
                                       EXPECT_EQ(d.dimensionType, 37);  // angular of three points
                                       EXPECT_EQ(d.definitionPoint15,
                                                 OCPoint3D(24.79723589052827, 46.76627015266316, 0));
                                       // 45 degrees, in radians as for the other angular kind.
                                       EXPECT_EQ(d.measurement, std::numbers::pi / 4);
                                   }),
        Entity<DxfEntityDimension>(Binary2000, "DIMENSION", "420",
                                   [](DxfEntityDimension& d) {
                                       EXPECT_EQ(d.dimensionType, 38);  // ordinate
                                       EXPECT_EQ(d.definitionPoint14,
                                                 OCPoint3D(4397.996030489434, 4177.649923262783, 0));
                                   }),
        Entity<DxfEntityDimension>(TextR12, "DIMENSION", "43B",
                                   [](DxfEntityDimension& d) {
                                       // Kind 2 without the 32 that the angular dimension of the
                                       // newer file carries (34). A comparison of the whole number
                                       // with 34 would miss this one, while masking with 7 gives 2
                                       // for both.
                                       EXPECT_EQ(d.dimensionType, 2);
                                       EXPECT_EQ(d.arcPoint, OCPoint3D(3.542714605046057, 4128.8715014426961716, 0));
                                       ASSERT_EQ(d.overrides.count, 1);
                                       EXPECT_EQ(Override(d.overrides, 0), "271,1070,     0");
                                   }),
        Entity<DxfEntityLeader>(Leader14, "LEADER", "72E",
                                [](DxfEntityLeader& l) {
                                    EXPECT_STREQ(l.styleName, "ANNOTATIVE");
                                    EXPECT_STREQ(l.linetype, "ACAD_ISO02W100");
                                    EXPECT_EQ(l.arrowhead, 0);
                                    EXPECT_EQ(l.pathType, 1);
                                    EXPECT_EQ(l.creationFlag, 0);
                                    EXPECT_EQ(l.hooklineDirection, 0);
                                    EXPECT_EQ(l.hookline, 1);
                                    EXPECT_EQ(l.textHeight, 0.18);
                                    // An ASSERT, because the vertices are indexed next and a
                                    // shorter array would be read past its end.
                                    ASSERT_EQ(l.vertexCount, 3);
                                    // The index is that of the last vertex filled, not the number
                                    // of vertices: 3 vertices end at 2. Vertex, path, seed point
                                    // and dash arrays follow this rule, while the byte buffers
                                    // further down count differently.
                                    EXPECT_EQ(l.vertexIndex, 2);
                                    EXPECT_EQ(l.vertices[0], OCPoint3D(9.574467973499225, 10.0703252287432, 0));
                                    EXPECT_EQ(l.vertices[2], OCPoint3D(15.39139605215153, 12.75399576363243, 0));
                                    EXPECT_EQ(l.annotationColor, 256);
                                    // Handle text again: "731" is read as hexadecimal 0x731, not
                                    // as the decimal number 731.
                                    EXPECT_EQ(l.annotationHandle, 0x731u);
                                    EXPECT_EQ(l.horizontalDirection, OCPoint3D(1, 0, 0));
                                    EXPECT_EQ(l.annotationOffset, OCPoint3D(0, -0.09, 0));
                                    // The annotative data before the "ACAD" group gives none.
                                    ASSERT_EQ(l.overrides.count, 6);
                                    // The six items keep the order of the file, and the three
                                    // checked have values of different types: a string (1000), a
                                    // real (1040) and a handle (1005). All stay text, so "0.0" is
                                    // not shortened and "77A" is not turned into a number.
                                    EXPECT_EQ(Override(l.overrides, 0), "5,1000,OPEN30");
                                    EXPECT_EQ(Override(l.overrides, 1), "40,1040,0.0");
                                    EXPECT_EQ(Override(l.overrides, 5), "341,1005,77A");
                                }),
        Entity<DxfEntityLeader>(Ts1, "LEADER", "22E",
                                [](DxfEntityLeader& l) {
                                    EXPECT_STREQ(l.styleName, "Standard");
                                    EXPECT_EQ(l.arrowhead, 1);
                                    EXPECT_EQ(l.creationFlag, 3);
                                    ASSERT_EQ(l.vertexCount, 3);
                                    EXPECT_EQ(l.vertices[1], OCPoint3D(30.99748567099869, -1.009169314615505, 0));
                                    // This leader has two overrides and the one above six, so
                                    // nothing may rely on a fixed number or a fixed place of a
                                    // variable in the list. It has to be searched by variable
                                    // code.
                                    ASSERT_EQ(l.overrides.count, 2);
                                    EXPECT_EQ(Override(l.overrides, 0), "147,1040,0.09");
                                    EXPECT_EQ(Override(l.overrides, 1), "77,1070,     0");
                                }),
        Entity<DxfEntityTolerance>(Binary2000, "TOLERANCE", "4F1",
                                   [](DxfEntityTolerance& t) {
                                       EXPECT_STREQ(t.styleName, "ISO-25");
                                       // In this literal "\\F" is a backslash and an F, part of
                                       // the formatting markup, but "\n" is one real line break.
                                       // The record keeps the markup and the %%v separators as
                                       // they are and leaves their meaning to the code that draws
                                       // the frame.
                                       EXPECT_STREQ(t.text, "{\\Fgdt;r}%%v1%%v2%%v%%v%%v\n10");
                                       EXPECT_EQ(t.insertionPoint, OCPoint3D(9682.617409497629, 2086.095339255015, 0));
                                       EXPECT_EQ(t.overrides.count, 0);
                                   }),
    });
}

// A boundary path is either a polyline or a list of edges, and the cases cover both forms, with
// and without sources, dashes and seed points. The many nested counts must each size the right
// array, or the pairs that follow go to the wrong place.
TEST(DxfEntityCompoundCorpus, HatchesWithPolylineAndEdgePaths) {
    RunCorpus({
        // One polyline path whose five source handles name no entity of the
        // file (sort-table and proxy handles): kept as the numbers they are.
        Entity<DxfEntityHatch>(
            Gh109, "HATCH", "5DE",
            [](DxfEntityHatch& h) {
                EXPECT_STREQ(h.patternName, "ANSI31");
                EXPECT_EQ(h.solidFill, 0);
                EXPECT_EQ(h.associative, 1);
                ASSERT_EQ(h.boundaryPathCount, 1);
                const DxfHatchBoundaryPath& path = h.boundaryPaths[0];
                // Bit 2 of the path type selects the polyline form. It is set in 7, so the edge
                // list stays empty and the vertices are in path.polyline.
                EXPECT_EQ(path.pathType, 7);
                EXPECT_EQ(path.edges.count, 0);
                const DxfHatchPolyline& poly = path.polyline;
                EXPECT_EQ(poly.hasBulge, 0);
                // The outline is closed by this flag and not by a repeated point: the first vertex
                // has y 4277.48 and the last y 120. Code that walks the outline must add the side
                // from vertex 8 back to vertex 0.
                EXPECT_EQ(poly.closed, 1);
                ASSERT_EQ(poly.vertexCount, 9);
                EXPECT_EQ(poly.vertexIndex, 8);
                EXPECT_EQ(poly.vertices[0], OCPoint2D(2679.99999999999, 4277.483808284318));
                EXPECT_EQ(poly.vertices[8], OCPoint2D(2679.999999999985, 119.9999999999997));
                // The bulge array exists with one entry for each vertex even when hasBulge is 0.
                // The entries must then read as 0, which means straight sides.
                for (int i = 0; i < 9; ++i) EXPECT_EQ(poly.bulges[i], 0.0);
                ASSERT_EQ(path.sourceCount, 5);
                const uint32_t sources[] = {0x4AA, 0x33B, 0x28C, 0x4C4, 0x4C3};
                // The order of the sources is kept. The index is added to the message, since the
                // loop would otherwise not tell which of the five failed.
                for (int i = 0; i < 5; ++i) EXPECT_EQ(path.sources[i], sources[i]) << i;
                EXPECT_EQ(h.hatchStyle, 1);
                EXPECT_EQ(h.patternType, 1);
                EXPECT_EQ(h.patternScale, 100.0);
                ASSERT_EQ(h.patternLineCount, 1);
                // 45 degrees in radians. The offset to the next parallel line, two parts of equal
                // size and opposite sign, is at right angles to that direction.
                EXPECT_DOUBLE_EQ(h.patternLines[0].angle, std::numbers::pi / 4);
                EXPECT_EQ(h.patternLines[0].basePoint, OCPoint2D(-41179.77705178304, 8838.268327253288));
                EXPECT_EQ(h.patternLines[0].offset, OCPoint2D(-112.2532015133644, 112.2532015133644));
                // No dashes means an unbroken line, not an invisible one.
                EXPECT_EQ(h.patternLines[0].dashCount, 0);
                EXPECT_EQ(h.pixelSize, 9.507247539695907);
                ASSERT_EQ(h.seedPointCount, 1);
                EXPECT_EQ(h.seedPoints[0], OCPoint2D(1632.177433561075, 2064.595327421915));
                // In a HATCH the group codes 10 and 20 are used for the elevation point, for the
                // vertices and again for the seed points. An elevation still at zero after the
                // whole record shows that the later pairs went to their own arrays.
                EXPECT_EQ(h.elevationPoint, OCPoint3D(0, 0, 0));
                EXPECT_EQ(h.ownerHandle, 0x1Fu);
            }),
        // An edge path of six lines, a pattern of two dashed lines.
        Entity<DxfEntityHatch>(Binary2000, "HATCH", "24F",
                               [](DxfEntityHatch& h) {
                                   EXPECT_STREQ(h.patternName, "ANGLE");
                                   ASSERT_EQ(h.boundaryPathCount, 1);
                                   const DxfHatchBoundaryPath& path = h.boundaryPaths[0];
                                   // Bit 2 is not set in 1, so this path is made of edges and its
                                   // polyline is not used.
                                   EXPECT_EQ(path.pathType, 1);
                                   // edgeCount is the number the file announces, and edges.count
                                   // the number of objects built. They are separate fields and
                                   // agree only when every announced edge was read.
                                   EXPECT_EQ(path.edgeCount, 6);
                                   ASSERT_EQ(path.edges.count, 6);
                                   for (int i = 0; i < 6; ++i) {
                                       // Type 1 is the line edge. The check comes before the casts
                                       // to DxfHatchEdgeLine below, which are right only for edges
                                       // of that type.
                                       EXPECT_EQ(static_cast<DxfHatchEdge*>(path.edges.GetAt(i))->edgeType, 1);
                                   }
                                   const auto* first = static_cast<DxfHatchEdgeLine*>(path.edges.GetAt(0));
                                   const auto* last = static_cast<DxfHatchEdgeLine*>(path.edges.GetAt(5));
                                   EXPECT_EQ(first->start, OCPoint2D(1403.271282119223, 1189.0093796636302));
                                   EXPECT_EQ(first->end, OCPoint2D(1394.5432628238211, 1405.563510462793));
                                   // The end of the sixth edge equals the start of the first, so
                                   // the loop is closed by its coordinates. An edge path has no
                                   // closed flag checked here, unlike the polyline form.
                                   EXPECT_EQ(last->end, OCPoint2D(1403.271282119223, 1189.0093796636302));
                                   // Compared as pointers: currentEdge is the very object at the
                                   // end of the list and not a copy, so it must not be released
                                   // apart from the list.
                                   EXPECT_EQ(path.currentEdge, last);
                                   ASSERT_EQ(path.sourceCount, 1);
                                   EXPECT_EQ(path.sources[0], 0x8Eu);
                                   EXPECT_EQ(h.patternScale, 2.0);
                                   ASSERT_EQ(h.patternLineCount, 2);
                                   const DxfHatchPatternLine& second = h.patternLines[1];
                                   EXPECT_DOUBLE_EQ(second.angle, std::numbers::pi / 2);
                                   // The first line's offset is (0, 13.97). Turned by 90 degrees
                                   // it gives (-13.97, 0), and the 9e-16 is a rounding rest in the
                                   // file that is kept, so code must not test such a part for
                                   // exact zero.
                                   EXPECT_EQ(second.offset, OCPoint2D(-13.97, 9e-16));
                                   ASSERT_EQ(second.dashCount, 2);
                                   // A positive length is drawn and a negative one is a gap: 10.16
                                   // drawn and 3.81 left out repeat every 13.97 units. The sign
                                   // must not be lost.
                                   EXPECT_EQ(second.dashes[0], 10.16);
                                   EXPECT_EQ(second.dashes[1], -3.81);
                                   EXPECT_EQ(h.patternLines[0].offset, OCPoint2D(0, 13.97));
                                   ASSERT_EQ(h.seedPointCount, 1);
                                   EXPECT_EQ(h.seedPoints[0], OCPoint2D(0, 0));
                               }),
        Entity<DxfEntityHatch>(Trig, "HATCH", "47",
                               [](DxfEntityHatch& h) {
                                   EXPECT_STREQ(h.patternName, "SOLID");
                                   EXPECT_EQ(h.solidFill, 1);
                                   EXPECT_EQ(h.color, 7);
                                   ASSERT_EQ(h.boundaryPathCount, 1);
                                   EXPECT_EQ(h.boundaryPaths[0].edges.count, 7);
                                   const auto* edge = static_cast<DxfHatchEdgeLine*>(h.boundaryPaths[0].edges.GetAt(3));
                                   EXPECT_EQ(edge->start, OCPoint2D(19.319984, -2.18364855));
                                   EXPECT_EQ(h.boundaryPaths[0].sourceCount, 0);
                                   EXPECT_EQ(h.patternType, 1);
                                   // With a count of zero no array is allocated and the pointer
                                   // stays null. Code must look at the count before it touches the
                                   // array.
                                   EXPECT_EQ(h.seedPointCount, 0);
                                   EXPECT_EQ(h.seedPoints, nullptr);
                               }),
    });
}

// The same camera, snap and status fields are filled in two ways: from the record's own group
// codes in newer files, and from extended data in older ones. The two cases give the same view, so
// most expected values match.
TEST(DxfEntityCompoundCorpus, ViewportsFromCodesAndFromExtendedData) {
    // This test also takes pairs from the corpus directly, after RunCorpus. Without the corpus
    // there would be none, and the assertion on their number would fail where the test should be
    // skipped.
    if (TestData().empty()) GTEST_SKIP() << "the DXF corpus (HV_TESTDATA or ../shared/testdata) is absent";
    RunCorpus({
        Entity<DxfEntityViewport>(Binary2000, "VIEWPORT", "84",
                                  [](DxfEntityViewport& v) {
                                      // Still 0 after the last pair: the values below came from
                                      // the group codes and no extended data was walked.
                                      EXPECT_EQ(v.xdataState, 0);
                                      EXPECT_EQ(v.paperSpace, 1);
                                      EXPECT_EQ(v.center, OCPoint3D(133.3499908447265, 101.5999970436096, 0));
                                      EXPECT_EQ(v.width, 428.29161289215085);
                                      EXPECT_EQ(v.height, 228.4221935424805);
                                      EXPECT_EQ(v.viewCenter, OCPoint2D(133.3499908447265, 101.5999970436096));
                                      EXPECT_EQ(v.snapSpacing, OCPoint2D(10, 10));
                                      EXPECT_EQ(v.viewDirection, OCPoint3D(0, 0, 1));
                                      EXPECT_EQ(v.lensLength, 50.0);
                                      EXPECT_EQ(v.viewHeight, 228.4221935424805);
                                      EXPECT_EQ(v.circleZoom, 1000);
                                      // 32768 + 32, taken from the file as one number.
                                      EXPECT_EQ(v.statusFlags, 32800);
                                      EXPECT_STREQ(v.plotStyleSheet, "");
                                      EXPECT_EQ(v.ucsPerViewport, 1);
                                      EXPECT_EQ(v.ucsXAxis, OCPoint3D(1, 0, 0));
                                      EXPECT_EQ(v.ucsYAxis, OCPoint3D(0, 1, 0));
                                      EXPECT_EQ(v.ownerHandle, 0x50u);
                                      EXPECT_EQ(v.frozenLayerCount, 0);
                                  }),
        // An older file: the camera, snap and grid only in the extended data.
        Entity<DxfEntityViewport>(TextR12, "VIEWPORT", "88",
                                  [](DxfEntityViewport& v) {
                                      // The state has moved on through the extended data and ends
                                      // at 34, against 0 in the case above. A change to the order
                                      // of the states would show here.
                                      EXPECT_EQ(v.xdataState, 34);
                                      // The list of frozen layers was opened, so the reader was
                                      // ready to collect names, but the file closes it without
                                      // one. The count stays 0 and the array null.
                                      EXPECT_TRUE(v.collectFrozenLayers);
                                      EXPECT_EQ(v.status, 1);
                                      EXPECT_EQ(v.viewportId, 1);
                                      EXPECT_EQ(v.viewDirection, OCPoint3D(0, 0, 1));
                                      EXPECT_EQ(v.viewHeight, 228.4221935424804997);
                                      EXPECT_EQ(v.viewCenter, OCPoint2D(133.3499908447265057, 101.5999970436096049));
                                      EXPECT_EQ(v.lensLength, 50.0);
                                      EXPECT_EQ(v.circleZoom, 1000);
                                      // Fast zoom and the UCS icon on, the left isometric plane.
                                      EXPECT_EQ(v.statusFlags, 128 + 32 + 4096 + 8192);
                                      EXPECT_EQ(v.snapSpacing, OCPoint2D(10, 10));
                                      EXPECT_EQ(v.gridSpacing, OCPoint2D(10, 10));
                                      EXPECT_EQ(v.frozenLayerCount, 0);
                                      EXPECT_EQ(v.frozenLayerNames, nullptr);
                                  }),
    });

    // No viewport of the corpus freezes a layer: the real viewport's own
    // pairs with three names put into its empty frozen-layer list.
    const auto pairs = EntityPairs(TextR12, "VIEWPORT", "88");
    ASSERT_GE(pairs.size(), 2u);
    // The last pair but one closes the list of frozen layers. The names have to go in just before
    // it, and the assertion stops the test if the record ever ends differently.
    ASSERT_EQ(pairs[pairs.size() - 2].text, "}");
    Pairs frozen;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i == pairs.size() - 2) {
            // 1003 is the extended data code for a layer name. With n pairs the names take the
            // places n - 2, n - 1 and n, and the closing "}" moves to n + 1, so they are inside
            // the list.
            for (const char* name : {"TAVOLO_2", "DEFPOINTS", "TAVOLO_3"}) frozen.push_back({1003, name});
        }
        frozen.push_back({pairs[i].code, pairs[i].text});
    }
    // A new object, so no state of the cases above is carried over.
    DxfEntityViewport viewport;
    FeedEntity(viewport, frozen);
    // Names and handles are counted apart: three names and no handles here, with a total of 3 in
    // frozenLayerCount. It is an ASSERT because the name array is null when no name was read.
    ASSERT_EQ(viewport.frozenLayerNameCount, 3);
    EXPECT_EQ(viewport.frozenLayerCount, 3);
    EXPECT_EQ(viewport.frozenLayerHandleCount, 0);
    // Each entry of the array is a pointer to a string, hence the extra star.
    EXPECT_STREQ(*viewport.frozenLayerNames[0], "TAVOLO_2");
    EXPECT_STREQ(*viewport.frozenLayerNames[2], "TAVOLO_3");
    // The same flags as without the names: the additional pairs did not shift or disturb the
    // values read before them.
    EXPECT_EQ(viewport.statusFlags, 128 + 32 + 4096 + 8192);
}

// These records carry data as long text or as bytes. The checks look at the announced size, at the
// amount stored, and at the start or end of the data, where a lost or doubled chunk would show.
TEST(DxfEntityCompoundCorpus, AcisSolidsImagesOleFramesAndProxies) {
    RunCorpus({
        Entity<DxfEntity3Dsolid>(Ts1, "3DSOLID", "21D",
                                 [](DxfEntity3Dsolid& s) {
                                     EXPECT_EQ(s.modelerVersion, 1);
                                     // The length counts the line breaks too, since the text is
                                     // put together from many pairs. A missing or additional break
                                     // would change it.
                                     ASSERT_EQ(s.acisData.length, 4536);
                                     // The record keeps the text in its encoded form. This has to
                                     // be checked before the next call, which changes the buffer
                                     // in place.
                                     EXPECT_EQ(std::string(s.acisData.buffer, 11), "koo gj n o\n");
                                     // The reader's decoding gives the modeler's own text.
                                     Utils::DecryptACIS(&s.acisData);
                                     const std::string text = s.acisData.buffer;
                                     const std::string head =
                                         "400 85 1 0\n16 Autodesk AutoCAD 20 ASM 223.0.1.1930 OSX 0\n25.3999";
                                     // Comparing a piece of the same length, and not only testing
                                     // for equality of a flag, lets a failure print both texts.
                                     EXPECT_EQ(text.substr(0, head.size()), head);
                                     EXPECT_NE(text.find("\nbody $-1 $1 $-1 $-1 #\nlump $-1 $-1 $2 $0 #\n"),
                                               std::string::npos);
                                     // The end of the last line, with its break, proves that the
                                     // text was neither cut off nor joined wrongly at its last
                                     // pair.
                                     EXPECT_TRUE(text.ends_with(" 25.59340962826060206 0 #\n"));
                                 }),
        // Lines padded with blanks in the file lose them.
        Entity<DxfEntityRegion>(Binary2000, "REGION", "176",
                                [](DxfEntityRegion& r) {
                                    // Regions and solids both keep their text in acisData, so the
                                    // type is what tells them apart.
                                    EXPECT_EQ(r.type, DxfEntityTypeRegion);
                                    const std::string text = r.acisData.buffer;
                                    EXPECT_EQ(text.substr(0, 11), "koo mi n o\n");
                                    EXPECT_EQ(text.find(" \n"), std::string::npos);
                                    // Each break ends one line, so 29 lines were joined and the
                                    // last one has its break too.
                                    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 29);
                                }),
        Entity<DxfEntityImage>(Leader14, "IMAGE", "81B",
                               [](DxfEntityImage& i) {
                                   EXPECT_EQ(i.insertionPoint, OCPoint3D(17.44230410946713, 0.9130308043261461, 0));
                                   EXPECT_EQ(i.uVector, OCPoint3D(0.02761775175808958, 0, 0));
                                   // The tiny x part is kept as the file gives it and not set to
                                   // zero. The vector is upright only within a tolerance.
                                   EXPECT_EQ(i.vVector, OCPoint3D(1.691099564509530E-18, 0.02761775175808958, 0));
                                   // The size is in pixels, and the u and v vectors are the steps
                                   // of one pixel. In drawing units the image is 300 * 0.0276178 =
                                   // 8.285 wide and 168 * 0.0276178 = 4.640 high.
                                   EXPECT_EQ(i.imageSize, OCPoint2D(300, 168));
                                   EXPECT_EQ(i.imageDefHandle, 0x80Fu);
                                   EXPECT_EQ(i.imageDefReactorHandle, 0x81Au);
                                   EXPECT_EQ(i.displayProperties, 7);
                                   EXPECT_EQ(i.clippingState, 1);
                                   EXPECT_EQ(i.brightness, 50);
                                   EXPECT_EQ(i.clippingType, 2);
                                   // Six vertices make five sides, because the last point repeats
                                   // the first. This differs from the hatch polyline above, which
                                   // does not repeat it, so a loop that closes this outline again
                                   // would add a side of length zero.
                                   ASSERT_EQ(i.clipVertexCount, 6);
                                   EXPECT_EQ(i.clipVertexIndex, 5);
                                   EXPECT_EQ(i.clipVertices[0], OCPoint2D(71.51006329397174, -0.5));
                                   EXPECT_EQ(i.clipVertices[2], OCPoint2D(28.93071900157861, 85.33521375153184));
                                   EXPECT_EQ(i.clipVertices[5], OCPoint2D(71.51006329397174, -0.5));
                                   // Its proxy graphics are the base's.
                                   EXPECT_EQ(i.proxyDataSize, 164);
                                   // For byte buffers the index is the number of bytes stored, so
                                   // it equals the size when the buffer is full: 164 of 164. For
                                   // vertex arrays it is one less than the count.
                                   EXPECT_EQ(i.proxyDataIndex, 164);
                                   EXPECT_EQ(i.ownerHandle, 0x1Fu);
                               }),
        Entity<DxfEntityImage>("dxf/r2000plus/librecad_Complete-Lib-V.dxf", "IMAGE", "107",
                               [](DxfEntityImage& i) {
                                   EXPECT_EQ(i.clipVertexCount, 0);
                                   // No clip vertices, so no array, the same rule as for the seed
                                   // points of a hatch.
                                   EXPECT_EQ(i.clipVertices, nullptr);
                                   EXPECT_EQ(i.imageSize, OCPoint2D(88, 80));
                                   EXPECT_EQ(i.contrast, 50);
                               }),
        Entity<DxfEntityOle2frame>(Ts1, "OLE2FRAME", "255",
                                   [](DxfEntityOle2frame& o) {
                                       EXPECT_EQ(o.version, 2);
                                       EXPECT_STREQ(o.objectTypeName, "OLE");
                                       EXPECT_EQ(o.upperLeft, OCPoint3D(30.13602472538446, -18.98882829402869, 0));
                                       EXPECT_EQ(o.lowerRight, OCPoint3D(35.27188116753285, -22.39344715050545, 0));
                                       EXPECT_EQ(o.objectType, 2);
                                       EXPECT_EQ(o.tileMode, 0);
                                       // Asserted before the bytes are read, as the checks below
                                       // go up to offset 0x80.
                                       ASSERT_EQ(o.dataLength, 364672);
                                       EXPECT_EQ(o.dataIndex, 364672);
                                       const unsigned char head[] = {0x80, 0x55, 0x40, 0xF9};
                                       for (int i = 0; i < 4; ++i) EXPECT_EQ(o.data[i], head[i]);
                                       // The compound document starts 128 bytes into the data,
                                       // after a header of its own. Code that hands the data to a
                                       // compound document reader must skip that header.
                                       EXPECT_EQ(o.data[0x80], 0xD0);  // the compound document's signature
                                       // The binary pairs went to the frame's own buffer. The base
                                       // class also takes binary data, as proxy graphics, and must
                                       // not have claimed them.
                                       EXPECT_EQ(o.proxyData, nullptr);
                                   }),
        Entity<DxfEntityAcadProxy>(Leader14, "ACAD_PROXY_ENTITY", "732",
                                   [](DxfEntityAcadProxy& p) {
                                       EXPECT_EQ(p.proxyClassId, 498);
                                       EXPECT_EQ(p.applicationClassId, 520);
                                       ASSERT_EQ(p.graphicsSize, 600);
                                       EXPECT_EQ(p.graphicsIndex, 600);
                                       EXPECT_EQ(p.graphicsData[0], 0x58);
                                       EXPECT_EQ(p.graphicsData[1], 0x02);
                                       // 1521 announced; what the file holds is stored.
                                       ASSERT_EQ(p.entityDataSize, 1521);
                                       // DXF gives this size in bits: 1521 = 190 * 8 + 1, which
                                       // needs 191 bytes. The index, not the size, is therefore
                                       // the number of bytes that may be used.
                                       EXPECT_EQ(p.entityDataIndex, 191);
                                       EXPECT_EQ(p.entityData[0], 0x40);
                                       EXPECT_EQ(p.entityData[190], 0x80);
                                       // The buffer is larger than the data, and the first byte
                                       // after the 191 stored reads as zero.
                                       EXPECT_EQ(p.entityData[191], 0x00);
                                       EXPECT_EQ(p.proxyData, nullptr);
                                       // The proxy's handles all belong to its list of object ids.
                                       // 0x1F, the owner of the image in this same file, comes
                                       // first in that list and is not taken as ownerHandle.
                                       EXPECT_EQ(p.ownerHandle, 0u);
                                       ASSERT_EQ(p.objectIdCount, 7);
                                       const uint32_t ids[] = {0x1F, 0x11, 0xD8, 0x14, 0, 0x11, 0};
                                       // Null ids and the repeated 0x11 stay in their places. The
                                       // proxy's data can refer to an id by its position, so the
                                       // list must not be packed or sorted.
                                       for (int i = 0; i < 7; ++i) EXPECT_EQ(p.objectIds[i], ids[i]) << i;
                                   }),
    });
}

}  // namespace

namespace {

// Every DXF file of the corpus, the DWG folders' included, relative to the
// corpus folder.
std::vector<std::string> AllCorpusDxf() {
    // The files under "dwg" are named by hand, so a new one there is tested only when it is added
    // to this list. The totals at the end of the last test depend on the files returned.
    std::vector<std::string> files;
    const std::string root = TestData();
    // Cuts the root and the separator after it: with the root "corpus",
    // "corpus/dxf/r12/example_r12.dxf" becomes "dxf/r12/example_r12.dxf". The root must have no
    // separator at its end, or the first letter would be lost too.
    for (const std::string& file : CorpusDxfFiles()) files.push_back(file.substr(root.size() + 1));
    for (const char* file :
         {"dwg/r13/example_r13.dxf", "dwg/r14/Leader.dxf", "dwg/r14/example_r14.dxf", "dwg/r14/v.dxf",
          "dwg/r2000/PolyLine2D.dxf", "dwg/r2000/TS1.dxf", "dwg/r2000/example_2000.dxf", "dwg/r2000/entities-2d.dxf"}) {
        files.push_back(file);
    }
    return files;
}

// Builds a T from each record of the given name, runs the check on it and returns how many were
// seen. T has to be written at the call, since it cannot be deduced from a lambda, and it must be
// the class that belongs to the name, which nothing here verifies.
template <class T>
int CheckEach(const std::string& file, const char* name, const std::function<void(T&)>& check) {
    int seen = 0;
    ForEachEntity(file, name, [&](const std::vector<SavedPair>& pairs) {
        // The checks know neither file nor record, so the trace adds both to any failure. The
        // number starts at 0, because seen is raised after the check.
        SCOPED_TRACE(file + " " + name + " #" + std::to_string(seen));
        // A new object for each record, so that counts, indices and open states of one never reach
        // the next.
        T entity;
        FeedPairs(entity, pairs);
        check(entity);
        ++seen;
        return true;
    });
    return seen;
}

}  // namespace

// Every hatch, leader, image, OLE frame and proxy of the corpus holds what
// its counts announce, each array filled to its last entry, and every
// dimension is of one of the seven kinds.
TEST(DxfEntityCompoundCorpus, EveryRecordOfTheCorpusHoldsWhatItsCountsAnnounce) {
    // Without files the totals at the end would be 0 and fail, so the test is skipped instead.
    if (TestData().empty()) GTEST_SKIP() << "the DXF corpus (HV_TESTDATA or ../shared/testdata) is absent";
    int hatches = 0, paths = 0, leaders = 0, images = 0, frames = 0, proxies = 0, dimensions = 0;
    for (const std::string& file : AllCorpusDxf()) {
        hatches += CheckEach<DxfEntityHatch>(file, "HATCH", [&](DxfEntityHatch& h) {
            // The index is that of the last entry filled, so this holds only if as many paths
            // began as were announced. For a count of 0 the same check demands an index of -1,
            // which matters for seed points, sources and dashes below.
            EXPECT_EQ(h.boundaryPathIndex, h.boundaryPathCount - 1);
            for (int i = 0; i < h.boundaryPathCount; ++i) {
                const DxfHatchBoundaryPath& path = h.boundaryPaths[i];
                // Bit 2 decides the form: 7 & 2 is 2, a polyline, and 1 & 2 is 0, a list of edges.
                // Only the fields of the chosen form are checked.
                if (path.pathType & 2) {
                    EXPECT_GT(path.polyline.vertexCount, 2);
                    EXPECT_EQ(path.polyline.vertexIndex, path.polyline.vertexCount - 1);
                } else {
                    EXPECT_GT(path.edgeCount, 0);
                    // Edges are objects in a list and not entries of an array sized beforehand, so
                    // the list's own count is compared with the announced one.
                    EXPECT_EQ(path.edges.count, path.edgeCount);
                }
                EXPECT_EQ(path.sourceIndex, path.sourceCount - 1);
                // CheckEach returns the number of hatches only, so the paths are counted through
                // the captured variable.
                ++paths;
            }
            EXPECT_EQ(h.patternLineIndex, h.patternLineCount - 1);
            for (int i = 0; i < h.patternLineCount; ++i) {
                // An unbroken line has no dashes and must give -1 here.
                EXPECT_EQ(h.patternLines[i].dashIndex, h.patternLines[i].dashCount - 1);
            }
            EXPECT_EQ(h.seedPointIndex, h.seedPointCount - 1);
        });
        leaders += CheckEach<DxfEntityLeader>(file, "LEADER", [](DxfEntityLeader& l) {
            EXPECT_GE(l.vertexCount, 2);
            EXPECT_EQ(l.vertexIndex, l.vertexCount - 1);
        });
        images += CheckEach<DxfEntityImage>(
            file, "IMAGE", [](DxfEntityImage& i) { EXPECT_EQ(i.clipVertexIndex, i.clipVertexCount - 1); });
        frames += CheckEach<DxfEntityOle2frame>(file, "OLE2FRAME", [](DxfEntityOle2frame& o) {
            EXPECT_GT(o.dataLength, 0);
            // Bytes are counted by the number stored, so a full buffer has an index equal to its
            // length, without the - 1 of the arrays above.
            EXPECT_EQ(o.dataIndex, o.dataLength);
        });
        proxies += CheckEach<DxfEntityAcadProxy>(file, "ACAD_PROXY_ENTITY", [](DxfEntityAcadProxy& p) {
            // Only the graphics are compared with their size. The entity data is left out because
            // its size is in bits: the proxy checked earlier has 1521 against 191 stored bytes.
            EXPECT_EQ(p.graphicsIndex, p.graphicsSize);
            EXPECT_GT(p.objectIdCount, 0);
        });
        dimensions += CheckEach<DxfEntityDimension>(file, "DIMENSION", [](DxfEntityDimension& d) {
            // The mask can give 0 to 7, and 7 is the one value that is no kind of dimension.
            EXPECT_LE(d.dimensionType & 7, 6);
            // The buffer itself is tested, so a dimension without a block name fails while an
            // empty name would pass.
            EXPECT_NE(d.blockName.buffer, nullptr);
        });
    }
    // The numbers of the corpus's entities, as an independent tag reader counts them.
    EXPECT_EQ(hatches, 25);
    EXPECT_EQ(paths, 25);
    // These are the leaders of Leader14 and Ts1, whose values are checked one by one above. The
    // single OLE frame is likewise the one of Ts1.
    EXPECT_EQ(leaders, 2);
    EXPECT_EQ(images, 6);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(proxies, 27);
    EXPECT_EQ(dimensions, 78);
}
