// Picking by OpenGL selection: the nearest hit record, and agreement with
// the software picks of the layer records on the same scene.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <vector>

#include "gl_frame_win32.h"
#include "gl_picking_win32.h"
#include "gl_test_scene.h"

namespace {

TEST(GLPicking, NearestHitRecordGivesTheLayer) {
    const struct {
        const char* name;
        std::vector<GLuint> buffer;
        int32_t hits;
        int layer;
    } cases[] = {
        {"nearest of two", {1, 500, 900, 3, 1, 200, 700, 5}, 2, 4},
        {"tie keeps the earlier", {1, 200, 900, 3, 1, 200, 700, 5}, 2, 2},
        {"unsigned depths", {1, 0x80000000u, 0xFFFFFFFFu, 2, 1, 0x7FFFFFFFu, 0x80000000u, 7}, 2, 6},
        {"name 0 is no layer", {1, 100, 900, 0, 1, 200, 700, 5}, 2, 4},
        {"record without names", {0, 100, 900, 1, 300, 700, 2}, 2, 1},
        {"no hit", {}, 0, -1},
        {"overflow", {1, 100, 900, 3}, -1, -1},
        {"record past the buffer", {3, 100, 900, 3}, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestHitLayer(c.buffer.data(), int32_t(c.buffer.size()), c.hits), c.layer) << c.name;
    }
}

// The software pick: the layer whose triangle under the point is nearest.
int SoftwarePick(const ViewDocument& document, int x, int y) {
    float best = FLT_MAX;
    int found = -1;
    for (int i = 0; i < document.layers->layerCount; ++i) {
        int triangle = -1;
        float depth = document.layers->layers[i]->PickTriangle(x, y, &triangle);
        if (depth < best) {
            best = depth;
            found = i;
        }
    }
    return found;
}

// Where the software gives one answer all around the 5 x 5 pick square
// (with room for the pixel truncation of the software picks), the
// selection pass gives the same.
TEST(GLPicking, SelectionAgreesWithTheSoftwarePicks) {
    constexpr int Size = 120;
    GLTestWindow view(Size, Size);
    GLTestDocument scene(Size, Size);
    AddSquareAt(scene.list, 0.0f, 0.0f, 0.0f, 1.0f, 0x0000FF);
    AddSquareAt(scene.list, 0.8f, 0.5f, 0.6f, 0.8f, 0x00FF00);
    AddSquareAt(scene.list, -0.6f, 0.6f, 1.2f, 0.5f, 0xFF0000);
    scene.Prepare();
    const float eye[3] = {3.0f, -4.0f, 6.0f}, target[3] = {0.0f, 0.0f, 0.3f};
    scene.Look(eye, target, 220.0f, false);
    HDC dc = GetDC(view.window);
    ASSERT_EQ(RenderOpenGLFrame(&scene.document, dc, false), 1);
    int compared = 0, onLayers = 0;
    for (int y = 6; y < Size - 6; y += 3) {
        for (int x = 6; x < Size - 6; x += 3) {
            int expected = SoftwarePick(scene.document, x, y);
            bool uniform = true;
            for (int dy = -5; dy <= 5 && uniform; ++dy) {
                for (int dx = -5; dx <= 5 && uniform; ++dx) {
                    uniform = SoftwarePick(scene.document, x + dx, y + dy) == expected;
                }
            }
            if (!uniform) continue;
            ++compared;
            onLayers += expected >= 0 ? 1 : 0;
            ASSERT_EQ(PickLayerGL(&scene.document, x, y), expected) << "at " << x << "," << y;
        }
    }
    std::printf("%d picks compared, %d on a layer\n", compared, onLayers);
    EXPECT_GT(onLayers, 100);
    EXPECT_GT(compared - onLayers, 100);

    // The frame's base layer names no layer: the ground alone picks nothing,
    // and the layers above it pick as before.
    int centre = SoftwarePick(scene.document, Size / 2, Size / 2);
    ASSERT_GE(centre, 0);
    Layer* base = AddSquareAt(scene.list, 0.0f, 0.0f, -0.5f, 10.0f, 0x808080);
    base->ignoreSection = 1;
    scene.Prepare();
    EXPECT_EQ(PickLayerGL(&scene.document, 5, Size - 5), -1);
    EXPECT_EQ(PickLayerGL(&scene.document, Size / 2, Size / 2), centre);
    scene.list.RemoveLayer(-1);
    ReleaseDC(view.window, dc);
}

}  // namespace
