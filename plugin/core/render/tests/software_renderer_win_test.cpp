// The software renderers on Windows: the canvas as a DIB section that GDI
// and the renderers share, the Esc key taken from the message queue, and
// the solid renderer against OpenGL (Mesa): the same triangles drawn both
// ways cover the same pixels in the same depth order, both sampling pixel
// centres, so that only a rare pixel at an edge may differ by rounding, in
// both projections.
#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "hidden_test_window.h"
#include "software_scene.h"
#include "solid_frame_events_win32.h"
#include "solid_renderer.h"

namespace {

// Both renderers draw a square image of this side, so the index y * Size + x names the same pixel
// in either one.
constexpr int Size = 96;

TEST(CanvasDib, GdiAndPixelsShareTheBottomUpBitmap) {
    Canvas canvas;
    ASSERT_EQ(canvas.Create(16, 8), 1);
    ASSERT_NE(canvas.dc, nullptr);
    RECT r = {2, 1, 5, 3};  // x 2 .. 4, y 1 .. 2 from the top
    HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
    FillRect(canvas.dc, &r, brush);
    DeleteObject(brush);
    // GDI may batch drawing calls, so the fill has to be flushed before the bitmap's memory is
    // read directly.
    GdiFlush();
    // RGB() puts red in the lowest byte, but a 32-bit DIB pixel has blue there, so the fill reads
    // back as 0x112233. The mask drops the top byte, which holds no colour.
    EXPECT_EQ(*canvas.Pixel(2, 1) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(*canvas.Pixel(4, 2) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(*canvas.Pixel(5, 2) & 0xFFFFFF, 0u);
    DIBSECTION dib = {};
    ASSERT_NE(GetObjectA(GetCurrentObject(canvas.dc, OBJ_BITMAP), sizeof dib, &dib), 0);
    // A positive height marks a bottom-up DIB, so Pixel, which counts rows from the top as the
    // rectangle does, has to flip them.
    EXPECT_GT(dib.dsBmih.biHeight, 0);
    EXPECT_EQ(dib.dsBm.bmBits, canvas.bits);
}

TEST(SolidFrameEventsWin32, EscIsTakenAndAsksForWireframe) {
    HiddenTestWindow test;
    ASSERT_TRUE(test.Open(Size, Size));
    HWND window = test.window;
    SetFocus(window);
    WindowSolidFrameEvents events;
    events.drawWindow = window;
    MSG msg;
    // Messages left over from opening and focusing the window are drained, so the peeks below meet
    // only what the test posts.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(events.TakeEscape());
    // Taking the key out here also clears the queue for the Esc half, where no key message may
    // remain.
    EXPECT_TRUE(PeekMessageA(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));  // left in the queue
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(events.TakeEscape());
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(1011));
}

// The camera's projection as OpenGL matrices. Both the software scan and
// OpenGL sample each pixel at its centre.
void LoadCamera(const ViewCamera& c) {
    // The rows of the view rotation: r points right, u up and e from the target back to the eye.
    // The matrix is stored by columns, and its translation puts the target at (0, 0, -distance),
    // as OpenGL looks down -Z.
    const float r[3] = {-c.sinAzimuth, c.cosAzimuth, 0};
    const float u[3] = {-c.basis[0], -c.basis[1], c.sinElevation};
    const float e[3] = {c.basis[2], c.basis[3], c.cosElevation};
    const float t[3] = {c.target.x, c.target.y, c.target.z};
    auto dot = [&](const float* a) { return a[0] * t[0] + a[1] * t[1] + a[2] * t[2]; };
    const float view[16] = {
        r[0], u[0], e[0], 0, r[1], u[1], e[1], 0, r[2], u[2], e[2], 0, -dot(r), -dot(u), -dot(e) - c.distance, 1};
    const float w = Size, h = Size, n = 0.5f, f = 100.0f;
    // The projection centre goes from pixels to OpenGL's -1 .. 1 range, with y flipped because
    // pixel rows run downwards: a centre at 48 of 96 gives 0.
    float bx = 2 * c.centreX / w - 1, by = 1 - 2 * c.centreY / h;
    float proj[16] = {};
    if (c.parallel) {
        // Pixels a unit at the target's depth: a focal length of 200 at distance 10 gives 20.
        float s = c.focal / c.distance;
        const float p[16] = {2 * s / w,          0, 0, 0, 0, 2 * s / h, 0, 0, 0, 0, -2 / (f - n), 0, bx, by,
                             -(f + n) / (f - n), 1};
        std::copy(p, p + 16, proj);
    } else {
        // Here w becomes -z, so the centre's offset sits in the z column with its sign turned: -bx
        // * z / -z = bx at every depth. In the parallel matrix w stays 1 and the offset is a plain
        // translation.
        const float p[16] = {
            2 * c.focal / w,      0, 0, 0, 0, 2 * c.focal / h, 0, 0, -bx, -by, -(f + n) / (f - n), -1, 0, 0,
            -2 * f * n / (f - n), 0};
        std::copy(p, p + 16, proj);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
}

// The frame read back top row first, as 0x00RRGGBB.
std::vector<uint32_t> DrawWithOpenGl(const LayerList& list, const ViewCamera& camera) {
    glViewport(0, 0, Size, Size);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    LoadCamera(camera);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < list.layerCount; ++i) {
        const Layer* layer = list.layers[i];
        for (int k = 0; k < layer->triangleCount; ++k) {
            const MeshTriangle& t = layer->triangles[k];
            // Scene colours are 0x00BBGGRR, and each cast keeps the low 8 bits, so red comes
            // first.
            glColor3ub(GLubyte(t.colour), GLubyte(t.colour >> 8), GLubyte(t.colour >> 16));
            for (int j = 0; j < 3; ++j) {
                const MeshVertex& v = layer->vertices[t.VertexOf(j)];
                glVertex3f(v.x, v.y, v.z);
            }
        }
    }
    glEnd();
    glFinish();
    std::vector<uint8_t> rgba(Size * Size * 4);
    // Nothing swaps the buffers after drawing, so the frame is still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> image(Size * Size);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // OpenGL returns the bottom row first: the top row, y = 0, is read from row 95.
            const uint8_t* p = &rgba[size_t(((Size - 1 - y) * Size + x) * 4)];
            image[size_t(y * Size + x)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    return image;
}

// True when one of the up to eight neighbours has another colour. Neighbours outside the image are
// skipped, so the border by itself is no edge.
bool AtEdge(const std::vector<uint32_t>& image, int x, int y) {
    uint32_t c = image[size_t(y * Size + x)];
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < Size && v < Size && image[size_t(v * Size + u)] != c) return true;
        }
    }
    return false;
}

TEST(SolidRendererAgainstMesa, SamePixelsInTheSameDepthOrder) {
    HiddenTestWindow gl;
    ASSERT_TRUE(gl.OpenWithContext(Size, Size));
    for (bool parallel : {false, true}) {
        SoftwareScene s(Size, Size);
        const float eye[3] = {3, -6, 4}, target[3] = {0, 0, 0};
        s.Look(eye, target, 240.0f, parallel);
        // Crossing and overlapping triangles in the unit box, each its own colour.
        std::mt19937 random(5);
        // Corners lie at most 1.2 x sqrt 3, about 2.08, from the target, and the eye is sqrt 61,
        // about 7.81, away. Depths thus stay within about 5.7 .. 9.9, well inside the 0.5 .. 100
        // of LoadCamera, and OpenGL clips nothing in depth.
        std::uniform_real_distribution<float> coord(-1.2f, 1.2f);
        for (int i = 0; i < 12; ++i) {
            float corners[3][3];
            for (auto& p : corners) {
                for (float& v : p) v = coord(random);
            }
            // Two channels keep i + 1 in their high four bits, so the twelve colours differ and
            // none is the black background: i = 0 gives 0x10102F, i = 11 gives 0xFFC0C0.
            uint32_t colour = 0x101010u * uint32_t(i + 1) ^ (0x3F << (8 * (i % 3)));
            AddSingleTriangle(s.scene.list, "t", corners, colour);
        }
        s.Project();
        RenderSolid(&s.document, s.frame);
        std::vector<uint32_t> mesa = DrawWithOpenGl(s.scene.list, s.document.camera);
        std::vector<uint32_t> ours(Size * Size);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) ours[size_t(y * Size + x)] = s.At(x, y) & 0xFFFFFF;
        }
        int covered = 0, differing = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                uint32_t a = ours[size_t(y * Size + x)], b = mesa[size_t(y * Size + x)];
                covered += b != 0 ? 1 : 0;
                if (a == b) continue;
                ++differing;
                // An edge in either image will do, since rounding may move the outline in just one
                // of them. A wrong depth order over a wider area fails at the pixels inside it.
                EXPECT_TRUE(AtEdge(ours, x, y) || AtEdge(mesa, x, y))
                    << (parallel ? "parallel" : "perspective") << " pixel " << x << "," << y << std::hex << " ours "
                    << a << " mesa " << b;
            }
        }
        std::printf("%s: %d pixels covered, %d differ, each at an edge\n", parallel ? "parallel" : "perspective",
                    covered, differing);
        // More than 1843 of the 9216 pixels must be covered, so that an almost empty picture
        // cannot pass. At 2000 covered, at most 19 may differ.
        EXPECT_GT(covered, Size * Size / 5);
        EXPECT_LT(differing, covered / 100);
    }
}

}  // namespace
