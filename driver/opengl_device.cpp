/*
 * Runs a device's GL context on a window DC that comes from the device options. establish makes
 * the context, joins it to the process-wide shared one, reads options and probes extensions;
 * begin_picture and end_picture then bracket drawing, and update shows the result by swapping
 * buffers. The bracket holds device_lock throughout and puts back whatever the calling thread had
 * current. The state shadow and the pending batches must agree with the real context, which fixes
 * much of the order of calls.
 */
#include "opengl_device.h"

#include <GL/gl.h>

#include "actions_2d.h"
#include "actions_3d.h"
#include "clear_actions.h"
#include "driver_options.h"
#include "gl_extension_table.h"
#include "heidi_global.h"
#include "pixel_actions.h"
#include "shared_gl_registry.h"
#include "textured_triangles.h"

namespace {

constexpr GLenum kFacetNormalArray = 0x85D1;
constexpr GLenum kFacetColorArray = 0x85D2;

// wglGetProcAddress needs a current context, which is why establish probes after wglMakeCurrent.
// Answers from -1 to 3 become null.
void* LookupWglProc(const char* name, void*) {
    PROC found = wglGetProcAddress(name);
    // Some implementations answer small values instead of null.
    const intptr_t value = reinterpret_cast<intptr_t>(found);
    if (value >= -1 && value <= 3) return nullptr;
    return reinterpret_cast<void*>(found);
}

}  // namespace

OpenGLDevice::OpenGLDevice() {
    AddDriverOptions(first_options());
    AddDriverOptions(second_options());
    strip_scratch.vertices.reserve(64);
    strip_scratch.faces.reserve(64);
    strip_scratch.starts.reserve(64);

    HWND desktop = GetDesktopWindow();
    HDC screen = GetDC(desktop);
    offered_options.window_width = GetDeviceCaps(screen, HORZRES);
    offered_options.window_height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(desktop, screen);
    offered_options.window_x = 0;
    offered_options.window_y = 0;
    offered_options.buffer_depth = 32;
    offered_options.pixel_aspect = 1.0f;
    offered_options.color_system = 1;
    offered_options.backing_store = false;
    offered_options.double_buffer = true;
    offered_options.complex_clip = true;

    Install2DActions(*this);
    InstallTexturedTriangleActions(*this);
    InstallPixelActions(*this);
    InstallClearActions(*this);
}

HT_Option* OpenGLDevice::find_option(const char* name) { return FindOption(second_options(), name); }

// Both out values are set even when no switch is needed, so restore_current can follow in every
// case. A device without a context leaves the thread's current one alone.
void OpenGLDevice::make_current_keeping(HDC& saved_dc, HGLRC& saved_context) {
    saved_dc = wglGetCurrentDC();
    saved_context = wglGetCurrentContext();
    if (gl_context && saved_context != gl_context) wglMakeCurrent(window_dc, gl_context);
}

void OpenGLDevice::restore_current(HDC saved_dc, HGLRC saved_context) {
    if (wglGetCurrentContext() == saved_context && wglGetCurrentDC() == saved_dc) return;
    if (saved_context) {
        wglMakeCurrent(saved_dc, saved_context);
    } else {
        wglMakeCurrent(nullptr, nullptr);
    }
}

void OpenGLDevice::join_registry() {
    // The new context is joined to the shared one before it is first made
    // current: WGL shares lists only into a context that holds no objects
    // and, on some implementations, that has never been current.
    SharedGLRegistry& registry = Registry();
    DriverLockHold hold(registry.lock);
    // Counts devices that have a context. The first takes the count from 0 to 1 and creates the
    // shared context; a second only makes it 2. The destructor counts down under the matching
    // condition, a non-null gl_context, and deletes the shared context at 0.
    if (registry.context_count++ == 0) {
        registry.first_dc = window_dc;
        registry.shared_context = wglCreateContext(window_dc);
    }
    if (registry.shared_context) wglShareLists(static_cast<HGLRC>(registry.shared_context), gl_context);
}

void OpenGLDevice::install_3d_actions() {
    if (ReadBoolOption(second_options(), kOptionDisable3d, false)) return;
    Install3DActions(*this);
}

// Must run after ProbeExtensions, since most of these values come from the probed state. Without a
// back buffer hint or buffer regions, the matching option is left untouched, not set to false.
void OpenGLDevice::publish_options() {
    HT_Option_Table& options = second_options();
    const GLExtensionState& ext = GLExtensions();
    WritePointerOption(options, kOptionZBufferWrite, reinterpret_cast<void*>(&ZBufferWriteCallback));
    WritePointerOption(options, kOptionAlphaTest, reinterpret_cast<void*>(&AlphaTestCallback));
    WriteBoolOption(options, kOptionSoftwareEmulation, ext.software_renderer);
    current_options().backing_store = ext.swap_hint;
    if (ext.back_buffer_hint) {
        WritePointerOption(options, kOptionValidBackingStore, reinterpret_cast<void*>(&ValidBackingStoreCallback));
    }
    if (ext.buffer_regions) WriteBoolOption(options, kOptionFastBufferCopy, true);
}

// Can run again on the same device: an existing context is kept, while the options are read anew,
// so cached objects are dropped when their option is now off.
int32_t OpenGLDevice::establish() {
    const char* failure = nullptr;
    HDC saved_dc = wglGetCurrentDC();
    HGLRC saved_context = wglGetCurrentContext();
    reset_state_shadow();
    device_lock.Enter();

    window_dc = static_cast<HDC>(device_options.context_id);
    window_width = current_options().window_width;
    window_height = current_options().window_height;
    stereo_requested = ReadBoolOption(second_options(), kOptionStereoRequested, false);
    // WGL needs the pixel format set on the DC before wglCreateContext.
    set_dc_pixel_format(&failure);

    bool current = false;
    if (!gl_context) {
        gl_context = wglCreateContext(window_dc);
        if (gl_context) join_registry();
    }
    if (gl_context) current = wglMakeCurrent(window_dc, gl_context);
    // The initial state goes into the context the first time it is current,
    // so the shadow never describes a context that never received it.
    if (current && !gl_state_ready) init_gl_state();

    if (current) {
        GLint gl_depth = 0;
        glGetIntegerv(GL_DEPTH_BITS, &gl_depth);
        const int32_t wanted = current_options().buffer_depth;
        shadow.depth_bits = DepthBitsInUse(wanted, gl_depth);
        // With 32 bits wanted and 24 in the context the offer becomes 24; a context with at least
        // the wanted depth leaves the offer unchanged.
        if (gl_depth < wanted) offered_options.buffer_depth = gl_depth;
        shadow.depth_scale = DepthScaleFor(shadow.depth_bits);

        install_3d_actions();
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);

        HT_Option_Table& options = second_options();
        normalize_allowed = !ReadBoolOption(options, kOptionDisableNormalize, false);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, ReadBoolOption(options, kOptionLocalViewpoint, false) ? 1 : 0);
        use_vertex_arrays = ReadBoolOption(options, kOptionUseVertexArrays, true);
        use_display_lists = ReadBoolOption(options, kOptionUseDisplayLists, false);
        if (!use_display_lists) {
            DropGLObjects(kStripCacheList);
            DropGLObjects(kShellCacheList);
        }
        use_texture_lists = ReadBoolOption(options, kOptionUseTextureLists, true);
        if (!use_texture_lists) DropGLObjects(kTextureCacheList);

        {
            // Once per process; under the registry lock so that two first
            // devices on two threads do not both fill the table.
            DriverLockHold hold(Registry().lock);
            const GLProbeInput input = {reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                        reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                        ChosenFormatSwapCopy(),
                                        use_vertex_arrays,
                                        &LookupWglProc,
                                        nullptr};
            ProbeExtensions(GLExtensions(), input);
        }
        publish_options();

        // Off in GL whatever the shadow says, and the shadow with them.
        flush_batches();
        // The batches are flushed first because they may still draw from the arrays switched off
        // here.
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        shadow.vertex_array = shadow.normal_array = shadow.color_array = shadow.texcoord_array = false;
        GLExtensionState& ext = GLExtensions();
        // Without the extension GL does not know these array names and would raise
        // GL_INVALID_ENUM. Their flags live in the extension state, not in the shadow, so they are
        // cleared separately.
        if (ext.facet_arrays) {
            glDisableClientState(kFacetNormalArray);
            glDisableClientState(kFacetColorArray);
            ext.facet_normal_array_on = false;
            ext.facet_color_array_on = false;
        }
    }

    // Whatever the caller had current is current again.
    restore_current(saved_dc, saved_context);
    device_lock.Leave();
    // Reported with no lock held: the host may show it and wait for a user.
    if (failure) HEIDI.report_error(failure);
    return 0;
}

void OpenGLDevice::begin_picture(HT_Document_Info*) {
    // Lets the thread's batched GDI drawing finish before GL draws to the same window.
    GdiFlush();
    reset_state_shadow();
    // Held until end_picture, so the two calls must be paired. The saved handles are written and
    // cleared under this lock.
    device_lock.Enter();
    make_current_keeping(picture_saved_dc, picture_saved_context);
}

void OpenGLDevice::end_picture() {
    // Nothing queued is lost: the pending batches are drawn before the
    // context goes.
    flush_batches();
    restore_current(picture_saved_dc, picture_saved_context);
    picture_saved_dc = nullptr;
    picture_saved_context = nullptr;
    device_lock.Leave();
}

void OpenGLDevice::update(const HT_Int_Rectangle& r) {
    // Pending batches are drawn even for an empty rectangle, though nothing is swapped then. The
    // context is not made current here, so it has to be current already.
    flush_batches();
    if (r.left > r.right || r.bottom > r.top) return;
    const GLExtensionState& ext = GLExtensions();
    // The edges are inclusive: left 10 and right 19 give a width of 19 - 10 + 1 = 10. The hint
    // must precede SwapBuffers because it applies to the next swap.
    if (ext.swap_hint) ext.table.glAddSwapHintRectWIN(r.left, r.bottom, r.right - r.left + 1, r.top - r.bottom + 1);
    glFlush();
    SwapBuffers(window_dc);
}

OpenGLDevice::~OpenGLDevice() {
    HDC saved_dc = nullptr;
    HGLRC saved_context = nullptr;
    make_current_keeping(saved_dc, saved_context);
    // No batch stays pending on a device that goes.
    flush_batches();
    if (gl_context) {
        // Name 0 means there is no texture to delete. GL objects go before the context is given
        // up, since deletion acts on the current context.
        if (face_texture_name) {
            const GLuint name = face_texture_name;
            glDeleteTextures(1, &name);
        }
        DropGLObjects(kStripCacheList);
        DropGLObjects(kShellCacheList);
        DropGLObjects(kTextureCacheList);
    }
    // The thread's own context back (or none) before ours is deleted.
    if (saved_context == gl_context) saved_context = nullptr, saved_dc = nullptr;
    // If the device's own context was current on entry, both handles are null by now, so the
    // thread ends with none and wglDeleteContext gets a context that is no longer current here.
    restore_current(saved_dc, saved_context);
    {
        SharedGLRegistry& registry = Registry();
        DriverLockHold hold(registry.lock);
        if (gl_context) {
            wglDeleteContext(gl_context);
            if (--registry.context_count == 0 && registry.shared_context) {
                wglDeleteContext(static_cast<HGLRC>(registry.shared_context));
                registry.shared_context = nullptr;
            }
        }
        if (registry.first_dc == window_dc) registry.first_dc = nullptr;
    }
    // Iterating by reference nulls the members themselves. Cameras are given up through release,
    // while renditions are owned and deleted outright; delete accepts null, so they need no test.
    for (HT_Camera*& camera : eye_cameras) {
        if (camera) camera->release();
        camera = nullptr;
    }
    for (HT_Rendition*& rendition : eye_renditions) {
        delete rendition;
        rendition = nullptr;
    }
}
