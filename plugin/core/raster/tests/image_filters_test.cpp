// The frame's post-processes: 3 x 3 smoothing and 2 x 2 reduction.
#include <gtest/gtest.h>

#include "image_filters.h"
#include "software_canvas.h"

namespace {

TEST(ImageFilters, SmoothingSpreadsAPixelAndKeepsTheBorder) {
    Canvas canvas;
    ASSERT_EQ(canvas.Create(5, 5), 1);
    *canvas.Pixel(2, 2) = 0x00FFFFFF;
    *canvas.Pixel(0, 0) = 0x00FF0000;  // on the border: never filtered
    SmoothImage(canvas, 5, 5);
    EXPECT_EQ(*canvas.Pixel(2, 2), 0x00555555u);                // 4 x 255 / 12 = 85
    EXPECT_EQ(*canvas.Pixel(1, 1), 0x00151515u + 0x00150000u);  // 255 / 12 = 21, with red from (0, 0)
    EXPECT_EQ(*canvas.Pixel(3, 2), 0x00151515u);
    EXPECT_EQ(*canvas.Pixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(*canvas.Pixel(4, 2), 0u);
}

TEST(ImageFilters, ReductionAveragesBlocksIntoTheTopLeftQuarter) {
    Canvas canvas;
    ASSERT_EQ(canvas.Create(400, 200), 1);  // a 200 x 100 view in double resolution
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) *canvas.Pixel(x, y) = ((x + y) % 2) ? 0x00FF8040u : 0x00010203u;
    }
    *canvas.Pixel(399, 199) = 0xFF000000;  // the fourth byte is not carried
    ReduceImage(canvas, 400, 200);
    // Each block holds two of each: (0xFF + 0x01) / 2 ...
    EXPECT_EQ(*canvas.Pixel(0, 0), 0x00804121u);
    EXPECT_EQ(*canvas.Pixel(199, 99) >> 24, 0u);
    EXPECT_EQ(*canvas.Pixel(200, 100), 0x00010203u);  // outside the reduced frame: unchanged
}

TEST(ImageFilters, SmallerCanvasIsLeftAlone) {
    Canvas canvas;
    ASSERT_EQ(canvas.Create(4, 4), 1);
    *canvas.Pixel(1, 1) = 0x00FFFFFF;
    SmoothImage(canvas, 8, 8);
    ReduceImage(canvas, 8, 4);
    EXPECT_EQ(*canvas.Pixel(1, 1), 0x00FFFFFFu);
}

}  // namespace
