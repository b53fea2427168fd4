// The capture sink's rules, fed directly: arcs as segments, colours through
// the palette, frozen and unknown layers, transforms, texts.
#include <gtest/gtest.h>

#include <cmath>

#include "angles.h"
#include "capture_sink.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "scene_sink.h"
#include "view_document.h"

namespace {

struct SinkFixture : ::testing::Test {
    ViewDocument document{64, 48};
    SceneSink sink{&document};
    AcDbDatabase db;
    AcDbObjectId walls = db.AddLayer("walls", 3), frozen = db.AddLayer("frozen", 1, true);

    SinkFixture() {
        document.layers = new LayerList();
        sink.DefineLayer("walls", 3, walls, 0, 1);
        sink.DefineLayer("frozen", 1, frozen, 1, 1);
        sink.SetLayer(walls);
    }
    Layer& Walls() { return *sink.layers[walls].layer; }
};

TEST_F(SinkFixture, ArcsBecomeThirtyTwoSegmentsATurnPlusOneEitherWayRound) {
    const struct {
        double start, end;
        uint32_t type;
        int edges, vertices;
    } cases[] = {
        {0, 2 * PiDouble, 0, 33, 34},  // a full circle: start and end vertices coincide
        {0, PiDouble / 2, 0, 9, 10},   // a quarter
        {0, PiDouble, 0, 17, 18},      // a half
        {0, PiDouble / 2, 1, 11, 11},  // a sector: the centre and two edges from it
        {0, PiDouble / 2, 2, 10, 10},  // a chord: one more edge
        {0, 0, 0, 1, 2},               // no sweep
        {PiDouble / 2, 0, 0, 9, 10},   // turning the other way
        {0, 1e30, 0, 33, 34},          // more than a turn is at most one
        {0, NAN, 0, 0, 0},             // no number: nothing
    };
    for (const auto& c : cases) {
        Layer& layer = Walls();
        int v0 = layer.vertexCount, e0 = layer.edgeCount;
        AcGeCircArc3d arc(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 2.0, c.start, c.end);
        sink.AddArc(arc, c.type);
        EXPECT_EQ(layer.edgeCount - e0, c.edges) << c.start << " " << c.end << " " << c.type;
        EXPECT_EQ(layer.vertexCount - v0, c.vertices) << c.start << " " << c.end << " " << c.type;
        // Every vertex lies on the circle (or at its centre).
        for (int i = v0; i < layer.vertexCount; ++i) {
            const MeshVertex& v = layer.vertices[i];
            double r = std::hypot(v.x - 1.0, v.y - 2.0);
            EXPECT_TRUE(std::fabs(r - 2.0) < 1e-5 || r < 1e-5) << r;
        }
    }
    // The arc that turns back goes clockwise: nine steps of 10 degrees.
    AcGeCircArc3d back(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0, 0.0, -PiDouble / 2);
    int v0 = Walls().vertexCount;
    sink.AddArc(back, 0);
    const MeshVertex& third = Walls().vertices[v0 + 3];
    EXPECT_NEAR(third.x, std::cos(-PiDouble / 6), 1e-6);
    EXPECT_NEAR(third.y, std::sin(-PiDouble / 6), 1e-6);
}

TEST_F(SinkFixture, ColourIndicesGoThroughThePalette) {
    const struct {
        uint16_t index;
        uint32_t colour;
    } cases[] = {{7, 0xFFFFFF},   {0, 0xFFFFFF},   {1, 0x0000FF},  {256, 0x00FF00},
                 {300, 0x00FF00}, {224, 0x73009C}, {255, 0xFFFFFF}};
    for (const auto& c : cases) {
        sink.SetColorIndex(c.index);
        EXPECT_EQ(sink.Color(), c.colour) << c.index;
    }
    // The palette's hues follow one pattern: the fifth entry of each hue is
    // its first at a darker level (0xFF to 0x9C, the other channels in
    // proportion).
    for (int hue = 10; hue < 250; hue += 10) {
        uint32_t first = CapturePalette[hue], fifth = CapturePalette[hue + 4];
        for (int shift : {0, 8, 16}) {
            uint32_t a = first >> shift & 0xFF, b = fifth >> shift & 0xFF;
            bool expected = a == 0xFF ? b == 0x9C : a == 0 ? b == 0 : b >= a / 2 && b <= a;
            EXPECT_TRUE(expected) << hue << " " << a << " " << b;
        }
    }
}

TEST_F(SinkFixture, FrozenAndUnknownLayersTakeNothing) {
    for (AcDbObjectId id : {frozen, db.AddLayer("never defined")}) {
        sink.SetLayer(id);
        EXPECT_EQ(sink.AddPoint({1, 2, 3}), 0u);
        const AcGePoint3d points[2] = {{0, 0, 0}, {1, 0, 0}};
        sink.AddPolyline(2, points, 1);
        sink.AddFace(0, 1, 2);
        AcGiTextStyle style;
        sink.AddStyledText({0, 0, 0}, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, "x", style);
    }
    EXPECT_EQ(document.layers->layerCount, 1);  // the frozen layer has none
    EXPECT_EQ(Walls().vertexCount, 0);
    sink.SetLayer(walls);
    sink.AddPolyline(0, nullptr, 1);
    EXPECT_EQ(Walls().vertexCount, 0);
    EXPECT_EQ(Walls().edgeCount, 0);
}

TEST_F(SinkFixture, TransformsComposeFromTheOutsideIn) {
    AcGeMatrix3d a = AcGeMatrix3d::translation({10, 0, 0}), b;
    b.setToRotation(PiDouble / 2, AcGeVector3d::kZAxis);
    sink.PushTransform(a);
    sink.PushTransform(b);
    sink.AddPoint({1, 0, 0});  // turned to (0, 1), then moved
    sink.PopTransform();
    sink.PopTransform();
    sink.PopTransform();  // the identity stays
    sink.AddPoint({1, 0, 0});
    const MeshVertex* v = Walls().vertices;
    EXPECT_NEAR(v[0].x, 10.0f, 1e-5);
    EXPECT_NEAR(v[0].y, 1.0f, 1e-5);
    EXPECT_EQ(v[1].x, 1.0f);
    EXPECT_EQ(sink.transforms.size(), 1u);
}

TEST_F(SinkFixture, TextsTakeTheirAngleFromTheirPlanesAxis) {
    const struct {
        AcGeVector3d normal, direction;
        double rotation;
    } cases[] = {{AcGeVector3d::kZAxis, {std::cos(0.5), std::sin(0.5), 0}, 0.5},
                 {AcGeVector3d::kYAxis, AcGeVector3d::kXAxis, 0.0},  // no Y x normal: the X axis serves
                 {-AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, PiDouble / 2},
                 {AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, PiDouble}};  // from Y x X = -Z
    AcGiTextStyle style;
    style.setTextSize(2.5);
    style.setObliquingAngle(0.2);
    style.setXScale(0.8);
    sink.SetColorIndex(1);
    for (const auto& c : cases) {
        sink.AddStyledText({1, 2, 3}, c.normal, c.direction, "text", style);
        const LayerText& t = *Walls().texts[Walls().textCount - 1];
        EXPECT_TRUE(std::isfinite(t.rotation));
        EXPECT_NEAR(t.rotation, c.rotation, 1e-6) << c.normal.x << c.normal.y << c.normal.z;
        EXPECT_EQ(t.height, 2.5f);
        EXPECT_EQ(t.oblique, 0.2f);
        EXPECT_EQ(t.scale, 0.8f);
        EXPECT_EQ(t.colour, 0x0000FFu);
        EXPECT_EQ(t.x, 1.0f);
    }
}

TEST_F(SinkFixture, DefiningALayerAgainKeepsItsSceneLayerAndRestartsItsNumbering) {
    Layer* first = &Walls();
    sink.AddPoint({0, 0, 0});
    EXPECT_EQ(sink.layers[walls].vertexCount, 1u);
    sink.DefineLayer("walls", 3, walls, 0, 1);
    EXPECT_EQ(&Walls(), first);
    EXPECT_EQ(sink.layers[walls].vertexCount, 0u);
    EXPECT_EQ(document.layers->layerCount, 1);
}

}  // namespace
