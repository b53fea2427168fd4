/*
 * Draws runs of float or integer points from GL client arrays in one colour, in a colour for each
 * face or in a colour for each vertex. The public overloads only choose the point type; the
 * templates check the input, spread the colours into a temporary buffer of 4 bytes a vertex, set
 * the arrays and draw. Array and colour state goes through the device, whose shadow must match GL.
 */
#include "vertex_array_draws.h"

#include <GL/gl.h>
#include <vector>

#include "opengl_device.h"

namespace {

// Chosen by the pointer's type alone; the point is not read.
GLenum VertexType(const HT_Point*) { return GL_FLOAT; }
GLenum VertexType(const HT_DCI_Point*) { return GL_INT; }

// The colour array on, the normal array off, the vertex array on.
void UseColoredVertexArray(OpenGLDevice& device) {
    device.enable_color_array();
    // No normals are supplied here, so an array left on would make GL read an old pointer.
    if (device.shadow.normal_array) device.disable_normal_array();
    if (!device.shadow.vertex_array) device.enable_vertex_array();
}

// Bad input returns before any state is touched. The stride of 0 means the points lie packed,
// three coordinates each.
template <typename P>
void Plain(OpenGLDevice& device, GLenum mode, int32_t count, const P* points) {
    if (count < 1 || !points) return;
    device.use_plain_vertex_array();
    glVertexPointer(3, VertexType(points), 0, points);
    glDrawArrays(mode, 0, count);
}

// The callers have checked the count and pointers. GL reads client memory during glDrawArrays, so
// the rgba buffer must live until that call returns and may be freed afterwards.
template <typename P>
void Colored(OpenGLDevice& device, GLenum mode, int32_t count, const P* points, const std::vector<uint8_t>& rgba) {
    UseColoredVertexArray(device);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba.data());
    glVertexPointer(3, VertexType(points), 0, points);
    glDrawArrays(mode, 0, count);
    // A draw with a colour array leaves GL's current colour undefined.
    device.shadow.color = {0, 0, 0, 0};
}

// Takes one colour a face, so fewer than count are read: count - 2 for a triangle strip, count - 1
// for other modes.
template <typename P>
void FlatColored(OpenGLDevice& device, GLenum mode, int32_t count, const P* points, const HT_RGB32* colors) {
    if (count < 1 || !points || !colors) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(count) * 4);
    FaceColorsByVertex(mode, count, colors, rgba.data());
    Colored(device, mode, count, points, rgba);
}

// Takes count colours, one a vertex; whether they blend depends on the shade model in force.
template <typename P>
void Gouraud(OpenGLDevice& device, GLenum mode, int32_t count, const P* points, const HT_RGB32* colors) {
    if (count < 1 || !points || !colors) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(count) * 4);
    VertexColorsRGBA(count, colors, rgba.data());
    Colored(device, mode, count, points, rgba);
}

// With single only the first colour is read. Null colours draw nothing in either case.
template <typename P>
void ColorizedStrip(OpenGLDevice& device, int32_t count, const P* points, const HT_RGB32* colors, bool single) {
    if (!colors) return;
    if (single) {
        device.set_color(colors[0]);
        Plain(device, GL_TRIANGLE_STRIP, count, points);
    } else {
        FlatColored(device, GL_TRIANGLE_STRIP, count, points, colors);
    }
}

}  // namespace

// Under flat shading GL colours a strip's face by its last vertex, so face f's colour goes to
// vertex f + lead. A triangle strip of 5 vertices gets colours 0, 0, 0, 1, 2; a line strip of 4
// gets 0, 0, 1, 2. The buffer must hold 4 * count bytes.
void FaceColorsByVertex(uint32_t mode, int32_t count, const HT_RGB32* face_colors, uint8_t* rgba) {
    const int32_t lead = mode == GL_TRIANGLE_STRIP ? 2 : 1;
    for (int32_t v = 0; v < count; ++v) {
        if (count <= lead) {
            // Too few points for one face: nothing shows, no colour is read.
            for (int32_t i = 0; i < 4; ++i) rgba[v * 4 + i] = 0;
        } else {
            // The leading vertices show no face: they repeat the first colour.
            ColorBytesRGBA(face_colors[v < lead ? 0 : v - lead], rgba + v * 4);
        }
    }
}

// Needs count colours and room for 4 * count bytes; a count of 0 writes nothing.
void VertexColorsRGBA(int32_t count, const HT_RGB32* vertex_colors, uint8_t* rgba) {
    for (int32_t v = 0; v < count; ++v) ColorBytesRGBA(vertex_colors[v], rgba + v * 4);
}

void DrawArraysPlain(OpenGLDevice& d, uint32_t mode, int32_t count, const HT_Point* p) { Plain(d, mode, count, p); }
void DrawArraysPlain(OpenGLDevice& d, uint32_t mode, int32_t count, const HT_DCI_Point* p) { Plain(d, mode, count, p); }

void DrawArraysFlatColored(OpenGLDevice& d, uint32_t mode, int32_t count, const HT_Point* p, const HT_RGB32* c) {
    FlatColored(d, mode, count, p, c);
}
void DrawArraysFlatColored(OpenGLDevice& d, uint32_t mode, int32_t count, const HT_DCI_Point* p, const HT_RGB32* c) {
    FlatColored(d, mode, count, p, c);
}

void DrawArraysGouraud(OpenGLDevice& d, uint32_t mode, int32_t count, const HT_Point* p, const HT_RGB32* c) {
    Gouraud(d, mode, count, p, c);
}
void DrawArraysGouraud(OpenGLDevice& d, uint32_t mode, int32_t count, const HT_DCI_Point* p, const HT_RGB32* c) {
    Gouraud(d, mode, count, p, c);
}

// With single false this draws the same as DrawArraysFlatColored on a triangle strip.
void DrawColorizedStrip(OpenGLDevice& d, int32_t count, const HT_Point* p, const HT_RGB32* c, bool single) {
    ColorizedStrip(d, count, p, c, single);
}
void DrawColorizedStrip(OpenGLDevice& d, int32_t count, const HT_DCI_Point* p, const HT_RGB32* c, bool single) {
    ColorizedStrip(d, count, p, c, single);
}
