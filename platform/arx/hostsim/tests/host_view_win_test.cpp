// The host's view drawn by the display driver, loaded as the host loads
// it: the demo building's picture, read back, shows its red roof (faces
// the framework draws when the driver hands its shells back, or the
// driver itself) and its green plot outline (linestrips), all inside the
// picture; a drawing with nothing to show gives no picture and says why.
#include <gtest/gtest.h>

#include "demo_building.h"
#include "hd_standard_render.h"
#include "host_view_driver_win32.h"
#include "picture_check.h"

namespace {

constexpr int32_t kWidth = 160, kHeight = 120;

int64_t PixelsLike(const std::vector<uint32_t>& pixels, bool (*like)(int r, int g, int b)) {
    int64_t n = 0;
    for (uint32_t p : pixels) n += like(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
    return n;
}

TEST(HostViewDriver, DrawsTheDemoBuildingsFacesAndLinesInsideThePicture) {
    HostViewDriver driver(kWidth, kHeight);
    ASSERT_EQ(driver.error(), "");
    std::unique_ptr<AcDbDatabase> db = MakeDemoBuilding();
    HostViewCounts counts;
    const std::vector<uint32_t> pixels = driver.Draw(*db, &counts);
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight) << driver.error();
    EXPECT_GT(counts.shells, 0);
    EXPECT_GT(counts.linestrips, 0);
    EXPECT_FALSE(HD_Standard_Draw_Is_Drawing()) << "the framework's drawing is off again";

    const PictureLook look = LookAtPicture(pixels, kWidth, kHeight);
    EXPECT_EQ(look.background, 0u) << "black";
    EXPECT_EQ(PictureFault(look, true, 0), "");
    EXPECT_GT(PixelsLike(pixels, [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; }), 100)
        << "the red roof";
    EXPECT_GT(PixelsLike(pixels, [](int r, int g, int b) { return g > 150 && r < 60 && b < 60; }), 20)
        << "the green plot outline";
}

TEST(HostViewDriver, ADrawingWithNothingToShowGivesNoPicture) {
    HostViewDriver driver(kWidth, kHeight);
    ASSERT_EQ(driver.error(), "");
    AcDbDatabase empty;
    HostViewCounts counts;
    EXPECT_TRUE(driver.Draw(empty, &counts).empty());
    EXPECT_EQ(driver.error(), "the drawing has no view and no geometry to show");
}

}  // namespace
