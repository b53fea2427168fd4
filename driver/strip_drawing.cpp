/*
 * Holds the state changes that 3D drawing needs around a primitive, comparing with the device's
 * shadow of the GL state to skip needless calls. A stereo primitive runs from BeginStereo through
 * SwitchEyeBuffer to EndStereo, and stereo_in_progress steers the projection and the back buffer
 * meanwhile. Cached drawing first obtains its cache from StripCacheFor, then tries
 * ReplayVariantList, and on a miss may compile between BeginVariantList and EndVariantList, with
 * the cache's layout_tag telling which variant the list holds.
 */
#include "strip_drawing.h"

#include <windows.h>
#include <GL/gl.h>
#include <new>

#include "counted_helpers.h"
#include "gl_extension_table.h"
#include "opengl_device.h"
#include "shared_gl_registry.h"
#include "strip_cache.h"

void Set3DProjection(OpenGLDevice& device, const HT_Rendition& r, bool facet) {
    if (device.shadow.keys[kProjectionKey] != r.data->window->id()) {
        if (device.stereo_in_progress) {
            device.set_stereo_projection(r, facet);
        } else {
            device.set_3d_projection(r, true, facet);
        }
    } else {
        // The projection still belongs to this window, but an earlier primitive may have left the
        // other front face set.
        device.ensure_front_face(facet ? kFacetFrontFace : device.shadow.ordinary_front_face);
    }
}

bool StereoWanted(const OpenGLDevice& device, const HT_Rendition& r) {
    return device.stereo_available && (r.data->mode->flags & HT_MODE_STEREO) != 0;
}

void BeginStereo(OpenGLDevice& device, const HT_Rendition& r) {
    device.stereo_in_progress = true;
    if (device.shadow.draw_buffer_back) {
        // Batched primitives were meant for the buffer selected so far, so they must go out before
        // glDrawBuffer changes it.
        device.flush_batches();
        device.shadow.draw_buffer_back = false;
        glDrawBuffer(device.current_eye_left ? GL_BACK_LEFT : GL_BACK_RIGHT);
    }
    // The eye renditions are reused while the rendition id stays the same, and made when it
    // differs or there is no left one yet.
    if (device.stereo_rendition_id != r.data->id() || !device.eye_renditions[0]) device.prepare_stereo_eyes(r);
}

void UsePlainBackBuffer(OpenGLDevice& device) {
    if (!device.stereo_in_progress) device.set_draw_buffer_back();
}

void BeginStereoOrBackBuffer(OpenGLDevice& device, const HT_Rendition& r, bool stereo) {
    if (stereo) {
        BeginStereo(device, r);
    } else {
        UsePlainBackBuffer(device);
    }
}

const HT_Rendition& CurrentEyeRendition(const OpenGLDevice& device, const HT_Rendition& r) {
    const HT_Rendition* eye = device.eye_renditions[device.current_eye_left ? 0 : 1];
    // Without a rendition for the eye, the caller's own is drawn.
    return eye ? *eye : r;
}

void SwitchEyeBuffer(OpenGLDevice& device) {
    // What is still batched belongs to the eye being left.
    device.flush_batches();
    device.current_eye_left = !device.current_eye_left;
    glDrawBuffer(device.current_eye_left ? GL_BACK_LEFT : GL_BACK_RIGHT);
}

void EndStereo(OpenGLDevice& device) { device.end_stereo_primitive(); }

bool LineGivesUp(const HT_Line_Record& line) {
    if (line.style > 3 || line.style < 0) return true;
    // Joins and ends do not matter at one pixel: style 2 with weight 1 stays here whatever its
    // wide options, while weight 3 with a nonzero option is given up.
    if (line.weight <= 1) return false;
    for (int32_t option : line.wide_options)
        if (option != 0) return true;
    return false;
}

void RGBAFloats(const std::vector<HT_RGB32>& colors, std::vector<float>& rgba) {
    rgba.resize(colors.size() * 4);
    for (size_t i = 0; i < colors.size(); ++i) {
        const HT_RGB32 c = colors[i];
        float* out = &rgba[i * 4];
        // Scales 0 to 255 onto 0 to 1, so that 51 becomes 0.2.
        out[0] = c.r / 255.0f, out[1] = c.g / 255.0f, out[2] = c.b / 255.0f, out[3] = c.a / 255.0f;
    }
}

StripCache* StripCacheFor(HT_Vertex_Set_Data& d) {
    StripCache* cache = dynamic_cast<StripCache*>(d.cached_data());
    // The cast gives null both for no cache and for one of another type. A cache with another
    // geometry id describes older geometry, and one with another registry would be guarded by a
    // different lock.
    if (cache && cache->geometry_id == d.id() && cache->registry == &Registry()) return cache;
    d.invalidate_cached_data();
    cache = new (std::nothrow) StripCache(d.id());
    if (cache) d.set_cached_data(cache);
    return cache;
}

void SetPointArray(OpenGLDevice& device, const float* points, const double* double_points) {
    if (!device.shadow.vertex_array) device.enable_vertex_array();
    if (double_points) {
        glVertexPointer(3, GL_DOUBLE, 0, double_points);
    } else {
        // GL keeps only the pointer, with stride 0 for tightly packed triples, so the points must
        // stay in place until the draw has read them.
        glVertexPointer(3, GL_FLOAT, 0, points);
    }
}

void SetNormalArray(OpenGLDevice& device, const float* normals) {
    if (normals) {
        device.enable_normal_array();
        glNormalPointer(GL_FLOAT, 0, normals);
    } else if (device.shadow.normal_array) {
        // An array left on from an earlier primitive would be read through its old pointer in the
        // next draw.
        device.disable_normal_array();
    }
}

void SetColorArray(OpenGLDevice& device, const float* rgba) {
    if (rgba) {
        device.enable_color_array();
        glColorPointer(4, GL_FLOAT, 0, rgba);
    } else if (device.shadow.color_array) {
        device.disable_color_array();
    }
}

void SetTexCoordArray(OpenGLDevice& device, const float* parameters) {
    if (parameters) {
        device.enable_texcoord_array();
        glTexCoordPointer(3, GL_FLOAT, 0, parameters);
    } else if (device.shadow.texcoord_array) {
        device.disable_texcoord_array();
    }
}

void SetFacetArrays(const float* normals, const float* rgba) {
    GLExtensionTable& t = GLExtensions().table;
    EnableFacetNormalArray();
    t.glFacetNormalPointer(GL_FLOAT, 0, normals);
    if (rgba) {
        EnableFacetColorArray();
        t.glFacetColorPointer(4, GL_FLOAT, 0, rgba);
    } else {
        // Colours are optional for each primitive, so those of the last one must not stay on.
        DisableFacetColorArray();
    }
}

void FacetArraysOff() {
    DisableFacetNormalArray();
    DisableFacetColorArray();
}

void SetStripLighting(OpenGLDevice& device, const HT_Rendition& r, bool lit, bool colored) {
    if (lit) {
        device.set_lights(r);
        // Before the material: switching colour material off makes the
        // material be sent again.
        device.set_color_material(colored);
        device.set_material(r);
        return;
    }
    // Unlit drawing takes one colour for the whole primitive, and `colored` has no effect here.
    if (device.shadow.lighting) device.disable_lighting();
    device.set_color(RenditionDrawingColor(r));
}

void NoClientArrays(OpenGLDevice& device) {
    SetNormalArray(device, nullptr);
    SetColorArray(device, nullptr);
    if (device.shadow.vertex_array) device.disable_vertex_array();
}

bool ReplayVariantList(const StripCache& cache, uint32_t tag) {
    // Callers need nonzero tags, because 0 stands for a cache with no list compiled.
    if (cache.layout_tag != tag) return false;
    glCallList(cache.display_list);
    return true;
}

void BeginVariantList(StripCache& cache) {
    // A cache that holds another variant compiles this one into its list.
    if (cache.layout_tag == 0) cache.display_list = glGenLists(1);
    // Reusing a list name replaces its old contents. GL_COMPILE_AND_EXECUTE also draws while
    // recording, so the first use needs no separate replay.
    glNewList(cache.display_list, GL_COMPILE_AND_EXECUTE);
}

void EndVariantList(StripCache& cache, uint32_t tag) {
    glEndList();
    // The tag is set only once the list is complete, as ReplayVariantList trusts it to describe
    // the contents.
    cache.layout_tag = tag;
}
