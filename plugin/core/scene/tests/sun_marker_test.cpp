// The sun marker of the orientation widget, turned to the light's angles.
#include <gtest/gtest.h>

#include <cmath>

#include "angles.h"
#include "test_scene.h"

namespace {

// A widget scene: the house (layer 0), the light symbol (1), its marker
// (2) and the highlighted marker (3), the marker 2 units from the origin on
// the eastern horizon.
struct SunMarker : ::testing::Test {
    TestDocument widget{75, 75};
    ViewDocument& doc = widget.document;

    void SetUp() override {
        widget.AddLayer("house", {{0.5f, 0.5f, 0}});
        widget.AddLayer("symbol", {{0, 0, 0}, {2, 0, 0}});
        widget.AddLayer("marker", {{2, 0, 0}, {2, 0, 0.2f}});
        widget.AddLayer("hot", {{2, 0, 0}});
    }

    const MeshVertex& Marker() const { return widget.list.layers[2]->vertices[0]; }
};

TEST_F(SunMarker, TurnsTheMarkerToTheSunsDirection) {
    struct Case {
        float azimuth, elevation;
    } cases[] = {
        {Pi / 2, Pi / 4},       {-2.5f, 1.2f}, {0.3f, 0.0f},  // up to the zenith
        {1.0f, 0.7f},                                         // and away from it again
        {1.0f, 0.7f},                                         // where it already is
        {-0.4f, Pi / 2 + 0.2f},                               // below the horizon
    };
    for (const Case& c : cases) {
        doc.PlaceSunMarker(c.azimuth, c.elevation);
        // Where a point 2 units from the origin in that direction lies.
        float s = std::sin(c.elevation);
        EXPECT_NEAR(Marker().x, 2 * s * std::cos(c.azimuth), 1e-5f) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(Marker().y, 2 * s * std::sin(c.azimuth), 1e-5f) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(Marker().z, 2 * std::cos(c.elevation), 1e-5f) << c.azimuth << " " << c.elevation;
    }
    // The symbol turned with its marker; the house stayed.
    const MeshVertex& tip = widget.list.layers[1]->vertices[1];
    EXPECT_NEAR(tip.x, Marker().x, 1e-5f);
    EXPECT_NEAR(tip.z, Marker().z, 1e-5f);
    EXPECT_EQ(widget.list.layers[0]->vertices[0].x, 0.5f);
}

TEST_F(SunMarker, AMarkerOnTheZenithTakesTheAzimuthAskedFor) {
    for (int k = 1; k <= 3; ++k) {
        MeshVertex& v = widget.list.layers[k]->vertices[k == 1 ? 1 : 0];
        v.x = v.y = 0;
        v.z = 2;
    }
    doc.PlaceSunMarker(1.0f, 0.7f);
    EXPECT_NEAR(Marker().x, 2 * std::sin(0.7f) * std::cos(1.0f), 1e-5f);
    EXPECT_NEAR(Marker().y, 2 * std::sin(0.7f) * std::sin(1.0f), 1e-5f);
}

TEST_F(SunMarker, ShowsTheMarkerAsTheLightSymbolOptionSays) {
    for (uint8_t lightVisible : {1, 0}) {
        doc.lightVisible = lightVisible;
        doc.PlaceSunMarker(0.5f, 0.5f);
        Layer** layer = widget.list.layers;
        EXPECT_EQ(layer[0]->visible, 1);
        EXPECT_EQ(layer[1]->visible, lightVisible);
        EXPECT_EQ(layer[2]->visible, lightVisible);
        EXPECT_EQ(layer[3]->visible, 0);
        // Projected for the widget's camera.
        EXPECT_NE(Marker().screenX, 0.0f);
    }
}

TEST(SunMarkerWithoutScene, AWidgetWithoutItsMarkerIsLeftAlone) {
    TestDocument widget(75, 75);
    widget.AddLayer("house", {{1, 0, 0}});
    widget.AddLayer("symbol", {{1, 0, 0}});
    widget.document.PlaceSunMarker(1.0f, 1.0f);
    EXPECT_EQ(widget.list.layers[1]->vertices[0].x, 1.0f);
    ViewDocument empty(75, 75, 0, 1, DocumentKindWidget);
    empty.PlaceSunMarker(1.0f, 1.0f);  // no layer list at all
}

}  // namespace
