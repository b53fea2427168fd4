// OpenGL frames of terrain scenes of 100,000 and 1,000,000 triangles in a
// window (Mesa's llvmpipe under Wine here), and the render cache's build
// time per million triangles. Windows builds only.
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "gl_context_win32.h"
#include "gl_frame_win32.h"
#include "layer.h"
#include "layer_list.h"
#include "render_cache.h"
#include "view_document.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

constexpr int Width = 800, Height = 600;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A terrain of about `triangles` triangles in ten layers of two colours.
void FillTerrain(LayerList& list, int triangles) {
    const int columns = 500, rows = triangles / (2 * columns) / 10;
    for (int l = 0; l < 10; ++l) {
        Layer* layer = list.AddLayer("terrain");
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                float y = float(l * rows + r);
                layer->AddVertex(float(c), y, 2.0f * std::sin(c * 0.05f) * std::cos(y * 0.03f), 0);
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                uint32_t v = uint32_t(r * (columns + 1) + c), colour = (r / 8 + c / 8) % 2 ? 0x4080C0 : 0x30A050;
                layer->AddTriangle(v, v + 1, v + columns + 2, colour, 0);
                layer->AddTriangle(v, v + columns + 2, v + columns + 1, colour, 0);
            }
        }
        layer->hasGeometry = 1;
    }
}

HWND MakeWindow() {
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HvGlBench";
    RegisterClassA(&wc);
    return CreateWindowA("HvGlBench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, Width, Height, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

void Bench(HWND window, int triangles) {
    ViewDocument document(Width, Height);
    document.layers = new LayerList();
    FillTerrain(*document.layers, triangles);
    document.layers->UpdateBounds();
    document.ComputeNormals();
    document.ComputeSmoothing(false);
    document.lightVisible = 0;
    document.camera.Init(document.layers, document.bufferWidth, document.bufferHeight);
    document.camera.FitScene(&document, 1126);
    document.ProjectAll();
    Viewer().CurrentDocument = &document;
    int total = document.layers->CountTriangles();

    Clock::time_point start = Clock::now();
    RenderCache* cache = BuildRenderCache(document.layers, document.layers->layerCount);
    double build = MillisecondsSince(start);
    FreeRenderCache(cache);

    HDC dc = GetDC(window);
    RenderOpenGLFrame(&document, dc, false);  // builds the document's cache
    const int frames = triangles > 200000 ? 10 : 40;
    start = Clock::now();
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
    HWND window = MakeWindow();
    ViewerWin().drawWindow = window;
    Bench(window, 100000);
    Bench(window, 1000000);
    DestroyWindow(window);
    return 0;
}
