// Entity records read from hand-made pairs: the common fields every
// entity takes, each family's own codes and defaults, the writers byte for
// byte, and the arrays sized by counts from the file: a count that is
// negative or beyond what a record may hold is refused and changes
// nothing, an array always holds as many entries as its count says, and a
// value beyond its array stores nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dxf_entity.h"
#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_hatch.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "dxf_file.h"
#include "entity_test_cases.h"

namespace {

using namespace pemdra_test;

// Every record class of these families.
const std::vector<std::pair<int, std::function<std::unique_ptr<DxfEntity>()>>>& AllRecords() {
    // Built once on the first call and returned by reference, so later loops share one table. Each
    // row pairs a type number with a maker, which lets a test check that the record made really
    // reports that number. A new record class in these families needs a row here to get the
    // common-field checks.
    static const std::vector<std::pair<int, std::function<std::unique_ptr<DxfEntity>()>>> all = {
        {DxfEntityType3Dface, Maker<DxfEntity3Dface>()},
        {DxfEntityTypeSolid, Maker<DxfEntitySolid>()},
        {DxfEntityTypeTrace, Maker<DxfEntityTrace>()},
        {DxfEntityTypeLine, Maker<DxfEntityLine>()},
        {DxfEntityTypeRay, Maker<DxfEntityRay>()},
        {DxfEntityTypeXline, Maker<DxfEntityXline>()},
        {DxfEntityTypePoint, Maker<DxfEntityPoint>()},
        {DxfEntityTypeArc, Maker<DxfEntityArc>()},
        {DxfEntityTypeCircle, Maker<DxfEntityCircle>()},
        {DxfEntityTypeEllipse, Maker<DxfEntityEllipse>()},
        {DxfEntityTypeSpline, Maker<DxfEntitySpline>()},
        {DxfEntityTypePolyline, Maker<DxfEntityPolyline>()},
        {DxfEntityTypeVertex, Maker<DxfEntityVertex>()},
        {DxfEntityTypeLWpolyline, Maker<DxfEntityLWpolyline>()},
        {DxfEntityTypeMline, Maker<DxfEntityMline>()},
        {DxfEntityTypeText, Maker<DxfEntityText>()},
        {DxfEntityTypeMtext, Maker<DxfEntityMtext>()},
        {DxfEntityTypeAttdef, Maker<DxfEntityAttdef>()},
        {DxfEntityTypeAttrib, Maker<DxfEntityAttrib>()},
        {DxfEntityTypeArcalignedtext, Maker<DxfEntityArcalignedtext>()},
        {DxfEntityTypeRtext, Maker<DxfEntityRtext>()},
        {DxfEntityTypeShape, Maker<DxfEntityShape>()},
        {DxfEntityTypeBlock, Maker<DxfEntityBlock>()},
        {DxfEntityTypeInsert, Maker<DxfEntityInsert>()},
        {DxfEntityTypeDimension, Maker<DxfEntityDimension>()},
        {DxfEntityTypeLeader, Maker<DxfEntityLeader>()},
        {DxfEntityTypeTolerance, Maker<DxfEntityTolerance>()},
        {DxfEntityTypeHatch, Maker<DxfEntityHatch>()},
        {DxfEntityTypeViewport, Maker<DxfEntityViewport>()},
        {DxfEntityType3Dsolid, Maker<DxfEntity3Dsolid>()},
        {DxfEntityTypeBody, Maker<DxfEntityBody>()},
        {DxfEntityTypeRegion, Maker<DxfEntityRegion>()},
        {DxfEntityTypeImage, Maker<DxfEntityImage>()},
        {DxfEntityTypeOleframe, Maker<DxfEntityOleframe>()},
        {DxfEntityTypeOle2frame, Maker<DxfEntityOle2frame>()},
        {DxfEntityTypeAcadProxy, Maker<DxfEntityAcadProxy>()},
    };
    return all;
}

// Runs one set of common pairs through each class in the table, so a class that takes a common
// code for itself shows up as a wrong field or a wrong count. Two records are made per type: one
// stays unfed to show its defaults, the other is fed.
TEST(DxfEntities, CommonFieldsDefaultsAndExtendedData) {
    // The values differ from the defaults checked below, so a pair that was skipped cannot pass
    // unnoticed. Handles are hexadecimal text, so 1F is 31 and 1A is 26. The direction in 210 to
    // 230 already has length one (0.36 + 0.64 = 1), so the test does not depend on whether a
    // reader normalises it.
    const Pairs common = {{5, "1F"},   {6, "DASHED"}, {8, "Walls"}, {38, "1.5"},   {39, "2.5"},
                          {48, "0.5"}, {60, "1"},     {62, "3"},    {67, "1"},     {210, "0.6"},
                          {220, "0"},  {230, "0.8"},  {330, "1A"},  {410, "Sheet"}};
    // Extended data that follows the entity's own pairs: taken by no record,
    // whatever codes its values seem to repeat, but for the records that
    // read extended data of their own (the annotations' style overrides,
    // the viewport's fixed items).
    const Pairs xdata = {{1001, "ACAD"}, {1000, "x"}, {1010, "9"}, {1040, "9"}, {1070, "9"}, {1071, "9"}};
    for (const auto& [type, make] : AllRecords()) {
        // The assertions below are the same source lines for each type, so a failure message needs
        // the record's name to say which class broke.
        SCOPED_TRACE(DxfEntityWrittenName(type));
        auto fresh = make();
        // The number must be right before a pair is read, since it comes from the record itself
        // and not from the file.
        EXPECT_EQ(fresh->type, type);
        EXPECT_STREQ(fresh->linetype, "BYLAYER");
        // An unread layer is a null buffer, not an empty string, so the two cases can be told
        // apart. The linetype differs: it starts with a real name.
        EXPECT_EQ(fresh->layer.buffer, nullptr);
        // 256 is the DXF colour number for "by layer", which matches the BYLAYER linetype above.
        EXPECT_EQ(fresh->color, 256);
        EXPECT_EQ(fresh->linetypeScale, 1.0);
        // The default direction is the Z axis. A record whose file gives no 210 to 230 therefore
        // lies in the ordinary XY plane.
        EXPECT_EQ(fresh->extrusion, OCPoint3D(0, 0, 1));

        auto entity = make();
        // The extended data goes after the 14 common pairs. If one of its values were taken for a
        // common field, it would come last and overwrite what the checks below expect.
        Pairs pairs = common;
        pairs.insert(pairs.end(), xdata.begin(), xdata.end());
        // These four types count the extended pairs as taken. For them the expected result is 14 +
        // 6 = 20, for the others 14. A record class that starts to read extended data must be
        // added here.
        const bool readsXdata = type == DxfEntityTypeDimension || type == DxfEntityTypeLeader ||
                                type == DxfEntityTypeTolerance || type == DxfEntityTypeViewport;
        // The result counts pairs the record took, so this line catches both a common code that
        // was ignored and an extended pair that was wrongly accepted. The arc-aligned text and the
        // proxy also reach 14, because they take 330 even though they store it elsewhere.
        EXPECT_EQ(FeedEntity(*entity, pairs), int(common.size() + (readsXdata ? xdata.size() : 0)));
        EXPECT_EQ(entity->handle, 0x1Fu);
        EXPECT_STREQ(entity->linetype, "DASHED");
        EXPECT_STREQ(entity->layer, "Walls");
        EXPECT_EQ(entity->elevation, 1.5);
        EXPECT_EQ(entity->thickness, 2.5);
        EXPECT_EQ(entity->linetypeScale, 0.5);
        EXPECT_EQ(entity->visibility, 1);
        EXPECT_EQ(entity->color, 3);
        EXPECT_EQ(entity->paperSpace, 1);
        // Three separate pairs build one vector. Each must replace its own part of the default (0,
        // 0, 1), so z has to become 0.8 and not stay 1.
        EXPECT_EQ(entity->extrusion, OCPoint3D(0.6, 0, 0.8));
        EXPECT_STREQ(entity->layout, "Sheet");
        // An arc-aligned text's every 330 names its arc; a proxy's common-part
        // 330 is its first object handle.
        const bool arcText = type == DxfEntityTypeArcalignedtext;
        const bool proxy = type == DxfEntityTypeAcadProxy;
        // For the two exceptions the owner must stay 0. Storing the handle in both places would
        // pass the checks further down but fail here.
        EXPECT_EQ(entity->ownerHandle, arcText || proxy ? 0u : 0x1Au);
        if (arcText) {
            EXPECT_EQ(static_cast<DxfEntityArcalignedtext&>(*entity).arcHandle, 0x1Au);
        }
        if (proxy) {
            auto& p = static_cast<DxfEntityAcadProxy&>(*entity);
            // The ASSERT leaves the test before objectIds[0] is read from an array that might be
            // empty. It also ends the loop, so types later in the table are not checked after such
            // a failure.
            ASSERT_EQ(p.objectIdCount, 1);
            EXPECT_EQ(p.objectIds[0], 0x1Au);
        }
    }
}

// Code 92 gives the size in bytes and the 310 pairs fill the buffer from hexadecimal text, two
// digits to a byte, carrying on where the previous pair stopped.
TEST(DxfEntities, ProxyGraphicsBytes) {
    DxfEntityCircle circle;
    // The first 310 comes before a size and has nowhere to go. The next two give three bytes each,
    // in upper and lower case, and the odd digit 7 at the end adds no byte. The last 310 finds six
    // of six bytes filled. All five still count as taken: surplus bytes are dropped quietly,
    // unlike a bad count, which is refused.
    EXPECT_EQ(FeedEntity(circle, {{310, "FF"}, {92, "6"}, {310, "0A0B0C"}, {310, "0d0e0f7"}, {310, "AA"}}), 5);
    // Checked with ASSERT because the loop below reads six bytes from the buffer.
    ASSERT_EQ(circle.proxyDataSize, 6);
    // The index is the number of bytes stored so far. It must stop at the size, since it is also
    // the place where the next byte would be written.
    EXPECT_EQ(circle.proxyDataIndex, 6);
    const unsigned char expected[] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(circle.proxyData[i], expected[i]) << i;

    DxfEntityLine again;  // a second 92 starts a new buffer
    // The second size is smaller than the first, so of 0304 just the first byte fits. Finding 03
    // at position 0 shows that the write position went back to the start with the new buffer; left
    // at 2, it would be past the end.
    FeedEntity(again, {{92, "2"}, {310, "0102"}, {92, "1"}, {310, "0304"}});
    ASSERT_EQ(again.proxyDataSize, 1);
    EXPECT_EQ(again.proxyData[0], 0x03);
}

TEST(DxfEntities, WrittenNamesAndMaskBits) {
    // In most of these rows the bit is the type plus 15, for example 17 and 32. Types 21 and 22
    // break that pattern: they have bits 37 and 36, the reverse of what the sum gives. The bit
    // therefore cannot be replaced by simple arithmetic. Types 0 and 38 have no name and give -1,
    // which a caller must test before shifting by it.
    const struct {
        int type;
        const char* name;
        int bit;
    } cases[] = {{1, "3DFACE", 16},    {3, "ACADPROXY", 18},  {17, "LINE", 32},
                 {21, "OLEFRAME", 37}, {22, "OLE2FRAME", 36}, {36, "WIPEOUT", 51},
                 {37, "XLINE", 52},    {0, nullptr, -1},      {38, nullptr, -1}};
    for (const auto& c : cases) {
        // EXPECT_STREQ treats two null pointers as equal, so the rows without a name need no
        // branch of their own.
        EXPECT_STREQ(DxfEntityWrittenName(c.type), c.name) << c.type;
        EXPECT_EQ(DxfEntityMaskBit(c.type), c.bit) << c.type;
    }
}

// Several cases leave out some coordinates on purpose. A missing part must stay 0, and a y or z
// must reach its point even when no x came before it.
TEST(DxfEntities, LineFamilyFields) {
    RunCases({Make<DxfEntity3Dface>("3DFACE of three corners",
                                    {{10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {22, "5"}, {32, "6"}, {70, "5"}},
                                    [](DxfEntity3Dface& f) {
                                        EXPECT_EQ(f.corner1, OCPoint3D(1, 2, 3));
                                        EXPECT_EQ(f.corner2, OCPoint3D(4, 0, 0));
                                        // Codes 22 and 32 arrive without a 12, so x keeps its 0.
                                        // In this family the code alone picks the corner, whereas
                                        // in the spline and the polylines a y belongs to the last
                                        // x read.
                                        EXPECT_EQ(f.corner3, OCPoint3D(0, 5, 6));
                                        // No pair names the fourth corner, so it stays at the
                                        // origin; it is not copied from the third.
                                        EXPECT_EQ(f.corner4, OCPoint3D(0, 0, 0));
                                        EXPECT_EQ(f.edgeFlags, 5);
                                    }),
              Make<DxfEntitySolid>("SOLID leaves 70 alone", {{13, "7"}, {33, "8"}, {70, "1"}},
                                   [](DxfEntitySolid& s) {
                                       EXPECT_EQ(s.corner4, OCPoint3D(7, 0, 8));
                                       // Feeding 70 alone makes the returned count speak for that
                                       // one pair. SOLID has the same corner codes as 3DFACE but
                                       // no edge flags, so the pair must come back as not taken.
                                       EXPECT_EQ(FeedEntity(s, {{70, "1"}}), 0);
                                   }),
              Make<DxfEntityTrace>("TRACE", {{12, "1"}, {22, "2"}},
                                   [](DxfEntityTrace& t) { EXPECT_EQ(t.corner3, OCPoint3D(1, 2, 0)); }),
              Make<DxfEntityRay>("RAY", {{10, "1"}, {31, "-1"}},
                                 [](DxfEntityRay& r) {
                                     EXPECT_EQ(r.basePoint, OCPoint3D(1, 0, 0));
                                     EXPECT_EQ(r.direction, OCPoint3D(0, 0, -1));
                                 }),
              Make<DxfEntityXline>("XLINE", {{20, "4"}, {11, "1"}},
                                   [](DxfEntityXline& x) {
                                       EXPECT_EQ(x.basePoint, OCPoint3D(0, 4, 0));
                                       EXPECT_EQ(x.direction, OCPoint3D(1, 0, 0));
                                   }),
              Make<DxfEntityPoint>("POINT angle in radians", {{10, "2"}, {50, "90"}}, [](DxfEntityPoint& p) {
                  EXPECT_EQ(p.location.x, 2.0);
                  // The file gives degrees and the record holds radians: 90 becomes pi / 2.
                  // EXPECT_DOUBLE_EQ allows the last-bit rounding of that conversion, where
                  // EXPECT_EQ would not.
                  EXPECT_DOUBLE_EQ(p.xAxisAngle, std::numbers::pi / 2);
              })});
}

// Each row feeds a record, checks it and compares the whole written text. The order of pairs, the
// number of decimals and the defaults written without being read are all part of the expected
// result.
TEST(DxfEntities, WritersByteForByte) {
    // The extrusion points down the Z axis, so it differs from the default. TEXT and MTEXT list it
    // among their own pairs below, while the rows for LINE, 3DFACE and POINT do not.
    const Pairs common = {{5, "1f"}, {8, "L"}, {39, "9"}, {210, "0"}, {230, "-1"}};
    // The three runs use different letters, so pieces that are swapped, repeated or cut at the
    // wrong place change the text. The lengths give two full pieces of 250 and a rest of 100.
    const std::string longText = std::string(250, 'a') + std::string(250, 'b') + std::string(100, 'c');
    // The precision is the number of decimals: 1 becomes 1.000 at three and 1.0 at one. The LINE
    // row also fixes rounding, since 0.0005 at three decimals is written as 0.001. Angles go
    // through radians and come back as degrees, so 45 read by TEXT is written as 45.00. Pairs that
    // were not fed can appear with their defaults, such as 7 STANDARD in TEXT and 72 in MTEXT.
    const struct {
        Case record;
        int precision;
        Pairs expected;
    } cases[] = {
        {Make<DxfEntityCircle>("CIRCLE: the common pairs only", Concat(common, {{10, "5"}, {40, "2"}}),
                               [](DxfEntityCircle&) {}),
         3, Head("CIRCLE")},
        {Make<DxfEntityLine>("LINE", Concat(common, {{10, "1"}, {20, "2.5"}, {11, "-4"}, {31, "0.0005"}}),
                             [](DxfEntityLine&) {}),
         3,
         Concat(Head("LINE"), {{100, "AcDbLine"},
                               {10, "1.000"},
                               {20, "2.500"},
                               {30, "0.000"},
                               {11, "-4.000"},
                               {21, "0.000"},
                               {31, "0.001"}})},
        {Make<DxfEntity3Dface>("3DFACE", Concat(common, {{10, "1"}, {12, "3"}, {23, "4"}, {70, "15"}}),
                               [](DxfEntity3Dface&) {}),
         1,
         Concat(Head("3DFACE"), {{100, "AcDbFace"},
                                 {10, "1.0"},
                                 {20, "0.0"},
                                 {30, "0.0"},
                                 {11, "0.0"},
                                 {21, "0.0"},
                                 {31, "0.0"},
                                 {12, "3.0"},
                                 {22, "0.0"},
                                 {32, "0.0"},
                                 {13, "0.0"},
                                 {23, "4.0"},
                                 {33, "0.0"},
                                 {70, "15"}})},
        {Make<DxfEntityPoint>("POINT without its angle", Concat(common, {{10, "1"}, {30, "2"}, {50, "90"}}),
                              [](DxfEntityPoint&) {}),
         2, Concat(Head("POINT"), {{100, "AcDbPoint"}, {10, "1.00"}, {20, "0.00"}, {30, "2.00"}})},
        {Make<DxfEntityText>("TEXT",
                             Concat(common, {{1, "Hi"},
                                             {10, "1"},
                                             {40, "2.5"},
                                             {50, "45"},
                                             {51, "15"},
                                             {41, "0.8"},
                                             {71, "2"},
                                             {72, "1"},
                                             {73, "3"},
                                             {21, "7"}}),
                             [](DxfEntityText& t) { EXPECT_DOUBLE_EQ(t.rotation, std::numbers::pi / 4); }),
         2, Concat(Head("TEXT"), {{100, "AcDbText"}, {39, "9.00"},  {10, "1.00"},  {20, "0.00"},   {30, "0.00"},
                                  {40, "2.50"},      {1, "Hi"},     {50, "45.00"}, {41, "0.80"},   {51, "15.00"},
                                  {7, "STANDARD"},   {71, "2"},     {72, "1"},     {11, "0.00"},   {21, "7.00"},
                                  {31, "0.00"},      {210, "0.00"}, {220, "0.00"}, {230, "-1.00"}, {73, "3"}})},
        {Make<DxfEntityMtext>("MTEXT of 600 characters in pieces of 250",
                              Concat(common, {{3, longText.substr(0, 250)},
                                              {3, longText.substr(250, 250)},
                                              {1, longText.substr(500)},
                                              {10, "1"},
                                              {40, "2"},
                                              {41, "30"},
                                              {71, "5"},
                                              {7, "Mono"},
                                              {11, "1"},
                                              {42, "3"},
                                              {43, "4"},
                                              {50, "90"},
                                              {73, "2"},
                                              {44, "1.5"}}),
                              [&](DxfEntityMtext& m) { EXPECT_EQ(std::string(m.text.buffer), longText); }),
         1,
         Concat(Head("MTEXT"), {{100, "AcDbMText"},
                                {10, "1.0"},
                                {20, "0.0"},
                                {30, "0.0"},
                                {40, "2.0"},
                                {41, "30.0"},
                                {71, "5"},
                                {72, "1"},
                                {3, longText.substr(0, 250)},
                                {3, longText.substr(250, 250)},
                                {1, longText.substr(500)},
                                {7, "Mono"},
                                {210, "0.0"},
                                {220, "0.0"},
                                {230, "-1.0"},
                                {11, "1.0"},
                                {21, "0.0"},
                                {31, "0.0"},
                                {42, "3.0"},
                                {43, "4.0"},
                                {50, "90.0"},
                                {73, "2"},
                                {44, "1.5"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.name);
        // A new record is made for each row, then fed, checked and written in that order. The
        // check runs before writing so that a reading error is reported as such and not just as a
        // difference in the output.
        auto entity = c.record.make();
        FeedEntity(*entity, c.record.pairs);
        c.record.check(*entity);
        // The comparison covers the complete text, so an extra pair fails just as a missing one
        // does. A change to a writer, even to the order of its pairs, needs the matching row
        // changed with it.
        EXPECT_EQ(WrittenEntity(*entity, c.precision), TextPairs(c.expected));
    }

    // A text of exactly 250 characters is one 1 pair; an empty one too.
    for (const std::string& text : {std::string(250, 'x'), std::string()}) {
        // The text is set directly, without feeding pairs, so the result depends on the writer
        // alone. A length of 250 is the last one that must not be split, and the empty string is
        // the other end, where a loop over pieces might write nothing.
        DxfEntityMtext mtext;
        mtext.text = text.c_str();
        const std::string written = WrittenEntity(mtext, 0);
        // Searching for 72, 1 and 7 as one run shows that the text pair stands between its
        // neighbours with nothing in between. For the empty string this means a 1 pair with an
        // empty value is still written.
        EXPECT_NE(written.find(TextPairs({{72, "1"}, {1, text}, {7, "STANDARD"}})), std::string::npos);
        // Codes are padded to three places on a line of their own, so this pattern matches a code
        // 3 and not a digit inside a value. Finding none shows that no separate piece was written.
        EXPECT_EQ(written.find("\r\n  3\r\n"), std::string::npos);
    }
}

TEST(DxfEntities, CurveFamilyFields) {
    RunCases({Make<DxfEntityArc>("ARC angles in radians", {{40, "2"}, {50, "0"}, {51, "90"}},
                                 [](DxfEntityArc& a) {
                                     EXPECT_EQ(a.radius, 2.0);
                                     // Zero degrees converts to exactly zero, so plain equality is
                                     // enough here; the 90 degrees on the next line needs the
                                     // tolerant form.
                                     EXPECT_EQ(a.startAngle, 0.0);
                                     EXPECT_DOUBLE_EQ(a.endAngle, std::numbers::pi / 2);
                                 }),
              Make<DxfEntityEllipse>("ELLIPSE without parameters is full", {{11, "3"}, {21, "4"}},
                                     [](DxfEntityEllipse& e) {
                                         EXPECT_EQ(e.majorAxis, OCPoint3D(3, 4, 0));
                                         EXPECT_EQ(e.ratio, 1.0);
                                         // With neither 41 nor 42 read, the defaults must span one
                                         // whole turn, and the difference is compared exactly with
                                         // the double nearest to 2 pi. A default of 0 for both
                                         // would describe an ellipse with no length.
                                         EXPECT_EQ(e.endParameter - e.startParameter, 6.283185307179586);
                                     }),
              Make<DxfEntityEllipse>("ELLIPSE parameters as read", {{41, "0.5"}, {42, "6.283185307179586"}},
                                     [](DxfEntityEllipse& e) {
                                         // Ellipse parameters are stored as they stand in the
                                         // file. The conversion from degrees that ARC applies to
                                         // 50 and 51 must not be applied here, or 0.5 would shrink
                                         // to about 0.0087.
                                         EXPECT_EQ(e.startParameter, 0.5);
                                         EXPECT_EQ(e.endParameter, 6.283185307179586);
                                     }),
              Make<DxfEntitySpline>("SPLINE knots, control points and a weight",
                                    {{71, "3"}, {72, "8"},   {73, "4"}, {40, "0"}, {40, "0"}, {40, "0"},   {40, "0"},
                                     {40, "1"}, {40, "1"},   {40, "1"}, {40, "1"}, {10, "1"}, {20, "2"},   {30, "3"},
                                     {10, "4"}, {41, "0.5"}, {10, "5"}, {10, "6"}, {20, "7"}, {42, "1e-9"}},
                                    [](DxfEntitySpline& s) {
                                        EXPECT_EQ(s.degree, 3);
                                        // The counts fit together as a spline needs: 4 control
                                        // points + degree 3 + 1 = 8 knots. The ASSERT keeps the
                                        // loop below from reading past a shorter array.
                                        ASSERT_EQ(s.knotCount, 8);
                                        for (int i = 0; i < 8; ++i) EXPECT_EQ(s.knots[i], i < 4 ? 0.0 : 1.0);
                                        ASSERT_EQ(s.controlPointCount, 4);
                                        // A 10 starts the next control point, and the 20 and 30
                                        // after it complete that same point. The second and third
                                        // points here have just an x, so the fourth also shows
                                        // that a missing y or z does not shift later points.
                                        EXPECT_EQ(s.controlPoints[0], OCPoint3D(1, 2, 3));
                                        EXPECT_EQ(s.controlPoints[3], OCPoint3D(6, 7, 0));
                                        // The single 41 comes after the second 10, so it belongs
                                        // to control point 1. The other weights keep the default
                                        // 1.0, not 0, since a zero weight would take the point out
                                        // of the curve.
                                        const double weights[] = {1.0, 0.5, 1.0, 1.0};
                                        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.weights[i], weights[i]);
                                        EXPECT_EQ(s.knotTolerance, 1e-9);
                                        // Code 42 sets the knot tolerance alone; the fit tolerance
                                        // keeps its own default of 1e-10.
                                        EXPECT_EQ(s.fitTolerance, 1e-10);
                                    }),
              Make<DxfEntitySpline>("SPLINE of fit points only",
                                    {{74, "3"}, {11, "1"}, {11, "2"}, {21, "5"}, {11, "3"}, {31, "6"}, {13, "9"}},
                                    [](DxfEntitySpline& s) {
                                        // Without a 73 there are no control arrays, so these
                                        // pointers are null and code that uses them must look at
                                        // controlPointCount first. The weights follow the same
                                        // count and have none of their own.
                                        EXPECT_EQ(s.controlPoints, nullptr);
                                        EXPECT_EQ(s.weights, nullptr);
                                        ASSERT_EQ(s.fitPointCount, 3);
                                        // Fit points are grouped like control points, but by 11,
                                        // 21 and 31. The 21 follows the second 11, giving (2, 5,
                                        // 0), and the 31 follows the third.
                                        EXPECT_EQ(s.fitPoints[1], OCPoint3D(2, 5, 0));
                                        EXPECT_EQ(s.fitPoints[2], OCPoint3D(3, 0, 6));
                                        EXPECT_EQ(s.endTangent.x, 9.0);
                                    })});
}

TEST(DxfEntities, PolylineFamilyFields) {
    RunCases({Make<DxfEntityPolyline>("POLYLINE", {{10, "1"}, {30, "5"}, {40, "1"}, {70, "8"}, {71, "3"}, {75, "6"}},
                                      [](DxfEntityPolyline& p) {
                                          // No 66 pair is fed, yet the flag is 1, so a polyline
                                          // counts as having vertices even when its file does not
                                          // say so.
                                          EXPECT_EQ(p.verticesFollow, 1);
                                          EXPECT_EQ(p.elevationPoint, OCPoint3D(1, 0, 5));
                                          EXPECT_EQ(p.flags, 8);
                                          EXPECT_EQ(p.meshM, 3);
                                          EXPECT_EQ(p.curveType, 6);
                                          // Feeding the POLYLINE pairs alone creates no vertices.
                                          // Its 10 and 30 form the elevation point and must not be
                                          // mistaken for the first vertex.
                                          EXPECT_EQ(p.vertices.count, 0);
                                          // The vertices that follow it are its own, deleted with it.
                                          for (int i = 0; i < 3; ++i) p.vertices.AddTail(new DxfEntityVertex);
                                      }),
              Make<DxfEntityVertex>("VERTEX", {{10, "1"}, {42, "0.5"}, {50, "180"}, {71, "1"}, {74, "-4"}},
                                    [](DxfEntityVertex& v) {
                                        EXPECT_EQ(v.bulge, 0.5);
                                        EXPECT_DOUBLE_EQ(v.tangentDirection, std::numbers::pi);
                                        EXPECT_EQ(v.faceIndex1, 1);
                                        // The sign must survive reading. In a polyface mesh a
                                        // negative index means that the edge starting at that
                                        // vertex is hidden, and the vertex number is its absolute
                                        // value.
                                        EXPECT_EQ(v.faceIndex4, -4);
                                    }),
              Make<DxfEntityLWpolyline>("LWPOLYLINE with a constant width",
                                        {{43, "9"},
                                         {90, "4"},
                                         {43, "0.5"},
                                         {10, "1"},
                                         {20, "2"},
                                         {10, "3"},
                                         {20, "4"},
                                         {42, "1"},
                                         {10, "5"},
                                         {40, "2"},
                                         {10, "7"},
                                         {20, "8"},
                                         {38, "3"}},
                                        [](DxfEntityLWpolyline& l) {
                                            // The reads below go up to index 3, so the count is
                                            // asserted first. The arrays for points, widths and
                                            // bulges have one entry per vertex and share this
                                            // count.
                                            ASSERT_EQ(l.vertexCount, 4);
                                            EXPECT_EQ(l.vertices[0], OCPoint2D(1, 2));
                                            EXPECT_EQ(l.vertices[3], OCPoint2D(7, 8));
                                            // The 43 of 0.5 fills both width arrays, then the 40
                                            // after the third 10 changes that vertex's start width
                                            // to 2.0 and leaves its end width at 0.5. The 43 of 9
                                            // came before the count, when there were no arrays,
                                            // and must leave no trace.
                                            const double starts[] = {0.5, 0.5, 2.0, 0.5};
                                            // The 42 follows the second vertex, so its bulge is
                                            // the one at index 1. The others stay 0, which means a
                                            // straight segment.
                                            const double bulges[] = {0, 1, 0, 0};
                                            for (int i = 0; i < 4; ++i) {
                                                EXPECT_EQ(l.startWidths[i], starts[i]) << i;
                                                EXPECT_EQ(l.endWidths[i], 0.5) << i;
                                                EXPECT_EQ(l.bulges[i], bulges[i]) << i;
                                            }
                                            // The 38 comes after the vertices and must still reach
                                            // the common elevation field, not the last vertex.
                                            EXPECT_EQ(l.elevation, 3.0);
                                        }),
              Make<DxfEntityMline>("MLINE grid, vertex-major",
                                   {{2, "STANDARD"},
                                    {340, "18"},
                                    {72, "2"},
                                    {73, "2"},
                                    {11, "1"},
                                    {21, "2"},
                                    {12, "3"},
                                    {33, "4"},
                                    {74, "1"},
                                    {41, "5"},
                                    {74, "2"},
                                    {41, "6"},
                                    {41, "7"},
                                    {75, "1"},
                                    {42, "8"},
                                    {11, "9"},
                                    {74, "0"},
                                    {74, "1"},
                                    {41, "10"}},
                                   [](DxfEntityMline& m) {
                                       EXPECT_STREQ(m.styleName, "STANDARD");
                                       // The handle text 18 is hexadecimal, so the value is 24 and
                                       // not 18.
                                       EXPECT_EQ(m.styleHandle, 0x18u);
                                       EXPECT_EQ(m.scale, 1.0);
                                       EXPECT_EQ(m.vertices[0], OCPoint3D(1, 2, 0));
                                       // Codes 12 and 33 fill two more arrays that run beside the
                                       // vertices. Both belong to the vertex opened by the last
                                       // 11, here vertex 0.
                                       EXPECT_EQ(m.segmentDirections[0].x, 3.0);
                                       EXPECT_EQ(m.miterDirections[0].z, 4.0);
                                       EXPECT_EQ(m.vertices[1].x, 9.0);
                                       // The grid is one flat array with the cell at vertex *
                                       // elements + element. With two of each, cells 0 and 1
                                       // belong to vertex 0 and cells 2 and 3 to vertex 1. An 11
                                       // moves to the next vertex, a 74 to the next element within
                                       // it.
                                       const DxfMlineElement* g = m.elementParameters;
                                       ASSERT_NE(g, nullptr);
                                       EXPECT_EQ(g[0].parameterCount, 1);
                                       EXPECT_EQ(g[0].parameters[0], 5.0);
                                       // Cell 1 takes two parameters, 6 and 7, and then a fill
                                       // parameter of its own. Codes 41 and 42 fill separate
                                       // lists, sized by 74 and 75.
                                       ASSERT_EQ(g[1].parameterCount, 2);
                                       EXPECT_EQ(g[1].parameters[1], 7.0);
                                       ASSERT_EQ(g[1].fillParameterCount, 1);
                                       EXPECT_EQ(g[1].fillParameters[0], 8.0);
                                       // A 74 of 0 still uses up its cell. If it were skipped, the
                                       // following 74 would land in cell 2 and the value 10 with
                                       // it, and cell 3 would stay empty.
                                       EXPECT_EQ(g[2].parameterCount, 0);
                                       ASSERT_EQ(g[3].parameterCount, 1);
                                       EXPECT_EQ(g[3].parameters[0], 10.0);
                                   })});
}

TEST(DxfEntities, TextFamilyFields) {
    RunCases({Make<DxfEntityText>("TEXT keeps STANDARD without 7", {{1, "A"}, {50, "45"}, {73, "2"}},
                                  [](DxfEntityText& t) {
                                      EXPECT_STREQ(t.styleName, "STANDARD");
                                      EXPECT_DOUBLE_EQ(t.rotation, std::numbers::pi / 4);
                                      // In TEXT the vertical justification is code 73. ATTDEF
                                      // below uses 73 for the field length and 74 for the
                                      // justification, so the two readers cannot share that code.
                                      EXPECT_EQ(t.verticalJustification, 2);
                                  }),
              Make<DxfEntityMtext>("MTEXT joins 3 and 1 in file order",
                                   {{3, "ab"}, {1, "cd"}, {3, "ef"}, {44, "2"}, {72, "3"}},
                                   [](DxfEntityMtext& m) {
                                       // The pieces are appended as they come, and a 1 does not
                                       // close the text: the 3 after it still adds its "ef".
                                       // Treating 1 as the end, or as a replacement, would lose
                                       // part of the string.
                                       EXPECT_STREQ(m.text, "abcdef");
                                       EXPECT_EQ(m.lineSpacingFactor, 2.0);
                                       EXPECT_EQ(m.drawingDirection, 3);
                                       // No 73 is fed, so this is the default spacing style. The
                                       // 72 beside it goes to the drawing direction and must not
                                       // change it.
                                       EXPECT_EQ(m.lineSpacingStyle, 1);
                                   }),
              Make<DxfEntityAttdef>("ATTDEF", {{1, "v"}, {2, "T"}, {3, "P"}, {73, "8"}, {74, "2"}, {51, "15"}},
                                    [](DxfEntityAttdef& a) {
                                        EXPECT_STREQ(a.defaultValue, "v");
                                        EXPECT_STREQ(a.prompt, "P");
                                        // With both 73 and 74 fed, mixing up their fields would
                                        // give 2 here and 8 below.
                                        EXPECT_EQ(a.fieldLength, 8);
                                        EXPECT_EQ(a.verticalJustification, 2);
                                        // The oblique angle is converted as well: 15 degrees is pi
                                        // / 12.
                                        EXPECT_DOUBLE_EQ(a.oblique, std::numbers::pi / 12);
                                    }),
              Make<DxfEntityAttrib>("ATTRIB", {{1, "v"}, {2, "T"}, {70, "1"}, {41, "0.5"}},
                                    [](DxfEntityAttrib& a) {
                                        EXPECT_STREQ(a.value, "v");
                                        EXPECT_STREQ(a.tag, "T");
                                        EXPECT_EQ(a.flags, 1);
                                        EXPECT_EQ(a.widthFactor, 0.5);
                                    }),
              Make<DxfEntityArcalignedtext>("ARCALIGNEDTEXT",
                                            {{330, "1F"},
                                             {70, "1"},
                                             {1, "Arc"},
                                             {2, "Arial"},
                                             {7, "S"},
                                             {10, "1"},
                                             {40, "5"},
                                             {46, "0.25"},
                                             {51, "180"},
                                             {79, "2"},
                                             {90, "7"},
                                             {280, "1"},
                                             {330, "2B"}},
                                            [](DxfEntityArcalignedtext& a) {
                                                // Two 330 pairs are fed and the second replaces the
                                                // first, so the arc is 2B. The owner below stays 0
                                                // although 330 arrived twice.
                                                EXPECT_EQ(a.arcHandle, 0x2Bu);
                                                EXPECT_EQ(a.reversed, 1);
                                                // The 70 sets the reversed flag and nothing else.
                                                // The direction has had no pair of its own and stays
                                                // 0, so a mix-up of the two flags would show.
                                                EXPECT_EQ(a.direction, 0);
                                                EXPECT_EQ(a.ownerHandle, 0u);
                                                EXPECT_STREQ(a.fontName, "Arial");
                                                EXPECT_EQ(a.styleName, "S");
                                                EXPECT_EQ(a.radius, 5.0);
                                                EXPECT_EQ(a.leftOffset, 0.25);
                                                EXPECT_DOUBLE_EQ(a.endAngle, std::numbers::pi);
                                                EXPECT_EQ(a.fontType, 2);
                                                // The text has a colour of its own from code 90,
                                                // kept apart from the common colour that comes from
                                                // 62.
                                                EXPECT_EQ(a.textColor, 7);
                                                EXPECT_EQ(a.wizardFlag, 1);
                                                EXPECT_EQ(a.widthFactor, 1.0);
                                            }),
              Make<DxfEntityRtext>("RTEXT keeps degrees", {{1, "$(date)"}, {50, "90"}, {70, "1"}, {10, "2"}},
                                   [](DxfEntityRtext& r) {
                                       // This record keeps its rotation in degrees, unlike TEXT,
                                       // SHAPE and ARC, so code that handles several text records
                                       // must not treat their rotations alike.
                                       EXPECT_EQ(r.rotation, 90.0);
                                       EXPECT_EQ(r.flags, 1);
                                       // Without a 7 the style name stays a null buffer. TEXT
                                       // starts with STANDARD instead, so a reader of this field
                                       // has to allow for null.
                                       EXPECT_EQ(r.styleName.buffer, nullptr);
                                       EXPECT_EQ(r.insertionPoint.x, 2.0);
                                   }),
              Make<DxfEntityShape>("SHAPE", {{2, "DIODE"}, {10, "1"}, {20, "2"}, {30, "3"}, {50, "30"}, {40, "2"}},
                                   [](DxfEntityShape& s) {
                                       EXPECT_STREQ(s.shapeName, "DIODE");
                                       EXPECT_EQ(s.insertionPoint, OCPoint3D(1, 2, 3));
                                       EXPECT_DOUBLE_EQ(s.rotation, std::numbers::pi / 6);
                                       EXPECT_EQ(s.size, 2.0);
                                       EXPECT_EQ(s.xScale, 1.0);
                                   })});
}

// What a record holds in its counted arrays, as text: counts and values.
std::string Held(DxfEntity& e) {
    // Two calls on one record give equal strings when its counts and the listed values are
    // unchanged, which lets a test compare before and after without knowing each record's fields.
    // An array added to a record is not covered until it is added here.
    std::string s;
    // The count is written even when the array is null, while the values are skipped. A count that
    // changed without its array therefore still alters the text, and the null pointer is not read.
    auto add = [&](const char* name, int count, const double* values) {
        s += std::string(name) + "=" + std::to_string(count) + ":";
        for (int i = 0; values && i < count; ++i) s += std::to_string(values[i]) + ",";
        s += " ";
    };
    // The same layout for points, with x and y joined by a slash. The z value is left out, so a
    // change to z alone does not show.
    auto points = [&](const char* name, int count, const OCPoint3D* p) {
        s += std::string(name) + "=" + std::to_string(count) + ":";
        for (int i = 0; p && i < count; ++i) s += std::to_string(p[i].x) + "/" + std::to_string(p[i].y) + ",";
        s += " ";
    };
    add("proxy", 0, nullptr);
    // Size, whether a buffer exists, and write position: a record that read two bytes gives "2+2",
    // one with no proxy data gives "0-0". The sign catches a buffer that was dropped or created
    // while the size stayed the same.
    s += std::to_string(e.proxyDataSize) + (e.proxyData ? "+" : "-") + std::to_string(e.proxyDataIndex) + " ";
    // The cast at run time picks the list for the record's real class. A class without a branch,
    // such as the circle, is described by its proxy part alone.
    if (auto* sp = dynamic_cast<DxfEntitySpline*>(&e)) {
        add("knots", sp->knotCount, sp->knots);
        points("control", sp->controlPointCount, sp->controlPoints);
        // The weights have no count of their own and are listed with the number of control points.
        add("weights", sp->controlPointCount, sp->weights);
        points("fit", sp->fitPointCount, sp->fitPoints);
    } else if (auto* lw = dynamic_cast<DxfEntityLWpolyline*>(&e)) {
        s += "vertices=" + std::to_string(lw->vertexCount) + ":";
        // There is no test for null here: a count above 0 promises an array. With a count of 0 the
        // loop does not run.
        for (int i = 0; i < lw->vertexCount; ++i) s += std::to_string(lw->vertices[i].x) + ",";
        add(" starts", lw->vertexCount, lw->startWidths);
    } else if (auto* ml = dynamic_cast<DxfEntityMline*>(&e)) {
        points("vertices", ml->vertexCount, ml->vertices);
        s += "elements=" + std::to_string(ml->styleElementCount) + " ";
        // Walks the whole grid, one cell for each vertex and element. Before both counts are known
        // the product is 0, so the missing grid is not touched.
        for (int i = 0; i < ml->vertexCount * ml->styleElementCount; ++i) {
            add("p", ml->elementParameters[i].parameterCount, ml->elementParameters[i].parameters);
            add("f", ml->elementParameters[i].fillParameterCount, ml->elementParameters[i].fillParameters);
        }
    }
    return s;
}

// A record is filled first, then given a bad count. The pair must be refused and the earlier
// contents kept, because an array released or resized before the check would leave count and
// memory out of step.
TEST(DxfEntities, CountsFromTheFileAreCheckedBeforeAllocating) {
    // One above the limit is the nearest value that must fail, so a comparison that is off by one
    // is caught here. The far larger values in the table test the size arithmetic instead.
    const std::string tooMany = std::to_string(DxfEntityMaxCount + 1);
    const std::string tooManyBytes = std::to_string(DxfEntityMaxProxyBytes + 1);
    // The MLINE rows test products as well as single counts. 1024 * 1025 is 1,049,600 cells and
    // 65536 * 17 is 1,114,112, both refused though each factor alone is small. 65536 * 65536 is 2
    // to the power 32, which a 32-bit product would turn into 0 and let through, so the check has
    // to use wider arithmetic or a division.
    const struct {
        Case record;  // fed first: what the record holds before the bad count
        int code;
        std::vector<std::string> refused;
    } cases[] = {
        {Make<DxfEntityCircle>("92", {{92, "2"}, {310, "0A0B"}}, [](DxfEntityCircle&) {}),
         92,
         {"-1", tooManyBytes, "2147483647"}},
        {Make<DxfEntitySpline>("72", {{72, "1"}, {40, "3"}}, [](DxfEntitySpline&) {}),
         72,
         {"-1", "-2147483648", tooMany, "2000000000"}},
        {Make<DxfEntitySpline>("73", {{73, "1"}, {10, "3"}, {41, "2"}}, [](DxfEntitySpline&) {}),
         73,
         {"-1", tooMany, "2000000000"}},
        {Make<DxfEntitySpline>("74", {{74, "1"}, {11, "3"}}, [](DxfEntitySpline&) {}),
         74,
         {"-7", tooMany, "2000000000"}},
        {Make<DxfEntityLWpolyline>("90", {{90, "1"}, {10, "3"}, {40, "2"}}, [](DxfEntityLWpolyline&) {}),
         90,
         {"-1", tooMany, "2147483647"}},
        {Make<DxfEntityMline>("72", {{72, "1"}, {73, "1"}, {11, "3"}, {74, "1"}, {41, "4"}}, [](DxfEntityMline&) {}),
         72,
         {"-1", tooMany, "2000000000"}},
        // 1024 vertices by 1025 elements is a grid beyond what one count may ask.
        {Make<DxfEntityMline>("73", {{72, "1024"}, {73, "1"}, {11, "3"}, {74, "1"}, {41, "4"}}, [](DxfEntityMline&) {}),
         73,
         {"-1", "1025", tooMany, "2000000000"}},
        // A grid whose cell count does not even fit 32 bits.
        {Make<DxfEntityMline>("73 by 72", {{72, "65536"}}, [](DxfEntityMline&) {}), 73, {"17", "65536"}},
        {Make<DxfEntityMline>("74", {{72, "1"}, {73, "2"}, {11, "3"}, {74, "1"}, {41, "4"}}, [](DxfEntityMline&) {}),
         74,
         {"-1", tooMany}},
        {Make<DxfEntityMline>("75", {{72, "1"}, {73, "1"}, {11, "3"}, {74, "1"}, {75, "1"}, {42, "4"}},
                              [](DxfEntityMline&) {}),
         75,
         {"-1", tooMany}},
    };
    for (const auto& c : cases) {
        for (const auto& value : c.refused) {
            SCOPED_TRACE(c.record.name + " = " + value);
            // A new record for each refused value, so a bad count that did slip through cannot
            // influence the next one.
            auto entity = c.record.make();
            FeedEntity(*entity, c.record.pairs);
            // Taken after the good pairs and before the bad one. Since the record already holds
            // values, a reader that clears its array before checking the count is caught; an empty
            // record would look the same either way.
            const std::string before = Held(*entity);
            // The result is 0, so a refused count is reported as a pair not taken. This differs
            // from a value without room, such as surplus 310 bytes, which is counted and dropped.
            EXPECT_EQ(FeedEntity(*entity, {{c.code, value}}), 0);
            EXPECT_EQ(Held(*entity), before);
        }
    }

    // Many elements together hold no more parameters than one count may ask.
    const std::string max = std::to_string(DxfEntityMaxCount);
    DxfEntityMline mline;
    // Two vertices by one element give two cells. The first 74 uses the whole allowance, so the
    // second cell can get nothing, though a count of 1 would be fine on its own. Six of the seven
    // pairs count as taken.
    EXPECT_EQ(FeedEntity(mline, {{72, "2"}, {73, "1"}, {11, "0"}, {74, max}, {11, "0"}, {74, "1"}, {74, "1"}}), 6);
    EXPECT_EQ(mline.elementParameters[0].parameterCount, DxfEntityMaxCount);
    // Without a limit on the sum this would be 1. A check per cell is not enough, because a large
    // grid could then ask for the full amount in each of its cells.
    EXPECT_EQ(mline.elementParameters[1].parameterCount, 0);
}

// A count may come more than once. The last one decides the size, and both the contents and the
// position for the next value start again with it.
TEST(DxfEntities, ArraysFollowTheLastCount) {
    RunCases(
        {Make<DxfEntitySpline>("SPLINE: a second count replaces the array, filled from its start",
                               {{72, "1"},
                                {40, "9"},
                                {72, "3"},
                                {40, "1"},
                                {40, "2"},
                                {40, "3"},
                                {73, "1"},
                                {10, "9"},
                                {73, "2"},
                                {10, "1"},
                                {10, "2"},
                                {41, "0.5"},
                                {74, "2"},
                                {74, "0"}},
                               [](DxfEntitySpline& s) {
                                   // The first count of 1 held the value 9. After the count of 3
                                   // the knots are 1, 2 and 3, so the old 9 is gone and filling
                                   // began at index 0. Had the position stayed at 1, the values
                                   // would sit one place too far and the last would be dropped.
                                   ASSERT_EQ(s.knotCount, 3);
                                   for (int i = 0; i < 3; ++i) EXPECT_EQ(s.knots[i], i + 1.0);
                                   ASSERT_EQ(s.controlPointCount, 2);
                                   EXPECT_EQ(s.controlPoints[0].x, 1.0);
                                   EXPECT_EQ(s.controlPoints[1].x, 2.0);
                                   // The new array starts with weights of 1.0 again, and the 0.5
                                   // goes to the point opened last, index 1. This shows that the
                                   // weights were replaced together with the control points.
                                   EXPECT_EQ(s.weights[0], 1.0);
                                   EXPECT_EQ(s.weights[1], 0.5);
                                   EXPECT_EQ(s.fitPointCount, 0);
                                   // A count of 0 after a count of 2 releases the array and leaves
                                   // a null pointer, so a count of 0 and a null pointer go
                                   // together.
                                   EXPECT_EQ(s.fitPoints, nullptr);
                               }),
         Make<DxfEntityLWpolyline>(
             "LWPOLYLINE: a larger second count",
             {{90, "1"}, {10, "9"}, {90, "3"}, {43, "2"}, {10, "1"}, {10, "2"}, {10, "3"}, {41, "4"}},
             [](DxfEntityLWpolyline& l) {
                 // Growing from one vertex to three must enlarge the width and bulge arrays too,
                 // since they are indexed by the same vertex. The old x of 9 does not survive.
                 ASSERT_EQ(l.vertexCount, 3);
                 for (int i = 0; i < 3; ++i) EXPECT_EQ(l.vertices[i].x, i + 1.0);
                 EXPECT_EQ(l.startWidths[2], 2.0);
                 // The 43 of 2 filled the new width arrays, then the 41 after the third vertex
                 // replaced its end width alone, so start and end are 2 and 4.
                 EXPECT_EQ(l.endWidths[2], 4.0);
             }),
         Make<DxfEntityMline>(
             "MLINE: element count before the vertex count",
             {{73, "2"}, {72, "2"}, {11, "1"}, {74, "1"}, {41, "5"}, {11, "2"}, {74, "0"}, {74, "1"}, {41, "6"}},
             [](DxfEntityMline& m) {
                 // The grid needs both counts, and whichever arrives second has to create it. Here
                 // that is the vertex count.
                 ASSERT_NE(m.elementParameters, nullptr);
                 EXPECT_EQ(m.elementParameters[0].parameters[0], 5.0);
                 // Vertex 0 gives just one of its two 74 groups. The next 11 must still move to
                 // the start of the second row, cell 2, so the 0 goes there and the 6 to cell 3.
                 // Counting cells straight through would put the 6 in cell 2.
                 EXPECT_EQ(m.elementParameters[3].parameters[0], 6.0);
             }),
         Make<DxfEntityMline>("MLINE: a larger second vertex count grows the grid",
                              {{72, "1"}, {73, "1"}, {72, "3"}, {11, "1"}, {11, "2"}, {11, "3"}, {74, "1"}, {41, "7"}},
                              [](DxfEntityMline& m) {
                                  ASSERT_EQ(m.vertexCount, 3);
                                  EXPECT_EQ(m.vertices[2].x, 3.0);
                                  // The grid was made for one cell and must follow the count of
                                  // three. Vertex 2 with one element is cell 2 * 1 + 0 = 2, past
                                  // the end of the first grid.
                                  EXPECT_EQ(m.elementParameters[2].parameters[0], 7.0);
                              }),
         Make<DxfEntityMline>(
             "MLINE: a larger second element count grows the grid",
             {{72, "2"}, {73, "1"}, {73, "3"}, {11, "1"}, {11, "2"}, {74, "0"}, {74, "0"}, {74, "1"}, {41, "8"}},
             [](DxfEntityMline& m) {
                 ASSERT_EQ(m.styleElementCount, 3);
                 // The row length changes from 1 to 3, so the position must be worked out from the
                 // new count. Vertex 1 starts at cell 3, and its third 74 is cell 1 * 3 + 2 = 5,
                 // the last of six.
                 EXPECT_EQ(m.elementParameters[5].parameters[0], 8.0);
             })});
}

// Values arrive before a count, after the array is full, or after a count of 0. The kept entries
// must show no effect: a value without a place is dropped, not put into the nearest entry.
TEST(DxfEntities, ValuesOutsideTheirArrayStoreNothing) {
    RunCases(
        {Make<DxfEntitySpline>("SPLINE",
                               {{20, "9"},
                                {41, "9"},
                                {21, "9"},
                                {40, "9"},
                                {10, "9"},
                                {11, "9"},
                                {72, "1"},
                                {40, "1"},
                                {40, "2"},
                                {73, "1"},
                                {30, "9"},
                                {10, "1"},
                                {10, "2"},
                                {20, "3"},
                                {41, "4"},
                                {73, "0"},
                                {10, "5"}},
                               [](DxfEntitySpline& s) {
                                   // The second 40 finds one of one knots filled. It must neither
                                   // be written past the end nor replace the 1.
                                   EXPECT_EQ(s.knots[0], 1.0);
                                   EXPECT_EQ(s.controlPointCount, 0);
                                   // The 10 after the count of 0 must not bring the array back.
                                   // The early 10, 20 and 41 came before a count and have no point
                                   // to belong to.
                                   EXPECT_EQ(s.controlPoints, nullptr);
                                   // An 11 and a 21 were read, but no 74, so no array exists.
                                   // Values do not allocate; that is left to the counts.
                                   EXPECT_EQ(s.fitPoints, nullptr);
                               }),
         Make<DxfEntityLWpolyline>("LWPOLYLINE",
                                   {{20, "9"},
                                    {42, "9"},
                                    {90, "1"},
                                    {20, "9"},
                                    {40, "9"},
                                    {10, "1"},
                                    {10, "2"},
                                    {20, "3"},
                                    {41, "4"},
                                    {42, "5"}},
                                   [](DxfEntityLWpolyline& l) {
                                       // The 20 of 9 comes after the count but before the first
                                       // 10, so no vertex is open yet. The second 10 is one too
                                       // many, and the 20 of 3 after it belongs to that dropped
                                       // vertex. Keeping the position at the last valid vertex
                                       // would give (1, 3) here.
                                       EXPECT_EQ(l.vertices[0], OCPoint2D(1, 0));
                                       EXPECT_EQ(l.startWidths[0], 0.0);
                                       // The 41 and 42 follow the surplus vertex and are dropped
                                       // with it, and the early 40 and 42 had no open vertex. The
                                       // one real vertex keeps its zeros.
                                       EXPECT_EQ(l.endWidths[0], 0.0);
                                       EXPECT_EQ(l.bulges[0], 0.0);
                                   }),
         Make<DxfEntityMline>("MLINE", {{21, "9"}, {41, "9"}, {74, "3"}, {72, "1"}, {73, "1"}, {12, "9"}, {74, "2"},
                                        {11, "1"}, {41, "9"}, {42, "9"}, {74, "1"}, {41, "2"}, {41, "3"}, {42, "4"},
                                        {74, "5"}, {75, "5"}, {11, "6"}, {21, "7"}, {13, "8"}, {74, "1"}},
                              [](DxfEntityMline& m) {
                                  EXPECT_EQ(m.vertices[0], OCPoint3D(1, 0, 0));
                                  // The 12 arrives after both counts but before an 11 has opened a
                                  // vertex, so writing it would mean an index of -1 or a wrong
                                  // vertex 0.
                                  EXPECT_EQ(m.segmentDirections[0], OCPoint3D(0, 0, 0));
                                  // The 13 follows a second 11 when there is room for one vertex.
                                  // It goes the way of that vertex and does not fall back to
                                  // vertex 0.
                                  EXPECT_EQ(m.miterDirections[0], OCPoint3D(0, 0, 0));
                                  const DxfMlineElement& e = m.elementParameters[0];
                                  // Five other 74 or 75 counts surround the one that fits: before
                                  // the counts, before the first vertex, for a second element, and
                                  // after the surplus vertex. None may resize this cell, so its
                                  // count stays 1.
                                  ASSERT_EQ(e.parameterCount, 1);
                                  EXPECT_EQ(e.parameters[0], 2.0);
                                  // The read position stops at the count. The 41 of 3 is dropped,
                                  // and the position does not move on past the end of the list.
                                  EXPECT_EQ(e.parametersRead, 1);
                                  // The 75 of 5 comes after a 74 for an element that does not
                                  // exist, so it must not give fill parameters to element 0. The
                                  // 42 of 4 before it had no fill list to go into.
                                  EXPECT_EQ(e.fillParameterCount, 0);
                                  // The total for the whole record counts what is really stored.
                                  // If dropped counts were added to it, a later valid 74 could be
                                  // refused although there is room.
                                  EXPECT_EQ(m.parametersHeld, 1);
                              })});
}

}  // namespace
