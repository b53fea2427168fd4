// Filling and projecting a scene of 1,000,000 triangles.
//
// A terrain grid is written into ten layers through the two-pass protocol
// of the drawing capture (counting pass, exact allocation, filling pass),
// then projected with LayerList::UpdateScreen. Beside it a plain loop
// transforms the same points with the same camera and does nothing else:
// the limit the screen update can approach.
#include <cstdio>
#include <vector>

#include "bench_clock.h"
#include "bench_terrain.h"
#include "layer.h"
#include "layer_list.h"
#include "view_camera.h"
#include "view_document.h"

namespace {

constexpr int Repeats = 5;

// Ten layers of 100 rows of 500 quads, one unit each, in one grey; the
// vertices are captured as points.
BenchTerrain Terrain() {
    BenchTerrain terrain;
    terrain.isPoint = 1;
    return terrain;
}

ViewCamera BenchCamera(int width, int height) {
    ViewCamera camera = {};
    camera.eye.x = 250, camera.eye.y = -400, camera.eye.z = 300;
    camera.target.x = 250, camera.target.y = 500, camera.target.z = 0;
    camera.focal = 800;
    camera.viewKind = ViewKindPerspective;
    camera.SetScreenCentre(width, height);
    camera.Update(CameraFromEyeTarget);
    return camera;
}

// The camera transform and the perspective projection, nothing else.
double PlainTransform(const std::vector<float>& points, std::vector<float>& screen, const ViewCamera& c) {
    double checksum = 0;
    size_t n = points.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        float dx = points[3 * i] - c.target.x, dy = points[3 * i + 1] - c.target.y, dz = points[3 * i + 2] - c.target.z;
        float viewX = -dx * c.sinAzimuth + dy * c.cosAzimuth;
        float viewY = -dx * c.basis[0] - dy * c.basis[1] + dz * c.sinElevation;
        float depth = c.distance - (dx * c.basis[2] + dy * c.basis[3] + dz * c.cosElevation);
        float s = c.focal / depth;
        screen[2 * i] = s * viewX + c.panX + c.centreX;
        screen[2 * i + 1] = c.panY - s * viewY + c.centreY;
    }
    for (size_t i = 0; i < screen.size(); i += 4096) checksum += screen[i];
    return checksum;
}

}  // namespace

int main() {
    const BenchTerrain terrain = Terrain();
    // The document below owns the list and deletes it.
    LayerList& list = *new LayerList();
    BenchClock::time_point start = BenchClock::now();
    // The two passes of the capture: the same calls count, then store.
    list.BeginCounting();
    AddBenchTerrain(list, terrain);
    list.EndCounting();
    for (int l = 0; l < terrain.layerCount; ++l) FillBenchTerrainLayer(*list.layers[l], terrain, l);
    double fillMs = MillisecondsSince(start);
    int vertices = list.CountVertices(), triangles = list.CountTriangles();
    std::printf("fill: %d triangles, %d vertices in %d layers: %.1f ms (%.1f M triangles/s)\n", triangles, vertices,
                list.layerCount, fillMs, triangles / fillMs / 1000.0);

    ViewDocument document;
    document.layers = &list;
    document.viewWidth = document.bufferWidth = 1024;
    document.viewHeight = document.bufferHeight = 768;
    document.camera = BenchCamera(1024, 768);

    double bestUpdate = BestSeconds(Repeats, [&] { list.UpdateScreen(document.Projection()); }) * 1000.0;
    std::printf("UpdateScreen: best of %d: %.2f ms, %.1f M vertices/s\n", Repeats, bestUpdate,
                vertices / bestUpdate / 1000.0);

    std::vector<float> points, screen(size_t(vertices) * 2);
    points.reserve(size_t(vertices) * 3);
    for (int l = 0; l < list.layerCount; ++l) {
        const Layer* layer = list.layers[l];
        for (int k = 0; k < layer->vertexCount; ++k) {
            points.push_back(layer->vertices[k].x);
            points.push_back(layer->vertices[k].y);
            points.push_back(layer->vertices[k].z);
        }
    }
    double checksum = 0;
    double bestPlain =
        BestSeconds(Repeats, [&] { checksum += PlainTransform(points, screen, document.camera); }) * 1000.0;
    std::printf("plain transform loop: best of %d: %.2f ms, %.1f M vertices/s (checksum %.3g)\n", Repeats, bestPlain,
                vertices / bestPlain / 1000.0, checksum);
    std::printf("UpdateScreen takes %.2f times the plain loop\n", bestUpdate / bestPlain);
    std::printf("screen rectangle: x %.0f .. %.0f, y %.0f .. %.0f\n", list.screenRect[0], list.screenRect[1],
                list.screenRect[2], list.screenRect[3]);
    return 0;
}
