// A mesh of a million triangles drawn by the display driver sarvok7, loaded
// as the framework's host loads it, through its action table: as one shell
// and as one tristrip of a strip a row; beside the same triangles drawn by
// plain vertex arrays (glDrawElements over the same points) on the same
// Mesa context in the same run. Each figure is a frame: the window
// cleared, the mesh drawn unlit in one colour, glFinish. The driver's
// first frame (which builds its caches) and the plain one are drawn once
// before timing; then pairs of runs alternate which side goes first, and
// the ratio printed is the median of the pairs' ratios (driver over
// plain), beside the goal. A kind the driver still hands back to the
// framework is reported as not built. Windows builds only.
#include <windows.h>
#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "driver_harness.h"
#include "hd_standard_draw.h"
#include "ht_camera.h"
#include "ht_rendition.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;
// 1001 x 501 points: 1000 x 500 quads, two triangles each.
constexpr int32_t kColumns = 1001, kRows = 501;
constexpr int kPairs = 5, kFramesPerRun = 3;
constexpr double kGoal = 1.2;

using ClearAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*);

struct Mesh {
    std::vector<HT_Point> points;
    std::vector<uint32_t> triangles;            // three indices a triangle
    std::vector<std::vector<uint32_t>> strips;  // one a pair of rows, zigzagging
};

Mesh MakeMesh() {
    Mesh mesh;
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kColumns; ++c)
            mesh.points.push_back(
                {-1.0f + 2.0f * c / (kColumns - 1), -0.75f + 1.5f * r / (kRows - 1), 0.1f * float((r + c) % 7) / 7.0f});
    auto at = [](int32_t r, int32_t c) { return uint32_t(r * kColumns + c); };
    for (int32_t r = 0; r + 1 < kRows; ++r) {
        std::vector<uint32_t> strip;
        for (int32_t c = 0; c < kColumns; ++c) {
            strip.push_back(at(r, c));
            strip.push_back(at(r + 1, c));
            if (c == 0) continue;
            mesh.triangles.insert(mesh.triangles.end(), {at(r, c - 1), at(r + 1, c - 1), at(r, c)});
            mesh.triangles.insert(mesh.triangles.end(), {at(r, c), at(r + 1, c - 1), at(r + 1, c)});
        }
        mesh.strips.push_back(std::move(strip));
    }
    return mesh;
}

HT_Shell_Data* ShellOf(const Mesh& mesh) {
    auto* shell = new HT_Shell_Data();
    shell->points = mesh.points;
    shell->face_list.reserve(mesh.triangles.size() / 3 * 4);
    for (size_t t = 0; t < mesh.triangles.size(); t += 3)
        shell->face_list.insert(shell->face_list.end(), {3, int32_t(mesh.triangles[t]), int32_t(mesh.triangles[t + 1]),
                                                         int32_t(mesh.triangles[t + 2])});
    return shell;
}

// The strips in the tristrip's connectivity: two leading points, then
// (point, face) pairs; a strip's last point complemented, and the last
// strip's last face too.
HT_Tristrip_Data* TristripOf(const Mesh& mesh) {
    auto* strip = new HT_Tristrip_Data();
    strip->points = mesh.points;
    int32_t face = 0;
    for (size_t s = 0; s < mesh.strips.size(); ++s) {
        const std::vector<uint32_t>& corners = mesh.strips[s];
        strip->connectivity.insert(strip->connectivity.end(), {int32_t(corners[0]), int32_t(corners[1])});
        for (size_t k = 2; k < corners.size(); ++k, ++face) {
            const bool ends = k + 1 == corners.size();
            strip->connectivity.push_back(ends ? ~int32_t(corners[k]) : int32_t(corners[k]));
            strip->connectivity.push_back(ends && s + 1 == mesh.strips.size() ? ~face : face);
        }
    }
    return strip;
}

// Wine's glDrawElements here (Wine 8, Mesa) does not keep xmm6 to xmm15,
// which a 64-bit Windows caller may keep its values in across a call. A
// function that calls this first (it is inlined there) saves and restores
// them all itself; it holds no floating-point value of its own across a
// GL call.
__attribute__((always_inline)) inline void KeepFloatingPointRegisters() {
#if defined(__x86_64__)
    __asm__ volatile("" ::: "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
#endif
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Bench {
    HT_Device_Data* device;
    HT_Rendition rendition;
    HT_Camera* camera = HT_Camera::allocate();
    const Mesh& mesh;

    Bench(HT_Device_Data* d, const Mesh& m) : device(d), mesh(m) {
        HT_Window_Record* w = rendition.data->window;
        w->clip_left = 0, w->clip_right = kWidth - 1, w->clip_bottom = 0, w->clip_top = kHeight - 1;
        w->viewport_x0 = 0, w->viewport_x1 = kWidth, w->viewport_y0 = 0, w->viewport_y1 = kHeight;
        w->depth_buffering = true;
        camera->field_width = 2.0f;
        camera->field_height = 1.5f;
        rendition.set_view(camera);
        rendition.data->color->drawing = {60, 170, 90, 255};
    }
    ~Bench() { camera->release(); }

    // Frames of the driver drawing the primitive through its slot: the
    // seconds they took.
    template <typename Action, typename Handle>
    double DriverFrames(int32_t slot, Handle* handle, int frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) DriverFrame<Action>(device, &rendition, slot, handle);
        return Seconds(start);
    }

    // The driver's GL calls may lose the registers as the plain frame's
    // may (below): one frame keeps them as it does.
    template <typename Action, typename Handle>
    __attribute__((noinline)) static void DriverFrame(HT_Device_Data* device, const HT_Rendition* rendition,
                                                      int32_t slot, Handle* handle) {
        KeepFloatingPointRegisters();
        device->begin_picture(nullptr);
        HT_Call_Action<ClearAction>(*device, 1700, rendition);
        HT_Call_Action<ClearAction>(*device, 1716, rendition);
        HT_Call_Action<Action>(*device, slot, rendition, handle);
        device->update({1, 0, 1, 0});  // what the driver holds back drawn, not shown
        glFinish();
        device->end_picture();
    }

    // Frames of the same triangles by plain vertex arrays on the device's
    // context, its GL state kept aside: as triangles, or a strip a row.
    double PlainFrames(bool strips, int frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) PlainFrame(device, mesh, strips);
        return Seconds(start);
    }

    // Frame by plain vertex arrays.
    __attribute__((noinline)) static void PlainFrame(HT_Device_Data* device, const Mesh& mesh, bool strips) {
        KeepFloatingPointRegisters();
        device->begin_picture(nullptr);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        // The camera's field, x from -1 to 1 and y from -0.75 to 0.75, its
        // depth within 10.
        static const GLfloat field[16] = {1, 0, 0, 0, 0, 1 / 0.75f, 0, 0, 0, 0, -0.1f, 0, 0, 0, 0, 1};
        glLoadMatrixf(field);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3ub(60, 170, 90);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, mesh.points.data());
        if (strips) {
            for (const std::vector<uint32_t>& s : mesh.strips)
                glDrawElements(GL_TRIANGLE_STRIP, GLsizei(s.size()), GL_UNSIGNED_INT, s.data());
        } else {
            glDrawElements(GL_TRIANGLES, GLsizei(mesh.triangles.size()), GL_UNSIGNED_INT, mesh.triangles.data());
        }
        glFinish();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
        device->end_picture();
    }

    // Pixels of the back buffer that are not the black background, read
    // in a picture right after a frame was drawn into it.
    int64_t DrawnPixels() {
        device->begin_picture(nullptr);
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        device->end_picture();
        int64_t drawn = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) drawn += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
        return drawn;
    }

    // One row: the driver against plain arrays. False when the driver drew
    // nothing where it says it draws.
    template <typename Action, typename Handle>
    bool Row(const char* what, HD_Standard_Kind kind, Handle* handle, bool strips) {
        HD_Standard_Draw_Reset_Counts();
        const double first = DriverFrames<Action>(HD_Standard_Slot(kind), handle, 1);
        if (HD_Standard_Draw_Count(kind).calls > 0) {
            std::printf("  %-10s not built: the driver hands them back to the framework\n", what);
            return true;
        }
        const int64_t drawn = DrawnPixels();
        PlainFrames(strips, 1);
        const int64_t plainDrawn = DrawnPixels();
        if (drawn == 0 || plainDrawn == 0) {
            std::printf("  %-10s FAILED: a frame drew nothing (driver %lld pixels, plain arrays %lld)\n", what,
                        (long long)drawn, (long long)plainDrawn);
            return false;
        }
        std::vector<double> ours, plain, ratios;
        for (int p = 0; p < kPairs; ++p) {
            double a = 0, b = 0;
            if (p % 2 == 0) {
                a = DriverFrames<Action>(HD_Standard_Slot(kind), handle, kFramesPerRun);
                b = PlainFrames(strips, kFramesPerRun);
            } else {
                b = PlainFrames(strips, kFramesPerRun);
                a = DriverFrames<Action>(HD_Standard_Slot(kind), handle, kFramesPerRun);
            }
            ours.push_back(a / kFramesPerRun);
            plain.push_back(b / kFramesPerRun);
            ratios.push_back(a / b);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double ratio = median(ratios);
        std::printf(
            "  %-10s driver %7.1f ms a frame, plain arrays %7.1f ms (%s): driver/plain %.2f x (goal: at most "
            "%.1f x) %s; first frame %.0f ms\n",
            what, median(ours) * 1000, median(plain) * 1000,
            strips ? "glDrawElements, a strip a row" : "glDrawElements, triangles", ratio, kGoal,
            ratio <= kGoal ? "met" : "NOT MET", first * 1000);
        return true;
    }
};

}  // namespace

int main() {
    DriverModule module("sarvok7.dll");
    if (!module.Loaded()) {
        std::printf("driver_mesh_bench: sarvok7.dll cannot be loaded\n");
        return 1;
    }
    HarnessWindow window(kWidth, kHeight);
    HT_Device_Data* device = module.MakeDevice();
    if (!window.window() || !device) {
        std::printf("driver_mesh_bench: no window or no device\n");
        return 1;
    }
    window.Bind(*device);
    device->establish();
    const Mesh mesh = MakeMesh();
    std::printf("%zu triangles over %zu points, %d x %d window, unlit, one colour, %d pairs of %d frames\n",
                mesh.triangles.size() / 3, mesh.points.size(), int(kWidth), int(kHeight), kPairs, kFramesPerRun);
    bool ok = true;
    {
        Bench bench(device, mesh);
        HT_Shell shell = {ShellOf(mesh)};
        ok = bench.Row<HD_3D_Shell_Action>("shells", HD_KIND_3D_Shell, &shell, false) && ok;
        shell.data->release();
        HT_Tristrip strip = {TristripOf(mesh)};
        ok = bench.Row<HD_3D_Tristrip_Action>("tristrips", HD_KIND_3D_Tristrip, &strip, true) && ok;
        strip.data->release();
    }
    device->release();
    return ok ? 0 : 1;
}
