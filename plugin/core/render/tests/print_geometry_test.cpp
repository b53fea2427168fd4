// The vector page's primitives: the wireframe of edges and triangle sides,
// and the solid faces painted in their order, which must hide the faces
// behind; the face shading weighs ambient and diffuse light as the solid
// renderer does; the scene's normals survive a solid page.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "layer.h"
#include "print_geometry.h"
#include "software_scene.h"

namespace {

// Paints faces in order into an image of fill colours (pixel centres
// inside a convex polygon of either winding).
std::vector<uint32_t> Paint(const std::vector<PrintFace>& faces, int w, int h) {
    std::vector<uint32_t> image(size_t(w * h), 0xFFFFFFFF);
    for (const PrintFace& f : faces)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sign = 0;
                bool inside = true;
                for (size_t i = 0; i < f.points.size() && inside; ++i) {
                    const PrintPoint& a = f.points[i];
                    const PrintPoint& b = f.points[(i + 1) % f.points.size()];
                    double c = double(b.x - a.x) * (y + 0.5 - a.y) - double(b.y - a.y) * (x + 0.5 - a.x);
                    int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
                    if (s && sign && s != sign) inside = false;
                    if (s) sign = s;
                }
                if (inside && sign) image[size_t(y * w + x)] = f.fill;
            }
    return image;
}

const uint32_t Colours[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};

struct PrintBoxScene : ::testing::Test {
    SoftwareScene s{200, 200};
    PrintPlacement place{1.0, 0, 0};

    void SetUp() override {
        const float lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
        AddBox(s.scene.list, lo, hi, Colours);
        s.document.light.ambiance = 1.0f;  // every face in its own colour
        s.document.light.intensity = 0.0f;
    }
    void LookFrom(const float eye[3], bool parallel) {
        const float target[3] = {0, 0, 0};
        s.Look(eye, target, parallel ? 40.0f : 400.0f, parallel);
        s.Project();
    }
};

TEST_F(PrintBoxScene, SolidFacesHideThoseBehindFromEverySide) {
    // From each axis direction the face towards the eye covers the centre.
    struct Case {
        float eye[3];
        int face;  // -X, +X, -Y, +Y, -Z, +Z
    } cases[] = {{{10, 0.5f, 0.3f}, 1},  {{-10, 0.3f, 0.5f}, 0}, {{0.4f, 10, 0.2f}, 3},
                 {{0.2f, -10, 0.4f}, 2}, {{0.3f, 0.2f, 10}, 5},  {{0.5f, 0.4f, -10}, 4}};
    for (bool parallel : {false, true})
        for (const auto& c : cases) {
            LookFrom(c.eye, parallel);
            std::vector<PrintFace> faces;
            ASSERT_TRUE(CollectSolidFaces(s.document, place, faces));
            EXPECT_GE(faces.size(), 12u);
            auto image = Paint(faces, 200, 200);
            EXPECT_EQ(image[100 * 200 + 100], Colours[c.face])
                << c.eye[0] << "," << c.eye[1] << "," << c.eye[2] << (parallel ? " parallel" : "");
        }
}

TEST_F(PrintBoxScene, NormalsOfTheSceneAreKeptAndTrianglesBehindTheEyeLeftOut) {
    const float eye[3] = {0.5f, 0.2f, 0.3f};  // inside the box
    LookFrom(eye, false);
    const Layer* l = s.scene.list.layers[0];
    std::vector<float> before;
    for (int i = 0; i < l->triangleCount; ++i) before.push_back(l->triangles[i].nx + 2 * l->triangles[i].nz);
    std::vector<PrintFace> faces;
    ASSERT_TRUE(CollectSolidFaces(s.document, place, faces));
    EXPECT_LT(faces.size(), 12u);  // what lies behind the eye is not printed
    for (int i = 0; i < l->triangleCount; ++i)
        EXPECT_EQ(l->triangles[i].nx + 2 * l->triangles[i].nz, before[size_t(i)]);
}

TEST(FaceShading, AmbientAndDiffuseWeighedAsTheRendererDoes) {
    const float n[3] = {0, 0, -1};
    struct Case {
        float light[3];
        float ambiance, intensity;
        uint8_t autoOriented;
        float expected;
    } cases[] = {
        {{0, 0, -1}, 0.5f, 0.8f, 0, 0.5f + 0.8f * 1.25f},  // facing the light
        {{0, 0, -1}, 0.2f, 0.4f, 0, 0.2f + 0.4f * 1.25f},
        {{0, 0, 1}, 0.5f, 0.8f, 0, 0.5f},                 // turned away: ambient only
        {{0, 0, 1}, 0.5f, 0.8f, 1, 0.5f + 0.8f * 1.25f},  // turned, but faces are auto-oriented
        {{0, 1, 0}, 0.3f, 0.9f, 0, 0.3f},                 // grazing
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FaceBrightness(n, c.light, c.ambiance, c.intensity, c.autoOriented), c.expected)
            << c.ambiance << " " << c.intensity;
    EXPECT_EQ(ShadedColour(0x804020, 0.5f), 0x402010u);
    EXPECT_EQ(ShadedColour(0x804020, 3.0f), 0xFFC060u);
}

struct PrintWireScene : ::testing::Test {
    SoftwareScene s{200, 100};
    PrintPlacement place{2.0, 10, 20};
};

TEST_F(PrintWireScene, EdgesInTheirColoursOrTriangleSidesInTheCurrentPen) {
    Layer* edges = s.scene.AddLayer("edges", {{-1, 0, 0}, {1, 0, 0}});
    edges->AddEdge(0, 1, 0x00FF8000, 0xFFFF, 0, 1.0f);
    const float corners[3][3] = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    AddSingleTriangle(s.scene.list, "faces", corners, 0x00FF00);
    const float eye[3] = {0, -10, 0}, target[3] = {0, 0, 0};
    s.Look(eye, target, 40.0f, true);
    s.Project();
    std::vector<PrintSegment> out;
    CollectWireframe(s.document, place, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].colour, 0x00FF8000u);
    EXPECT_EQ(out[0].currentPen, 0);
    const MeshVertex& a = edges->vertices[0];
    EXPECT_EQ(out[0].a.x, int32_t(a.screenX * 2.0) + 10);
    EXPECT_EQ(out[0].a.y, int32_t(a.screenY * 2.0) + 20);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(out[size_t(i)].currentPen, 1);
    // A hidden end is cut at the section plane x = 0.
    edges->vertices[1].flags |= VertexHidden;
    s.document.clipPlane[0] = 1, s.document.clipPlane[1] = 0, s.document.clipPlane[2] = 0, s.document.clipPlane[3] = 0;
    out.clear();
    CollectLayerWireframe(s.document, *edges, place, out);
    ASSERT_EQ(out.size(), 1u);
    float midX = (edges->vertices[0].screenX + edges->vertices[1].screenX) / 2;
    EXPECT_NEAR(out[0].b.x, midX * 2.0 + 10, 1.0);
    edges->vertices[0].flags |= VertexHidden;
    out.clear();
    CollectLayerWireframe(s.document, *edges, place, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
