/*
 * Draws textured triangle strips given in device coordinates. Two entry points, for float and for
 * integer points, lead to one template, which passes what GL cannot draw to the framework's
 * standard routine and draws the rest from vertex arrays. The face texture lives in one texture
 * object of the device, apart from the textures cached for 3D primitives. GL state is changed
 * directly in places, so the shadow must be corrected or GL put back before returning.
 */
#include "textured_triangles.h"

#include <GL/gl.h>
#include <vector>

#include "counted_helpers.h"
#include "hd_standard_draw.h"
#include "ht_image.h"
#include "opengl_device.h"
#include "texture_rules.h"
#include "vertex_array_draws.h"

namespace {

// The overloads choose the GL type of the coordinates from the point type; the pointer itself is
// not read.
GLenum VertexType(const HT_Point*) { return GL_FLOAT; }
GLenum VertexType(const HT_DCI_Point*) { return GL_INT; }

// Wrap codes: 2 repeats; 0 and 3 the driver does not draw; others clamp.
bool WrapDrawable(int32_t wrap) { return wrap != 0 && wrap != 3; }

// Loads the texture's image into the device's own texture object, once
// for as long as the same texture follows itself.
bool BindFaceTexture(OpenGLDevice& device, const HT_Texture_Data& texture) {
    // The object is made on first use. Its id is set to 0 so that the comparison below does not
    // take the empty object for one already loaded.
    if (!device.face_texture_name) {
        GLuint name = 0;
        glGenTextures(1, &name);
        device.face_texture_name = name;
        device.face_texture_id = 0;
    }
    glBindTexture(GL_TEXTURE_2D, device.face_texture_name);
    // The texture bound for 3D primitives is no longer bound.
    device.shadow.keys[kTextureKey] = 0;
    // The wrap and filter settings belong to the texture object, so they are still right when the
    // same texture follows itself.
    if (device.face_texture_id == texture.id()) return true;
    const std::vector<uint8_t> texels = TextureTexels(texture, false);
    // The id is left alone here: the object still holds the earlier image, and that texture can be
    // used again without an upload.
    if (texels.empty()) return false;
    const HT_Image_Data& image = *texture.image->image;
    glTexImage2D(GL_TEXTURE_2D, 0, 4, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const GLfloat border[4] = {0, 0, 0, 0};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture.wrap[0] == 2 ? GL_REPEAT : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture.wrap[1] == 2 ? GL_REPEAT : GL_CLAMP);
    // One level is loaded without mipmaps, and GL's default minifying filter asks for mipmaps;
    // without this line the texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    device.face_texture_id = texture.id();
    return true;
}

// Draws the strip in up to two passes: a solid one in the contrast colour for pattern modes 1 and
// 3, then the textured one through the pattern. The fallback has the same signature as the entry
// point, so the arguments go on unchanged.
template <typename P>
void DrawTexturedStrip(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count, const P* points,
                       const HT_RGB32* colors, const HT_Parameter* parameters, int32_t parameter_width,
                       const float* values, const HT_Vector* vectors,
                       void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*,
                                        const HT_RGB32*, const HT_Parameter*, int32_t, const float*,
                                        const HT_Vector*)) {
    OpenGLDevice& device = DeviceOf(renderer);
    // Earlier primitives still in batches must reach the picture before this strip, whether GL or
    // the fallback draws it.
    device.flush_batches();
    const int32_t pattern = r->data->face->pattern;
    HT_Texture_Data* texture = r->data->color->face_texture;
    if (pattern >= HT_FACE_PATTERN_COUNT || pattern < 0 || !texture || !WrapDrawable(texture->wrap[0]) ||
        !WrapDrawable(texture->wrap[1]) || r->data->mode->texture_options != 0 || vectors) {
        return fallback(renderer, r, count, points, colors, parameters, parameter_width, values, vectors);
    }
    // Nothing to draw: fewer than three points make no triangle, and a modulating texture needs
    // colours. This comes after the fallback, which therefore also gets such calls, and before the
    // reference is taken, so no release is missed.
    if (count < 3 || !points || !parameters || (texture->modulate && !colors)) return;
    AddCountedRef(texture);

    device.ensure_shade_model(GL_SMOOTH);
    if (device.shadow.scissor_test) {
        device.shadow.scissor_test = false;
        glDisable(GL_SCISSOR_TEST);
    }
    // The projection is keyed by the negated window id: 5 becomes 0xfffffffb. Widening to 64 bits
    // first keeps the negation from overflowing.
    const uint32_t key = static_cast<uint32_t>(-static_cast<int64_t>(r->data->window->id()));
    if (device.shadow.keys[kProjectionKey] != key) device.set_2d_projection(*r, true);

    const int32_t mode = r->data->mode->pattern_mode;
    // Fills the whole strip first, so that the contrast colour shows where the pattern leaves
    // gaps. A solid pattern has none and skips this.
    if ((mode == 1 || mode == 3) && pattern != kSolidStippleIndex) {
        if (device.shadow.polygon_stipple != kSolidStippleIndex) device.set_polygon_stipple(kSolidStippleIndex);
        device.set_color(RenditionContrastColor(*r));
        device.use_plain_vertex_array();
        glVertexPointer(3, VertexType(points), 0, points);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    }

    // Texels of alpha 0 are not drawn; the host's own alpha test comes back
    // afterwards as the shadow has it.
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_ALPHA_TEST);
    // Modes 2 and 3 draw through the inverted pattern, named by the complement of its index: 5
    // becomes -6. The shadow keeps that number, so a pattern and its inverse are not mistaken for
    // each other.
    const int32_t stipple = (mode == 2 || mode == 3) ? ~pattern : pattern;
    if (device.shadow.polygon_stipple != stipple) device.set_polygon_stipple(stipple);
    if (pattern != kSolidStippleIndex) glEnable(GL_POLYGON_STIPPLE);

    // If the image cannot be loaded, the textured pass is left out, but the alpha test and stipple
    // below are still put back.
    if (BindFaceTexture(device, *texture)) {
        // The colours (or white) times the texels, whatever environment a
        // 3D primitive's texture left.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_TEXTURE_2D);
        // A normal array left enabled would make GL read normals through a pointer from an earlier
        // primitive.
        if (device.shadow.normal_array) device.disable_normal_array();
        if (!device.shadow.vertex_array) device.enable_vertex_array();
        // Declared outside the branch because GL reads the colours during glDrawArrays, not when
        // the pointer is set.
        std::vector<uint8_t> rgba;
        if (texture->modulate) {
            rgba.resize(static_cast<size_t>(count) * 4);
            VertexColorsRGBA(count, colors, rgba.data());
            device.enable_color_array();
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba.data());
        } else {
            if (device.shadow.color_array) device.disable_color_array();
            // White times the texel leaves the texel's own colour.
            glColor4ub(255, 255, 255, 255);
        }
        device.enable_texcoord_array();
        glTexCoordPointer(3, GL_FLOAT, 0, parameters);
        glVertexPointer(3, VertexType(points), 0, points);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        device.disable_texcoord_array();
        // GL's current colour is undefined after drawing with a colour array, and the white above
        // went past the shadow. The shadow therefore drops the colour it had.
        device.shadow.color = {0, 0, 0, 0};
        glDisable(GL_TEXTURE_2D);
        device.shadow.texture_2d = false;
    }

    glAlphaFunc(device.shadow.alpha_function, device.shadow.alpha_reference);
    if (!device.shadow.alpha_test) glDisable(GL_ALPHA_TEST);
    if (pattern != kSolidStippleIndex) glDisable(GL_POLYGON_STIPPLE);
    // Pairs with AddCountedRef above, which kept the texture alive while it was drawn.
    ReleaseCounted(texture);
}

}  // namespace

extern "C" {

void HD_OpenGL_Draw_DC_Textured_Polytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count,
                                             const HT_Point* points, const HT_RGB32* colors,
                                             const HT_Parameter* parameters, int32_t width, const float* values,
                                             const HT_Vector* vectors) {
    DrawTexturedStrip(renderer, r, count, points, colors, parameters, width, values, vectors,
                      &HD_Standard_Draw_DC_Textured_Polytriangle);
}

void HD_OpenGL_Draw_DCI_Textured_Polytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count,
                                              const HT_DCI_Point* points, const HT_RGB32* colors,
                                              const HT_Parameter* parameters, int32_t width, const float* values,
                                              const HT_Vector* vectors) {
    DrawTexturedStrip(renderer, r, count, points, colors, parameters, width, values, vectors,
                      &HD_Standard_Draw_DCI_Textured_Polytriangle);
}
}

// Puts the two entry points into the renderer's action table, float points at 468 and integer
// points at 500. The casts drop the signatures, so the compiler does not notice a function put
// into the wrong slot.
void InstallTexturedTriangleActions(HT_Renderer_Data& r) {
    r.action_at(468).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_DC_Textured_Polytriangle), 0);
    r.action_at(500).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_DCI_Textured_Polytriangle), 0);
}
