// A device of the driver made directly on a real window (Wine, Mesa),
// established and inside a picture, and the check that its GL state
// shadow says what GL itself reports.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <memory>

#include "driver_harness.h"
#include "opengl_device.h"

class DeviceOnWindow : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 64;

    void SetUp() override;
    void TearDown() override;

    // Ends the picture and begins the next one (the shadow's picture reset).
    void NextPicture();
    // RGB of a window pixel of the back buffer (x from the left, y from the
    // bottom), as 0xRRGGBB.
    uint32_t PixelAt(int32_t x, int32_t y);

    std::unique_ptr<HarnessWindow> window;
    OpenGLDevice* device = nullptr;
};

// Every shadowed value against glGet; the values the shadow marks as
// unknown (sentinels after a picture reset) are skipped.
void ExpectShadowMatchesGL(const OpenGLDevice& device, const char* where);

// A rendition over the whole window with the given window id.
HT_Rendition WindowRendition(int32_t width, int32_t height);
