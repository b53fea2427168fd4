#include "host_view_win32.h"

#include <windows.h>
#include <cstdio>
#include <vector>

#include "drawing_view.h"
#include "driver_harness.h"
#include "hd_standard_draw.h"
#include "hd_standard_render.h"
#include "host_view_regen.h"
#include "ht_camera.h"
#include "ht_image.h"
#include "ht_lighting.h"
#include "ht_rendition.h"
#include "picture_check.h"
#include "screen_photo_win32.h"
#include "window_picture_win32.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;
// The action slots of the window's clear, the depth buffer's clear and
// the colour read-back.
constexpr int32_t kClearWindowSlot = 1700, kClearDepthSlot = 1716, kReadColorSlot = 1652;
// How long the screen may take to show a frame on a busy machine.
constexpr int kScreenWaitMs = 30000;

using ClearAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*);
using ReadAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const HT_DCI_Point*,
                            HT_Image_Format, HT_Shared_Image**);

bool Fail(const std::string& path, const std::string& why) {
    std::printf("Picture of the host's view: %s: FAILED: %s.\n", path.c_str(), why.c_str());
    return false;
}

// The drawing state of the host's view: the window whole, depth
// buffered, on black, in the mirrored convention; the drawing's own view (a little wider, so that a
// drawing fitted to it does not touch the edge); an ambient light and a
// light over the viewer's shoulder; faces in their drawing colour.
struct ViewState {
    HT_Rendition rendition;
    HT_Camera* camera = HT_Camera::allocate();
    HT_Light_Set* lights = new HT_Light_Set();
    HT_Material* material = new HT_Material();
    double deviation = 1.0;

    ~ViewState() {
        for (HT_Counted* counted :
             {static_cast<HT_Counted*>(camera), static_cast<HT_Counted*>(lights), static_cast<HT_Counted*>(material)})
            if (counted) counted->release();
    }

    bool Set(AcDbDatabase& db) {
        HostView view;
        if (!camera || !lights || !material || !DrawingHostView(db, double(kWidth) / kHeight, &view)) return false;
        const double margin = 1.04;
        const float eye[3] = {float(view.position.x), float(view.position.y), float(view.position.z)};
        const float target[3] = {float(view.target.x), float(view.target.y), float(view.target.z)};
        for (int i = 0; i < 3; ++i) {
            camera->position[i] = eye[i];
            camera->target[i] = target[i];
        }
        camera->up[0] = float(view.up.x), camera->up[1] = float(view.up.y), camera->up[2] = float(view.up.z);
        camera->field_width = float(view.fieldWidth * margin);
        camera->field_height = float(view.fieldHeight * margin);
        camera->perspective = view.perspective;
        deviation = view.fieldWidth * margin / kWidth / 2;

        HT_Window_Record* w = rendition.data->window;
        w->clip_left = 0, w->clip_right = kWidth - 1, w->clip_bottom = 0, w->clip_top = kHeight - 1;
        w->viewport_x0 = 0, w->viewport_x1 = kWidth, w->viewport_y0 = 0, w->viewport_y1 = kHeight;
        w->depth_buffering = true;
        // The host's world is right-handed; the framework's camera frame
        // (x right of the line of sight, y up, z away from the eye) is not.
        w->handedness = 1;
        rendition.set_view(camera);

        const AcGeVector3d toEye = (view.position - view.target).normal();
        const AcGeVector3d right = view.up.crossProduct(toEye).normal();
        const AcGeVector3d over = toEye + view.up.normal() * 0.6 + right * 0.4;
        lights->lights.push_back({HT_AMBIENT_LIGHT, {0.35f, 0.35f, 0.35f}, {}, {}, 0, 0, 0});
        lights->lights.push_back(
            {HT_DISTANT_LIGHT, {0.7f, 0.7f, 0.7f}, {}, {float(over.x), float(over.y), float(over.z)}, 0, 0, 0});
        material->kind = 1;
        HT_Color_Record* colour = rendition.data->color;
        colour->background = {0, 0, 0, 255};
        colour->drawing = {255, 255, 255, 255};
        colour->set_lights(lights);
        colour->set_material(material);
        return true;
    }
};

// The read-back image (blue, green, red, alpha; top row first) as
// 0x00RRGGBB pixels.
std::vector<uint32_t> PixelsOf(HT_Image_Data& image) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.row(y);
        for (int32_t x = 0; x < image.width(); ++x)
            pixels.push_back(uint32_t(row[x * 4 + 2]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4]);
    }
    return pixels;
}

// A GL context the calling thread holds is put aside while the driver
// draws (the driver keeps a context that is current), and put back.
struct ContextAside {
    HDC dc = wglGetCurrentDC();
    HGLRC context = wglGetCurrentContext();
    ContextAside() {
        if (context) wglMakeCurrent(nullptr, nullptr);
    }
    ~ContextAside() {
        if (context) wglMakeCurrent(dc, context);
    }
};

}  // namespace

bool TakeHostViewPictures(AcDbDatabase& db, const std::string& path, const std::string& screenPath,
                          void (*pump)(int ms)) {
    ViewState state;
    if (!state.Set(db)) return Fail(path, "the drawing has no view and no geometry to show");
    DriverModule module("sarvok7.dll");
    if (!module.Loaded()) return Fail(path, "the display driver sarvok7.dll cannot be loaded");
    HarnessWindow window(kWidth, kHeight);
    if (!window.window() || !window.dc()) return Fail(path, "no window for the host's view");
    SetWindowPos(window.window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HT_Device_Data* device = module.MakeDevice();
    if (!device) return Fail(path, "the display driver made no device");

    HostViewCounts counts;
    HT_Shared_Image* image = nullptr;
    {
        ContextAside aside;
        window.Bind(*device);
        device->establish();
        HD_Standard_Draw_Reset_Counts();
        HD_Standard_Draw_Set_Drawing(true);
        device->begin_picture(nullptr);
        HT_Call_Action<ClearAction>(*device, kClearWindowSlot, &state.rendition);
        HT_Call_Action<ClearAction>(*device, kClearDepthSlot, &state.rendition);
        counts = RegenerateHostView(db, *device, state.rendition, state.deviation);
        // An empty rectangle: what the driver holds back is drawn, not shown.
        device->update({1, 0, 1, 0});
        const HT_DCI_Point start = {0, kHeight - 1, 0}, end = {kWidth - 1, 0, 0};
        HT_Call_Action<ReadAction>(*device, kReadColorSlot, &state.rendition, &start, &end, HT_IMAGE_RGB32, &image);
        device->update({0, kWidth - 1, 0, kHeight - 1});
        device->end_picture();
        HD_Standard_Draw_Set_Drawing(false);
    }
    std::vector<uint32_t> pixels;
    if (image && image->image && image->image->width() == kWidth && image->image->height() == kHeight)
        pixels = PixelsOf(*image->image);
    if (image) image->release();

    bool ok = !pixels.empty() || Fail(path, "the driver read no picture back");
    if (ok && !WritePng(path, pixels, kWidth, kHeight)) ok = Fail(path, "cannot write the file");
    const std::string fault = ok ? PictureFault(LookAtPicture(pixels, kWidth, kHeight, 0)) : "";
    if (ok && !fault.empty()) ok = Fail(path, fault);
    if (ok) {
        std::printf(
            "Picture of the host's view: %s (%d x %d), %lld entities drawn through sarvok7: %lld linestrips, "
            "%lld shells, %lld tristrips, %lld texts; given back to the framework: %lld shells, %lld "
            "tristrips, %lld linestrips\n",
            path.c_str(), int(kWidth), int(kHeight), (long long)counts.entities, (long long)counts.linestrips,
            (long long)counts.shells, (long long)counts.tristrips, (long long)counts.texts,
            (long long)HD_Standard_Draw_Count(HD_KIND_3D_Shell).calls,
            (long long)HD_Standard_Draw_Count(HD_KIND_3D_Tristrip).calls,
            (long long)HD_Standard_Draw_Count(HD_KIND_3D_Linestrip).calls);
        const ScreenMatch match = AwaitScreenMatch(window.window(), pixels, kWidth, kHeight, pump, kScreenWaitMs);
        if (!match.error.empty()) {
            ok = Fail(screenPath, "the screen cannot be compared with the host's view: " + match.error);
        } else if (match.differing != 0) {
            ok = Fail(screenPath, "the screen differs from the host's view in " + std::to_string(match.differing) +
                                      " of " + std::to_string(match.compared) + " pixels");
        }
    }
    if (ok) {
        int photoWidth = 0, photoHeight = 0, width = 0, height = 0;
        std::string error;
        const std::vector<uint32_t> photo = PhotographScreen(&photoWidth, &photoHeight, &error);
        const std::vector<uint32_t> seen =
            ClientAreaOfPhoto(photo, photoWidth, photoHeight, window.window(), &width, &height);
        const std::string screenFault = PictureFault(LookAtPicture(seen, width, height, 0));
        if (seen.empty()) {
            ok = Fail(screenPath, error.empty() ? "the host's view is not on the screen" : error);
        } else if (!WritePng(screenPath, seen, width, height)) {
            ok = Fail(screenPath, "cannot write the file");
        } else if (!screenFault.empty()) {
            ok = Fail(screenPath, screenFault);
        } else {
            std::printf("Picture of the host's view on the screen: %s (%d x %d), as the driver drew it\n",
                        screenPath.c_str(), width, height);
        }
    }
    device->release();
    return ok;
}
