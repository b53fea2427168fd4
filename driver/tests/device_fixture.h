// A device of the driver made directly on a real window (Wine, Mesa),
// established and inside a picture, and the check that its GL state
// shadow says what GL itself reports.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <memory>
#include <string>
#include <vector>

#include "driver_harness.h"
#include "ht_camera.h"
#include "ht_lighting.h"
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
    // The whole back buffer, RGBA a pixel, rows from the bottom.
    std::vector<uint32_t> BackBuffer();
    // Colour and depth cleared: black.
    void ClearBuffers();
    static int32_t LitPixels(const std::vector<uint32_t>& pixels);

    std::unique_ptr<HarnessWindow> window;
    OpenGLDevice* device = nullptr;
};

// Every shadowed value against glGet; the values the shadow marks as
// unknown (sentinels after a picture reset) are skipped.
void ExpectShadowMatchesGL(const OpenGLDevice& device, const char* where);

// A rendition over the whole window with the given window id.
HT_Rendition WindowRendition(int32_t width, int32_t height);

// Where two pictures first differ, and in how many pixels.
std::string Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

// A 64 x 64 window's rendition seen by an orthographic camera looking
// along +z at the square from -1 to 1; one distant light and a material
// of the drawing colour, given to the rendition by Light(true).
struct Scene3D {
    HT_Camera* camera = HT_Camera::allocate();
    HT_Light_Set* lights = new HT_Light_Set();
    HT_Material* material = new HT_Material();
    HT_Rendition rendition = WindowRendition(64, 64);

    Scene3D();
    ~Scene3D();
    void Light(bool on);
};
