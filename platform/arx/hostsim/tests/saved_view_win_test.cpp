// A drawing's saved view, shown by both roads into the viewer: the host
// opens the drawing with it and the viewer reads the host's view; the DXF
// filter imports the drawing with it. Both cameras put every point of the
// drawing at the same place of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "aced.h"
#include "acgs.h"
#include "drawing_view.h"
#include "dxf_drawing.h"
#include "filter_host.h"
#include "host_link_win32.h"
#include "layer_list.h"
#include "view_document.h"
#include "view_projection.h"
#include "viewer_state.h"

namespace {

constexpr int Width = 800, Height = 600;

using Point = std::array<double, 3>;

// An outline about (103, 41), partly raised.
const std::vector<std::array<Point, 2>> Lines = {
    {{{99, 37, 0}, {107, 37, 0}}}, {{{107, 37, 0}, {107, 45, 2}}}, {{{107, 45, 2}, {99, 45, 2}}},
    {{{99, 45, 2}, {99, 37, 0}}},  {{{99, 37, 0}, {107, 45, 2}}},
};

// The drawing's lines under a saved view given by its VPORT pairs.
std::string Drawing(const std::string& vport) {
    std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n" + vport +
                       "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const auto& line : Lines) {
        text += "0\nLINE\n8\n0\n";
        for (int end = 0; end < 2; ++end)
            for (int k = 0; k < 3; ++k)
                text += std::to_string(10 * (k + 1) + end) + "\n" + std::to_string(line[end][k]) + "\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

// The camera the viewer takes from the host's view of the drawing, as it
// opens it in a viewport of the picture's shape.
ViewCamera HostCamera(const std::string& path) {
    ViewDocument scene(Width, Height);
    std::string error;
    std::unique_ptr<AcDbDatabase> db = OpenDxfDrawing(path.c_str(), &error);
    EXPECT_NE(db, nullptr) << error;
    if (!db) return scene.camera;
    SetHostVariable("TILEMODE", 1);
    SetHostVariable("CVPORT", 2);
    SetHostViewportInfo(2, 0, 0, Width, Height);
    SetHostViewOfDrawing(2, *db);
    ViewDocument* current = Viewer().CurrentDocument;
    Viewer().CurrentDocument = &scene;
    ViewCamera camera = scene.camera;
    EXPECT_TRUE(ReadHostView(&camera));
    Viewer().CurrentDocument = current;
    return camera;
}

// The camera the DXF filter leaves in a scene of the picture's size.
ViewCamera FilterCamera(const std::string& path) {
    FilterHost host;
    std::string why;
    const std::string module = ModuleLibrary::ProgramDirectory() + "Dorsen" + ModuleLibrary::Suffix();
    EXPECT_TRUE(host.LoadModule(module.c_str(), &why)) << why;
    ViewDocument scene(Width, Height);
    scene.layers = new LayerList();
    ImportRecord record;
    if (!host.Modules().empty()) {
        EXPECT_EQ(host.Import(scene, path.c_str(), record, &why, host.Modules()[0].get()), 1) << why;
    }
    EXPECT_EQ(scene.camera.parallel, 1);
    return scene.camera;
}

std::array<float, 2> OnScreen(const Point& p, const ViewCamera& camera) {
    MeshVertex v = {};
    v.x = float(p[0]), v.y = float(p[1]), v.z = float(p[2]);
    ProjectVertex(v, camera, true);
    return {v.screenX, v.screenY};
}

TEST(SavedView, TheHostAndTheDxfFilterShowTheDrawingAlike) {
    // Each view's target is off the origin and its centre off the target,
    // on the screen; the window is wider than the picture's shape.
    const struct {
        const char* what;
        std::string vport;
    } views[] = {
        {"looking down, twisted by 30 degrees",
         "12\n3\n22\n2\n16\n0\n26\n0\n36\n1\n17\n100\n27\n40\n37\n0\n40\n20\n41\n1.5\n51\n30\n"},
        {"from the south-west, above",
         "12\n3\n22\n2\n16\n-1\n26\n-1\n36\n1\n17\n100\n27\n40\n37\n0\n40\n20\n41\n1.5\n"},
        {"a sheet's view far beside the drawing, fitted to it",
         "12\n1000\n22\n800\n16\n0\n26\n0\n36\n1\n40\n297\n41\n1.93\n"},
    };
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "saved_view_test.dxf";
    for (const auto& view : views) {
        SCOPED_TRACE(view.what);
        std::ofstream(path, std::ios::binary) << Drawing(view.vport);
        const ViewCamera host = HostCamera(path.string()), filter = FilterCamera(path.string());
        float left = Width, right = 0, top = Height, bottom = 0;
        for (const auto& line : Lines) {
            for (const Point& p : line) {
                const auto [hostX, hostY] = OnScreen(p, host);
                const auto [filterX, filterY] = OnScreen(p, filter);
                EXPECT_NEAR(filterX, hostX, 0.5f) << p[0] << ", " << p[1] << ", " << p[2];
                EXPECT_NEAR(filterY, hostY, 0.5f) << p[0] << ", " << p[1] << ", " << p[2];
                left = std::min(left, hostX), right = std::max(right, hostX);
                top = std::min(top, hostY), bottom = std::max(bottom, hostY);
            }
        }
        // The drawing is in the picture, and no dot in it.
        EXPECT_GE(left, 0.0f);
        EXPECT_LE(right, float(Width));
        EXPECT_GE(top, 0.0f);
        EXPECT_LE(bottom, float(Height));
        EXPECT_GT(std::max(right - left, bottom - top), 100.0f);
    }
    std::filesystem::remove(path);
}

}  // namespace
