#include "host_view_driver_win32.h"

#include <windows.h>

#include "drawing_view.h"
#include "driver_harness.h"
#include "hd_standard_draw.h"
#include "hd_standard_render.h"
#include "ht_camera.h"
#include "ht_image.h"
#include "ht_lighting.h"
#include "ht_rendition.h"

namespace {

// The action slots of the window's clear, the depth buffer's clear and
// the colour read-back.
constexpr int32_t kClearWindowSlot = 1700, kClearDepthSlot = 1716, kReadColorSlot = 1652;

using ClearAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*);
using ReadAction = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const HT_DCI_Point*,
                            HT_Image_Format, HT_Shared_Image**);

// The drawing state of the host's view: the window whole, depth
// buffered, on black, in the mirrored convention; the drawing's own view
// (a little wider, so that a drawing fitted to it does not touch the
// edge); an ambient light and a light over the viewer's shoulder; faces
// in their drawing colour.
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

    bool Set(AcDbDatabase& db, int32_t width, int32_t height) {
        HostView view;
        if (!camera || !lights || !material || !DrawingHostView(db, double(width) / height, &view)) return false;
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
        deviation = view.fieldWidth * margin / width / 2;

        HT_Window_Record* w = rendition.data->window;
        w->clip_left = 0, w->clip_right = width - 1, w->clip_bottom = 0, w->clip_top = height - 1;
        w->viewport_x0 = 0, w->viewport_x1 = width, w->viewport_y0 = 0, w->viewport_y1 = height;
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

HostViewDriver::HostViewDriver(int32_t width, int32_t height)
    : width_(width), height_(height), module_(std::make_unique<DriverModule>("sarvok7.dll")) {
    if (!module_->Loaded()) {
        error_ = "the display driver sarvok7.dll cannot be loaded";
        return;
    }
    window_ = std::make_unique<HarnessWindow>(width, height);
    if (!window_->window() || !window_->dc()) {
        error_ = "no window for the host's view";
        return;
    }
    SetWindowPos(window_->window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    device_ = module_->MakeDevice();
    if (!device_) error_ = "the display driver made no device";
}

HostViewDriver::~HostViewDriver() {
    // The device goes before its window, the module last.
    if (device_) device_->release();
    window_.reset();
}

HWND HostViewDriver::window() const { return window_ ? window_->window() : nullptr; }

std::vector<uint32_t> HostViewDriver::Draw(AcDbDatabase& db, HostViewCounts* counts) {
    std::vector<uint32_t> pixels;
    if (!device_) return pixels;
    ViewState state;
    if (!state.Set(db, width_, height_)) {
        error_ = "the drawing has no view and no geometry to show";
        return pixels;
    }
    HT_Shared_Image* image = nullptr;
    {
        ContextAside aside;
        window_->Bind(*device_);
        device_->establish();
        HD_Standard_Draw_Set_Drawing(true);
        device_->begin_picture(nullptr);
        HT_Call_Action<ClearAction>(*device_, kClearWindowSlot, &state.rendition);
        HT_Call_Action<ClearAction>(*device_, kClearDepthSlot, &state.rendition);
        *counts = RegenerateHostView(db, *device_, state.rendition, state.deviation);
        // An empty rectangle: what the driver holds back is drawn, not shown.
        device_->update({1, 0, 1, 0});
        const HT_DCI_Point start = {0, height_ - 1, 0}, end = {width_ - 1, 0, 0};
        HT_Call_Action<ReadAction>(*device_, kReadColorSlot, &state.rendition, &start, &end, HT_IMAGE_RGB32, &image);
        device_->update({0, width_ - 1, 0, height_ - 1});
        device_->end_picture();
        HD_Standard_Draw_Set_Drawing(false);
    }
    if (image && image->image && image->image->width() == width_ && image->image->height() == height_)
        pixels = PixelsOf(*image->image);
    if (image) image->release();
    if (pixels.empty()) error_ = "the driver read no picture back";
    return pixels;
}
