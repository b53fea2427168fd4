// OpenGL frames of terrain scenes of 100,000 and 1,000,000 triangles in a
// window (Mesa's llvmpipe under Wine here), and the render cache's build
// time per million triangles. Windows builds only.
#include <windows.h>
#include <cstdio>

#include "bench_clock.h"
#include "bench_terrain.h"
#include "gl_context_win32.h"
#include "gl_frame_win32.h"
#include "gl_test_scene.h"
#include "layer_list.h"
#include "render_cache.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

constexpr int Width = 800, Height = 600;

// A terrain of about `triangles` triangles: ten layers of rows of 500
// quads, one unit each, in a checkerboard of two colours.
BenchTerrain Terrain(int triangles) {
    BenchTerrain terrain;
    terrain.rowsPerLayer = triangles / (2 * terrain.columns) / terrain.layerCount;
    terrain.colour = [](int row, int column) { return (row / 8 + column / 8) % 2 ? 0x4080C0u : 0x30A050u; };
    return terrain;
}

void Bench(HWND window, int triangles) {
    ViewDocument document(Width, Height);
    document.layers = new LayerList();
    AddBenchTerrain(*document.layers, Terrain(triangles));
    document.layers->UpdateBounds();
    document.ComputeNormals();
    document.ComputeSmoothing(false);
    document.lightVisible = 0;
    document.camera.Init(document.layers, document.bufferWidth, document.bufferHeight);
    document.camera.FitScene(document.Projection(), 1126);
    document.ProjectAll();
    Viewer().CurrentDocument = &document;
    int total = document.layers->CountTriangles();

    BenchClock::time_point start = BenchClock::now();
    RenderCache* cache = BuildRenderCache(document.layers, document.layers->layerCount);
    double build = MillisecondsSince(start);
    FreeRenderCache(cache);

    HDC dc = GetDC(window);
    RenderOpenGLFrame(&document, dc, false);  // builds the document's cache
    const int frames = triangles > 200000 ? 10 : 40;
    start = BenchClock::now();
    for (int i = 0; i < frames; ++i) {
        document.camera.azimuth += 0.01f;
        document.camera.Update(CameraAzimuthChanged | CameraMoveEye);
        RenderOpenGLFrame(&document, dc, false);
    }
    double frameMs = MillisecondsSince(start) / frames;
    std::printf("%8d triangles: cache build %7.1f ms (%6.1f ms per million), window frame %7.1f ms (%5.1f fps)\n",
                total, build, build * 1.0e6 / total, frameMs, 1000.0 / frameMs);
    ReleaseDC(window, dc);
    DestroyGLContext();
    FreeDocumentRenderCache(&document);
    Viewer().CurrentDocument = nullptr;
}

}  // namespace

int main() {
    // The viewer's draw window, shown so that the frames reach the screen.
    GLTestWindow view(Width, Height);
    view.Show();
    Bench(view.window, 100000);
    Bench(view.window, 1000000);
    return 0;
}
