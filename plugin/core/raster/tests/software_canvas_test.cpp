// The software canvas: pixel layout, clipped lines against an independent
// line oracle, depth-tested lines in both depth conventions, polygon
// blending, and a canvas whose surface could not be made.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "mesh_records.h"
#include "software_canvas.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Nonzero, so an inked pixel differs from a zero-filled one, and its three colour bytes differ, so
// bytes in the wrong order would not match.
constexpr uint32_t Ink = 0x00123456;

// Collects the pixels equal to Ink in the whole 32-bit value, by top-down coordinates; an empty
// canvas gives an empty set.
PixelSet Inked(const Canvas& c) {
    PixelSet s;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (*c.Pixel(x, y) == Ink) s.insert({x, y});
        }
    }
    return s;
}

// The pixels of a line from (x0, y0) towards (x1, y1), end excluded: along
// the major axis, the minor offset of step k is k * minor / major rounded
// half up (what a midpoint line does).
PixelSet OracleLine(int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    int major = std::max(dx, dy);
    // The start pixel is in the set even for a line of length zero, as LineTo draws it. With major
    // 0 the loop below never runs, so nothing is divided by zero.
    PixelSet s = {{x0, y0}};
    for (int k = 1; k < major; ++k) {
        // Halves round up: from (0, 0) to (4, 2), step 1 gives floor(0.5 + 0.5) = 1, the pixel (1,
        // 1). RasteriseLine agrees, since its error term starts at 0 there and it steps the minor
        // axis when the term is not negative.
        int along = k, across = int(std::floor(double(k) * std::min(dx, dy) / major + 0.5));
        if (dx >= dy) s.insert({x0 + sx * along, y0 + sy * across});
        else s.insert({x0 + sx * across, y0 + sy * along});
    }
    return s;
}

// The canvas only borrows the depth vector, so both live in the fixture and the pointer is set
// again after each resize.
struct CanvasTest : ::testing::Test {
    Canvas canvas;
    std::vector<float> depth;

    // Each call builds a new zero-filled surface, so a test may call it repeatedly to start
    // afresh. The default clear depth 0 is infinitely far as a reciprocal depth; parallel tests
    // pass their own value.
    void Make(int w, int h, float clearDepth = 0.0f) {
        ASSERT_EQ(canvas.Create(w, h), 1);
        depth.assign(size_t(w) * size_t(h), clearDepth);
        canvas.depthBuffer = depth.data();
        canvas.depthRowWidth = w;
        canvas.penColour = Ink;
    }
    // Sets the pen as integers, because MoveToF would round large coordinates to float precision.
    void Line(int x0, int y0, int x1, int y1) {
        canvas.penX = x0;
        canvas.penY = y0;
        canvas.LineTo(x1, y1);
    }
};

TEST_F(CanvasTest, PixelZeroZeroIsTheFirstPixelOfTheLastRowInMemory) {
    Make(3, 2);
    *canvas.Pixel(0, 0) = 0xAABBCC;
    // With two rows, y = 0 starts at byte (2 - 1) * 12 = 12, as rows are stored bottom-up.
    const uint8_t* lastRow = canvas.bits + canvas.stride * (canvas.rows - 1);
    EXPECT_EQ(lastRow[0], 0xCC);  // blue first
    EXPECT_EQ(lastRow[1], 0xBB);
    EXPECT_EQ(lastRow[2], 0xAA);
    EXPECT_EQ(canvas.stride, 12);
}

TEST_F(CanvasTest, LinesInsideTheCanvasFollowTheOracle) {
    Make(64, 64);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(0, 63);
    for (int i = 0; i < 300; ++i) {
        int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
        // Inked reads the whole canvas, so the previous line has to be erased first.
        std::fill(canvas.bits, canvas.bits + canvas.stride * canvas.rows, 0);
        Line(x0, y0, x1, y1);
        ASSERT_EQ(Inked(canvas), OracleLine(x0, y0, x1, y1)) << x0 << "," << y0 << " -> " << x1 << "," << y1;
        EXPECT_EQ(canvas.penX, x1);
        EXPECT_EQ(canvas.penY, y1);
    }
}

TEST_F(CanvasTest, ClippedLinesStartOnTheEdgeAndMoveThePen) {
    Make(20, 10);
    Line(0, 0, 10, 0);  // the end pixel is left for the next segment
    EXPECT_EQ(Inked(canvas).size(), 10u);
    EXPECT_EQ(Inked(canvas).count({10, 0}), 0u);
    canvas.LineTo(10, 0);  // to the pen itself: that one pixel
    EXPECT_EQ(Inked(canvas).count({10, 0}), 1u);

    Canvas& c = canvas;
    std::fill(c.bits, c.bits + c.stride * c.rows, 0);
    Line(-10, 5, 5, 5);
    EXPECT_EQ(Inked(c), (PixelSet{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));

    std::fill(c.bits, c.bits + c.stride * c.rows, 0);
    Line(2, -20, 8, -3);  // wholly above: nothing, but the pen moves
    EXPECT_TRUE(Inked(c).empty());
    EXPECT_EQ(c.penX, 8);
    EXPECT_EQ(c.penY, -3);
    // Starts at the pen (8, -3) left by the undrawn line. The clip moves that end to row 0, and
    // row 3 is the excluded end.
    c.LineTo(8, 3);
    EXPECT_EQ(Inked(c), (PixelSet{{8, 0}, {8, 1}, {8, 2}}));
}

TEST_F(CanvasTest, WildLinesNeverLeaveTheCanvas) {
    Make(37, 23);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coord(-2000000000, 2000000000), near(-60, 90);
    // Even rounds give each line one huge coordinate per end, x at the start and y at the end; odd
    // rounds stay around the 37 x 23 canvas, so lines cross its edges and corners.
    for (int i = 0; i < 2000; ++i) {
        bool wide = i % 2 == 0;
        Line(wide ? coord(random) : near(random), near(random), near(random), wide ? coord(random) : near(random));
        // Goes on from the end of the line above, so in even rounds its start is far away too; the
        // camera kind alternates with i.
        canvas.DepthLineTo(near(random), near(random), 2.0f, uint8_t(i % 2));
    }
    // Float coordinates far beyond the integer range, and NaN.
    canvas.MoveToF(-1e30f, 5.0f);
    // TruncatePixel holds the ends at minus and plus a billion; in the next call NaN becomes 0 and
    // 3e12 a billion.
    canvas.LineToF(1e30f, 7.0f);
    canvas.DepthLineToF(std::nanf(""), 3e12f, 1.0f, 1);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            uint32_t p = *canvas.Pixel(x, y);
            EXPECT_TRUE(p == 0 || p == Ink);
        }
    }
}

TEST_F(CanvasTest, DepthLinesWriteOnlyStrictlyNearerPixels) {
    struct Case {
        uint8_t parallel;
        float stored, depth;  // stored as the buffer holds it; depth as passed
        bool written;
    };
    // For parallel 0 the stored 0.25 stands for camera depth 4: depth 2 gives 0.5 and wins, depth
    // 4 ties and loses, depth 8 gives 0.125 and loses. A parallel of 2 draws nothing.
    const Case cases[] = {
        {1, 5.0f, 4.0f, true},   {1, 5.0f, 5.0f, false},  {1, 5.0f, 6.0f, false},    {0, 0.25f, 2.0f, true},
        {0, 0.25f, 4.0f, false}, {0, 0.25f, 8.0f, false}, {2, FLT_MAX, 1.0f, false},
    };
    for (const Case& c : cases) {
        Make(8, 4, c.stored);
        canvas.penX = 1;
        canvas.penY = 2;
        canvas.penDepth = c.depth;
        canvas.DepthLineTo(6, 2, c.depth, c.parallel);
        // Columns 1 to 5 are drawn; column 6 is the excluded end.
        EXPECT_EQ(Inked(canvas).size(), c.written ? 5u : 0u) << int(c.parallel) << " " << c.depth;
        float expected = c.written ? (c.parallel ? c.depth : 1.0f / c.depth) : c.stored;
        EXPECT_FLOAT_EQ(depth[2 * 8 + 3], expected);
        // The pen takes the depth as passed, not its reciprocal, even when no pixel was written.
        EXPECT_EQ(canvas.penDepth, c.depth);
    }
}

TEST_F(CanvasTest, DepthFollowsTheClippedEnds) {
    // FLT_MAX is the farthest parallel depth, so every pixel of the line passes the test and
    // leaves its depth to be read.
    Make(10, 3, FLT_MAX);
    canvas.penX = -10;
    canvas.penY = 1;
    canvas.penDepth = 1.0f;
    // Depth rises by 2 over 20 pixels. The start moves 10 of them, to 1 + 2 * 10 / 20 = 2.0, and
    // the end moves back one, to 2.9.
    canvas.DepthLineTo(10, 1, 3.0f, 1);
    // Clipped to (0, 1) .. (9, 1): depths 2.0 and 2.9, one tenth a pixel.
    for (int x = 0; x < 9; ++x) EXPECT_NEAR(depth[10 + x], 2.0f + 0.1f * x, 1e-5f) << x;
    EXPECT_EQ(depth[10 + 9], FLT_MAX);
}

TEST_F(CanvasTest, PolygonBlendsByOpacity) {
    Make(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) *canvas.Pixel(x, y) = 0x00204060;
    }
    MeshVertex square[4] = {};
    const float corners[4][2] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    for (int i = 0; i < 4; ++i) {
        square[i].screenX = corners[i][0];
        square[i].screenY = corners[i][1];
    }
    canvas.FillPolygon(4, square, 0x00C08000, 0.0f);  // scene colour: B 0xC0, G 0x80, R 0x00
    EXPECT_EQ(*canvas.Pixel(2, 2), 0x00204060u);
    canvas.FillPolygon(4, square, 0x00C08000, 0.5f);
    EXPECT_EQ(*canvas.Pixel(2, 2), 0x00106090u);  // R (0x20+0)/2, G (0x40+0x80)/2, B (0x60+0xC0)/2
    // At full opacity the old pixel drops out, so the result does not depend on the two blends
    // before it.
    canvas.FillPolygon(4, square, 0x00C08000, 1.0f);
    EXPECT_EQ(*canvas.Pixel(1, 1), 0x000080C0u);
    EXPECT_EQ(*canvas.Pixel(4, 4), 0x000080C0u);  // right and bottom ends included
    EXPECT_EQ(*canvas.Pixel(5, 2), 0x00204060u);
    EXPECT_EQ(*canvas.Pixel(0, 2), 0x00204060u);
}

TEST_F(CanvasTest, PolygonFillsRowsBeyondTwoThousandAndFortyEight) {
    Make(4, 3000);
    MeshVertex strip[4] = {};
    // The horizontal sides lie off the canvas and add no rows; the two vertical sides, clamped to
    // rows 0 to 2999, give every row its span from 0 to 3.
    const float corners[4][2] = {{0, -50}, {3, -50}, {3, 5000}, {0, 5000}};
    for (int i = 0; i < 4; ++i) {
        strip[i].screenX = corners[i][0];
        strip[i].screenY = corners[i][1];
    }
    canvas.FillPolygon(4, strip, 0x00FFFFFF, 1.0f);
    EXPECT_EQ(*canvas.Pixel(2, 0), 0x00FFFFFFu);
    EXPECT_EQ(*canvas.Pixel(2, 2500), 0x00FFFFFFu);
    EXPECT_EQ(*canvas.Pixel(3, 2999), 0x00FFFFFFu);
}

TEST_F(CanvasTest, SaveBufferStartsUnused) {
    // Must come before Make, because Create reads the flag when it decides whether to allocate the
    // buffer.
    canvas.keepSaveBuffer = 1;
    Make(5, 4);
    ASSERT_NE(canvas.saveBuffer, nullptr);
    EXPECT_EQ(canvas.saveBuffer[0], 0xFFFFFFFFu);
}

TEST(CanvasSurface, RefusedSizesLeaveAnEmptyCanvasThatDrawsNothing) {
    // The last two exceed the limit on width * 4 * height, which Create computes in 64 bits: 70000
    // squared times 4 is 19.6 billion bytes.
    const int sizes[][2] = {{0, 10}, {10, -1}, {70000, 70000}, {INT32_MAX, 2}};
    for (const auto& s : sizes) {
        Canvas canvas;
        canvas.keepSaveBuffer = 1;
        EXPECT_EQ(canvas.Create(s[0], s[1]), 0);
        EXPECT_EQ(canvas.bits, nullptr);
        EXPECT_EQ(canvas.saveBuffer, nullptr);
        EXPECT_EQ(canvas.width, 0);
        float depth = 0;
        // With a depth buffer present, it is the null bits that make DepthLineTo return before
        // drawing.
        canvas.depthBuffer = &depth;
        canvas.LineTo(5, 5);
        canvas.DepthLineTo(1, 9, 1.0f, 1);
        MeshVertex tri[3] = {};
        tri[1].screenX = 9;
        tri[2].screenY = 9;
        canvas.FillPolygon(3, tri, 0xFFFFFF, 1.0f);
        EXPECT_EQ(canvas.penX, 1);  // the pen still moves
    }
}

TEST(CanvasSurface, RecreatingResizesAndFreeEmpties) {
    Canvas canvas;
    ASSERT_EQ(canvas.Create(4, 4), 1);
    ASSERT_EQ(canvas.Create(9, 7), 1);
    EXPECT_EQ(canvas.rows, 7);
    // 9 pixels of 4 bytes.
    EXPECT_EQ(canvas.stride, 36);
    *canvas.Pixel(8, 6) = 1;  // the last pixel is there
    // The destructor calls Free again, which finds null bits and releases nothing twice.
    canvas.Free();
    EXPECT_EQ(canvas.bits, nullptr);
    EXPECT_EQ(canvas.dc, nullptr);
}

}  // namespace
