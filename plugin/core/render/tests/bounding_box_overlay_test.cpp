// The bounding-box overlay: its labels' texts for any extent, where they
// are placed, and the box's lines, plain or hidden by nearer geometry.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bounding_box_overlay.h"
#include "software_scene.h"

namespace {

constexpr uint32_t ToolPixel = 0xFFD00E;

TEST(BoxLabel, EveryExtentIsWrittenWholeWithinTheBuffer) {
    const float extents[] = {2.5f, 0.0f, 1e30f, FLT_MAX, INFINITY};
    for (float e : extents) {
        char text[BoxLabelSize];
        FormatBoxLabel(text, 'Y', e);
        std::vector<char> wide(512);
        std::snprintf(wide.data(), wide.size(), "Y : %.3f", double(e));
        EXPECT_EQ(std::string(text), std::string(wide.data()));
    }
    char zero[BoxLabelSize];
    FormatBoxLabel(zero, 'Z', 0.0f);
    EXPECT_STREQ(zero, "Z : 0.000");
}

// Measures 6 pixels a character, 8 high, and keeps what it was asked to write.
struct RecordingPainter : LabelPainter {
    struct Label {
        std::string text;
        int32_t x, y;
    };
    std::vector<Label> written;
    void Measure(HDC__*, const char* text, uint8_t, int32_t* w, int32_t* h) override {
        *w = int32_t(6 * std::string(text).size());
        *h = 8;
    }
    void Write(HDC__*, const char* text, uint8_t, int32_t x, int32_t y) override { written.push_back({text, x, y}); }
};

struct BoxScene : ::testing::Test {
    SoftwareScene s{200, 100};
    RecordingPainter painter;

    void SetBounds(std::initializer_list<float> b) { std::copy(b.begin(), b.end(), s.frame.visibleBounds); }
};

TEST_F(BoxScene, FlatBoxGetsAZeroHeightAndLabelsStayInside) {
    s.frame.renderMode = 1011;
    SetBounds({-10, 0, 0, 2, 0, 0});  // its near left side projects onto x = 0
    DrawBoundingBox(&s.document, s.frame, &painter);
    ASSERT_EQ(painter.written.size(), 3u);
    EXPECT_EQ(painter.written[0].text, "X : 10.000");
    EXPECT_EQ(painter.written[1].text, "Y : 2.000");
    EXPECT_EQ(painter.written[2].text, "Z : 0.000");
    EXPECT_EQ(painter.written[2].x, 1);                   // anchored on the left border
    EXPECT_EQ(painter.written[0].x, 20);                  // centred on x = 50: 50 - 60 / 2
    EXPECT_EQ(s.At(0, painter.written[2].y), ToolPixel);  // the label's background
}

TEST_F(BoxScene, LinesArePlainInWireframeAndHiddenBehindNearerSurfaces) {
    SetBounds({-1, 1, 0, 0, -1, 1});  // a square facing the viewer, 90 .. 110 x 40 .. 60
    s.frame.renderMode = 1011;
    DrawBoundingBox(&s.document, s.frame, nullptr);
    EXPECT_EQ(s.At(100, 60), ToolPixel);
    s.Clear();
    s.frame.renderMode = 1012;
    std::fill(s.depth.begin(), s.depth.end(), 1.0f);  // perspective: a surface at depth 1 everywhere
    DrawBoundingBox(&s.document, s.frame, nullptr);
    EXPECT_EQ(s.At(100, 60), 0u);
    std::fill(s.depth.begin(), s.depth.end(), 0.0f);  // nothing drawn yet
    DrawBoundingBox(&s.document, s.frame, nullptr);
    EXPECT_EQ(s.At(100, 60), ToolPixel);
}

TEST_F(BoxScene, NoVisibleGeometryDrawsNothing) {
    DrawBoundingBox(&s.document, s.frame, &painter);  // visibleBounds empty
    EXPECT_TRUE(painter.written.empty());
}

}  // namespace
