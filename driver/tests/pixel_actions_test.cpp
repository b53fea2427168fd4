// The pixel actions through the device's action table: pixel and depth
// rectangles written at their places (partly off the window too), read
// back in colour and depth, and read-backs kept in buffer regions through
// a stand-in of the extension.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "buffer_region_image.h"
#include "device_fixture.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "ht_image.h"

namespace {

using PixelActionsTest = DeviceOnWindow;

using PixelRectangleAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*,
                                      const HT_DCI_Point*, int32_t, const HT_RGB32*);
using Depth16Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const HT_DCI_Point*,
                               int32_t, const uint16_t*);
using Depth32Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const HT_DCI_Point*,
                               int32_t, const uint32_t*);
using ReadAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const HT_DCI_Point*,
                            HT_Image_Format, HT_Shared_Image**);
using ImageAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const HT_Image_Data*);

// The colour is a function of the place, so a shifted or upside-down rectangle shows up as wrong
// colours. The casts wrap modulo 256 (x = -3 gives 244), which does no harm because the expected
// values come from this same function.
HT_RGB32 Pixel(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), static_cast<uint8_t>(200), 255};
}

TEST_F(PixelActionsTest, PixelRectanglesLandAtTheirPlacesAndReadBack) {
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    // glClear obeys the scissor, so the whole window range is set before the clear. The bounds
    // name the last column and row, hence the - 1.
    device->set_scissor({0, kWidth - 1, 0, kHeight - 1});
    glClear(GL_COLOR_BUFFER_BIT);
    struct Case {
        const char* what;
        // y grows upwards, so start.y is at least end.y. Both corners belong to the rectangle.
        HT_DCI_Point start, end;  // top-left, bottom-right
    };
    const Case cases[] = {
        {"inside", {10, 20, 0}, {13, 17, 0}},
        {"partly left of the window", {-3, 40, 0}, {4, 38, 0}},
        {"partly above the window", {50, kHeight + 2, 0}, {53, kHeight - 2, 0}},
    };
    for (const Case& c : cases) {
        // Both ends count: "inside" is 13 - 10 + 1 = 4 wide and 20 - 17 + 1 = 4 high, and the case
        // on the left edge is 8 by 3.
        const int32_t width = c.end.x - c.start.x + 1, height = c.start.y - c.end.y + 1;
        std::vector<HT_RGB32> pixels;
        // The source starts with the top row, so y falls as k grows. Pixels beyond the window are
        // included, and the action has to skip over them in the data.
        for (int32_t k = 0; k < height; ++k)
            for (int32_t i = 0; i < width; ++i) pixels.push_back(Pixel(c.start.x + i, c.start.y - k));
        HT_Call_Action<PixelRectangleAction>(*device, 1428, &r, &c.start, &c.end, width * 4, pixels.data());
        ExpectShadowMatchesGL(*device, c.what);
        for (int32_t k = 0; k < height; ++k) {
            for (int32_t i = 0; i < width; ++i) {
                const int32_t x = c.start.x + i, y = c.start.y - k;
                // Pixels off the window cannot be read back. Testing the left and top edges is
                // enough, since no case crosses the other two.
                if (x < 0 || y >= kHeight) continue;
                const HT_RGB32 p = Pixel(x, y);
                // PixelAt packs a pixel as 0xRRGGBB, so alpha takes no part in the comparison.
                EXPECT_EQ(PixelAt(x, y), static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b))
                    << c.what << " at " << x << "," << y;
            }
        }
    }

    // Read back: row 0 of the image is the top row, pixels blue, green, red.
    HT_Shared_Image* result = nullptr;
    // This is the rectangle of the first case. The later cases do not overlap it, so its pixels
    // are still on the window.
    const HT_DCI_Point start = {10, 20, 0}, end = {13, 17, 0};
    HT_Call_Action<ReadAction>(*device, 1652, &r, &start, &end, HT_IMAGE_DRIVER_CHOICE, &result);
    ASSERT_NE(result, nullptr);
    HT_Image_Data* image = result->image;
    ASSERT_EQ(image->format(), HT_IMAGE_RGB32);
    ASSERT_EQ(image->width(), 4);
    ASSERT_EQ(image->height(), 4);
    for (int32_t k = 0; k < 4; ++k) {
        for (int32_t i = 0; i < 4; ++i) {
            const uint8_t* px = image->row(k) + i * 4;
            // Row k lies k pixels below the top edge at y = 20, so row 3 is y = 17.
            const HT_RGB32 want = Pixel(10 + i, 20 - k);
            EXPECT_EQ(px[0], want.b);
            EXPECT_EQ(px[1], want.g);
            EXPECT_EQ(px[2], want.r);
        }
    }
    // A format the driver does not produce empties the handle.
    HT_Call_Action<ReadAction>(*device, 1652, &r, &start, &end, HT_IMAGE_DEPTH16, &result);
    // The handle went in still holding the earlier image, so null shows that the call wrote to it
    // and did not just return.
    EXPECT_EQ(result, nullptr);
}

TEST_F(PixelActionsTest, DepthRectanglesWriteEveryValueAndReadBack) {
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    device->set_scissor({0, kWidth - 1, 0, kHeight - 1});
    // 0.25 is what 16384 of 65535 comes to, so the third value below equals the depth already
    // stored. GL's default clear depth of 1.0 is put back straight after the clear.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    // The Z-buffer write flag is false while the rectangles are written, and they must land all
    // the same. The end of the test sets it back to true.
    ZBufferWriteCallback(device, false);
    // Values above, below and equal to what the buffer holds: all written.
    const uint16_t values16[3] = {65535, 0, 16384};
    const HT_DCI_Point start = {5, 30, 0}, end = {7, 30, 0};
    // The rectangle is one row high, so a row step of 0 will do.
    HT_Call_Action<Depth16Action>(*device, 1588, &r, &start, &end, 0, values16);
    ExpectShadowMatchesGL(*device, "depth16");
    const uint32_t values32[2] = {0xFFFFFFFFu, 0x80000000u};
    const HT_DCI_Point start32 = {-1, 10, 0}, end32 = {0, 10, 0};  // half off the window
    HT_Call_Action<Depth32Action>(*device, 1620, &r, &start32, &end32, 0, values32);
    ExpectShadowMatchesGL(*device, "depth32");

    HT_Shared_Image* result = nullptr;
    HT_Call_Action<ReadAction>(*device, 1684, &r, &start, &end, HT_IMAGE_DEPTH16, &result);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->image->format(), HT_IMAGE_DEPTH16);
    const auto* read = reinterpret_cast<const uint16_t*>(result->image->row(0));
    EXPECT_EQ(read[0], 65535);
    EXPECT_EQ(read[1], 0);
    // The value goes through the depth buffer's own precision and back, which may cost one step.
    // The two ends of the range must return exactly.
    EXPECT_NEAR(read[2], 16384, 1);
    GLfloat z = 0;
    glReadPixels(0, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &z);
    // 0x80000000 is half of the 32-bit range. Had the value meant for x = -1 slid into the window
    // instead, this would read 1.0.
    EXPECT_NEAR(z, 0.5f, 1e-3);
    result->release();
    ZBufferWriteCallback(device, true);
}

// A stand-in of the buffer-region extension: regions kept in memory, so
// that what the image action copies back is what was read.
struct FakeRegions {
    // An entry lives from New to Delete, so the size of the map is the number of regions not yet
    // freed.
    static inline std::map<uint32_t, int32_t> live;  // region, kind
    static inline uint32_t next = 1;
    static inline int32_t reads = 0;
    static inline int32_t draws[2] = {-1, -1};
    static uint32_t SARVOK_GLAPI Enabled() { return 1; }
    static uint32_t SARVOK_GLAPI New(uint32_t kind) {
        live[next] = static_cast<int32_t>(kind);
        return next++;
    }
    static void SARVOK_GLAPI Delete(uint32_t region) { live.erase(region); }
    // Counts the calls and copies no pixels; the test looks at when regions are read and how long
    // they live.
    static void SARVOK_GLAPI Read(uint32_t, int32_t, int32_t, int32_t, int32_t) { ++reads; }
    // Keeps the destination of the latest draw, its last two arguments. The -1 they start from
    // means that nothing was drawn yet.
    static void SARVOK_GLAPI Draw(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y) {
        draws[0] = x;
        draws[1] = y;
    }
};

TEST_F(PixelActionsTest, ReadBacksKeptInBufferRegionsOutliveNothingTheyName) {
    GLExtensionState& ext = GLExtensions();
    // The whole extension state is copied here and put back at the end of the test. The fakes must
    // stay in the table until the image is released, because that release frees the region through
    // glDeleteBufferRegion.
    const GLExtensionState saved = ext;
    ext.buffer_regions = true;
    ext.table.glBufferRegionEnabled = &FakeRegions::Enabled;
    ext.table.glNewBufferRegion = &FakeRegions::New;
    ext.table.glDeleteBufferRegion = &FakeRegions::Delete;
    ext.table.glReadBufferRegion = &FakeRegions::Read;
    ext.table.glDrawBufferRegion = &FakeRegions::Draw;

    HT_Rendition r = WindowRendition(kWidth, kHeight);
    HT_Shared_Image* result = nullptr;
    const HT_DCI_Point start = {10, 300, 0}, end = {13, 297, 0};
    HT_Call_Action<ReadAction>(*device, 1652, &r, &start, &end, HT_IMAGE_DRIVER_CHOICE, &result);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->image->format(), HT_IMAGE_BUFFER_REGION);
    HT_Shared_Image* first = result;
    // The same size and kind again: the same image and region, refilled.
    HT_Call_Action<ReadAction>(*device, 1652, &r, &start, &end, HT_IMAGE_BUFFER_REGION, &result);
    EXPECT_EQ(result, first);
    // One live region after two requests means the second made no new one, and the two reads below
    // show that the pixels were still fetched again.
    EXPECT_EQ(FakeRegions::live.size(), 1u);
    EXPECT_EQ(FakeRegions::reads, 2);

    // Drawn back with its bottom-left pixel where the window's rows say.
    const HT_DCI_Point at = {10, 40, 0};
    HT_Call_Action<ImageAction>(*device, 1332, &r, &at, result->image);
    EXPECT_EQ(FakeRegions::draws[0], 10);
    // Rows are counted from the other edge here: row 40 of a window H high becomes H - 41, which
    // would be 23 for H = 64.
    EXPECT_EQ(FakeRegions::draws[1], kHeight - 40 - 1);

    // The device goes while the framework still holds the image: the image
    // keeps it, and the region goes with the image's last reference.
    device->end_picture();
    device->release();
    device = nullptr;
    // The region survives the test's release of the device, as the image still needs both.
    EXPECT_EQ(FakeRegions::live.size(), 1u);
    result->release();
    EXPECT_TRUE(FakeRegions::live.empty());
    ext = saved;
}

TEST_F(PixelActionsTest, ImagesOfTheFrameworksFormatsGoToItsRoutine) {
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    HT_Image_Data image(3, 2, HT_IMAGE_RGB32);
    const HT_DCI_Point at = {1, 1, 0};
    // The counts outlast a single call, so they are reset just before the one to be measured.
    HD_Standard_Draw_Reset_Counts();
    HT_Call_Action<ImageAction>(*device, 1332, &r, &at, &image);
    // The 3 by 2 image counts as 6 points.
    EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_DCI_Image).points, 6);
}

TEST_F(PixelActionsTest, ASpanWithADepthRampGivesEachPixelItsDepth) {
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    device->set_scissor({0, kWidth - 1, 0, kHeight - 1});
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    const double scale = device->shadow.depth_scale;
    // Depths in the points are in units of the depth buffer, so dividing by the scale gives GL's
    // range of 0 to 1. The ramp runs from a quarter to a half.
    const int32_t z0 = static_cast<int32_t>(scale / 4), z1 = static_cast<int32_t>(scale / 2);
    const HT_DCI_Point start = {5, 7, z0}, end = {9, 7, z1};
    const HT_RGB32 pixels[5] = {
        {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}};
    HT_Call_Action<PixelRectangleAction>(*device, 1428, &r, &start, &end, 0, pixels);
    ExpectShadowMatchesGL(*device, "depth span");
    for (int32_t k = 0; k < 5; ++k) {
        GLfloat z = -1;
        glReadPixels(5 + k, 7, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &z);
        // Five pixels span four steps, so both ends are hit exactly: 0.25, 0.3125, 0.375, 0.4375
        // and 0.5. Neighbours differ by far more than the tolerance, so a ramp shifted by one
        // pixel fails.
        const double want = (z0 + (z1 - z0) * k / 4.0) / scale;
        EXPECT_NEAR(z, want, 1e-4) << k;
        const HT_RGB32 p = pixels[k];
        EXPECT_EQ(PixelAt(5 + k, 7), static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)) << k;
    }
}

}  // namespace
