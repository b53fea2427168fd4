// Frames per second of the software solid renderer at 1024 x 768 for
// terrains of 10k, 100k and 1M triangles, without and with sun shadows.
//
// In the Windows build the same triangles are also drawn through OpenGL
// (lit, depth-tested, from client vertex arrays, as the viewer's OpenGL mode
// draws): under Wine that is Mesa's llvmpipe, the reference a user would
// compare with. Run it on one core, as the software renderer runs:
//   LP_NUM_THREADS=1 wine64 solid_renderer_bench.exe
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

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

#include "reference_gl_window.h"
#endif

namespace {

constexpr int Width = 1024, Height = 768;
constexpr double MinimumSeconds = 2.0;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

float TerrainHeight(int column, int row) { return 4.0f * std::sin(column * 0.05f) * std::cos(row * 0.07f); }

// A terrain of rows x columns quads over 100 x 60 units, two triangles each.
void FillTerrain(Layer* layer, int rows, int columns) {
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            int sc = c * 400 / columns, sr = r * 240 / rows;
            layer->AddVertex(100.0f * c / columns, 60.0f * r / rows, TerrainHeight(sc, sr), 0);
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            uint32_t v = uint32_t(r * (columns + 1) + c), colour = 0x406080u + uint32_t((r * 7 + c * 13) % 64);
            layer->AddTriangle(v, v + 1, v + uint32_t(columns) + 2, colour, 0);
            layer->AddTriangle(v, v + uint32_t(columns) + 2, v + uint32_t(columns) + 1, colour, 0);
        }
    }
    layer->hasGeometry = 1;
    layer->ComputeNormals(false);
    layer->ComputeSmoothing(false);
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

// Frames drawn in at least MinimumSeconds (and at least two), per second.
template <class Draw>
double FramesPerSecond(Draw draw) {
    draw();  // warm up
    int frames = 0;
    Clock::time_point start = Clock::now();
    while (frames < 2 || SecondsSince(start) < MinimumSeconds) {
        draw();
        ++frames;
    }
    return frames / SecondsSince(start);
}

#ifdef _WIN32
// OpenGL on a hidden window of the frame's size: the same triangles with
// their normals and colours, one light, depth test, client vertex arrays.
struct GlBench {
    ReferenceGLWindow reference;

    bool Open() { return reference.Open(Width, Height); }

    double Run(const Layer* layer, const ViewCamera& c) {
        std::vector<float> positions, normals;
        std::vector<uint8_t> colours;
        for (int k = 0; k < layer->triangleCount; ++k) {
            const MeshTriangle& t = layer->triangles[k];
            for (int j = 0; j < 3; ++j) {
                const MeshVertex& v = layer->vertices[t.VertexOf(j)];
                positions.insert(positions.end(), {v.x, v.y, v.z});
                normals.insert(normals.end(), {t.nx, t.ny, t.nz});
                colours.insert(colours.end(), {uint8_t(t.colour), uint8_t(t.colour >> 8), uint8_t(t.colour >> 16)});
            }
        }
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
        const float m[16] = {rr[0], u[0], b[0], 0, rr[1], u[1], b[1], 0, rr[2], u[2], b[2], 0,
                             -(rr[0] * e[0] + rr[1] * e[1]), -(u[0] * e[0] + u[1] * e[1] + u[2] * e[2]),
                             -(b[0] * e[0] + b[1] * e[1] + b[2] * e[2]), 1};
        glLoadMatrixf(m);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours.data());
        GLsizei count = GLsizei(positions.size() / 3);
        return FramesPerSecond([&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLES, 0, count);
            glFinish();
        });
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
        LayerList list;
        Layer* layer = list.AddLayer("terrain");
        FillTerrain(layer, size[0], size[1]);
        list.UpdateBounds();
        ViewDocument document;
        document.layers = &list;
        document.viewWidth = document.bufferWidth = Width;
        document.viewHeight = document.bufferHeight = Height;
        document.camera = BenchCamera();
        list.UpdateScreen(&document);
        Canvas canvas;
        if (!canvas.Create(Width, Height)) return 1;
        std::vector<float> depth(size_t(Width) * Height);
        SoftwareFrame frame;
        frame.canvas = &canvas;
        frame.depthBuffer = depth.data();
        frame.light.azimuth = 0.6f;
        frame.light.elevation = 0.7f;
        frame.light.UpdateDirection();
        double plain = FramesPerSecond([&] { RenderSolid(&document, frame); });
        frame.shadows = 1;
        double shadowed = FramesPerSecond([&] { RenderSolid(&document, frame); });
        std::printf("%7d triangles: software %.2f fps, with shadows %.2f fps", layer->triangleCount, plain, shadowed);
#ifdef _WIN32
        if (haveGl) std::printf(", OpenGL %.2f fps", gl.Run(layer, document.camera));
#endif
        std::printf("\n");
        // The share of the frame covered, so the numbers can be compared.
        int covered = 0;
        for (float z : depth) covered += z != 0.0f ? 1 : 0;
        std::printf("         %.0f %% of the frame covered\n", 100.0 * covered / double(depth.size()));
    }
    return 0;
}
