// The records that hold lists, sub-records or data of their own, read
// from hand-made pairs: each record's own codes and defaults, the BLOCK
// writer byte for byte, the style overrides of the
// annotation records, the routing of a hatch's flat stream into its
// sub-records, the viewport's extended data and frozen layers, and every
// count from the file: refused before anything is allocated when it is
// negative or beyond what a record may hold, an array always as long as
// its count, nothing stored outside it.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "dxf_entity_block.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_hatch.h"
#include "dxf_entity_viewport.h"
#include "entity_test_cases.h"

namespace {

using namespace pemdra_test;

// One degree in radians. The file gives angles in degrees and the records hold them in radians, so
// a code fed as 15 is compared with 15 * Degree.
constexpr double Degree = std::numbers::pi / 180;

// The cases feed pairs to a fresh record and check its fields; the two records at the end are read
// and then written again, which also pins the order and the number format of the output.
TEST(DxfCompoundEntities, BlocksAndInserts) {
    RunCases(
        {Make<DxfEntityBlock>("BLOCK keeps both names", {{2, "A"}, {3, "B"}, {1, "x.dwg"}, {4, "d"}, {70, "4"}},
                              [](DxfEntityBlock& b) {
                                  EXPECT_STREQ(b.name, "A");
                                  EXPECT_STREQ(b.name2, "B");
                                  EXPECT_STREQ(b.xrefPath, "x.dwg");
                                  EXPECT_STREQ(b.description, "d");
                                  EXPECT_EQ(b.flags, 4);
                                  EXPECT_EQ(b.entities.growBy, 100);
                                  // Its entities are its own, deleted with it.
                                  for (int i = 0; i < 2; ++i) b.entities.AddTail(new DxfEntityBlock);
                              }),
         Make<DxfEntityInsert>("INSERT without scale or grid", {{2, "B"}, {50, "30"}, {66, "1"}},
                               [](DxfEntityInsert& i) {
                                   // Codes 41, 42 and 43 are absent here, so each factor must keep
                                   // its default of 1; a default of 0 would shrink the block to a
                                   // point. The grid counts start at 1 for the same reason: one
                                   // row and one column is the plain, single insert.
                                   EXPECT_EQ(i.scale, OCPoint3D(1, 1, 1));
                                   EXPECT_EQ(i.columnCount, 1);
                                   EXPECT_EQ(i.rowCount, 1);
                                   EXPECT_DOUBLE_EQ(i.rotation, std::numbers::pi / 6);
                                   EXPECT_EQ(i.attributesFollow, 1);
                                   // The block name alone resolves nothing: reading code 2 leaves
                                   // the pointer null.
                                   EXPECT_EQ(i.block, nullptr);
                                   // Handed over and not deleted by the test, so the insert has to
                                   // release its attributes as the block does its entities.
                                   i.attributes.AddTail(new DxfEntityInsert);
                               }),
         Make<DxfEntityInsert>("INSERT grid", {{41, "2"}, {43, "4"}, {44, "1.5"}, {45, "2.5"}, {70, "3"}, {71, "2"}},
                               [](DxfEntityInsert& i) {
                                   // The three factors are independent: 41 gives x = 2 and 43
                                   // gives z = 4, while y keeps its 1 because no 42 was fed. One
                                   // factor is not copied to the others.
                                   EXPECT_EQ(i.scale, OCPoint3D(2, 1, 4));
                                   EXPECT_EQ(i.columnSpacing, 1.5);
                                   EXPECT_EQ(i.rowSpacing, 2.5);
                                   EXPECT_EQ(i.columnCount, 3);
                                   EXPECT_EQ(i.rowCount, 2);
                               })});

    DxfEntityBlock block;
    // The pairs are fed in another order than they are written: 3 comes in before 70 and goes out
    // after the base point. Code 20 and code 1 are left out on purpose. The writer still gives
    // both, as 0.00 and as an empty text, so the output has the same set of pairs whatever the
    // input held.
    FeedEntity(block, {{5, "1f"}, {8, "L"}, {2, "Door"}, {3, "Door"}, {70, "2"}, {10, "1"}, {30, "-2"}, {4, "x"}});
    EXPECT_EQ(WrittenEntity(block, 2), TextPairs(Concat(Head("BLOCK"), {{100, "AcDbBlockBegin"},
                                                                        {2, "Door"},
                                                                        {70, "2"},
                                                                        {10, "1.00"},
                                                                        {20, "0.00"},
                                                                        {30, "-2.00"},
                                                                        {3, "Door"},
                                                                        {1, ""},
                                                                        {4, "x"}})));
    DxfEntityInsert insert;  // the common pairs only
    FeedEntity(insert, {{5, "1f"}, {8, "L"}, {2, "Door"}});
    // The name fed with code 2 is read but does not come out again, so the expected text is the
    // common head alone.
    EXPECT_EQ(WrittenEntity(insert, 2), TextPairs(Head("INSERT")));
}

// Turns a list of overrides into one text such as "(40,1040,2.5)(77,1070,1)": variable, group code
// of the value, value. A single comparison then covers the number of items, their order and their
// contents. The cast is unchecked, so the list must hold nothing but DxfStyleOverride.
std::string Overrides(const OCObjectList& list) {
    std::string s;
    for (int i = 0; i < list.count; ++i) {
        const auto* item = static_cast<const DxfStyleOverride*>(list.GetAt(i));
        // A value without a buffer prints as nothing; a null pointer must not reach the string's
        // operator.
        s += "(" + std::to_string(item->variableCode) + "," + std::to_string(item->groupCode) + "," +
             (item->value.buffer ? item->value.buffer : "") + ")";
    }
    return s;
}

// Overrides are collected in steps: 1001 "ACAD", then 1000 "DSTYLE", then the opening brace, then
// pairs until the closing brace or the next application. The cases break this sequence at
// different points, and dimension, leader and tolerance must all give the same result.
TEST(DxfCompoundEntities, StyleOverridesOfTheAnnotationRecords) {
    // Inside the braces the pairs go two by two: a 1070 names the variable and the next pair is
    // its value, whatever its code. So 1070 77 followed by 1070 1 is variable 77 with the value 1,
    // not two variables.
    const Pairs group = {{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "40"},
                         {1040, "2.5"},  {1070, "77"},     {1070, "1"}, {1002, "}"}};
    // Another application's data before and after the group: no overrides.
    const Pairs others = {
        {1001, "ACADANNOTATIVE"}, {1000, "AnnotativeData"}, {1002, "{"}, {1070, "1"}, {1070, "1"}, {1002, "}"}};
    // This data has no braces and is made of the same codes as real overrides. Fed after an
    // unclosed group it shows that a new 1001 ends the collecting; otherwise 387 and 388 would
    // turn up as variables.
    const Pairs after = {
        {1001, "ACAD_DSTYLE_DIMRADIAL_EXTENSION"}, {1070, "387"}, {1070, "1"}, {1070, "388"}, {1040, "0.0"}};
    // The "ACAD" data of another kind: braces without "DSTYLE" before them.
    const Pairs mview = {{1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, "16"}, {1040, "3"}, {1002, "}"}};
    const std::string two = "(40,1040,2.5)(77,1070,1)";
    // Dropping the last element of the group takes away its closing brace. What was complete by
    // then is kept, since each override is stored as soon as its value arrives. In the last case
    // variable 5 meets the brace where its value should be, so it makes no override and the brace
    // still closes the group.
    const struct {
        const char* name;
        Pairs pairs;
        std::string expected;
    } cases[] = {
        {"the group", group, two},
        {"other applications around it", Concat(Concat(others, group), after), two},
        {"ACAD data that is no style", mview, ""},
        {"a group without its closing brace", Pairs(group.begin(), group.end() - 1), two},
        {"an unclosed group, then another application", Concat(Pairs(group.begin(), group.end() - 1), after), two},
        {"an odd variable without a value", Concat(Pairs(group.begin(), group.end() - 1), {{1070, "5"}, {1002, "}"}}),
         two},
    };
    // Makers instead of objects, because the collecting state lives in the record: each of the 18
    // runs, three records by six cases, needs a new one.
    const std::pair<int, std::function<std::unique_ptr<DxfEntity>()>> annotations[] = {
        {DxfEntityTypeDimension, Maker<DxfEntityDimension>()},
        {DxfEntityTypeLeader, Maker<DxfEntityLeader>()},
        {DxfEntityTypeTolerance, Maker<DxfEntityTolerance>()}};
    for (const auto& [type, make] : annotations) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(DxfEntityWrittenName(type)) + ": " + c.name);
            auto entity = make();
            // Every extended-data pair is the record's, taken or dropped.
            EXPECT_EQ(FeedEntity(*entity, c.pairs), int(c.pairs.size()));
            // The lists belong to the three classes and not to their base, hence the cast by type.
            // The last branch takes whatever is neither dimension nor leader, so a fourth record
            // in the table above needs a branch of its own here.
            const OCObjectList& list =
                type == DxfEntityTypeDimension ? static_cast<DxfEntityDimension&>(*entity).overrides
                : type == DxfEntityTypeLeader  ? static_cast<DxfEntityLeader&>(*entity).overrides
                                               : static_cast<DxfEntityTolerance&>(*entity).overrides;
            EXPECT_EQ(Overrides(list), c.expected);
        }
    }

    // A binary file gives numbers without text: the value is formatted.
    DxfEntityDimension dimension;
    // One pair is used again for all the steps, so the loop sets its four fields each time; a
    // field left over from the step before could pass for a value.
    DxfPair pair;
    const struct {
        int code;
        int integer;
        double real;
        const char* text;
    } binary[] = {{1001, 0, 0, "ACAD"}, {1000, 0, 0, "DSTYLE"}, {1002, 0, 0, "{"}, {1070, 40, 0, ""},
                  {1040, 0, 0.1, ""},   {1070, 77, 0, ""},      {1070, -3, 0, ""}, {1070, 3, 0, ""},
                  {1000, 0, 0, ""},     {1002, 0, 0, "}"}};
    for (const auto& b : binary) {
        pair.code = b.code;
        pair.integer = b.integer;
        pair.real = b.real;
        pair.text = b.text;
        // The pairs go straight to the record, with the numbers in their own fields and the text
        // empty. 1040 takes its value from the real and gives "0.1", 1070 from the integer and
        // gives "-3". For 1000 the empty text is itself the value, so variable 3 ends up with
        // nothing after its last comma rather than with a 0.
        dimension.GetEntity(&pair);
    }
    EXPECT_EQ(Overrides(dimension.overrides), "(40,1040,0.1)(77,1070,-3)(3,1000,)");
    // The closing brace has ended the group, so a later 1070 would not be taken for a variable.
    EXPECT_FALSE(dimension.collectingOverrides);
}

TEST(DxfCompoundEntities, DimensionLeaderAndToleranceFields) {
    RunCases({Make<DxfEntityDimension>("DIMENSION",
                                       {{1, "<>"},
                                        {2, "*D1"},
                                        {3, "S"},
                                        {12, "1"},
                                        {16, "2"},
                                        {36, "3"},
                                        {40, "4"},
                                        {50, "30"},
                                        {51, "90"},
                                        {52, "15"},
                                        {53, "180"},
                                        {70, "33"},
                                        {72, "2"}},
                                       [](DxfEntityDimension& d) {
                                           EXPECT_STREQ(d.text, "<>");
                                           EXPECT_STREQ(d.blockName, "*D1");
                                           // Each coordinate has its own code and is stored by
                                           // itself. 12 alone gives (1, 0, 0); 16 and 36 give x =
                                           // 2 and z = 3, and y stays 0 because 26 is absent.
                                           EXPECT_EQ(d.clonePoint, OCPoint3D(1, 0, 0));
                                           EXPECT_EQ(d.arcPoint, OCPoint3D(2, 0, 3));
                                           EXPECT_EQ(d.leaderLength, 4.0);
                                           EXPECT_DOUBLE_EQ(d.rotation, std::numbers::pi / 6);
                                           EXPECT_DOUBLE_EQ(d.horizontalDirection, std::numbers::pi / 2);
                                           EXPECT_DOUBLE_EQ(d.obliqueAngle, 15 * Degree);
                                           EXPECT_DOUBLE_EQ(d.textRotation, std::numbers::pi);
                                           // The type is kept whole, with its flag bits: 33 is 32
                                           // + 1 and is not cut down to the 1.
                                           EXPECT_EQ(d.dimensionType, 33);
                                           // No 71 and no 41 were fed, so these two are the
                                           // defaults, an attachment point of 1 and a spacing
                                           // factor of 1.0. The 2 after them comes from code 72.
                                           EXPECT_EQ(d.attachmentPoint, 1);
                                           EXPECT_EQ(d.lineSpacingFactor, 1.0);
                                           EXPECT_EQ(d.lineSpacingStyle, 2);
                                           EXPECT_EQ(d.overrides.count, 0);
                                           EXPECT_FALSE(d.collectingOverrides);
                                       }),
              Make<DxfEntityLeader>("LEADER of three vertices",
                                    {{3, "S"},
                                     {76, "3"},
                                     {10, "1"},
                                     {20, "2"},
                                     {30, "3"},
                                     {10, "4"},
                                     {20, "5"},
                                     {10, "6"},
                                     {30, "7"},
                                     {340, "2F"},
                                     {212, "1"},
                                     {232, "2"}},
                                    [](DxfEntityLeader& l) {
                                        // Code 76 makes the array, each 10 moves on to the next
                                        // vertex, and 20 and 30 fill the one just opened. A
                                        // coordinate that is missing stays 0: the second vertex
                                        // has no 30 and becomes (4, 5, 0), the third no 20 and
                                        // becomes (6, 0, 7).
                                        ASSERT_EQ(l.vertexCount, 3);
                                        EXPECT_EQ(l.vertices[0], OCPoint3D(1, 2, 3));
                                        EXPECT_EQ(l.vertices[1], OCPoint3D(4, 5, 0));
                                        EXPECT_EQ(l.vertices[2], OCPoint3D(6, 0, 7));
                                        // Handles are hexadecimal text: 2F is 2 * 16 + 15 = 47.
                                        EXPECT_EQ(l.annotationHandle, 47u);
                                        // A default, as no 211 was fed; the same goes for the four
                                        // fields from the arrowhead on. The block offset does come
                                        // from the pairs, with x from 212 and z from 232.
                                        EXPECT_EQ(l.horizontalDirection, OCPoint3D(1, 0, 0));
                                        EXPECT_EQ(l.blockOffset, OCPoint3D(1, 0, 2));
                                        EXPECT_EQ(l.arrowhead, 1);
                                        EXPECT_EQ(l.creationFlag, 3);
                                        EXPECT_EQ(l.hooklineDirection, 1);
                                        EXPECT_EQ(l.hookline, 1);
                                    }),
              Make<DxfEntityLeader>("LEADER: a second count replaces the vertices",
                                    {{76, "1"}, {10, "9"}, {76, "2"}, {10, "1"}, {10, "2"}, {20, "3"}},
                                    [](DxfEntityLeader& l) {
                                        // The new count drops the vertex with x = 9 and starts
                                        // filling from the first slot again. Were the index
                                        // carried over, the 10 with value 1 would land in the
                                        // second slot.
                                        ASSERT_EQ(l.vertexCount, 2);
                                        EXPECT_EQ(l.vertices[0], OCPoint3D(1, 0, 0));
                                        EXPECT_EQ(l.vertices[1], OCPoint3D(2, 3, 0));
                                    }),
              Make<DxfEntityLeader>(
                  "LEADER: vertex codes outside the array store nothing",
                  {{10, "9"}, {76, "2"}, {20, "9"}, {30, "9"}, {10, "1"}, {10, "2"}, {10, "3"}, {20, "4"}, {30, "5"}},
                  [](DxfEntityLeader& l) {
                      ASSERT_EQ(l.vertexCount, 2);
                      // The index stops one past the last slot. The 10 before the count has no
                      // array, the 20 and 30 after it have no open vertex, and the third 10 has no
                      // slot left. Because the index has moved past the end, the 20 and 30 that
                      // follow are dropped as well and do not overwrite vertex 1, which keeps y =
                      // 0 and z = 0.
                      EXPECT_EQ(l.vertexIndex, 2);
                      EXPECT_EQ(l.vertices[0], OCPoint3D(1, 0, 0));
                      EXPECT_EQ(l.vertices[1], OCPoint3D(2, 0, 0));
                  }),
              Make<DxfEntityTolerance>("TOLERANCE", {{1, "{\\Fgdt;j}"}, {3, "S"}, {11, "1"}, {21, "1"}},
                                       [](DxfEntityTolerance& t) {
                                           // The formatting codes stay in the text as they came;
                                           // the doubled backslash is C++ spelling for a single
                                           // one.
                                           EXPECT_STREQ(t.text, "{\\Fgdt;j}");
                                           EXPECT_STREQ(t.styleName, "S");
                                           // The direction is stored as read and not brought to
                                           // length 1.
                                           EXPECT_EQ(t.xAxisDirection, OCPoint3D(1, 1, 0));
                                       })});
}

// Gives the edge as its base class. The caller casts it on to the kind it expects, so the count,
// and the type where it is in doubt, are best asserted before the result is used.
const DxfHatchEdge* Edge(const DxfHatchBoundaryPath& path, int index) {
    return static_cast<const DxfHatchEdge*>(path.edges.GetAt(index));
}

// The same code means different things at different places of a hatch: 10 is the elevation point
// at first, then a vertex or a point of an edge, and a seed point after 98. The record therefore
// keeps track of which part it is reading, and these cases lead it through the changes from one
// part to the next.
TEST(DxfCompoundEntities, HatchRouting) {
    RunCases({Make<DxfEntityHatch>(
                  "solid fill with one polyline path of four vertices",
                  {{10, "0"}, {20, "0"}, {30, "5"}, {2, "SOLID"}, {70, "1"}, {91, "1"}, {92, "2"}, {72, "1"}, {73, "1"},
                   {93, "4"}, {10, "1"}, {20, "2"}, {42, "0.5"},  {10, "3"}, {20, "4"}, {10, "5"}, {20, "6"}, {10, "7"},
                   {20, "8"}, {97, "0"}, {75, "1"}, {76, "1"},    {98, "1"}, {10, "9"}, {20, "10"}},
                  [](DxfEntityHatch& h) {
                      EXPECT_EQ(h.elevationPoint, OCPoint3D(0, 0, 5));
                      EXPECT_EQ(h.solidFill, 1);
                      ASSERT_EQ(h.boundaryPathCount, 1);
                      const DxfHatchBoundaryPath& path = h.boundaryPaths[0];
                      // Bit 2 of code 92 marks a polyline path. It decides how the following codes
                      // are read: 72 is then the bulge flag, 73 the closed flag and 93 the number
                      // of vertices, where an edge path has an edge type, a flag of the edge and
                      // the number of edges.
                      EXPECT_EQ(path.pathType & 2, 2);
                      const DxfHatchPolyline& poly = path.polyline;
                      EXPECT_EQ(poly.hasBulge, 1);
                      EXPECT_EQ(poly.closed, 1);
                      ASSERT_EQ(poly.vertexCount, 4);
                      EXPECT_EQ(poly.vertices[0], OCPoint2D(1, 2));
                      EXPECT_EQ(poly.vertices[3], OCPoint2D(7, 8));
                      // A 42 belongs to the vertex opened last, so the single one, fed after the
                      // first vertex, sets bulge 0. Vertices without a 42 keep a bulge of 0, a
                      // straight segment.
                      EXPECT_EQ(poly.bulges[0], 0.5);
                      EXPECT_EQ(poly.bulges[1], 0.0);
                      EXPECT_EQ(h.hatchStyle, 1);
                      EXPECT_EQ(h.patternType, 1);
                      ASSERT_EQ(h.seedPointCount, 1);
                      EXPECT_EQ(h.seedPoints[0], OCPoint2D(9, 10));
                      // Checked again after all else: the 10 and 20 of four vertices and of a seed
                      // point have passed by, and none of them reached the elevation point.
                      EXPECT_EQ(h.elevationPoint, OCPoint3D(0, 0, 5));
                  }),
              Make<DxfEntityHatch>(
                  "edge path of two lines and an arc, then one of an ellipse and a spline",
                  {{91, "2"},   {92, "1"},  {93, "3"}, {72, "1"},   {10, "0"},   {20, "0"},  {11, "1"}, {21, "0"},
                   {72, "1"},   {10, "1"},  {11, "1"}, {21, "1"},   {72, "2"},   {10, "0"},  {20, "1"}, {40, "1"},
                   {50, "0"},   {51, "90"}, {73, "1"}, {97, "2"},   {330, "A"},  {330, "B"}, {92, "0"}, {93, "2"},
                   {72, "3"},   {10, "5"},  {11, "2"}, {40, "0.5"}, {51, "180"}, {72, "4"},  {94, "3"}, {73, "1"},
                   {95, "4"},   {96, "2"},  {40, "0"}, {40, "0"},   {40, "1"},   {40, "1"},  {10, "1"}, {20, "2"},
                   {42, "0.5"}, {10, "3"},  {20, "4"}, {42, "2"},   {75, "0"}},
                  [](DxfEntityHatch& h) {
                      ASSERT_EQ(h.boundaryPathCount, 2);
                      const DxfHatchBoundaryPath& first = h.boundaryPaths[0];
                      // 93 states how many edges there will be, and the list grows by one with
                      // each 72. The two numbers are kept apart, which is why both are checked.
                      EXPECT_EQ(first.edgeCount, 3);
                      ASSERT_EQ(first.edges.count, 3);
                      const auto* line = static_cast<const DxfHatchEdgeLine*>(Edge(first, 1));
                      // The second line has no 20, so its start is (1, 0). The 10 that opens it
                      // must not touch the end of the line before.
                      EXPECT_EQ(line->start, OCPoint2D(1, 0));
                      EXPECT_EQ(line->end, OCPoint2D(1, 1));
                      ASSERT_EQ(Edge(first, 2)->edgeType, DxfHatchEdgeTypeArc);
                      const auto* arc = static_cast<const DxfHatchEdgeArc*>(Edge(first, 2));
                      EXPECT_EQ(arc->center, OCPoint2D(0, 1));
                      EXPECT_EQ(arc->radius, 1.0);
                      EXPECT_DOUBLE_EQ(arc->endAngle, std::numbers::pi / 2);
                      // In an arc 73 is the direction; in the spline further down it is the
                      // rational flag. The edge that is open decides.
                      EXPECT_EQ(arc->counterClockwise, 1);
                      // Inside a path 97 counts the source handles and each 330 is one of them,
                      // again hexadecimal. Elsewhere in the record a 330 is its owner.
                      ASSERT_EQ(first.sourceCount, 2);
                      EXPECT_EQ(first.sources[0], 0xAu);
                      EXPECT_EQ(first.sources[1], 0xBu);
                      const DxfHatchBoundaryPath& second = h.boundaryPaths[1];
                      // The 92 with value 0 opened the second path. Without bit 2 it is an edge
                      // path like the first, so its 72 creates edges.
                      ASSERT_EQ(second.edges.count, 2);
                      const auto* ellipse = static_cast<const DxfHatchEdgeEllipse*>(Edge(second, 0));
                      EXPECT_EQ(ellipse->edgeType, DxfHatchEdgeTypeEllipse);
                      EXPECT_EQ(ellipse->center, OCPoint2D(5, 0));
                      EXPECT_EQ(ellipse->majorAxis, OCPoint2D(2, 0));
                      // 40 is the ratio of the axes here, but the radius in the arc above and a
                      // knot in the spline below.
                      EXPECT_EQ(ellipse->ratio, 0.5);
                      EXPECT_DOUBLE_EQ(ellipse->endAngle, std::numbers::pi);
                      const auto* spline = static_cast<const DxfHatchEdgeSpline*>(Edge(second, 1));
                      EXPECT_EQ(spline->degree, 3);
                      EXPECT_EQ(spline->rational, 1);
                      // Each 40 fills the next knot, each 10 opens the next control point, and 42
                      // gives the weight of the point opened last. The counts are stored as they
                      // are given and not compared with each other: a true spline of degree 3 with
                      // two control points would have 2 + 3 + 1 = 6 knots, not 4.
                      ASSERT_EQ(spline->knotCount, 4);
                      EXPECT_EQ(spline->knots[3], 1.0);
                      ASSERT_EQ(spline->controlPointCount, 2);
                      EXPECT_EQ(spline->controlPoints[1], OCPoint2D(3, 4));
                      EXPECT_EQ(spline->weights[0], 0.5);
                      EXPECT_EQ(spline->weights[1], 2.0);
                      EXPECT_EQ(second.currentEdge, spline);
                      EXPECT_EQ(h.hatchStyle, 0);
                      // The 75 ended the boundary paths. The last path still points to its last
                      // edge, so it is this flag that sends later pairs back to the hatch.
                      EXPECT_FALSE(h.readingBoundaryPaths);
                  }),
              Make<DxfEntityHatch>("two pattern lines; a dash beyond its count is not stored",
                                   {{78, "2"},
                                    {53, "45"},
                                    {43, "1"},
                                    {44, "2"},
                                    {45, "3"},
                                    {46, "4"},
                                    {79, "1"},
                                    {49, "5"},
                                    {49, "6"},
                                    {53, "90"},
                                    {79, "2"},
                                    {49, "7"},
                                    {49, "-8"},
                                    {53, "30"},
                                    {43, "9"},
                                    {98, "0"},
                                    {10, "1"}},
                                   [](DxfEntityHatch& h) {
                                       ASSERT_EQ(h.patternLineCount, 2);
                                       const DxfHatchPatternLine& first = h.patternLines[0];
                                       EXPECT_DOUBLE_EQ(first.angle, std::numbers::pi / 4);
                                       EXPECT_EQ(first.basePoint, OCPoint2D(1, 2));
                                       EXPECT_EQ(first.offset, OCPoint2D(3, 4));
                                       // A 53 opens a line and 79 sizes its dashes. The first line
                                       // has room for one, so 49 with 5 is stored and 49 with 6 is
                                       // dropped; it neither extends the array nor goes over to
                                       // the next line.
                                       ASSERT_EQ(first.dashCount, 1);
                                       EXPECT_EQ(first.dashes[0], 5.0);
                                       const DxfHatchPatternLine& second = h.patternLines[1];
                                       EXPECT_DOUBLE_EQ(second.angle, std::numbers::pi / 2);
                                       ASSERT_EQ(second.dashCount, 2);
                                       EXPECT_EQ(second.dashes[1], -8.0);
                                       // The 43 with value 9 comes after the third 53, when both
                                       // lines are used up, and must not fall back on the second
                                       // line.
                                       EXPECT_EQ(second.basePoint, OCPoint2D(0, 0));
                                       // The third 53 opens no line: the hatch's own pairs follow.
                                       EXPECT_FALSE(h.readingPatternLines);
                                       EXPECT_EQ(h.seedPointCount, 0);
                                       // After a seed count of 0 the 10 has no slot to go to. It
                                       // is dropped, and does not become the elevation point
                                       // either.
                                       EXPECT_EQ(h.elevationPoint.x, 0.0);
                                   })});
}

TEST(DxfCompoundEntities, HatchSourcesReferringToNothingAreKeptAsData) {
    // The source handles name no entity: zero, the largest handle, and a
    // text that is no number. Kept as numbers; one beyond the path's count
    // is the path's all the same and never becomes the hatch's owner.
    DxfEntityHatch hatch;
    // All eleven pairs count as taken, the surplus handle 2A included. The first 330 comes before
    // any path and is the owner; the four after 97 belong to the path.
    EXPECT_EQ(FeedEntity(hatch, {{330, "1F"},
                                 {91, "1"},
                                 {92, "1"},
                                 {97, "3"},
                                 {330, "0"},
                                 {330, "FFFFFFFF"},
                                 {330, "none"},
                                 {330, "2A"},
                                 {72, "1"},
                                 {10, "1"},
                                 {75, "1"}}),
              11);
    const DxfHatchBoundaryPath& path = hatch.boundaryPaths[0];
    ASSERT_EQ(path.sourceCount, 3);
    EXPECT_EQ(path.sources[0], 0u);
    // The largest handle needs all 32 bits, so the number must be read as unsigned.
    EXPECT_EQ(path.sources[1], 0xFFFFFFFFu);
    EXPECT_EQ(path.sources[2], 0xEu);  // the one hexadecimal digit of "none"
    // The index ends at the count. The fourth handle finds no slot and moves nothing.
    EXPECT_EQ(path.sourceIndex, 3);
    EXPECT_EQ(hatch.ownerHandle, 0x1Fu);
    ASSERT_EQ(path.edges.count, 1);
    // A new edge can still be opened after the source handles, so 97 does not close the path.
    EXPECT_EQ(static_cast<const DxfHatchEdgeLine*>(Edge(path, 0))->start.x, 1.0);
    EXPECT_EQ(hatch.hatchStyle, 1);

    // Without a count the handles have nowhere to go; the pair stays the path's.
    DxfEntityHatch uncounted;
    FeedEntity(uncounted, {{91, "1"}, {92, "1"}, {330, "2A"}});
    EXPECT_EQ(uncounted.boundaryPaths[0].sources, nullptr);
    // The 2A is not taken for the owner, although the path has no array to put it in.
    EXPECT_EQ(uncounted.ownerHandle, 0u);
}

TEST(DxfCompoundEntities, HatchValuesOutsideTheirArraysStoreNothing) {
    RunCases(
        {Make<DxfEntityHatch>("seed points, paths and pattern lines beyond their counts",
                              {{98, "1"}, {20, "9"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"}, {91, "1"}, {92, "2"},
                               {10, "5"}, {93, "1"}, {42, "6"}, {10, "7"}, {10, "8"}, {20, "9"}, {42, "9"}, {92, "2"},
                               {10, "9"}, {78, "1"}, {53, "0"}, {49, "9"}, {53, "0"}, {43, "9"}},
                              [](DxfEntityHatch& h) {
                                  // The 20 before the first 10 has no open point, and the second
                                  // 10 with its 20 has no slot. Only the pair between them is
                                  // stored, as (1, 2).
                                  ASSERT_EQ(h.seedPointCount, 1);
                                  EXPECT_EQ(h.seedPoints[0], OCPoint2D(1, 2));
                                  const DxfHatchPolyline& poly = h.boundaryPaths[0].polyline;
                                  ASSERT_EQ(poly.vertexCount, 1);
                                  // In turn: 10 with 5 comes before the count, 42 with 6 before
                                  // the first vertex, and 10 with 7 is stored. The next 10 is
                                  // beyond the count and takes its 20 and 42 with it, so vertex 0
                                  // keeps y = 0 and a bulge of 0.
                                  EXPECT_EQ(poly.vertices[0], OCPoint2D(7, 0));
                                  EXPECT_EQ(poly.bulges[0], 0.0);
                                  // The second 92 moves the index to 1, which equals the count and
                                  // stands for no path. The 10 after it therefore changes neither
                                  // the first path nor the elevation point. The pattern lines
                                  // below work the same way with the second 53.
                                  EXPECT_EQ(h.boundaryPathIndex, 1);
                                  EXPECT_EQ(h.patternLines[0].dashCount, 0);
                                  EXPECT_EQ(h.patternLines[0].basePoint, OCPoint2D(0, 0));
                                  EXPECT_EQ(h.patternLineIndex, 1);
                                  EXPECT_EQ(h.elevationPoint, OCPoint3D(0, 0, 0));
                              }),
         Make<DxfEntityHatch>("a second count replaces its array",
                              {{98, "1"},
                               {10, "9"},
                               {98, "2"},
                               {10, "1"},
                               {10, "2"},
                               {91, "1"},
                               {92, "0"},
                               {72, "1"},
                               {91, "2"},
                               {92, "0"},
                               {92, "2"},
                               {93, "1"},
                               {10, "3"},
                               {93, "2"},
                               {10, "4"},
                               {10, "5"}},
                              [](DxfEntityHatch& h) {
                                  ASSERT_EQ(h.seedPointCount, 2);
                                  EXPECT_EQ(h.seedPoints[0].x, 1.0);
                                  EXPECT_EQ(h.seedPoints[1].x, 2.0);
                                  ASSERT_EQ(h.boundaryPathCount, 2);
                                  // The first 91 made a path with one line edge. The second
                                  // replaces the whole array, so path 0 is a new one, and its 92
                                  // has no 72 after it.
                                  EXPECT_EQ(h.boundaryPaths[0].edges.count, 0);
                                  const DxfHatchPolyline& poly = h.boundaryPaths[1].polyline;
                                  // The polyline's own count follows the rule too: the vertex with
                                  // x = 3 went with the first 93, and filling starts again at slot
                                  // 0.
                                  ASSERT_EQ(poly.vertexCount, 2);
                                  EXPECT_EQ(poly.vertices[0].x, 4.0);
                                  EXPECT_EQ(poly.vertices[1].x, 5.0);
                              }),
         Make<DxfEntityHatch>("an edge of no known type makes nothing",
                              {{91, "1"}, {92, "0"}, {72, "7"}, {10, "1"}, {72, "0"}}, [](DxfEntityHatch& h) {
                                  EXPECT_EQ(h.boundaryPaths[0].edges.count, 0);
                                  // With no edge open the path has no use for a 10, so the pair
                                  // passes on to the hatch and sets x of the elevation point. The
                                  // type is looked at before anything is added to the list.
                                  EXPECT_EQ(h.boundaryPaths[0].currentEdge, nullptr);
                                  EXPECT_EQ(h.elevationPoint.x, 1.0);
                              })});
}

// The view's data carries no names for its values: the meaning of a pair comes from its place
// after 1001 "ACAD". The record counts its way through them, and the test gives neighbouring items
// different values where it can, so that a shift by one place would show.
TEST(DxfCompoundEntities, ViewportExtendedData) {
    // The fixed items: view mode 0, fast zoom 1, UCS icon 1, snap 0, grid 1,
    // snap style 0, isopair 1, hidden 0.
    const Pairs xdata = {{1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"},   {1070, "16"}, {1010, "1"},  {1020, "2"},
                         {1030, "3"},    {1010, "0"},     {1020, "0"},   {1030, "1"},  {1040, "90"}, {1040, "50"},
                         {1040, "4"},    {1040, "5"},     {1040, "35"},  {1040, "6"},  {1040, "7"},  {1070, "0"},
                         {1070, "100"},  {1070, "1"},     {1070, "1"},   {1070, "0"},  {1070, "1"},  {1070, "0"},
                         {1070, "1"},    {1040, "45"},    {1040, "0.5"}, {1040, "1"},  {1040, "2"},  {1040, "3"},
                         {1040, "4"},    {1040, "5"},     {1070, "0"},   {1002, "{"},  {1003, "A"},  {1003, "B"},
                         {1002, "}"},    {1002, "}"}};
    // Another application's data before the view's is passed over.
    const Pairs other = {{1001, "ACADANNOTATIVE"}, {1000, "AnnotativeData"}, {1070, "1"}};
    DxfEntityViewport viewport;
    // Of the 44 pairs 39 are taken. That is the three plain codes, the 34 steps up to the inner
    // brace and the two layer names; the two closing braces and the three pairs of the other
    // application are not counted.
    EXPECT_EQ(FeedEntity(viewport, Concat(Concat({{40, "10"}, {45, "99"}, {90, "3"}}, other), xdata)),
              int(xdata.size()) + 1);
    // One step for each pair from 1001 up to the inner opening brace, 34 in all. From there on the
    // state stands still while layer names are collected, however many there are.
    EXPECT_EQ(viewport.xdataState, 34);
    // The four items that are not 0, in the order of the data: fast zoom, UCS icon, grid and
    // isopair. The sum is exact, so nothing of the 3 fed with code 90 is left.
    EXPECT_EQ(viewport.statusFlags, 128 + 32 + 512 + 4096);
    EXPECT_EQ(viewport.viewTarget, OCPoint3D(1, 2, 3));
    EXPECT_EQ(viewport.viewDirection, OCPoint3D(0, 0, 1));
    EXPECT_DOUBLE_EQ(viewport.twistAngle, std::numbers::pi / 2);
    EXPECT_EQ(viewport.viewHeight, 50.0);  // the extended data's, after the code's
    EXPECT_EQ(viewport.viewCenter, OCPoint2D(4, 5));
    EXPECT_EQ(viewport.lensLength, 35.0);
    EXPECT_EQ(viewport.frontClip, 6.0);
    EXPECT_EQ(viewport.backClip, 7.0);
    EXPECT_EQ(viewport.circleZoom, 100);
    EXPECT_DOUBLE_EQ(viewport.snapAngle, std::numbers::pi / 4);
    EXPECT_EQ(viewport.snapBase, OCPoint2D(0.5, 1));
    EXPECT_EQ(viewport.snapSpacing, OCPoint2D(2, 3));
    EXPECT_EQ(viewport.gridSpacing, OCPoint2D(4, 5));
    EXPECT_EQ(viewport.width, 10.0);
    ASSERT_EQ(viewport.frozenLayerNameCount, 2);
    EXPECT_STREQ(*viewport.frozenLayerNames[1], "B");

    // The isopair is a number in the data but two bits in the flags: 0 sets both, 1 and 2 one
    // each, and 3, which is no isopair, sets neither.
    const struct {
        int isopair;
        int32_t bits;
    } isopairs[] = {{0, 4096 | 8192}, {1, 4096}, {2, 8192}, {3, 0}};
    for (const auto& c : isopairs) {
        DxfEntityViewport v;
        // The first 24 pairs end with the snap style, so the pair added next is the isopair.
        // Taking one more or one less would test another item.
        Pairs pairs(xdata.begin(), xdata.begin() + 24);
        pairs.push_back({1070, std::to_string(c.isopair)});
        FeedEntity(v, pairs);
        // Masked to the two bits, because the prefix has already set others such as the grid's.
        EXPECT_EQ(v.statusFlags & (4096 | 8192), c.bits) << c.isopair;
    }

    // Without extended data the state stays 0; a pair before 1001 starts nothing.
    DxfEntityViewport plain;
    // The one pair taken is 51, an ordinary code. 1040 and 1070 mean nothing until a 1001 has
    // started the count.
    EXPECT_EQ(FeedEntity(plain, {{1040, "5"}, {51, "90"}, {1070, "1"}}), 1);
    EXPECT_EQ(plain.xdataState, 0);
    EXPECT_DOUBLE_EQ(plain.twistAngle, std::numbers::pi / 2);
    // Names before the frozen-layer list are no frozen layers.
    DxfEntityViewport early;
    FeedEntity(early, {{1001, "ACAD"}, {1003, "X"}});
    EXPECT_EQ(early.frozenLayerNameCount, 0);
}

TEST(DxfCompoundEntities, ViewportFrozenLayerHandlesAndNamesAreCountedApart) {
    // Handles and names interleaved, more of each than the first slots
    // hold: each list keeps its own count, every entry lands in its own
    // array, and the matching pass's count is the handles'.
    Pairs pairs = {{1001, "ACAD"}};
    // Together with the 1001 these make the 34 steps before the frozen layers. The record goes by
    // position here, so plain zeros can stand in for items that are otherwise texts or reals.
    for (int i = 0; i < 33; ++i) pairs.push_back({1070, "0"});
    pairs.push_back({1002, "{"});
    // Gives 40 handles and, after every fourth of them beginning with the first, a name: L0, L4
    // and so on up to L36, ten in all. Both arrays have to grow while the other is being filled.
    for (int i = 0; i < 40; ++i) {
        pairs.push_back({341, std::to_string(100 + i)});
        if (i % 4 == 0) pairs.push_back({1003, "L" + std::to_string(i)});
    }
    DxfEntityViewport viewport;
    FeedEntity(viewport, pairs);
    ASSERT_EQ(viewport.frozenLayerHandleCount, 40);
    ASSERT_EQ(viewport.frozenLayerNameCount, 10);
    // The handles' number, neither that of the names nor the sum of 50. It falls back on the names
    // when there are no handles, as the end of this test shows.
    EXPECT_EQ(viewport.frozenLayerCount, 40);
    EXPECT_GE(viewport.frozenLayerHandleCapacity, 40);
    EXPECT_GE(viewport.frozenLayerNameCapacity, 10);
    // The texts 100 to 139 are decimal in the loop but read as hexadecimal, which skips six values
    // at each new ten. For i = 12 the text is "112", and 0x100 + 12 + 1 * 6 = 0x112.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(viewport.frozenLayerHandles[i], 0x100u + i + (i / 10) * 6) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::string(*viewport.frozenLayerNames[i]), "L" + std::to_string(4 * i));

    // Names alone: the count is theirs.
    DxfEntityViewport names;
    // The first 35 pairs are the 1001, the 33 zeros and the opening brace, so the copy stops just
    // before the first handle.
    Pairs only(pairs.begin(), pairs.begin() + 35);
    only.push_back({1003, "A"});
    only.push_back({1003, "B"});
    FeedEntity(names, only);
    EXPECT_EQ(names.frozenLayerCount, 2);
    EXPECT_EQ(names.frozenLayerHandles, nullptr);
}

TEST(DxfCompoundEntities, AcisImageOleAndProxyData) {
    RunCases({Make<DxfEntityRegion>("ACIS lines and continuations", {{1, "ab  "}, {3, "cd"}, {1, "ef "}, {70, "1"}},
                                    [](DxfEntityRegion& r) {
                                        // Code 1 ends a line and code 3 does not. "ab  " loses its
                                        // trailing blanks and gets a line end, "cd" is added
                                        // without one, and "ef " is trimmed and joins it, which
                                        // makes "cdef" a single line.
                                        EXPECT_STREQ(r.acisData, "ab\ncdef\n");
                                        EXPECT_EQ(r.modelerVersion, 1);
                                    }),
              Make<DxfEntityBody>("BODY", {{1, "x"}}, [](DxfEntityBody& b) { EXPECT_STREQ(b.acisData, "x\n"); }),
              Make<DxfEntityOle2frame>("OLE2FRAME data", {{310, "FF"}, {90, "4"}, {310, "DEADBEEF"}, {310, "01"}},
                                       [](DxfEntityOle2frame& o) {
                                           // The FF comes before the size and has nowhere to go,
                                           // the four bytes of DEADBEEF fill the array, and the 01
                                           // after them is dropped.
                                           ASSERT_EQ(o.dataLength, 4);
                                           EXPECT_EQ(o.dataIndex, 4);
                                           const unsigned char bytes[] = {0xDE, 0xAD, 0xBE, 0xEF};
                                           for (int i = 0; i < 4; ++i) EXPECT_EQ(o.data[i], bytes[i]);
                                           // 310 is also the code of the proxy graphics that an
                                           // entity can carry. Here it is the record's own data,
                                           // even the one fed before the size.
                                           EXPECT_EQ(o.proxyData, nullptr);
                                       }),
              Make<DxfEntityOleframe>("OLEFRAME data", {{70, "1"}, {90, "3"}, {310, "0102"}, {310, "030"}},
                                      [](DxfEntityOleframe& o) {
                                          EXPECT_EQ(o.version, 1);
                                          // Two digits make a byte: "0102" gives two and "030"
                                          // gives 03, which fills the last slot. The single digit
                                          // at the end adds no byte.
                                          ASSERT_EQ(o.dataIndex, 3);
                                          EXPECT_EQ(o.data[2], 0x03);
                                      }),
              Make<DxfEntityAcadProxy>("proxy graphics and entity data",
                                       {{310, "AA"},
                                        {92, "2"},
                                        {310, "0102"},
                                        {93, "1"},
                                        {310, "03"},
                                        {310, "04"},
                                        {330, "1A"},
                                        {340, "2B"},
                                        {95, "7"}},
                                       [](DxfEntityAcadProxy& p) {
                                           // The size read last decides where a 310 goes: after 92
                                           // to the graphics, after 93 to the entity data. AA
                                           // comes before both and 04 is beyond the single byte of
                                           // the second array, so neither is stored.
                                           ASSERT_EQ(p.graphicsSize, 2);
                                           EXPECT_EQ(p.graphicsData[0], 0x01);
                                           EXPECT_EQ(p.graphicsData[1], 0x02);
                                           ASSERT_EQ(p.entityDataSize, 1);
                                           EXPECT_EQ(p.entityData[0], 0x03);
                                           EXPECT_EQ(p.entityDataIndex, 1);
                                           // The proxy graphics of the base record are separate
                                           // from this record's own and stay empty.
                                           EXPECT_EQ(p.proxyDataSize, 0);
                                           // 330 and 340 add to one list in the order they come,
                                           // 1A as 26 and 2B as 43. The 330 is therefore not taken
                                           // for the owner, which stays 0.
                                           ASSERT_EQ(p.objectIdCount, 2);
                                           EXPECT_EQ(p.objectIds[0], 26u);
                                           EXPECT_EQ(p.objectIds[1], 43u);
                                           EXPECT_EQ(p.ownerHandle, 0u);
                                           EXPECT_EQ(p.drawingFormat, 7);
                                       }),
              Make<DxfEntityImage>("IMAGE defaults and clip vertices",
                                   {{24, "9"},
                                    {14, "9"},
                                    {91, "2"},
                                    {24, "9"},
                                    {14, "1"},
                                    {24, "2"},
                                    {14, "3"},
                                    {14, "4"},
                                    {24, "5"},
                                    {13, "640"},
                                    {23, "480"},
                                    {340, "1F"}},
                                   [](DxfEntityImage& i) {
                                       // None of the three was fed, so these are the defaults: the
                                       // middle of the range for brightness and contrast, and no
                                       // fade.
                                       EXPECT_EQ(i.brightness, 50);
                                       EXPECT_EQ(i.contrast, 50);
                                       EXPECT_EQ(i.fade, 0);
                                       ASSERT_EQ(i.clipVertexCount, 2);
                                       // A 14 opens a vertex and a 24 completes it. The pairs
                                       // before the count and the 24 before the first 14 are
                                       // dropped. The second vertex has no 24 and keeps y = 0; the
                                       // third 14 is beyond the count, and its 24 with value 5
                                       // must not end up in the second.
                                       EXPECT_EQ(i.clipVertices[0], OCPoint2D(1, 2));
                                       EXPECT_EQ(i.clipVertices[1], OCPoint2D(3, 0));
                                       EXPECT_EQ(i.imageSize, OCPoint2D(640, 480));
                                       EXPECT_EQ(i.imageDefHandle, 0x1Fu);
                                   })});
}

// What a record holds in its counted arrays, as text.
std::string Held(DxfEntity& e) {
    // The mark after each number tells whether the array exists, "+" for yes and "-" for null. A
    // count that changed without its array, or an array that went while its count stayed, thus
    // changes the text.
    std::string s = "proxy=" + std::to_string(e.proxyDataSize) + (e.proxyData ? "+ " : "- ");
    auto count = [&](const char* name, int32_t n, const void* array) {
        s += std::string(name) + "=" + std::to_string(n) + (array ? "+ " : "- ");
    };
    if (auto* l = dynamic_cast<DxfEntityLeader*>(&e)) {
        count("vertices", l->vertexCount, l->vertices);
        // With the first vertex in the text, an array replaced by a new one of the same length
        // would show too: the leader fed x = 3 prints "vertices=1+ 3.000000".
        if (l->vertexCount > 0) s += std::to_string(l->vertices[0].x) + " ";
    } else if (auto* h = dynamic_cast<DxfEntityHatch*>(&e)) {
        count("lines", h->patternLineCount, h->patternLines);
        for (int i = 0; i < h->patternLineCount; ++i)
            count("dashes", h->patternLines[i].dashCount, h->patternLines[i].dashes);
        count("paths", h->boundaryPathCount, h->boundaryPaths);
        for (int i = 0; i < h->boundaryPathCount; ++i) {
            const DxfHatchBoundaryPath& p = h->boundaryPaths[i];
            count("sources", p.sourceCount, p.sources);
            count("vertices", p.polyline.vertexCount, p.polyline.vertices);
            s += "edges=" + std::to_string(p.edges.count) + " ";
            for (int j = 0; j < p.edges.count; ++j) {
                // Of the edges the spline is the one looked into, for its knots and control
                // points; for the others the cast gives null and the number of edges is enough.
                if (auto* spline = dynamic_cast<const DxfHatchEdgeSpline*>(Edge(p, j))) {
                    count("knots", spline->knotCount, spline->knots);
                    count("control", spline->controlPointCount, spline->controlPoints);
                }
            }
        }
        count("seeds", h->seedPointCount, h->seedPoints);
        // The running total is part of the text, so a refused count must not be charged to the
        // hatch either.
        s += "made=" + std::to_string(h->entriesMade);
    } else if (auto* i = dynamic_cast<DxfEntityImage*>(&e)) {
        count("clip", i->clipVertexCount, i->clipVertices);
    } else if (auto* o = dynamic_cast<DxfEntityOleframe*>(&e)) {
        count("data", o->dataLength, o->data);
    } else if (auto* o2 = dynamic_cast<DxfEntityOle2frame*>(&e)) {
        count("data", o2->dataLength, o2->data);
    } else if (auto* p = dynamic_cast<DxfEntityAcadProxy*>(&e)) {
        count("graphics", p->graphicsSize, p->graphicsData);
        count("entity", p->entityDataSize, p->entityData);
        // These flags decide where the next 310 goes. A refused size must leave them as they were,
        // or data would be sent to the wrong array.
        s += p->readingGraphics ? "g" : "-";
        s += p->readingEntityData ? "e" : "-";
    }
    return s;
}

TEST(DxfCompoundEntities, CountsFromTheFileAreCheckedBeforeAllocating) {
    // One above the limit is the smallest count that must be refused; the lists below add negative
    // numbers and the ends of the 32-bit range. Byte sizes have a limit of their own.
    const std::string tooMany = std::to_string(DxfEntityMaxCount + 1);
    const std::string tooManyBytes = std::to_string(DxfEntityMaxProxyBytes + 1);
    const std::vector<std::string> counts = {"-1", "-2147483648", tooMany, "2147483647"};
    const std::vector<std::string> sizes = {"-1", tooManyBytes, "2147483647"};
    // Opens an edge path with a spline, type 4, because 95 and 96 are counts of the spline and
    // need one to be open.
    const Pairs edgePath = {{91, "1"}, {92, "0"}, {72, "4"}};
    const struct {
        Case record;  // fed first: what the record holds before the bad count
        int code;
        std::vector<std::string> refused;
    } cases[] = {
        {Make<DxfEntityLeader>("LEADER 76", {{76, "1"}, {10, "3"}}, [](DxfEntityLeader&) {}), 76, counts},
        {Make<DxfEntityHatch>("HATCH 78", {{78, "1"}, {53, "0"}, {79, "1"}}, [](DxfEntityHatch&) {}), 78, counts},
        {Make<DxfEntityHatch>("HATCH 79", {{78, "1"}, {53, "0"}, {79, "1"}}, [](DxfEntityHatch&) {}), 79, counts},
        {Make<DxfEntityHatch>("HATCH 91", {{91, "1"}, {92, "2"}, {93, "1"}}, [](DxfEntityHatch&) {}), 91, counts},
        {Make<DxfEntityHatch>("HATCH path 97", {{91, "1"}, {92, "2"}, {97, "1"}}, [](DxfEntityHatch&) {}), 97, counts},
        {Make<DxfEntityHatch>("HATCH polyline 93", {{91, "1"}, {92, "2"}, {93, "1"}}, [](DxfEntityHatch&) {}), 93,
         counts},
        {Make<DxfEntityHatch>("HATCH spline 95", Concat(edgePath, {{95, "1"}}), [](DxfEntityHatch&) {}), 95, counts},
        {Make<DxfEntityHatch>("HATCH spline 96", Concat(edgePath, {{96, "1"}}), [](DxfEntityHatch&) {}), 96, counts},
        {Make<DxfEntityHatch>("HATCH 98", {{98, "1"}, {10, "3"}}, [](DxfEntityHatch&) {}), 98, counts},
        {Make<DxfEntityImage>("IMAGE 91", {{91, "1"}, {14, "3"}}, [](DxfEntityImage&) {}), 91, counts},
        {Make<DxfEntityOleframe>("OLEFRAME 90", {{90, "1"}, {310, "0A"}}, [](DxfEntityOleframe&) {}), 90, sizes},
        {Make<DxfEntityOle2frame>("OLE2FRAME 90", {{90, "1"}, {310, "0A"}}, [](DxfEntityOle2frame&) {}), 90, sizes},
        {Make<DxfEntityAcadProxy>("proxy 92", {{92, "1"}, {310, "0A"}}, [](DxfEntityAcadProxy&) {}), 92, sizes},
        {Make<DxfEntityAcadProxy>("proxy 93", {{93, "1"}, {310, "0A"}}, [](DxfEntityAcadProxy&) {}), 93, sizes},
    };
    for (const auto& c : cases) {
        for (const auto& value : c.refused) {
            SCOPED_TRACE(c.record.name + " = " + value);
            // A new record for each bad value, fed with a good count first. There is then
            // something to lose, and one bad value cannot hide what another does.
            auto entity = c.record.make();
            FeedEntity(*entity, c.record.pairs);
            const std::string before = Held(*entity);
            FeedEntity(*entity, {{c.code, value}});
            // Refused means untouched: the array made before stays with its count. This is the
            // difference from a second count that is valid, which replaces the array.
            EXPECT_EQ(Held(*entity), before);
        }
    }
}

TEST(DxfCompoundEntities, AllTheCountsOfAHatchTogetherMakeNoMoreThanOneMay) {
    // Seed points take all but two entries: one path of one source handle
    // still fits, nothing more does, not even one edge.
    const std::string most = std::to_string(DxfEntityMaxCount - 2);
    DxfEntityHatch hatch;
    // The four pairs taken are 98, 91, 92 and the first 97. Seed points, one path and one source
    // add up to (max - 2) + 1 + 1 = max. The edge would be one more and is refused, and since that
    // ends the path, the last 97 no longer belongs to it.
    EXPECT_EQ(FeedEntity(hatch, {{98, most}, {91, "1"}, {92, "0"}, {97, "1"}, {72, "1"}, {97, "1"}}), 4);
    EXPECT_EQ(hatch.entriesMade, DxfEntityMaxCount);
    EXPECT_EQ(hatch.seedPointCount, DxfEntityMaxCount - 2);
    const DxfHatchBoundaryPath& path = hatch.boundaryPaths[0];
    EXPECT_EQ(path.sourceCount, 1);
    EXPECT_EQ(path.edges.count, 0);
    EXPECT_FALSE(hatch.readingBoundaryPaths);  // the refused edge closed the path

    // Repeated counts are no way around it: each is paid for.
    DxfEntityHatch again;
    Pairs pairs;
    const std::string quarter = std::to_string(DxfEntityMaxCount / 4);
    // Each count replaces the seed points of the one before, but the total does not go down for
    // what is given up. Four quarters use up the limit and the fifth is refused. The exact total
    // below relies on DxfEntityMaxCount being divisible by 4.
    for (int i = 0; i < 5; ++i) pairs.push_back({98, quarter});
    EXPECT_EQ(FeedEntity(again, pairs), 4);
    EXPECT_EQ(again.entriesMade, DxfEntityMaxCount);
}

}  // namespace
