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
#include "stipple_tables.h"
#include "strip_index_lists.h"

class PrimitiveBatch;
class StripCache;
class OpenGLDevice;

// The device behind the renderer an action is called with.
inline OpenGLDevice& DeviceOf(const HT_Renderer_Data* renderer);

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

    // Makes the device's context current for a span, keeping whatever the
    // thread had current to put back at its end.
    void make_current_keeping(HDC& saved_dc, HGLRC& saved_context);
    static void restore_current(HDC saved_dc, HGLRC saved_context);

    // The initial state of a new context, and the per-picture reset.
    void init_gl_state();
    void reset_state_shadow() { shadow.ResetForPicture(); }

    // The state every 2D and 3D primitive sets first: the complex clip
    // region in the stencil buffer, antialiasing and blending, polygon offset.
    void set_common_state(const HT_Rendition& rendition);
    void set_stencil_clip(const HT_Rendition& rendition);
    void render_clip_region(const HT_Rendition& rendition);
    // Window pixels onto the viewport; z from 0 to the depth scale onto the
    // depth range when with_depth and the window buffers depth.
    void set_2d_projection(const HT_Rendition& rendition, bool with_depth);
    void disable_clip_planes();

    // The 3D projection, clip planes, lights and material of a rendition.
    void set_3d_projection(const HT_Rendition& rendition, bool with_depth, bool facet_front_face);
    void classify_clip_planes(const HT_Rendition& rendition);
    void set_clip_planes(const HT_Rendition& rendition);
    void classify_lights(const HT_Rendition& rendition);
    void set_lights(const HT_Rendition& rendition);
    void set_material(const HT_Rendition& rendition);
    void prepare_stereo_eyes(const HT_Rendition& rendition);
    void set_stereo_projection(const HT_Rendition& rendition, bool facet_front_face);
    void compute_eye_modelview(const HT_Rendition& eye, float out[16]) const;

    // Textures: whether GL can draw the rendition's texture, and binding it
    // (false when it could not be uploaded: the primitive is then drawn
    // untextured and the upload tried again next time).
    void classify_texture(const HT_Rendition& rendition);
    bool bind_texture(const HT_Rendition& rendition);

    // The shadowed setters: each compares with the shadow where it says
    // so, draws the pending batches before GL's state changes, and records
    // what GL now holds.
    void flush_line_batch();
    void flush_triangle_batch();
    void flush_batches() {
        flush_line_batch();
        flush_triangle_batch();
    }
    void set_color(HT_RGB32 color);
    void set_scissor(const HT_Int_Rectangle& rectangle);
    void set_polygon_stipple(const int32_t& index);
    void set_shade_model(uint32_t mode);
    void set_line_width(const int32_t& width);
    void ensure_line_width(int32_t width);
    void set_line_stipple(const int32_t& style);
    void use_plain_vertex_array();
    void disable_lighting();
    // Vertex colours as ambient and diffuse material of both sides.
    void set_color_material(bool on);
    void set_depth_test(bool on);
    void set_depth_writes(bool on);
    void set_blending(bool on);
    void set_smoothing(bool on);
    void set_polygon_offset(int32_t units);
    void set_stencil_test(bool on);
    void set_cull_face(bool on);
    void set_texture_2d(bool on);
    void set_normalize(bool on);
    void set_draw_buffer_back();

    // Client arrays, front face, shade model and the stereo eye.
    void enable_vertex_array();
    void disable_vertex_array();
    void enable_normal_array();
    void disable_normal_array();
    void enable_color_array();
    void disable_color_array();
    void enable_texcoord_array();
    void disable_texcoord_array();
    void set_front_face(uint32_t mode);
    void ensure_front_face(uint32_t mode);
    void ensure_shade_model(uint32_t mode);
    void toggle_stereo_eye();
    void end_stereo_primitive() { stereo_in_progress = false; }

    // The index lists of a strip's cache from its connectivity (kind 0
    // markers, 1 linestrips, 2 triangle strips); false when the list is
    // not one the builder accepts (the cache then has none).
    bool build_strip_indices(const HT_Vertex_Set_Data& strip, StripCache& cache, int32_t kind, bool facet);

    // The batches pending on the device.
    void set_triangle_batch(PrimitiveBatch* batch);
    void set_line_batch(PrimitiveBatch* batch);

    HDC window_dc = nullptr;
    HGLRC gl_context = nullptr;
    DriverLock device_lock{kDeviceLockRank};
    int32_t window_width = 0;
    int32_t window_height = 0;
    PrimitiveBatch* triangle_batch = nullptr;
    PrimitiveBatch* line_batch = nullptr;
    LineStipple line_stipples[kLineStippleCount] = {};
    StippleMask stipple_masks[HT_FACE_PATTERN_COUNT] = {};
    StippleMask complemented_stipple_masks[HT_FACE_PATTERN_COUNT] = {};
    GLStateShadow shadow;
    float modelview[16] = {};
    StripScratch strip_scratch;  // the index-list builders' work space

    bool use_vertex_arrays = true;
    bool use_display_lists = false;
    bool use_texture_lists = true;
    bool normalize_allowed = true;
    bool stereo_requested = false;
    bool stereo_available = false;
    bool stereo_drawing = false;
    bool stereo_in_progress = false;
    bool current_eye_left = true;
    uint32_t stereo_rendition_id = 0;
    HT_Rendition* eye_renditions[2] = {};
    HT_Camera* eye_cameras[2] = {};
    float eye_modelviews[2][16] = {};

    // The device's own texture object for textured device-coordinate
    // faces, and the id of the framework's texture whose image it holds.
    uint32_t face_texture_name = 0;
    uint32_t face_texture_id = 0;

    // The context has had its initial state: set on the first time it is
    // made current, whichever establish that is.
    bool gl_state_ready = false;

    // What the thread had current when the picture began.
    HDC picture_saved_dc = nullptr;
    HGLRC picture_saved_context = nullptr;

private:
    void install_3d_actions();
    void join_registry();
    void publish_options();
    void load_stipples();
};

inline OpenGLDevice& DeviceOf(const HT_Renderer_Data* renderer) {
    return *static_cast<OpenGLDevice*>(const_cast<HT_Renderer_Data*>(renderer));
}

// The process's chosen pixel format (0 until chosen) and whether it copies
// on swap.
int32_t ChosenPixelFormat();
bool ChosenFormatSwapCopy();

// The process-wide client states of the facet-array extension.
void EnableFacetNormalArray();
void DisableFacetNormalArray();
void EnableFacetColorArray();
void DisableFacetColorArray();

bool ValidBackingStoreCallback(OpenGLDevice* device, const HT_Int_Rectangle* rectangle);
void ZBufferWriteCallback(OpenGLDevice* device, bool on);
void AlphaTestCallback(OpenGLDevice* device, bool on, int32_t function, float reference);
