// The orientation widget's scene as the tree keeps it (house_scene.jov):
// what the viewer reads at start-up, face by face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "house_scene.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_file.h"
#include "scene_reader.h"
#include "view_document.h"

namespace {

// Binary mode keeps Windows from translating line ends, which would spoil both the scene and the
// byte comparison. A file that cannot be opened gives an empty vector rather than an error, so
// callers have to check.
std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Google Test makes a new fixture for each test, so every test loads its own document and may move
// the camera or the marker without disturbing the others.
struct HouseScene : ::testing::Test {
    ViewDocument document{HouseViewSize, HouseViewSize, 0, 1, DocumentKindWidget};
    std::vector<uint8_t> bytes = ReadFile(HV_HOUSE_SCENE_FILE);

    // A fatal failure here keeps the test body from running, so the bodies can rely on a loaded
    // scene. The layer list has to be in place before the load, since the layers are read back
    // from it.
    void SetUp() override {
        ASSERT_FALSE(bytes.empty()) << HV_HOUSE_SCENE_FILE;
        document.layers = new LayerList();
        const uint8_t* cursor = bytes.data();
        SceneReader reader = SceneReader::OnMemory(&cursor, bytes.data() + bytes.size());
        ASSERT_EQ(LoadScene(reader, document, false), SceneLoaded);
    }
    // The index is not checked. The tests use 0 for the house, 1 for the light symbol, 2 for the
    // marker and 3 for the highlighted marker.
    Layer& LayerAt(int i) { return *document.layers->layers[i]; }
    const MeshVertex& Corner(const Layer& layer, const MeshTriangle& t, int i) { return layer.vertices[t.VertexOf(i)]; }
};

TEST_F(HouseScene, HoldsTheHouseTheLightSymbolAndBothMarkers) {
    ASSERT_EQ(document.layers->layerCount, 4);
    EXPECT_EQ(LayerAt(0).triangleCount, HouseFaceCount);
    EXPECT_GT(LayerAt(0).edgeCount, 0);
    for (int i = 1; i < 4; ++i) EXPECT_GT(LayerAt(i).vertexCount, 0) << i;
    // The house, the symbol and the marker shown; the highlighted marker
    // hidden until the cursor comes over the marker.
    EXPECT_EQ(LayerAt(0).visible, 1);
    EXPECT_EQ(LayerAt(1).visible, 1);
    EXPECT_EQ(LayerAt(2).visible, 1);
    EXPECT_EQ(LayerAt(3).visible, 0);
    EXPECT_EQ(document.lightVisible, 1);
}

// Ties the geometry to HouseFaceSides, the table that gives the side of each face by its index.
// Reordering the faces in the scene without the table fails here.
TEST_F(HouseScene, EachFaceLiesOnTheSideWhoseViewItPicks) {
    const Layer& house = LayerAt(0);
    ASSERT_EQ(house.triangleCount, HouseFaceCount);
    struct Side {
        int axis;         // 0 x, 1 y, 2 z
        float at;         // where the side's plane lies; the roof: above the eaves
        float normal[3];  // outwards
    };
    // Indexed by HouseSide, so the rows must keep that enum's order: front, right, back, left,
    // floor, top. The area test's expected values rely on the same order.
    const Side sides[] = {
        {1, -HouseHalfDepth, {0, -1, 0}}, {0, HouseHalfWidth, {1, 0, 0}}, {1, HouseHalfDepth, {0, 1, 0}},
        {0, -HouseHalfWidth, {-1, 0, 0}}, {2, HouseFloor, {0, 0, -1}},    {2, HouseEaves, {0, 0, 1}},
    };
    for (int face = 0; face < HouseFaceCount; ++face) {
        const HouseSide which = HouseFaceSides[face];
        const Side& side = sides[which];
        const MeshTriangle& t = house.triangles[face];
        float p[3][3];
        for (int i = 0; i < 3; ++i) {
            const MeshVertex& v = Corner(house, t, i);
            p[i][0] = v.x, p[i][1] = v.y, p[i][2] = v.z;
            // The roof slopes, so its corners share no plane and are only required to be at or
            // above the eaves. The other sides are flat and are compared exactly, without a
            // tolerance.
            if (which == SideTop) {
                EXPECT_GE(p[i][2], side.at) << "face " << face;
            } else {
                EXPECT_EQ(p[i][side.axis], side.at) << "face " << face << " corner " << i;
            }
        }
        // Seen from outside the corners turn counter-clockwise, so the
        // face's normal points out of its side.
        float a[3], b[3];
        // The cross product of two edges from corner 0. Corners (0,0,0), (1,0,0), (0,0,1) give a =
        // (1,0,0), b = (0,0,1) and n = (0,-1,0), which points out of the front. Swapping two
        // corners flips the sign, and a face without area gives 0, which fails too.
        for (int k = 0; k < 3; ++k) a[k] = p[1][k] - p[0][k], b[k] = p[2][k] - p[0][k];
        const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        EXPECT_GT(n[0] * side.normal[0] + n[1] * side.normal[1] + n[2] * side.normal[2], 0.0f) << "face " << face;
    }
}

// Only totals are compared: a missing face makes its side's sum too small, a doubled one too
// large. That the faces lie on their sides is the previous test's concern.
TEST_F(HouseScene, FacesOfOneSideCoverItWithoutOverlapping) {
    // The area of each side's faces: walls and floor their rectangles, each
    // gable its triangle, the roof its two slopes.
    const float w = 2 * HouseHalfWidth, d = 2 * HouseHalfDepth, wall = HouseEaves - HouseFloor;
    // The ridge runs along x, so a slope is the hypotenuse of half the depth and the rise: 3 and 4
    // would give 5.
    const float rise = HouseRidge - HouseEaves, slope = std::sqrt(HouseHalfDepth * HouseHalfDepth + rise * rise);
    // The gables stand on the two x sides, so only those add a triangle of d * rise / 2 to the
    // wall. With a depth of 6 and a rise of 4 that is 12.
    const float expected[6] = {w * wall,     d * wall + d * rise / 2, w * wall, d * wall + d * rise / 2, w * d,
                               2 * w * slope};
    float area[6] = {};
    const Layer& house = LayerAt(0);
    for (int face = 0; face < HouseFaceCount; ++face) {
        const MeshTriangle& t = house.triangles[face];
        const MeshVertex &p = Corner(house, t, 0), &q = Corner(house, t, 1), &r = Corner(house, t, 2);
        const float a[3] = {q.x - p.x, q.y - p.y, q.z - p.z}, b[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
        const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        // Half the length of the cross product is the triangle's area, whichever way its corners
        // turn.
        area[HouseFaceSides[face]] += 0.5f * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    for (int side = 0; side < 6; ++side) EXPECT_NEAR(area[side], expected[side], 1e-5f) << "side " << side;
}

// Relies on vertex 0 of both marker layers being the marker's centre, and on the symbol being a
// single line from the origin.
TEST_F(HouseScene, TheSymbolRunsFromTheCentreToTheMarkersCentre) {
    const MeshVertex& sun = LayerAt(2).vertices[0];
    EXPECT_NEAR(std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z), HouseSunDistance, 1e-5f);
    const Layer& symbol = LayerAt(1);
    ASSERT_EQ(symbol.vertexCount, 2);
    EXPECT_EQ(symbol.vertices[0].x, 0.0f);
    EXPECT_EQ(symbol.vertices[0].y, 0.0f);
    EXPECT_EQ(symbol.vertices[0].z, 0.0f);
    EXPECT_EQ(symbol.vertices[1].x, sun.x);
    EXPECT_EQ(symbol.vertices[1].z, sun.z);
    // The highlighted marker is centred where the marker is.
    const MeshVertex& hot = LayerAt(3).vertices[0];
    EXPECT_EQ(hot.x, sun.x);
    EXPECT_EQ(hot.y, sun.y);
    EXPECT_EQ(hot.z, sun.z);
}

// The widget turns with the view and the sun marker with the light: the
// house, the symbol and the marker stay inside it, with a margin, from the
// saved camera and from every side, above and below.
TEST_F(HouseScene, TheSavedCameraShowsTheWholeWidgetFromEverySide) {
    const ViewCamera saved = document.camera;
    for (float azimuth : {0.0f, 0.8f, 2.0f, 3.1f, 4.0f, 5.5f}) {
        for (float elevation : {-1.0f, 0.05f, 0.8f, 1.5708f, 2.3f, 3.1f}) {
            document.camera = saved;
            // Azimuth 0 stands for the saved camera, left untouched. In those passes the elevation
            // moves only the sun marker.
            if (azimuth != 0.0f) {
                document.camera.azimuth = azimuth;
                document.camera.elevation = elevation;
                document.camera.Update(CameraAzimuthChanged | CameraElevationChanged | CameraMoveEye);
            }
            // The offsets keep the light from coinciding with the view direction. Projection comes
            // last, because the screen positions checked below depend on both the camera and the
            // marker.
            document.PlaceSunMarker(azimuth + 2.0f, elevation + 0.5f);
            document.ProjectAll();
            // The highlighted marker is checked as well, although it is hidden in the loaded
            // scene, since it can be shown in the same place.
            for (int i = 0; i < 4; ++i) {
                const Layer& layer = LayerAt(i);
                for (int k = 0; k < layer.vertexCount; ++k) {
                    const MeshVertex& v = layer.vertices[k];
                    SCOPED_TRACE(testing::Message() << "layer " << i << ", vertex " << k << ", azimuth " << azimuth
                                                    << ", elevation " << elevation);
                    EXPECT_GE(v.screenX, 2.0f);
                    EXPECT_LE(v.screenX, float(HouseViewSize) - 2.0f);
                    EXPECT_GE(v.screenY, 2.0f);
                    EXPECT_LE(v.screenY, float(HouseViewSize) - 2.0f);
                }
            }
        }
    }
}

// The second angle is measured from the Z axis, not from the horizon: 0 would put the sun straight
// overhead. For 0.5 and 1.0 the direction is about (0.738, 0.403, 0.540), scaled by the sun's
// distance.
TEST_F(HouseScene, TheSunMarkerTurnsToTheLight) {
    document.PlaceSunMarker(0.5f, 1.0f);
    const MeshVertex& sun = LayerAt(2).vertices[0];
    EXPECT_NEAR(sun.x, HouseSunDistance * std::sin(1.0f) * std::cos(0.5f), 1e-4f);
    EXPECT_NEAR(sun.y, HouseSunDistance * std::sin(1.0f) * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(sun.z, HouseSunDistance * std::cos(1.0f), 1e-4f);
    // The house stays where it was.
    EXPECT_EQ(LayerAt(0).vertices[0].x, -HouseHalfWidth);
}

// Guards the kept file against drifting from the builder: a change to the builder or to the scene
// writer's output fails here until the file is made again. It does without the fixture because it
// starts from an empty document.
TEST(HouseSceneBuilder, MakesTheKeptFileAgainByteForByte) {
    ViewDocument document(HouseViewSize, HouseViewSize, 0, 1, DocumentKindWidget);
    BuildHouseScene(document);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "house_scene_again.jov";
    ASSERT_TRUE(SaveScene(document, path.string().c_str(), 0));
    const std::vector<uint8_t> made = ReadFile(path.string().c_str());
    std::filesystem::remove(path);
    EXPECT_EQ(made, ReadFile(HV_HOUSE_SCENE_FILE));
}

}  // namespace
