// The driver's device: bound to a window by establish, it draws each
// picture through its own WGL context, all contexts of the process sharing
// one name space of display lists and textures.
#pragma once

#include <windows.h>
#include <cstdint>
#include <vector>

#include "driver_lock.h"
#include "gl_state_shadow.h"
#include "ht_camera.h"
#include "ht_renderer.h"
#include "ht_rendition.h"

struct PrimitiveBatch;

struct LineStipple {
    int32_t factor;
    uint16_t pattern;
};

inline constexpr int32_t kLineStippleCount = 17;
inline constexpr int32_t kStippleMaskBytes = 128;

class OpenGLDevice : public HT_Device_Data {
public:
    OpenGLDevice();
    ~OpenGLDevice() override;

    HT_Counted* copy() const override { return nullptr; }
    HT_Renderer_Options* renderer_options() override { return &offered_options; }
    const HT_Renderer_Options* renderer_options() const override { return &offered_options; }
    HT_Option_Table* option_table() override { return &device_option_table; }
    int32_t establish() override;
    void begin_picture(HT_Document_Info* info) override;
    void end_picture() override;
    void update(const HT_Int_Rectangle& rectangle) override;
    void no_op() override {}

    // The option of that name in the second table, with one more reference.
    HT_Option* find_option(const char* name);
    // Sets the pixel format of the window DC; on failure false and the
    // message to report once the device lock is left.
    bool set_dc_pixel_format(const char** failure);
    void init_gl_state();
    void reset_state_shadow() { shadow.ResetForPicture(); }
    // Draws the pending triangle and line batches (none are kept yet).
    void draw_pending_batches() {}

    // Makes the device's context current for a span, keeping whatever the
    // thread had current to put back at its end.
    void make_current_keeping(HDC& saved_dc, HGLRC& saved_context);
    static void restore_current(HDC saved_dc, HGLRC saved_context);

    HDC window_dc = nullptr;
    HGLRC gl_context = nullptr;
    DriverLock device_lock{kDeviceLockRank};
    int32_t window_width = 0;
    int32_t window_height = 0;
    uint32_t record_keys[6] = {};
    PrimitiveBatch* triangle_batch = nullptr;
    PrimitiveBatch* line_batch = nullptr;
    LineStipple line_stipples[kLineStippleCount] = {};
    uint8_t stipple_masks[73][kStippleMaskBytes] = {};
    uint8_t complemented_stipple_masks[73][kStippleMaskBytes] = {};
    GLStateShadow shadow;
    float modelview[16] = {};
    std::vector<int32_t> scratch_indices[3];

    bool use_vertex_arrays = true;
    bool use_display_lists = false;
    bool use_texture_lists = true;
    bool normalize_allowed = true;
    bool stereo_requested = false;
    bool stereo_available = false;
    bool stereo_drawing = false;
    int32_t current_eye = 0;
    uint32_t draw_buffer = 0x0405;  // GL_BACK
    HT_Rendition* eye_renditions[2] = {};
    HT_Camera* eye_cameras[2] = {};
    float eye_modelviews[2][16] = {};

    // What the thread had current when the picture began.
    HDC picture_saved_dc = nullptr;
    HGLRC picture_saved_context = nullptr;

private:
    void install_3d_actions();
    void join_registry();
    void publish_options();
};

// The process's chosen pixel format (0 until chosen) and whether it copies
// on swap.
int32_t ChosenPixelFormat();
bool ChosenFormatSwapCopy();

bool ValidBackingStoreCallback(OpenGLDevice* device, const HT_Int_Rectangle* rectangle);
void ZBufferWriteCallback(OpenGLDevice* device, bool on);
void AlphaTestCallback(OpenGLDevice* device, bool on, int32_t function, float reference);
