// Entity records fed the pairs of real entities of the corpus, text and
// binary files, and their fields checked against what the files hold
// (the values as an independent reader, ezdxf, reports them).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dxf_entity.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_file.h"
#include "entity_test_cases.h"

namespace {

using namespace pemdra_test;

// Expected values in the cases below belong to particular entities of these three files, two
// binary and one text, so an edited or regenerated drawing needs its numbers taken again.
const char* const Binary2000 = "dxf/binary/example_2000.dxfb";
const char* const BinaryR12 = "dxf/binary/ezdxf_bin_r12_entities-3d.dxf";
const char* const TextR12 = "dxf/r12/example_r12.dxf";

// Each case gives a file, an entity type name, a handle in hexadecimal digits and a check that
// receives the filled record. The template argument must be the record type that suits the type
// name, since the check reads its fields directly.
TEST(DxfEntityCorpus, LinesPointsFacesTracesAndRays) {
    RunCorpus({
        Entity<DxfEntityLine>(TextR12, "LINE", "16EF",
                              [](DxfEntityLine& l) {
                                  // Handles are hexadecimal text in a DXF file and integers in the
                                  // record: "16EF" becomes 0x16EF, which is 5871.
                                  EXPECT_EQ(l.handle, 0x16EFu);
                                  EXPECT_STREQ(l.layer, "TAVOLO_3");
                                  // Colour 256 is the DXF value for BYLAYER, and 0, expected of
                                  // the next line and of the SOLID, is BYBLOCK. Neither is an
                                  // index into the palette.
                                  EXPECT_EQ(l.color, 256);
                                  EXPECT_EQ(l.start, OCPoint3D(4235.4067607968472657, 14168.8372068135704467, 0));
                                  // EXPECT_EQ on doubles is exact. Doubles between 4 and 8 lie
                                  // about 8.9e-16 apart, so this value is two steps above 4, and a
                                  // parser that lost the last digits of the text would fail here.
                                  EXPECT_EQ(l.end.z, 4.0000000000000018);
                                  EXPECT_EQ(l.extrusion, OCPoint3D(-0.2893438617596663, 0.9572252241045486, 0));
                              }),
        Entity<DxfEntityLine>(TextR12, "LINE", "4F4",
                              [](DxfEntityLine& l) {
                                  EXPECT_STREQ(l.linetype, "BYBLOCK");
                                  EXPECT_EQ(l.color, 0);
                                  // One double step below 571.5, where the step is about 1.1e-13.
                                  // The value must arrive as written, not tidied to the nearby
                                  // round number.
                                  EXPECT_EQ(l.end.x, 571.4999999999998863);
                              }),
        Entity<DxfEntityXline>(Binary2000, "XLINE", "8C",
                               [](DxfEntityXline& x) {
                                   EXPECT_EQ(x.ownerHandle, 0x1Fu);
                                   EXPECT_STREQ(x.layer, "Tavolo 2");
                                   EXPECT_EQ(x.basePoint, OCPoint3D(207.64850425145733, 690.2639886533395, 0));
                                   // The direction is a vector, not a second point on the line.
                                   // Its length is 1, as 0.2003 + 0.7997 shows, and the same holds
                                   // for the RAY below.
                                   EXPECT_EQ(x.direction, OCPoint3D(0.4474991275049089, -0.8942843680185545, 0));
                               }),
        Entity<DxfEntityRay>(Binary2000, "RAY", "1A9",
                             [](DxfEntityRay& r) {
                                 EXPECT_EQ(r.basePoint, OCPoint3D(11211.62993268471, 5441.20424009553, 0));
                                 EXPECT_EQ(r.direction, OCPoint3D(0.8208410212999243, 0.5711567365892636, 0));
                             }),
        Entity<DxfEntity3Dface>(Binary2000, "3DFACE", "2D6",
                                [](DxfEntity3Dface& f) {
                                    EXPECT_STREQ(f.layer, "0");
                                    // Checking the first and the last corner shows that the corner
                                    // pairs go to separate fields in their order, without listing
                                    // all four.
                                    EXPECT_EQ(f.corner1, OCPoint3D(-2199.208270715069, 10997.25178700468, 0));
                                    EXPECT_EQ(f.corner4, OCPoint3D(-1359.800396966195, 10344.68927305872, 0));
                                    EXPECT_EQ(f.edgeFlags, 0);
                                }),
        Entity<DxfEntitySolid>(Binary2000, "SOLID", "386",
                               [](DxfEntitySolid& s) {
                                   EXPECT_EQ(s.color, 0);
                                   EXPECT_EQ(s.corner2, OCPoint3D(623.6623947804059, 10028.53490759822, 0));
                                   EXPECT_EQ(s.corner4, OCPoint3D(622.564934069494, 10026.25035269647, 0));
                               }),
        Entity<DxfEntityPoint>(Binary2000, "POINT", "1BC",
                               [](DxfEntityPoint& p) {
                                   EXPECT_EQ(p.ownerHandle, 0x1B8u);
                                   EXPECT_EQ(p.location, OCPoint3D(-72.12776981049683, -10.06474101899221, 0));
                               }),
        Entity<DxfEntityTrace>(BinaryR12, "TRACE", "",
                               [](DxfEntityTrace& t) {
                                   // The coordinates carry six decimals, as 0.929289 = 1 -
                                   // 0.070711 does, so the literals are written with the same
                                   // rounding and not as expressions with a square root.
                                   EXPECT_EQ(t.corner1, OCPoint3D(0.929289, 5.070711, 2.0));
                                   EXPECT_EQ(t.corner4, OCPoint3D(2.070711, 5.929289, 2.0));
                               }),
    });
}

TEST(DxfEntityCorpus, ArcsCirclesEllipsesAndSplines) {
    RunCorpus({
        Entity<DxfEntityArc>(Binary2000, "ARC", "3AB",
                             [](DxfEntityArc& a) {
                                 EXPECT_EQ(a.center, OCPoint3D(5929.403601723592, 3203.8072831619124, 0));
                                 EXPECT_EQ(a.radius, 391.2614390878535);
                                 // The file holds degrees and the record radians: 237.0718 degrees
                                 // becomes about 4.1377. The conversion rounds, so this comparison
                                 // allows the few last-place steps of EXPECT_DOUBLE_EQ, while the
                                 // radius, which is not converted, must match exactly.
                                 EXPECT_DOUBLE_EQ(a.startAngle, 237.07177833179486 * std::numbers::pi / 180);
                                 // The end angle is smaller than the start because the arc runs
                                 // counterclockwise through 0 degrees, a sweep of 66.40 - 237.07 +
                                 // 360 = 189.33 degrees. The field keeps the stored angle, with no
                                 // full turn added, so code that computes a sweep must allow for
                                 // this.
                                 EXPECT_DOUBLE_EQ(a.endAngle, 66.39866519327494 * std::numbers::pi / 180);
                             }),
        Entity<DxfEntityArc>(TextR12, "ARC", "3AF",
                             [](DxfEntityArc& a) {
                                 // EXPECT_STREQ is case-sensitive, so names must keep the spelling
                                 // of the file.
                                 EXPECT_STREQ(a.linetype, "CONTINUOUS");
                                 EXPECT_EQ(a.radius, 2.3333333333321198);
                             }),
        Entity<DxfEntityCircle>(Binary2000, "CIRCLE", "1BB",
                                [](DxfEntityCircle& c) {
                                    EXPECT_EQ(c.center, OCPoint3D(0, 0, 0));
                                    EXPECT_EQ(c.radius, 130.04900460787582);
                                }),
        Entity<DxfEntityEllipse>(Binary2000, "ELLIPSE", "170",
                                 [](DxfEntityEllipse& e) {
                                     EXPECT_EQ(e.center, OCPoint3D(3532.1668210255702, 2904.260916516109, 0));
                                     // The major axis is a vector from the centre, not a point in
                                     // the drawing. Its length is about 1271.66, and with the
                                     // ratio 0.5120 the minor half-axis comes to about 651.13.
                                     EXPECT_EQ(e.majorAxis, OCPoint3D(-1220.865643219909, 355.8017603696389, 0));
                                     // One double step below 1. The extrusion must be kept as
                                     // stored, neither normalized nor replaced by the usual 0, 0,
                                     // 1.
                                     EXPECT_EQ(e.extrusion.z, 0.9999999999999999);
                                     EXPECT_EQ(e.ratio, 0.5120328285529597);
                                     EXPECT_EQ(e.startParameter, 0.0);
                                     // Ellipse parameters are radians in the file already, so they
                                     // are compared exactly and must not go through the degree
                                     // conversion of the arcs. This one is a double step short of
                                     // two pi, so a test for a full ellipse needs a tolerance.
                                     EXPECT_EQ(e.endParameter, 6.283185307179585);
                                 }),
        Entity<DxfEntitySpline>(Binary2000, "SPLINE", "16E",
                                [](DxfEntitySpline& s) {
                                    // 1064 is 1024 + 32 + 8. Bit 8 marks a planar spline, and the
                                    // higher bits must survive too, so the field cannot be
                                    // narrowed to a byte.
                                    EXPECT_EQ(s.flags, 1064);
                                    EXPECT_EQ(s.degree, 3);
                                    EXPECT_EQ(s.knotTolerance, 1e-09);
                                    EXPECT_EQ(s.startTangent, OCPoint3D(-0.8122360233169471, -0.5833289315868635, 0));
                                    // The counts use ASSERT because the lines after them index the
                                    // arrays; a failure leaves the check before an element is
                                    // read. The numbers agree with each other: 8 control points +
                                    // degree 3 + 1 = 12 knots.
                                    ASSERT_EQ(s.knotCount, 12);
                                    // After reading, the index rests on the last knot stored, 11
                                    // for 12 knots, not one past it. The LWPOLYLINE's vertexIndex
                                    // behaves alike.
                                    ASSERT_EQ(s.knotIndex, 11);
                                    // The first and last knots repeat four times, degree + 1, so
                                    // the curve starts and ends on its outer control points. The
                                    // six distinct values match the six fit points: 435.93 is the
                                    // distance from the first control point to fitPoints[1].
                                    const double knots[] = {0.0,
                                                            0.0,
                                                            0.0,
                                                            0.0,
                                                            435.928496059232,
                                                            936.0853402063392,
                                                            1812.54329403786,
                                                            2010.5939618619584,
                                                            2443.3981570053584,
                                                            2443.3981570053584,
                                                            2443.3981570053584,
                                                            2443.3981570053584};
                                    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.knots[i], knots[i]) << i;
                                    ASSERT_EQ(s.controlPointCount, 8);
                                    EXPECT_EQ(s.controlPoints[0],
                                              OCPoint3D(-1160.7082894949901, 1466.2995980182502, 0));
                                    EXPECT_EQ(s.controlPoints[7], OCPoint3D(-1449.606128933269, 1436.943592467027, 0));
                                    // With all weights equal to 1 the curve is an ordinary
                                    // B-spline, in keeping with the rational bit, 4, being clear
                                    // in the flags.
                                    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.weights[i], 1.0);
                                    ASSERT_EQ(s.fitPointCount, 6);
                                    EXPECT_EQ(s.fitPoints[1], OCPoint3D(-803.2584206390579, 1216.773557430618, 0));
                                    // Same point as controlPoints[7], as expected where the curve
                                    // ends on its last control point.
                                    EXPECT_EQ(s.fitPoints[5], OCPoint3D(-1449.606128933269, 1436.943592467027, 0));
                                }),
    });
}

TEST(DxfEntityCorpus, PolylinesVerticesAndMultilines) {
    RunCorpus({
        Entity<DxfEntityLWpolyline>(Binary2000, "LWPOLYLINE", "75B",
                                    [](DxfEntityLWpolyline& l) {
                                        // A long vertex list, checked at both ends, shows that no
                                        // vertex is dropped or shifted and that the bulges stay in
                                        // step with the vertices.
                                        ASSERT_EQ(l.vertexCount, 3635);
                                        EXPECT_EQ(l.vertexIndex, 3634);
                                        // Bit 1 closes the polyline, so the last vertex also
                                        // begins a segment, back to vertex 0.
                                        EXPECT_EQ(l.flags, 1);
                                        EXPECT_EQ(l.constantWidth, 0.0);
                                        EXPECT_EQ(l.vertices[0], OCPoint2D(-2450.873329533017, 2719.899757023414));
                                        EXPECT_EQ(l.vertices[3634], OCPoint2D(-2450.873329533017, 2720.4127521178243));
                                        EXPECT_EQ(l.bulges[0], 0.52056705);
                                        // This bulge belongs to the closing segment. A bulge is
                                        // the tangent of a quarter of the arc's angle: 0.52056705
                                        // is tan 27.5 degrees, hence an arc of 110 degrees,
                                        // counterclockwise because it is positive.
                                        EXPECT_EQ(l.bulges[3634], 0.52056705);
                                    }),
        Entity<DxfEntityPolyline>(Binary2000, "POLYLINE", "41A",
                                  [](DxfEntityPolyline& p) {
                                      EXPECT_EQ(p.ownerHandle, 0x1Fu);  // the later of its two 330 pairs
                                      EXPECT_EQ(p.verticesFollow, 1);
                                      // 9 is 8 + 1, a 3D polyline that is closed. Its points are
                                      // not in this record but in the VERTEX entities that follow.
                                      EXPECT_EQ(p.flags, 9);
                                  }),
        Entity<DxfEntityVertex>(Binary2000, "VERTEX", "41C",
                                [](DxfEntityVertex& v) {
                                    // The owner is the POLYLINE of the case above, 41A, and flag
                                    // 32 marks a vertex of a 3D polyline, matching that entity's
                                    // bit 8.
                                    EXPECT_EQ(v.ownerHandle, 0x41Au);
                                    EXPECT_EQ(v.location, OCPoint3D(1945.9316847777081, 4029.762227574174, 0));
                                    EXPECT_EQ(v.flags, 32);
                                }),
        Entity<DxfEntityMline>(Binary2000, "MLINE", "75C",
                               [](DxfEntityMline& m) {
                                   EXPECT_STREQ(m.styleName, "STANDARD");
                                   EXPECT_EQ(m.styleHandle, 0x18u);
                                   EXPECT_EQ(m.scale, 20.0);
                                   // 3 is 1 + 2: the multiline has vertices and is closed.
                                   EXPECT_EQ(m.flags, 3);
                                   ASSERT_EQ(m.vertexCount, 4);
                                   ASSERT_EQ(m.styleElementCount, 2);
                                   EXPECT_EQ(m.startPoint, OCPoint3D(3467.902645866067, 1494.5445565005568, 0));
                                   EXPECT_EQ(m.vertices[1], OCPoint3D(3975.2262527289863, 1705.812677849884, 0));
                                   // Segment directions are unit vectors: from the start point to
                                   // vertices[1] is 507.32 in x over a length of 549.56, which
                                   // gives 0.92315.
                                   EXPECT_EQ(m.segmentDirections[0].x, 0.9231523066545972);
                                   EXPECT_EQ(m.miterDirections[3].y, -0.999654417879039);
                                   // One value for each vertex, for the second style element. They
                                   // differ from corner to corner because they are measured along
                                   // the miter, which grows longer as the corner gets sharper.
                                   const double second[] = {-35.955477624986116, -22.40270427876471, -33.65471734496259,
                                                            -27.561850425516162};
                                   for (int v = 0; v < 4; ++v) {
                                       // The element parameters form one flat array, vertex by
                                       // vertex, with styleElementCount entries for each. With two
                                       // elements, vertex 2 has entries 4 and 5; the factor 2 here
                                       // relies on the assertion above.
                                       const DxfMlineElement& first = m.elementParameters[2 * v];
                                       const DxfMlineElement& next = m.elementParameters[2 * v + 1];
                                       ASSERT_EQ(first.parameterCount, 2);
                                       ASSERT_EQ(next.parameterCount, 2);
                                       EXPECT_EQ(first.parameters[0], 0.0);
                                       EXPECT_EQ(next.parameters[0], second[v]) << v;
                                       // The count of parameters read must reach the announced
                                       // parameterCount, so a list cut short would show here.
                                       EXPECT_EQ(next.parametersRead, 2);
                                       EXPECT_EQ(next.fillParameterCount, 0);
                                   }
                               }),
    });
}

TEST(DxfEntityCorpus, TextsAttributesAndShapes) {
    RunCorpus({
        Entity<DxfEntityText>(Binary2000, "TEXT", "17B",
                              [](DxfEntityText& t) {
                                  EXPECT_STREQ(t.text, "teksto simpla");
                                  EXPECT_STREQ(t.styleName, "STANDARD");
                                  EXPECT_EQ(t.height, 100.0);
                                  EXPECT_EQ(t.alignPoint1, OCPoint3D(5881.252623040075, 1296.9046997276241, 0));
                              }),
        Entity<DxfEntityText>(TextR12, "TEXT", "1739",
                              [](DxfEntityText& t) {
                                  EXPECT_STREQ(t.text, "4630,52");
                                  // 90 degrees in the file, radians in the record, as with the arc
                                  // angles; the rotations of the ATTRIB and the SHAPE follow the
                                  // same rule.
                                  EXPECT_DOUBLE_EQ(t.rotation, std::numbers::pi / 2);
                                  EXPECT_EQ(t.alignPoint1.x, 4819.7240713334358588);
                              }),
        Entity<DxfEntityText>(BinaryR12, "TEXT", "",
                              [](DxfEntityText& t) {
                                  EXPECT_STREQ(t.text, "FOO");
                                  // Justification 3 is "aligned": the text is fitted between both
                                  // alignment points, so the second point matters here and must be
                                  // read along with the first.
                                  EXPECT_EQ(t.horizontalJustification, 3);
                                  EXPECT_EQ(t.alignPoint2, OCPoint3D(3, 4, 2));
                              }),
        Entity<DxfEntityMtext>(Binary2000, "MTEXT", "388",
                               [](DxfEntityMtext& m) {
                                   EXPECT_STREQ(m.text, "1504,68");
                                   EXPECT_EQ(m.height, 2.5);
                                   // Attachment point 5 is middle centre, so the insertion point
                                   // of this text is its middle and not a corner.
                                   EXPECT_EQ(m.attachmentPoint, 5);
                                   // The text's direction is given as a vector, not an angle: this
                                   // one has length 1 and points about 73.8 degrees from the x
                                   // axis.
                                   EXPECT_EQ(m.xAxisDirection, OCPoint3D(0.2789324992683449, 0.9603107105785684, 0));
                                   EXPECT_EQ(m.lineSpacingFactor, 1.0);  // not the 1040 of its extended data
                               }),
        Entity<DxfEntityAttdef>(Binary2000, "ATTDEF", "18F",
                                [](DxfEntityAttdef& a) {
                                    // Default value, prompt and tag are three strings of one
                                    // entity; checking them all shows that none lands in another's
                                    // field.
                                    EXPECT_STREQ(a.defaultValue, "valoro");
                                    EXPECT_STREQ(a.prompt, "invitilo");
                                    EXPECT_STREQ(a.tag, "ETIKEDO");
                                    EXPECT_EQ(a.alignPoint1, OCPoint3D(-289.217687375749, -218.05456076047267, 0));
                                }),
        Entity<DxfEntityAttrib>(Binary2000, "ATTRIB", "192",
                                [](DxfEntityAttrib& a) {
                                    EXPECT_STREQ(a.value, "valoro de la teksto en bloko");
                                    // The tag equals that of the ATTDEF above while the value
                                    // differs: an attribute carries its own text and shares only
                                    // the tag with its definition.
                                    EXPECT_STREQ(a.tag, "ETIKEDO");
                                    EXPECT_EQ(a.ownerHandle, 0x190u);
                                }),
        Entity<DxfEntityAttrib>(BinaryR12, "ATTRIB", "",
                                [](DxfEntityAttrib& a) {
                                    EXPECT_STREQ(a.tag, "ATTR2");
                                    EXPECT_DOUBLE_EQ(a.rotation, std::numbers::pi / 2);
                                    EXPECT_EQ(a.height, 0.1);
                                }),
        Entity<DxfEntityShape>(BinaryR12, "SHAPE", "",
                               [](DxfEntityShape& s) {
                                   EXPECT_STREQ(s.shapeName, "DIODE");
                                   EXPECT_EQ(s.insertionPoint, OCPoint3D(6, 6, 0));
                                   EXPECT_EQ(s.size, 1.0);
                                   // 30 degrees in radians. Multiplying by pi / 180 and dividing
                                   // pi by 6 may round differently, hence the tolerant comparison.
                                   EXPECT_DOUBLE_EQ(s.rotation, std::numbers::pi / 6);
                               }),
    });
}

}  // namespace
