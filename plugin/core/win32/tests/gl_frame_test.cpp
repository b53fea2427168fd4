// The OpenGL frame read back as pixels: coverage where the viewer's own
// projection puts the triangles, light, section plane, outlines, the
// frame's base layer beside the render cache, and the material sent again
// after a change of context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "command_ids.h"
#include "gl_frame_win32.h"
#include "gl_test_scene.h"
#include "render_cache.h"
#include "vector_math.h"
#include "view_projection.h"

namespace {

constexpr int Width = 160, Height = 120;

// The pixel where the viewer's projection puts a model point.
struct Pixel {
    int x, y;
};

Pixel ScreenOf(const ViewDocument& document, float x, float y, float z) {
    MeshVertex v = {};
    v.x = x;
    v.y = y;
    v.z = z;
    ProjectVertex(v, document.camera, true);
    return Pixel{int(v.screenX), int(v.screenY)};
}

// Seen from above at 30 pixels per unit.
void LookDown(GLTestDocument& scene) {
    const float eye[3] = {0.0f, 0.0f, 10.0f}, target[3] = {0.0f, 0.0f, 0.0f};
    scene.Look(eye, target, 300.0f, true);
}

// A dark red square of side 2 at the origin under the headlight, from above.
void LookDownOnLitSquare(GLTestDocument& scene) {
    AddSquareAt(scene.list, 0.0f, 0.0f, 0.0f, 1.0f, 0x000080);
    scene.document.lightVisible = 0;
    scene.Prepare();
    LookDown(scene);
}

// Signed distance of (x, y) from the edge a-b of a triangle, positive
// inside for either winding.
float EdgeDistance(const MeshVertex& a, const MeshVertex& b, float x, float y, float orientation) {
    float ex = b.screenX - a.screenX, ey = b.screenY - a.screenY;
    float length = std::sqrt(ex * ex + ey * ey);
    return orientation * (ex * (y - a.screenY) - ey * (x - a.screenX)) / length;
}

// The smallest signed distance of the point from the edges of the triangle
// (positive inside), on the screen positions of the viewer's projection.
float InsideDistance(const Layer& layer, const MeshTriangle& t, float x, float y) {
    const MeshVertex& a = layer.vertices[t.VertexOf(0)];
    const MeshVertex& b = layer.vertices[t.VertexOf(1)];
    const MeshVertex& c = layer.vertices[t.VertexOf(2)];
    float area = (b.screenX - a.screenX) * (c.screenY - a.screenY) - (b.screenY - a.screenY) * (c.screenX - a.screenX);
    float o = area > 0 ? 1.0f : -1.0f;
    return std::fmin(EdgeDistance(a, b, x, y, o), std::fmin(EdgeDistance(b, c, x, y, o), EdgeDistance(c, a, x, y, o)));
}

struct CoverageCase {
    const char* name;
    float eye[3];
    bool parallel;
};

class GLFrameCoverage : public ::testing::TestWithParam<CoverageCase> {};

// Every pixel whose centre lies well inside a projected triangle is drawn,
// and every one well outside them all shows the background.
TEST_P(GLFrameCoverage, PixelsCoverWhereTheProjectionPutsTheTriangles) {
    const CoverageCase& c = GetParam();
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    const float tilted[4][3] = {{-1.5f, -0.5f, 0.2f}, {0.5f, -1.2f, 0.9f}, {1.4f, 0.6f, 0.1f}, {-0.3f, 1.3f, -0.4f}};
    AddQuad(scene.list, tilted, 0x3080F0);
    AddSquareAt(scene.list, 1.2f, 1.0f, -0.8f, 0.4f, 0x20C020);
    scene.Prepare();
    const float target[3] = {0, 0, 0};
    scene.Look(c.eye, target, 150.0f, c.parallel);
    std::vector<uint32_t> image = scene.Render();
    int inside = 0, outside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            float best = -1e9f;
            for (int l = 0; l < scene.list.layerCount; ++l) {
                const Layer& layer = *scene.list.layers[l];
                for (int t = 0; t < layer.triangleCount; ++t) {
                    best = std::fmax(best, InsideDistance(layer, layer.triangles[t], x + 0.5f, y + 0.5f));
                }
            }
            uint32_t pixel = scene.At(image, x, y);
            if (best > 1.5f) {
                ++inside;
                ASSERT_NE(pixel, BackgroundPixel) << c.name << " inside at " << x << "," << y;
            } else if (best < -1.5f) {
                ++outside;
                ASSERT_EQ(pixel, BackgroundPixel) << c.name << " outside at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 500) << c.name;
    EXPECT_GT(outside, 500) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cameras, GLFrameCoverage,
                         ::testing::Values(CoverageCase{"perspective", {2.0f, -3.0f, 6.0f}, false},
                                           CoverageCase{"parallel", {-5.0f, -3.0f, 4.0f}, true},
                                           CoverageCase{"from below", {3.0f, 4.0f, -5.0f}, false},
                                           CoverageCase{"straight down", {0.0f, 0.0f, 7.0f}, false}));

// The light falls the same way wherever the model lies: the same square
// seen the same way near the origin and far from it has the same colour.
TEST(GLFrame, HeadlightLightsTheSameFarFromTheOrigin) {
    GLTestWindow view(Width, Height);
    uint32_t colours[2];
    const float offsets[2] = {0.0f, 50000.0f};
    for (int i = 0; i < 2; ++i) {
        GLTestDocument scene(Width, Height);
        float o = offsets[i];
        AddSquareAt(scene.list, o, o, 0.0f, 1.0f, 0x000080);
        scene.document.lightVisible = 0;  // a headlight from the camera
        scene.Prepare();
        const float eye[3] = {o + 1.0f, o - 2.0f, 4.0f}, target[3] = {o, o, 0.0f};
        scene.Look(eye, target, 60.0f, false);
        colours[i] = scene.At(scene.Render(), Width / 2, Height / 2);
    }
    EXPECT_EQ(colours[0], colours[1]);
    // Ambient 0.5 and diffuse 0.8 x 1.25 times cos(angle to the eye) of 128.
    double cosine = 4.0 / std::sqrt(1.0 + 4.0 + 16.0);
    double red = 128.0 * (0.5 + cosine);
    EXPECT_NEAR(double(colours[0] >> 16), red, 2.5);
    EXPECT_EQ(colours[0] & 0xFFFF, 0u);
}

// A square cut by the section plane x = 0: only its positive side remains,
// and its wireframe edge crossing the plane stops there.
TEST(GLFrame, SectionPlaneCutsFacesAndEdges) {
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    AddSquareAt(scene.list, 0.0f, 0.0f, 0.0f, 1.0f, 0x0000FF);
    // A wireframe layer of edges only.
    Layer* wire = AddSquareAt(scene.list, 0.0f, 0.5f, 0.5f, 1.0f, 0x00FF00);
    wire->triangleCount = 0;
    wire->alwaysWireframe = 1;
    for (int e = 0; e < wire->edgeCount; ++e) wire->edges[e].colour = 0xFFFFFF;
    scene.document.sectionCut = 1;
    const float plane[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) scene.document.clipPlane[i] = plane[i];
    scene.Prepare();
    LookDown(scene);
    std::vector<uint32_t> image = scene.Render();
    // The face's half at x < 0 shows the background.
    Pixel cut = ScreenOf(scene.document, -0.5f, 0.0f, 0.0f), kept = ScreenOf(scene.document, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(scene.At(image, cut.x, cut.y), BackgroundPixel);
    EXPECT_NE(scene.At(image, kept.x, kept.y), BackgroundPixel);
    // The wire square's side at y = -0.5 crosses the plane: white from the
    // plane on, missing before it.
    Pixel before = ScreenOf(scene.document, -0.5f, -0.5f, 0.5f), after = ScreenOf(scene.document, 0.5f, -0.5f, 0.5f);
    auto whiteNear = [&](Pixel p) {
        bool found = false;
        for (int d = -1; d <= 1; ++d) {
            found = found || scene.At(image, p.x + d, p.y) == 0xFFFFFFu || scene.At(image, p.x, p.y + d) == 0xFFFFFFu;
        }
        return found;
    };
    EXPECT_TRUE(whiteNear(after));
    EXPECT_FALSE(whiteNear(before));
}

// The outline pass draws the list of the document's style: the diagonal
// of a square shows with Standard and not with Realistic.
TEST(GLFrame, OutlinesFollowTheStyle) {
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    AddSquareAt(scene.list, 0.0f, 0.0f, 0.0f, 1.0f, 0x0000FF);
    scene.document.outlines = 1;
    scene.Prepare();
    LookDown(scene);
    Pixel a = ScreenOf(scene.document, -1.0f, -1.0f, 0.0f), b = ScreenOf(scene.document, 1.0f, 1.0f, 0.0f);
    const struct {
        uint32_t style;
        bool diagonal;
    } cases[] = {{CmdOutlineStandard, true}, {CmdOutlineRealistic, false}, {0, false}};
    for (const auto& c : cases) {
        scene.document.outlineStyle = c.style;
        std::vector<uint32_t> image = scene.Render();
        // Black pixels near the middle part of the diagonal from corner 0 to 2.
        int black = 0;
        for (int i = 10; i <= 30; ++i) {
            int x = a.x + (b.x - a.x) * i / 40, y = a.y + (b.y - a.y) * i / 40;
            bool found = false;
            for (int k = -1; k <= 1; ++k) found = found || scene.At(image, x + k, y) == 0;
            black += found ? 1 : 0;
        }
        EXPECT_EQ(black, c.diagonal ? 21 : 0) << "style " << c.style;
    }
}

// The frame's base layer: drawn unlit in its own colour, never cached, and
// the scene's lit colour stays right in the frames after it, in the same
// context.
TEST(GLFrame, BaseLayerIsDrawnBesideTheCache) {
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    LookDownOnLitSquare(scene);
    uint32_t lit = scene.At(scene.RenderToCanvas(), Width / 2, Height / 2);
    ASSERT_EQ(scene.document.renderCache->count, 1);
    for (int frame = 0; frame < 2; ++frame) {
        // As the render frame does: the base appended for one frame.
        Layer* base = AddSquareAt(scene.list, 0.0f, 0.0f, -1.0f, 3.0f, 0x102030);
        base->ignoreSection = 1;
        scene.Prepare();
        std::vector<uint32_t> image = scene.RenderToCanvas();
        scene.list.RemoveLayer(-1);
        EXPECT_EQ(scene.document.renderCache->count, 1);
        EXPECT_EQ(scene.At(image, 5, 5), 0x302010u);  // unlit base, red and blue exchanged
        EXPECT_EQ(scene.At(image, Width / 2, Height / 2), lit);
        EXPECT_EQ(scene.At(scene.RenderToCanvas(), Width / 2, Height / 2), lit);
    }
    // A scene that gained a layer gets a new cache.
    AddSquareAt(scene.list, 5.0f, 5.0f, 0.0f, 1.0f, 0x000080);
    scene.Prepare();
    scene.RenderToCanvas();
    EXPECT_EQ(scene.document.renderCache->count, 2);
}

// A new context starts with OpenGL's default material: the batch colour is
// sent again even though it equals the one sent to the previous context.
TEST(GLFrame, NewContextGetsTheMaterialAgain) {
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    LookDownOnLitSquare(scene);
    uint32_t first = scene.At(scene.Render(), Width / 2, Height / 2);
    // RenderDocumentPixels ends its bitmap context: this frame has a new one.
    uint32_t second = scene.At(scene.Render(), Width / 2, Height / 2);
    EXPECT_EQ(first & 0xFFFF, 0u);
    EXPECT_EQ(second, first);
}

}  // namespace
