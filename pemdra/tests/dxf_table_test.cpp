// Symbol-table records: each takes its own codes and passes the others to
// the base; defaults; and each writes itself back byte for byte as a DXF
// writer must (CR LF, "% 3i" code lines, upper-case hexadecimal handles).
#include <gtest/gtest.h>

#include <climits>
#include <numbers>
#include <string>
#include <vector>

#include "dxf_file.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_test_support.h"

namespace {

using pemdra_test::Feed;
using pemdra_test::TextPairs;
using Pairs = std::vector<std::pair<int, std::string>>;

int FeedTable(DxfTable& table, const Pairs& pairs) {
    // The result is the number of pairs that GetTable accepted, which lets tests tell a refused
    // pair from one taken without effect.
    return Feed([&](DxfPair* p) { return table.GetTable(p); }, pairs);
}

std::string WrittenTable(DxfTable& table, int version, int precision = 6) {
    // The text returned holds the line ends and padding too, so comparing it with TextPairs checks
    // the format as well as the values.
    return pemdra_test::Written(version, false, [&](DxfFile& f) { return table.Write(&f, version, precision); });
}

TEST(DxfTables, BaseTakesNameHandleAndFlags) {
    DxfTableAppid appid;
    // Four of the five pairs are taken; only the 8 is refused. The 105 is counted but does not
    // replace the handle 12 read before it.
    EXPECT_EQ(FeedTable(appid, {{2, "ACAD"}, {5, "12"}, {70, "3"}, {105, "FF"}, {8, "x"}}), 4);
    EXPECT_STREQ(appid.name, "ACAD");
    EXPECT_EQ(appid.handle, 0x12u);
    EXPECT_EQ(appid.flags, 3);
    // The derived record adds its entry name at the front and its own marker after the common one.
    // The handle, the common marker, the name and the flags are the part that a bare record writes
    // too.
    EXPECT_EQ(WrittenTable(appid, 3), TextPairs({{0, "APPID"},
                                                 {5, "12"},
                                                 {100, "AcDbSymbolTableRecord"},
                                                 {100, "AcDbRegAppTableRecord"},
                                                 {2, "ACAD"},
                                                 {70, "3"}}));
}

TEST(DxfTables, BaseTakesTheDimstyleHandleFrom105Only) {
    const struct {
        int type;
        unsigned handle;
    } cases[] = {{DxfTableTypeDimstyle, 0x105}, {DxfTableTypeLayer, 0x5}, {0, 0x5}};
    // A plain DxfTable with only its type set is enough, since the base chooses the handle's code
    // by type and not by derived class. The 105 is fed first: if a DIMSTYLE took the 5 as well,
    // its handle would end as 0x5.
    for (const auto& c : cases) {
        DxfTable table;
        table.type = c.type;
        EXPECT_EQ(FeedTable(table, {{105, "105"}, {5, "5"}}), 2);
        // The type is added to the message because otherwise a failure in the loop would not tell
        // which case it was.
        EXPECT_EQ(table.handle, c.handle) << c.type;
    }
}

TEST(DxfTables, BareRecordWritesNoEntryNameNorMarker) {
    DxfTable bare;
    bare.handle = 0xabcdef;
    // With no type there is no 0 pair and no second 100 pair. Empty name and zero flags are still
    // written, so the record keeps its four pairs.
    EXPECT_EQ(WrittenTable(bare, 3), TextPairs({{5, "ABCDEF"}, {100, "AcDbSymbolTableRecord"}, {2, ""}, {70, "0"}}));
}

TEST(DxfTables, LayerColourOffStateAndDefaults) {
    DxfTableLayer plain;
    EXPECT_STREQ(plain.linetype, "CONTINUOUS");
    EXPECT_EQ(plain.color, 7);
    EXPECT_EQ(plain.lineweight, -3);
    EXPECT_EQ(plain.plot, 1);

    DxfTableLayer layer;
    // The sign of the 62 carries the off state: -5 is stored as colour 5 with off set to 1. Code
    // that needs to know whether a layer is off must therefore look at off, as color alone no
    // longer tells.
    FeedTable(layer, {{5, "1f"},
                      {2, "Walls"},
                      {70, "1"},
                      {62, "-5"},
                      {6, "DASHED"},
                      {370, "25"},
                      {390, "ab"},
                      {105, "77"},
                      {290, "0"}});
    EXPECT_EQ(layer.color, 5);
    EXPECT_EQ(layer.off, 1);
    EXPECT_EQ(layer.handle, 0x1Fu);  // 105 is no LAYER's handle
    EXPECT_EQ(WrittenTable(layer, 3), TextPairs({{0, "LAYER"},
                                                 {5, "1F"},
                                                 {100, "AcDbSymbolTableRecord"},
                                                 {100, "AcDbLayerTableRecord"},
                                                 {2, "Walls"},
                                                 {70, "1"},
                                                 {62, "5"},
                                                 {6, "DASHED"},
                                                 {290, "0"},
                                                 {370, "25"},
                                                 {390, "AB"}}));
    // Version 2 stops after the linetype. The 290, 370 and 390 pairs, seen in the version 3 output
    // above, are left out.
    EXPECT_EQ(WrittenTable(plain, 2), TextPairs({{0, "LAYER"},
                                                 {5, "0"},
                                                 {100, "AcDbSymbolTableRecord"},
                                                 {100, "AcDbLayerTableRecord"},
                                                 {2, ""},
                                                 {70, "0"},
                                                 {62, "7"},
                                                 {6, "CONTINUOUS"}}));
    DxfTableLayer extreme;
    // INT_MIN has no positive counterpart in an int, so simply negating -2147483648 would
    // overflow, which is undefined. The colour is expected to stop at the largest int, 2147483647.
    FeedTable(extreme, {{62, std::to_string(INT_MIN)}});
    EXPECT_EQ(extreme.color, INT_MAX);
}

TEST(DxfTables, DimstyleHandleFrom105AndBlockNameFrom5) {
    DxfTableDimstyle style;
    EXPECT_EQ(style.dimscale, 1.0);
    EXPECT_EQ(style.dimlwd, -3);
    EXPECT_EQ(style.dimlwe, -3);
    // In this record a 5 holds text, the block name, and the handle comes from 105. Reading ARROW
    // as a hexadecimal handle would lose the name and could spoil the 2A already stored.
    FeedTable(style, {{105, "2a"},
                      {5, "ARROW"},
                      {2, "ISO"},
                      {40, "2.5"},
                      {71, "1"},
                      {141, "0.09"},
                      {178, "3"},
                      {288, "1"},
                      {340, "11"},
                      {344, "c"},
                      {371, "13"},
                      {3, "mm"}});
    EXPECT_EQ(style.handle, 0x2Au);
    EXPECT_STREQ(style.dimblkName, "ARROW");
    EXPECT_EQ(style.dimscale, 2.5);
    EXPECT_EQ(style.dimtol, 1);
    EXPECT_EQ(style.dimcen, 0.09);
    EXPECT_EQ(style.dimclrt, 3);
    EXPECT_EQ(style.dimupt, 1);
    // The 340 and 344 values are hexadecimal like the main handle: 11 is 17 and c is 12. The 371
    // beside them is a plain decimal number.
    EXPECT_EQ(style.dimtxstyHandle, 0x11u);
    EXPECT_EQ(style.dimblk2Handle, 0xCu);
    EXPECT_EQ(style.dimlwd, 13);
    EXPECT_STREQ(style.dimpost, "mm");
    EXPECT_EQ(WrittenTable(style, 3), TextPairs({{0, "DIMSTYLE"},
                                                 {105, "2A"},
                                                 {100, "AcDbSymbolTableRecord"},
                                                 {100, "AcDbDimStyleTableRecord"},
                                                 {2, "ISO"},
                                                 {70, "0"}}));
}

TEST(DxfTables, LtypeDashElements) {
    DxfTableLtype ltype;
    // The 40 comes before any 49 and sets the pattern length of the LTYPE itself. Each 49 then
    // opens an element, and the 74, 50, 340 and 9 after it go to that element. The closing 3 shows
    // that the LTYPE still takes its own codes once elements have begun.
    FeedTable(ltype, {{2, "DASHED"},
                      {73, "2"},
                      {40, "1.0"},
                      {49, "0.5"},
                      {74, "0"},
                      {49, "-0.5"},
                      {74, "2"},
                      {50, "90"},
                      {340, "1b"},
                      {9, "T"},
                      {3, "__ __"}});
    EXPECT_EQ(ltype.patternLength, 1.0);
    EXPECT_STREQ(ltype.description, "__ __");
    ASSERT_EQ(ltype.elementCount, 2);
    EXPECT_EQ(ltype.elements[0].length, 0.5);
    EXPECT_EQ(ltype.elements[0].elementType, 0);
    EXPECT_EQ(ltype.elements[1].length, -0.5);
    EXPECT_EQ(ltype.elements[1].elementType, 2);
    // The angle of an element is turned from degrees into radians, like the angles of the records
    // themselves.
    EXPECT_DOUBLE_EQ(ltype.elements[1].rotation, std::numbers::pi / 2);
    EXPECT_EQ(ltype.elements[1].styleHandle, 0x1Bu);
    EXPECT_STREQ(ltype.elements[1].text, "T");
    // No pair gave a scale, so this is the default of a new element; a 0 here would mean that the
    // element had only been zeroed.
    EXPECT_EQ(ltype.elements[1].scale, 1.0);
    EXPECT_EQ(WrittenTable(ltype, 3), TextPairs({{0, "LTYPE"},
                                                 {5, "0"},
                                                 {100, "AcDbSymbolTableRecord"},
                                                 {100, "AcDbLinetypeTableRecord"},
                                                 {2, "DASHED"},
                                                 {70, "0"}}));
}

TEST(DxfTables, LtypeHoldsOnlyTheElementsItsPairsGive) {
    DxfTableLtype ltype;
    // The 73 is only an upper limit. elementCount follows the 49 pairs that really come, so a huge
    // announced count with one element behind it neither reserves memory for the rest nor leaves a
    // reader with empty entries.
    FeedTable(ltype, {{73, "2000000000"}, {49, "0.25"}});
    ASSERT_EQ(ltype.elementCount, 1);  // not two thousand million empty elements
    EXPECT_EQ(ltype.elements[0].length, 0.25);

    DxfTableLtype extra;  // a 49 beyond the announced count goes to the LTYPE, which does not take it
    // The 73 and the first 49 are the two pairs taken. The 74 after the surplus 49 has to be
    // refused too: it describes an element that was not stored, and taking it would change the
    // type of element 0 to 5.
    EXPECT_EQ(FeedTable(extra, {{73, "1"}, {49, "1"}, {49, "2"}, {74, "5"}}), 2);
    ASSERT_EQ(extra.elementCount, 1);
    EXPECT_EQ(extra.elements[0].length, 1.0);
    EXPECT_EQ(extra.elements[0].elementType, 0);

    DxfTableLtype again;  // a second count replaces the elements read so far
    // After the second 73 filling starts again at index 0. If the old element stayed, the array
    // would begin with 1 and the 4 would find no place within the limit of 2.
    FeedTable(again, {{73, "1"}, {49, "1"}, {73, "2"}, {49, "3"}, {49, "4"}});
    ASSERT_EQ(again.elementCount, 2);
    EXPECT_EQ(again.elements[0].length, 3.0);
    EXPECT_EQ(again.elements[1].length, 4.0);

    DxfTableLtype many;  // the array grows as elements come
    Pairs pairs = {{73, "100"}};
    // Each length equals its index, so the loop below notices an element that was lost, moved or
    // left unset when the array grew.
    for (int i = 0; i < 100; ++i) pairs.push_back({49, std::to_string(i)});
    FeedTable(many, pairs);
    ASSERT_EQ(many.elementCount, 100);
    // Comparing exactly is fine here, because small whole numbers have an exact double form.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(many.elements[i].length, double(i));
}

TEST(DxfTables, StyleTrueTypeFontFromExtendedData) {
    DxfTableStyle style;
    // The 3 first gives the font as txt. The 1000 under AcadAnnotative belongs to another
    // application and must not be taken for a font. The first 1000 after the 1001 ACAD is the font
    // name, which replaces txt and gets .ttf added; the 1000 with "later" comes after it and is
    // ignored.
    FeedTable(style, {{2, "Standard"},
                      {3, "txt"},
                      {40, "0"},
                      {41, "1"},
                      {50, "15"},
                      {71, "2"},
                      {42, "2.5"},
                      {1001, "AcadAnnotative"},
                      {1000, "AnnotativeData"},
                      {1002, "{"},
                      {1070, "1"},
                      {1002, "}"},
                      {1001, "ACAD"},
                      {1000, "Arial"},
                      {1071, "34"},
                      {1000, "later"}});
    EXPECT_STREQ(style.fontFile, "Arial.ttf");
    // The state remembers between calls how far the extended data has been followed, since
    // GetTable sees just one pair at a time. It belongs to the record, so each record read starts
    // afresh.
    EXPECT_EQ(style.xdataState, 3);
    EXPECT_DOUBLE_EQ(style.obliqueAngle, std::numbers::pi / 12);
    // The angle goes back to degrees, so pi / 12 appears as 15.000. The font file is written after
    // the numbers, though it was read before them, and the 4 that was never fed is written as an
    // empty value.
    EXPECT_EQ(WrittenTable(style, 3, 3), TextPairs({{0, "STYLE"},
                                                    {5, "0"},
                                                    {100, "AcDbSymbolTableRecord"},
                                                    {100, "AcDbTextStyleTableRecord"},
                                                    {2, "Standard"},
                                                    {70, "0"},
                                                    {40, "0.000"},
                                                    {41, "1.000"},
                                                    {50, "15.000"},
                                                    {71, "2"},
                                                    {42, "2.500"},
                                                    {3, "Arial.ttf"},
                                                    {4, ""}}));
}

TEST(DxfTables, BlockRecordLayoutAndInsertUnits) {
    DxfTableBlock block;
    // Two 1070 pairs stand between the braces, and only their order tells them apart: the insert
    // units come from the second, so the result is 4 and not 1.
    FeedTable(block, {{2, "*Model_Space"},
                      {5, "1F"},
                      {340, "22"},
                      {1001, "ACAD"},
                      {1000, "DesignCenter Data"},
                      {1002, "{"},
                      {1070, "1"},
                      {1070, "4"},
                      {1002, "}"}});
    EXPECT_EQ(block.layoutHandle, 0x22u);
    EXPECT_EQ(block.insertUnits, 4);
    // These six pairs are the whole record in version 2. Version 3 writes the same six first and
    // then adds the layout handle and the extended data, so the list is built once and extended.
    const Pairs common = {{0, "BLOCK_RECORD"},           {5, "1F"},           {100, "AcDbSymbolTableRecord"},
                          {100, "AcDbBlockTableRecord"}, {2, "*Model_Space"}, {70, "0"}};
    EXPECT_EQ(WrittenTable(block, 2), TextPairs(common));
    Pairs full = common;
    full.insert(
        full.end(),
        {{340, "22"}, {1001, "ACAD"}, {1000, "DesignCenter Data"}, {1002, "{"}, {1070, "0"}, {1070, "0"}, {1002, "}"}});
    EXPECT_EQ(WrittenTable(block, 3), TextPairs(full));
}

TEST(DxfTables, UcsAndViewFields) {
    DxfTableUcs ucs;
    // The axes start as unit vectors along X and Y, so a record whose file gives no axes still
    // describes a usable coordinate system.
    EXPECT_EQ(ucs.xAxis.x, 1.0);
    EXPECT_EQ(ucs.yAxis.y, 1.0);
    // The tens of a point's code choose the coordinate: 10, 20 and 30 are X, Y and Z of the
    // origin, and 13 and 33 are X and Z of the second point, whose Y is left out. The 79 goes to
    // its own field and must leave orthographicType at 0.
    FeedTable(ucs, {{10, "1"}, {20, "2"}, {30, "3"}, {13, "4"}, {33, "6"}, {79, "9"}, {146, "2.5"}, {346, "af"}});
    EXPECT_EQ(ucs.origin.z, 3.0);
    EXPECT_EQ(ucs.orthographicOrigin.x, 4.0);
    EXPECT_EQ(ucs.orthographicOrigin.z, 6.0);
    EXPECT_EQ(ucs.code79, 9);
    EXPECT_EQ(ucs.orthographicType, 0);
    EXPECT_EQ(ucs.elevation, 2.5);
    EXPECT_EQ(ucs.baseUcsHandle, 0xAFu);

    DxfTableView view;
    EXPECT_EQ(view.viewDirection.z, 1.0);
    // Only the Y of the UCS X axis is given, by 121. Its X stays at the default 1 checked below,
    // so a partly given axis is merged with the default and not cleared first.
    FeedTable(view, {{10, "1"},
                     {20, "2"},
                     {12, "5"},
                     {32, "7"},
                     {41, "8"},
                     {50, "180"},
                     {72, "1"},
                     {121, "3"},
                     {281, "2"},
                     {345, "10"},
                     {346, "11"}});
    EXPECT_EQ(view.center.y, 2.0);
    EXPECT_EQ(view.target.z, 7.0);
    EXPECT_EQ(view.viewWidth, 8.0);
    EXPECT_DOUBLE_EQ(view.twistAngle, std::numbers::pi);
    EXPECT_EQ(view.hasUcs, 1);
    EXPECT_EQ(view.ucsXAxis.y, 3.0);
    EXPECT_EQ(view.ucsXAxis.x, 1.0);
    EXPECT_EQ(view.renderMode, 2);
    // 345 and 346 are neighbouring codes for two different handles, so distinct values, 10 and 11
    // in hexadecimal, are used to reveal a swap.
    EXPECT_EQ(view.ucsHandle, 0x10u);
    EXPECT_EQ(view.baseUcsHandle, 0x11u);
    EXPECT_EQ(
        WrittenTable(view, 3),
        TextPairs(
            {{0, "VIEW"}, {5, "0"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewTableRecord"}, {2, ""}, {70, "0"}}));
}

// The pairs a VPORT writes up to its 78, with the values given here.
Pairs VportHead(const std::string& angle50, const std::string& angle51) {
    // The values are text with two decimals, so they match only a writer called with precision 2.
    // The ones that are not defaults, such as 3.50 under 12, -2.00 under 37 and 100 under 72,
    // repeat what the test below feeds; changing one side means changing the other.
    return {{0, "VPORT"},
            {5, "A"},
            {100, "AcDbSymbolTableRecord"},
            {100, "AcDbViewportTableRecord"},
            {2, "*ACTIVE"},
            {70, "0"},
            {10, "0.00"},
            {20, "0.00"},
            {11, "1.00"},
            {21, "1.00"},
            {12, "3.50"},
            {22, "0.00"},
            {13, "0.00"},
            {23, "0.00"},
            {14, "0.00"},
            {24, "0.00"},
            {15, "0.00"},
            {25, "0.00"},
            {16, "0.00"},
            {26, "0.00"},
            {36, "1.00"},
            {17, "0.00"},
            {27, "0.00"},
            {37, "-2.00"},
            {40, "0.00"},
            {41, "1.50"},
            {42, "0.00"},
            {43, "0.00"},
            {44, "0.00"},
            {50, angle50},
            {51, angle51},
            {71, "0"},
            {72, "100"},
            {73, "0"},
            {74, "0"},
            {75, "0"},
            {76, "1"},
            {77, "0"},
            {78, "0"}};
}

TEST(DxfTables, VportDefaultsAnglesAndWriting) {
    DxfTableVport vport;
    EXPECT_EQ(vport.upperRight.x, 1.0);
    EXPECT_EQ(vport.upperRight.y, 1.0);
    EXPECT_EQ(vport.viewDirection.z, 1.0);
    EXPECT_EQ(vport.ucsXAxis.x, 1.0);
    EXPECT_EQ(vport.ucsYAxis.y, 1.0);
    // Several pairs come in another order than the writer uses, for instance 65 before 281, so the
    // output checks below also show that the written order is fixed and does not follow the input.
    FeedTable(vport, {{2, "*ACTIVE"},
                      {5, "a"},
                      {12, "3.5"},
                      {37, "-2"},
                      {41, "1.5"},
                      {50, "15"},
                      {51, "30"},
                      {72, "100"},
                      {76, "1"},
                      {68, "2"},
                      {69, "3"},
                      {65, "1"},
                      {281, "4"},
                      {112, "0.5"},
                      {146, "9"},
                      {346, "1c"}});
    // The file holds degrees: 15 is pi / 12, and 30 for the twist is pi / 6. Different angles make
    // sure that 50 and 51 are not exchanged.
    EXPECT_DOUBLE_EQ(vport.snapAngle, std::numbers::pi / 12);
    EXPECT_DOUBLE_EQ(vport.twistAngle, std::numbers::pi / 6);
    EXPECT_EQ(vport.status, 2);
    EXPECT_EQ(vport.viewportId, 3);
    // Only the X of this axis was given, by 112. Its Y keeps the default, which is why 122 is
    // expected as 1.00 in the version 3 output.
    EXPECT_EQ(vport.ucsYAxis.x, 0.5);

    // Version 2 ends with the 78, even though the record also holds values for 281, 65, 146 and
    // 346.
    EXPECT_EQ(WrittenTable(vport, 2, 2), TextPairs(VportHead("15.00", "30.00")));
    Pairs full = VportHead("15.00", "30.00");
    // Version 3 continues with the render mode and the UCS data. Coordinates that were never fed
    // are written as well, with their defaults, such as 1.00 under 111.
    full.insert(full.end(), {{281, "4"},
                             {65, "1"},
                             {110, "0.00"},
                             {120, "0.00"},
                             {130, "0.00"},
                             {111, "1.00"},
                             {121, "0.00"},
                             {131, "0.00"},
                             {112, "0.50"},
                             {122, "1.00"},
                             {132, "0.00"},
                             {79, "0"},
                             {146, "9.00"},
                             {346, "1C"}});
    EXPECT_EQ(WrittenTable(vport, 3, 2), TextPairs(full));
}

}  // namespace
