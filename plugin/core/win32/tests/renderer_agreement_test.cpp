// The software solid renderer and the OpenGL frame draw the same scene
// through the same render frame: every pixel shows the same surface (or the
// background) in both pictures, except within a pixel of an edge where the
// two rasterisers may round differently. Three squares at three heights
// overlap, so the depth order decides what each pixel shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "command_ids.h"
#include "frame_services_win32.h"
#include "gl_test_scene.h"
#include "render_frame.h"

namespace {

constexpr int Width = 160, Height = 120;

// The squares' colours (0x00BBGGRR) as far apart as colours go, so that
// shading cannot move a pixel to another surface's class.
constexpr std::array<uint32_t, 3> SquareColours = {0x0000FF, 0x00FF00, 0xFF0000};

// Which surface a pixel (0x00RRGGBB) shows: 0 to 2 the squares, 3 the
// background or anything else.
int SurfaceOf(uint32_t pixel) {
    int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    if (r > g + b + 40 && r > 60) return 0;
    if (g > r + b + 40 && g > 60) return 1;
    if (b > r + g + 40 && b > 60 && pixel != BackgroundPixel) return 2;
    return 3;
}

std::vector<int> Surfaces(const Canvas& canvas) {
    std::vector<int> surfaces;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) surfaces.push_back(SurfaceOf(*canvas.Pixel(x, y) & 0xFFFFFF));
    return surfaces;
}

// True when the 3 x 3 neighbourhood of (x, y) in the picture holds more
// than one surface: the pixel lies on an edge.
bool OnEdge(const std::vector<int>& s, int x, int y) {
    int here = s[size_t(y) * Width + size_t(x)];
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= Width || ny >= Height) continue;
            if (s[size_t(ny) * Width + size_t(nx)] != here) return true;
        }
    }
    return false;
}

struct Agreement : ::testing::TestWithParam<bool> {
    GLTestWindow window{Width, Height};
    GLTestDocument scene{Width, Height};
    FrameServices services;

    void SetUp() override {
        AddSquareAt(scene.list, 0.0f, 0.0f, 0.0f, 1.0f, SquareColours[0]);
        AddSquareAt(scene.list, 0.8f, 0.5f, 0.5f, 0.8f, SquareColours[1]);
        AddSquareAt(scene.list, -0.6f, -0.4f, 1.0f, 0.6f, SquareColours[2]);
        ViewDocument& d = scene.document;
        d.lightVisible = 0;
        d.shadows = 0;
        d.outlines = 0;
        d.baseVisible = 0;
        d.light.ambiance = 1.0f;
        d.light.intensity = 0.0f;
        scene.Prepare();
        const float eye[3] = {2.0f, -3.0f, 6.0f}, target[3] = {0.0f, 0.0f, 0.5f};
        scene.Look(eye, target, 160.0f, GetParam());
        InstallFrameServices(services);
    }

    std::vector<int> Draw(uint32_t mode) {
        scene.document.renderMode = mode;
        RenderSoftware(&scene.document, services);
        GdiFlush();
        return Surfaces(scene.document.canvas);
    }
};

TEST_P(Agreement, SameSurfaceAtEveryPixelAwayFromEdges) {
    std::vector<int> software = Draw(RenderModeSolid);
    std::vector<int> openGL = Draw(RenderModeOpenGL);

    int covered[4] = {0, 0, 0, 0}, differing = 0, differingOffEdge = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            size_t i = size_t(y) * Width + size_t(x);
            ++covered[software[i]];
            if (software[i] == openGL[i]) continue;
            ++differing;
            if (!OnEdge(software, x, y) && !OnEdge(openGL, x, y)) {
                ++differingOffEdge;
                if (differingOffEdge <= 5)
                    std::printf("(%d, %d): software %d, OpenGL %d\n", x, y, software[i], openGL[i]);
            }
        }
    }
    // Every square shows a good part of itself, so the depth order matters.
    for (int k = 0; k < 3; ++k) EXPECT_GT(covered[k], 150) << "square " << k;
    std::printf("covered %d %d %d, background %d; differing %d\n", covered[0], covered[1], covered[2], covered[3],
                differing);
    EXPECT_EQ(differingOffEdge, 0);
    EXPECT_LT(differing, Width * Height / 50);
}

INSTANTIATE_TEST_SUITE_P(Cameras, Agreement, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Parallel" : "Perspective"; });

}  // namespace
