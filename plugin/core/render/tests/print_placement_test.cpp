// The page placement of a printed view, the model scale that the page
// setup shows and its unit factors, on a small scene of known size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "print_placement.h"
#include "print_setup.h"
#include "software_scene.h"

namespace {

TEST(PrintPlacement, FitsCentresAndMovesByPageWidths) {
    struct Case {
        int32_t pageW, pageH, viewW, viewH;
        double zoom;
        float offX, offY;
        double scale;
        int32_t originX, originY;
    } cases[] = {
        {1001, 2001, 100, 50, 1.0, 0.0f, 0.0f, 10.0, 0, 750},    // width limits: 1000 x 500 centred
        {2001, 1001, 100, 100, 1.0, 0.0f, 0.0f, 10.0, 500, 0},   // height limits
        {1001, 2001, 100, 50, 0.5, 0.0f, 0.0f, 5.0, 250, 875},   // zoom halves it
        {1001, 2001, 100, 50, 1.0, 0.1f, 0.2f, 10.0, 100, 950},  // offsets both in page widths
        {0, 2001, 100, 50, 1.0, 0.0f, 0.0f, 0.0, 0, 1000},       // no page: nothing to scale
        {1001, 2001, 0, 50, 1.0, 0.0f, 0.0f, 0.0, 500, 1000},    // no view
        {1001, 2001, 100, 50, 0.0, 0.0f, 0.0f, 0.0, 500, 1000},  // zero zoom: a point in the middle
    };
    for (const auto& c : cases) {
        PrintPlacement p = PlacePrintPage(c.pageW, c.pageH, c.viewW, c.viewH, c.zoom, c.offX, c.offY);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.pageW << "x" << c.pageH << " zoom " << c.zoom;
        EXPECT_EQ(p.originX, c.originX) << c.pageW << "x" << c.pageH;
        EXPECT_EQ(p.originY, c.originY) << c.pageW << "x" << c.pageH;
    }
}

// Zooms and offsets of any value place the page within the integers: not a
// number counts as the default, the rest is held to the page setup's
// bounds, and positions far off the page stay far off it.
TEST(PrintPlacement, AnyZoomOrOffsetIsHeldToItsBounds) {
    const double nan = std::nan("");
    const struct {
        double zoom;
        float offX, offY;
        double scale;
    } cases[] = {
        {nan, 0.0f, 0.0f, 10.0},
        {HUGE_VAL, 0.0f, 0.0f, 10.0 * PrintZoomLimit},
        {1e300, 1e30f, -1e30f, 10.0 * PrintZoomLimit},
        {-1e300, std::nanf(""), HUGE_VALF, -10.0 * PrintZoomLimit},
    };
    for (const auto& c : cases) {
        PrintPlacement p = PlacePrintPage(1001, 2001, 100, 50, c.zoom, c.offX, c.offY);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.zoom;
        for (int32_t origin : {p.originX, p.originY}) EXPECT_LE(std::abs(origin), 1 << 28) << c.zoom;
        EXPECT_LE(std::abs(PlaceX(p, 1e30f)), 1 << 28);
        EXPECT_LE(std::abs(PlaceY(p, -1e30f)), 1 << 28);
    }
    PrintPlacement p = PlacePrintPage(1001, 2001, 100, 50, nan, 0.0f, 0.0f);
    EXPECT_EQ(p.originX, 0);
    EXPECT_EQ(p.originY, 750);
    EXPECT_EQ(PlaceX(p, 10.0f), 100);
}

TEST(PrintPlacement, UnitFactorsTurnPrintedInchesIntoTheModelUnit) {
    // One model unit printed one inch long: the printed length per model
    // length, as the length of an inch in that unit over the unit.
    struct Case {
        uint32_t code;
        double perInch;  // the model unit's length of one inch
    } cases[] = {{1, 1.0}, {2, 1.0 / 12.0}, {3, 1.0 / 63360.0}, {4, 25.4}, {5, 2.54}, {6, 0.0254}, {7, 0.0000254}};
    for (const auto& c : cases) EXPECT_NEAR(UnitFactor(c.code) / c.perInch, 1.0, 1e-12) << c.code;
    // Both ways: a foot printed as a foot is 1:1 in feet and in inches.
    EXPECT_NEAR(12.0 * UnitFactor(2), UnitFactor(1), 1e-12);
    EXPECT_NEAR(UnitFactor(4) / UnitFactor(6), 1000.0, 1e-9);  // a millimetre is a thousandth of a metre
}

struct ScaleScene : ::testing::Test {
    SoftwareScene s{200, 100};
    PrintSetup setup{&s.document};

    void SetUp() override {
        // A 10 m wide quad seen from the top, 100 view pixels wide.
        const float corners[4][3] = {{-5, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}};
        AddQuad(s.scene.list, "plate", corners, 0x808080);
        s.scene.list.modelUnit = 6;
        s.Project();
        s.document.SetStandardView(1, true);  // top: model x runs along the screen
        s.Project();
        setup.pageWidth = 2001;
        setup.pageHeight = 1001;
        setup.dpiX = 600;
    }
};

TEST_F(ScaleScene, ModelScaleIsPrintedLengthPerModelLength) {
    const Layer* l = s.scene.list.layers[0];
    double pixelsPerMetre = (l->vertices[1].screenX - l->vertices[0].screenX) / 10.0;
    ASSERT_GT(pixelsPerMetre, 0.0);
    // 2000 / 200 = 10 device pixels per view pixel, 600 per inch.
    double expected = pixelsPerMetre * 10.0 / 600.0 * 0.0254;
    EXPECT_NEAR(ModelScale(setup, 1.0), expected, 1e-9);
    EXPECT_DOUBLE_EQ(setup.scale, 10.0);
    EXPECT_NEAR(ModelScale(setup, 2.0), 2 * expected, 1e-9);
    // The zoom that prints 1:100.
    double zoom = ZoomForModelScale(setup, 1.0, 0.01);
    EXPECT_NEAR(ModelScale(setup, zoom), 0.01, 1e-9);
}

TEST_F(ScaleScene, ModelScaleIsALengthRatioWhereTheAxisRunsRightToLeft) {
    s.document.SetStandardView(8, true);  // back: model x runs from right to left
    s.Project();
    const Layer* l = s.scene.list.layers[0];
    double pixelsPerMetre = (l->vertices[0].screenX - l->vertices[1].screenX) / 10.0;
    ASSERT_GT(pixelsPerMetre, 0.0);
    EXPECT_NEAR(ModelScale(setup, 1.0), pixelsPerMetre * 10.0 / 600.0 * 0.0254, 1e-9);
}

TEST_F(ScaleScene, ViewsWithoutAHorizontalModelAxisOrVertexHaveNoScale) {
    s.document.camera.viewKind = ViewKindPerspective;
    EXPECT_EQ(ModelScale(setup, 1.0), 0.0);
    s.document.camera.viewKind = 1;
    setup.dpiX = 0;
    EXPECT_EQ(ModelScale(setup, 1.0), 0.0);
    setup.dpiX = 600;
    s.scene.list.layers[0]->hasGeometry = 0;
    EXPECT_EQ(ModelScale(setup, 1.0), 0.0);
    EXPECT_EQ(ZoomForModelScale(setup, 1.5, 0.01), 1.5);
}

TEST(PrintScaleList, RunsFromOneThousandthToOneThousand) {
    EXPECT_STREQ(PrintScaleChoices[3].text, "1/100");
    EXPECT_EQ(PrintScaleChoices[3].factor, 0.01);
    EXPECT_EQ(PrintScaleChoices[0].factor, 0.001);
    EXPECT_EQ(PrintScaleChoices[PrintScaleChoiceCount - 1].factor, 1000.0);
}

}  // namespace
