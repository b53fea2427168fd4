// Frames per second of the software solid renderer at 1024 x 768 for
// terrains of 10k, 100k and 1M triangles, without and with sun shadows.
//
// In the Windows build the same triangles are also drawn through OpenGL
// (lit, depth-tested), the way the viewer's OpenGL mode draws them: from
// the viewer's own render cache, batches of one colour indexing shared
// vertices, as the software renderer projects each shared vertex once.
// Under Wine that is Mesa's llvmpipe, the reference a user would compare
// with. Run it on one core, as the software renderer runs:
//   LP_NUM_THREADS=1 wine64 solid_renderer_bench.exe
#include <cstdio>
#include <vector>

#include "bench_clock.h"
#include "bench_terrain.h"
#include "layer.h"
#include "layer_list.h"
#include "software_canvas.h"
#include "software_frame.h"
#include "solid_renderer.h"
#include "view_camera.h"
#include "view_document.h"

#ifdef _WIN32
#include <windows.h>
#include <GL/gl.h>

#include "gl_render_cache_win32.h"
#include "hidden_test_window.h"
#include "render_cache.h"
#endif

namespace {

constexpr int Width = 1024, Height = 768;
constexpr double MinimumSeconds = 2.0;

// One layer of rows x columns quads over 100 x 60 units, its heights laid
// over 400 x 240 steps whatever its size, in shades of one colour.
BenchTerrain Terrain(int rows, int columns) {
    BenchTerrain terrain;
    terrain.layerCount = 1;
    terrain.rowsPerLayer = rows;
    terrain.columns = columns;
    terrain.width = 100.0f;
    terrain.depth = 60.0f;
    terrain.amplitude = 4.0f;
    terrain.rowWave = 0.07f;
    terrain.waveColumns = 400;
    terrain.waveRows = 240;
    terrain.colour = [](int row, int column) { return 0x406080u + uint32_t((row * 7 + column * 13) % 64); };
    return terrain;
}

ViewCamera BenchCamera() {
    ViewCamera camera = {};
    camera.eye.x = 50, camera.eye.y = -45, camera.eye.z = 45;
    camera.target.x = 50, camera.target.y = 30, camera.target.z = 0;
    camera.focal = 900;
    camera.viewKind = ViewKindPerspective;
    camera.SetScreenCentre(Width, Height);
    camera.Update(CameraFromEyeTarget);
    return camera;
}

#ifdef _WIN32
// OpenGL on a hidden window of the frame's size: the layer's render cache
// (built as the viewer builds it, outside the timing) drawn lit, as the
// viewer's filled pass draws it, with one light and depth test.
struct GlBench {
    HiddenTestWindow reference;

    bool Open() { return reference.OpenWithContext(Width, Height); }

    double Run(Layer* layer, const ViewCamera& c) {
        LayerRenderCache* entry = BuildLayerRenderCache(layer);
        if (!entry) return 0;
        glViewport(0, 0, Width, Height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        float n = 1.0f, f = 500.0f, x = n * Width / 2 / c.focal, y = n * Height / 2 / c.focal;
        glFrustum(-x, x, -y, y, n, f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float e[3] = {c.eye.x, c.eye.y, c.eye.z};
        // Looking from the eye to the target with +Z up: the camera's frame.
        const float rr[3] = {-c.sinAzimuth, c.cosAzimuth, 0}, u[3] = {-c.basis[0], -c.basis[1], c.sinElevation};
        const float b[3] = {c.basis[2], c.basis[3], c.cosElevation};
        const float m[16] = {rr[0],
                             u[0],
                             b[0],
                             0,
                             rr[1],
                             u[1],
                             b[1],
                             0,
                             rr[2],
                             u[2],
                             b[2],
                             0,
                             -(rr[0] * e[0] + rr[1] * e[1]),
                             -(u[0] * e[0] + u[1] * e[1] + u[2] * e[2]),
                             -(b[0] * e[0] + b[1] * e[1] + b[2] * e[2]),
                             1};
        glLoadMatrixf(m);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glDisable(GL_COLOR_MATERIAL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        ForgetBatchState();
        EnableClientArrays();
        const double fps = FramesPerSecond(MinimumSeconds, [&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawLayerCacheLit(entry);
            glFinish();
        });
        DisableClientArrays();
        FreeLayerRenderCache(entry);
        return fps;
    }
};
#endif

}  // namespace

int main() {
    const int sizes[3][2] = {{50, 100}, {158, 316}, {500, 1000}};  // 10k, 100k and 1M triangles
#ifdef _WIN32
    GlBench gl;
    bool haveGl = gl.Open();
    if (haveGl) std::printf("OpenGL: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
#endif
    for (const auto& size : sizes) {
        // The document below owns the list and deletes it.
        LayerList& list = *new LayerList();
        AddBenchTerrain(list, Terrain(size[0], size[1]));
        Layer* layer = list.layers[0];
        layer->ComputeNormals(false);
        layer->ComputeSmoothing(false);
        list.UpdateBounds();
        ViewDocument document;
        document.layers = &list;
        document.viewWidth = document.bufferWidth = Width;
        document.viewHeight = document.bufferHeight = Height;
        document.camera = BenchCamera();
        list.UpdateScreen(document.Projection());
        Canvas canvas;
        if (!canvas.Create(Width, Height)) return 1;
        std::vector<float> depth(size_t(Width) * Height);
        SoftwareFrame frame;
        frame.canvas = &canvas;
        frame.depthBuffer = depth.data();
        frame.light.azimuth = 0.6f;
        frame.light.elevation = 0.7f;
        frame.light.UpdateDirection();
        double plain = FramesPerSecond(MinimumSeconds, [&] { RenderSolid(&document, frame); });
        frame.shadows = 1;
        double shadowed = FramesPerSecond(MinimumSeconds, [&] { RenderSolid(&document, frame); });
        std::printf("%7d triangles: software %.2f fps, with shadows %.2f fps", layer->triangleCount, plain, shadowed);
#ifdef _WIN32
        if (haveGl) {
            double reference = gl.Run(layer, document.camera);
            std::printf(", OpenGL %.2f fps: software at %.2f of OpenGL", reference, plain / reference);
        }
#endif
        std::printf("\n");
        // The share of the frame covered, so the numbers can be compared.
        int covered = 0;
        for (float z : depth) covered += z != 0.0f ? 1 : 0;
        std::printf("         %.0f %% of the frame covered\n", 100.0 * covered / double(depth.size()));
    }
    return 0;
}
