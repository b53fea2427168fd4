/*
 * Draws strips, polygons, polylines and dots through OpenGL for four kinds of points, and installs
 * the entry points in the renderer's action table. The macro-made functions forward to the Actions
 * template, which flushes the device's pending batches, hands a face or line it cannot draw to the
 * framework's routine, and otherwise prepares the state and runs the passes. OpenGLDevice carries
 * a shadow of the GL state, and the skipped state changes here rely on that shadow matching the
 * context. Dots have no fallback and follow a shorter path of their own.
 */
#include "actions_2d.h"

#include <GL/gl.h>

#include "counted_helpers.h"
#include "face_passes.h"
#include "hd_standard_draw.h"
#include "opengl_device.h"
#include "vertex_array_draws.h"

namespace {

// Chosen at compile time as a template argument, so each exported function is fixed to one
// clipping rule. The projection setup is the same for both values.
enum class Coords { kWindow, kDevice };

// The pattern is the only thing that sends a face to the fallback; colours and point count play no
// part in the choice.
bool FacesDrawable(const HT_Rendition& r) { return r.data->face->pattern < HT_FACE_PATTERN_COUNT; }

// A line wider than a pixel is the driver's only with plain joins and ends.
bool WideLineDrawable(const HT_Line_Record& line) {
    // Thin lines pass before the options are looked at: weight 1 with a nonzero option is still
    // drawn here, while weight 3 with the same option is not.
    if (line.weight <= 1) return true;
    for (int32_t option : line.wide_options)
        if (option != 0) return false;
    return true;
}

// Lines in the rendition's own colour are accepted for styles 0 to 3 only. A negative style fails
// the test too, so it reaches the fallback and is never handed to set_line_stipple.
bool PlainLineDrawable(const HT_Rendition& r) {
    const HT_Line_Record& line = *r.data->line;
    return line.style >= 0 && line.style <= 3 && WideLineDrawable(line);
}

// Serves both the per-colour and the Gouraud polylines. The bound is the size of the stipple set,
// so a style passed on from here has to stay below kLineStippleCount.
bool ColoredLineDrawable(const HT_Rendition& r) {
    const HT_Line_Record& line = *r.data->line;
    return line.style >= 0 && line.style < kLineStippleCount && WideLineDrawable(line);
}

// Window coordinates keep to the clip rectangle; device coordinates draw
// unclipped.
void SetClipping(OpenGLDevice& device, const HT_Rendition& r, Coords coords) {
    const HT_Window_Record& w = *r.data->window;
    if (coords == Coords::kWindow) {
        // The order is left, right, bottom, top, not the x, y, width, height of glScissor.
        device.set_scissor({w.clip_left, w.clip_right, w.clip_bottom, w.clip_top});
    } else if (device.shadow.scissor_test) {
        // The shadow flag and the GL state have to change together. If only one were changed, a
        // later draw would trust the flag and skip a scissor change it needs.
        device.shadow.scissor_test = false;
        glDisable(GL_SCISSOR_TEST);
    }
}

void SetProjection(OpenGLDevice& device, const HT_Rendition& r) {
    // The key is the window id negated and cut to 32 bits, so id 5 gives 0xFFFFFFFB. Widening to
    // 64 bits first keeps the negation from overflowing for any 32-bit id.
    const uint32_t key = static_cast<uint32_t>(-static_cast<int64_t>(r.data->window->id()));
    // Consecutive primitives in one window find their key already in place and skip the projection
    // setup.
    if (device.shadow.keys[kProjectionKey] != key) device.set_2d_projection(r, true);
}

// Steps shared by every face and line kind once the primitive is the
// driver's: shade model, clipping and the 2D projection.
void Prepare(OpenGLDevice& device, const HT_Rendition& r, Coords coords, uint32_t shade_model) {
    // Callers come here only after their drawable test, so a primitive that goes to the fallback
    // has had none of this state changed on its behalf.
    device.ensure_shade_model(shade_model);
    SetClipping(device, r, coords);
    SetProjection(device, r);
}

// Gives DrawFacePasses two ways to draw the same points: the bare geometry, which sets no colour
// itself, and the foreground, which brings its own colour or colours. The mode and points must
// therefore match those used inside the foreground callable.
template <typename P, typename Foreground>
void DrawFaces(OpenGLDevice& device, const HT_Rendition& r, GLenum mode, int32_t count, const P* points,
               Foreground foreground) {
    DrawFacePasses(
        device, r, [&] { DrawArraysPlain(device, mode, count, points); }, foreground);
}

// Lines: a solid line in the contrast colour under a styled one in mode 1,
// then the foreground with the style's stipple.
template <typename P, typename Foreground>
void DrawLines(OpenGLDevice& device, const HT_Rendition& r, int32_t count, const P* points, Foreground foreground) {
    // The width is set once and holds for both the contrast pass and the foreground.
    device.ensure_line_width(r.data->line->weight);
    const int32_t style = r.data->line->style;
    // With mode 1 and style 2, the strip is first drawn solid in the contrast colour, then again
    // in the foreground with stipple 2, so the contrast colour shows through the gaps. Style 0 has
    // no gaps, so the extra pass is left out.
    if (r.data->mode->pattern_mode == 1 && style != 0) {
        if (device.shadow.line_stipple != 0) device.set_line_stipple(0);
        // This leaves the contrast colour current, so every foreground callable has to set its own
        // colour before it draws.
        device.set_color(RenditionContrastColor(r));
        DrawArraysPlain(device, GL_LINE_STRIP, count, points);
    }
    // The contrast pass may just have put the stipple back to 0, so the comparison has to come
    // after it.
    if (device.shadow.line_stipple != style) device.set_line_stipple(style);
    // Stippling is enabled only around the foreground and turned off again straight after, so that
    // later lines of style 0, which never touch the switch, come out solid.
    if (style != 0) glEnable(GL_LINE_STIPPLE);
    foreground();
    if (style != 0) glDisable(GL_LINE_STIPPLE);
}

// C selects the clipping and P the point type. Both are fixed for each instance, and the fallback
// passed in must take the same point type, which its signature enforces.
template <Coords C, typename P>
struct Actions {
    // A strip of count points gives count - 2 triangles, so 5 points give 3, all in the
    // rendition's drawing colour.
    static void Polytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count, const P* points,
                             void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*)) {
        OpenGLDevice& device = DeviceOf(renderer);
        // Flushing comes before the drawable test so that earlier batched work goes out ahead of
        // this primitive, whether it is drawn here or by the fallback.
        device.flush_batches();
        if (!FacesDrawable(*r)) return fallback(renderer, r, count, points);
        Prepare(device, *r, C, GL_FLAT);
        DrawFaces(device, *r, GL_TRIANGLE_STRIP, count, points, [&] {
            // The colour is set inside the callable because the other passes may run first and
            // leave a different one current.
            device.set_color(RenditionDrawingColor(*r));
            DrawArraysPlain(device, GL_TRIANGLE_STRIP, count, points);
        });
    }

    // Differs from the plain strip only in its foreground: DrawColorizedStrip receives the colours
    // and the single flag and deals with both. Flat shading keeps each triangle to one colour.
    static void ColorizedPolytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count,
                                      const P* points, const HT_RGB32* colors, bool single,
                                      void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*,
                                                       const HT_RGB32*, bool)) {
        OpenGLDevice& device = DeviceOf(renderer);
        device.flush_batches();
        if (!FacesDrawable(*r)) return fallback(renderer, r, count, points, colors, single);
        Prepare(device, *r, C, GL_FLAT);
        DrawFaces(device, *r, GL_TRIANGLE_STRIP, count, points,
                  [&] { DrawColorizedStrip(device, count, points, colors, single); });
    }

    // Needs one colour per point and smooth shading. Under GL_FLAT each triangle would take the
    // colour of its last vertex instead of a blend.
    static void GouraudPolytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count,
                                    const P* points, const HT_RGB32* colors,
                                    void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*,
                                                     const HT_RGB32*)) {
        OpenGLDevice& device = DeviceOf(renderer);
        device.flush_batches();
        if (!FacesDrawable(*r)) return fallback(renderer, r, count, points, colors);
        Prepare(device, *r, C, GL_SMOOTH);
        DrawFaces(device, *r, GL_TRIANGLE_STRIP, count, points,
                  [&] { DrawArraysGouraud(device, GL_TRIANGLE_STRIP, count, points, colors); });
    }

    static void Polygon(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count, const P* points,
                        const HT_RGB32* color,
                        void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*,
                                         const HT_RGB32*)) {
        OpenGLDevice& device = DeviceOf(renderer);
        device.flush_batches();
        if (!FacesDrawable(*r)) return fallback(renderer, r, count, points, color);
        Prepare(device, *r, C, GL_FLAT);
        DrawFaces(device, *r, GL_POLYGON, count, points, [&] {
            // A null colour means the rendition's drawing colour; otherwise the one colour fills
            // the whole polygon.
            device.set_color(color ? *color : RenditionDrawingColor(*r));
            DrawArraysPlain(device, GL_POLYGON, count, points);
        });
    }

    static void Polyline(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count, const P* points,
                         void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*)) {
        OpenGLDevice& device = DeviceOf(renderer);
        device.flush_batches();
        // This is the narrower style test, for lines in the rendition's colour; the coloured
        // variants below use the other one.
        if (!PlainLineDrawable(*r)) return fallback(renderer, r, count, points);
        Prepare(device, *r, C, GL_FLAT);
        DrawLines(device, *r, count, points, [&] {
            device.set_color(RenditionDrawingColor(*r));
            DrawArraysPlain(device, GL_LINE_STRIP, count, points);
        });
    }

    static void ColorizedPolyline(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count,
                                  const P* points, const HT_RGB32* colors, bool single,
                                  void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*,
                                                   const HT_RGB32*, bool)) {
        OpenGLDevice& device = DeviceOf(renderer);
        device.flush_batches();
        if (!ColoredLineDrawable(*r)) return fallback(renderer, r, count, points, colors, single);
        Prepare(device, *r, C, GL_FLAT);
        DrawLines(device, *r, count, points, [&] {
            // Returning here skips only the foreground. DrawLines has by then set the width and
            // stipple and drawn any contrast pass, and it still turns stippling off afterwards.
            if (!colors) return;
            // With single set, only colors[0] is read, so the array may hold just one entry.
            if (single) {
                device.set_color(colors[0]);
                DrawArraysPlain(device, GL_LINE_STRIP, count, points);
            } else {
                DrawArraysFlatColored(device, GL_LINE_STRIP, count, points, colors);
            }
        });
    }

    // The colours blend along each segment, which is why the shade model is smooth here and flat
    // for the other two polylines.
    static void GouraudPolyline(const HT_Renderer_Data* renderer, const HT_Rendition* r, int32_t count, const P* points,
                                const HT_RGB32* colors,
                                void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*,
                                                 const HT_RGB32*)) {
        OpenGLDevice& device = DeviceOf(renderer);
        device.flush_batches();
        if (!ColoredLineDrawable(*r)) return fallback(renderer, r, count, points, colors);
        Prepare(device, *r, C, GL_SMOOTH);
        DrawLines(device, *r, count, points, [&] { DrawArraysGouraud(device, GL_LINE_STRIP, count, points, colors); });
    }

    // The shade model is left alone, since a single vertex has nothing to interpolate.
    static void Dot(const HT_Renderer_Data* renderer, const HT_Rendition* r, const P* point, const HT_RGB32* color) {
        OpenGLDevice& device = DeviceOf(renderer);
        device.flush_batches();
        // A null point draws nothing, but the flush above has already happened.
        if (!point) return;
        if (C == Coords::kWindow) {
            const HT_Window_Record& w = *r->data->window;
            // The dot is tested against the clip rectangle here rather than by the scissor. All
            // four edges are inclusive: with a clip from 0 to 100, x = 100 is kept and x = 101
            // dropped. Because the whole condition is negated, a NaN coordinate is dropped too.
            if (!(w.clip_left <= point->x && point->x <= w.clip_right && w.clip_bottom <= point->y &&
                  point->y <= w.clip_top))
                return;
        } else {
            // An earlier window-coordinate draw may have left the scissor on, and it has to be
            // lifted for this dot.
            SetClipping(device, *r, C);
        }
        SetProjection(device, *r);
        device.set_color(color ? *color : RenditionDrawingColor(*r));
        glBegin(GL_POINTS);
        Vertex(*point);
        glEnd();
    }

    // Overloads on the point type let the one Dot template serve both: P decides at compile time
    // between the float and the integer GL call.
    static void Vertex(const HT_Point& p) { glVertex3f(p.x, p.y, p.z); }
    static void Vertex(const HT_DCI_Point& p) { glVertex3i(p.x, p.y, p.z); }
};

}  // namespace

// The actions under the names the framework knows them by, each handing
// what it does not draw to the framework's routine of the same kind.
#define SARVOK_FAMILY(prefix, Coord, P)                                                                                \
    void HD_OpenGL_Draw_##prefix##_Polytriangle(const HT_Renderer_Data* rd, const HT_Rendition* r, int32_t n,          \
                                                const P* p) {                                                          \
        Actions<Coord, P>::Polytriangle(rd, r, n, p, &HD_Standard_Draw_##prefix##_Polytriangle);                       \
    }                                                                                                                  \
    void HD_OpenGL_Draw_##prefix##_Colorized_Polytriangle(const HT_Renderer_Data* rd, const HT_Rendition* r,           \
                                                          int32_t n, const P* p, const HT_RGB32* c, bool single) {     \
        Actions<Coord, P>::ColorizedPolytriangle(rd, r, n, p, c, single,                                               \
                                                 &HD_Standard_Draw_##prefix##_Colorized_Polytriangle);                 \
    }                                                                                                                  \
    void HD_OpenGL_Draw_##prefix##_Gouraud_Polytriangle(const HT_Renderer_Data* rd, const HT_Rendition* r, int32_t n,  \
                                                        const P* p, const HT_RGB32* c) {                               \
        Actions<Coord, P>::GouraudPolytriangle(rd, r, n, p, c, &HD_Standard_Draw_##prefix##_Gouraud_Polytriangle);     \
    }                                                                                                                  \
    void HD_OpenGL_Draw_##prefix##_Polygon(const HT_Renderer_Data* rd, const HT_Rendition* r, int32_t n, const P* p,   \
                                           const HT_RGB32* c) {                                                        \
        Actions<Coord, P>::Polygon(rd, r, n, p, c, &HD_Standard_Draw_##prefix##_Polygon);                              \
    }                                                                                                                  \
    void HD_OpenGL_Draw_##prefix##_Polyline(const HT_Renderer_Data* rd, const HT_Rendition* r, int32_t n,              \
                                            const P* p) {                                                              \
        Actions<Coord, P>::Polyline(rd, r, n, p, &HD_Standard_Draw_##prefix##_Polyline);                               \
    }                                                                                                                  \
    void HD_OpenGL_Draw_##prefix##_Colorized_Polyline(const HT_Renderer_Data* rd, const HT_Rendition* r, int32_t n,    \
                                                      const P* p, const HT_RGB32* c, bool single) {                    \
        Actions<Coord, P>::ColorizedPolyline(rd, r, n, p, c, single, &HD_Standard_Draw_##prefix##_Colorized_Polyline); \
    }                                                                                                                  \
    void HD_OpenGL_Draw_##prefix##_Gouraud_Polyline(const HT_Renderer_Data* rd, const HT_Rendition* r, int32_t n,      \
                                                    const P* p, const HT_RGB32* c) {                                   \
        Actions<Coord, P>::GouraudPolyline(rd, r, n, p, c, &HD_Standard_Draw_##prefix##_Gouraud_Polyline);             \
    }                                                                                                                  \
    void HD_OpenGL_Draw_##prefix##_Dot(const HT_Renderer_Data* rd, const HT_Rendition* r, const P* p,                  \
                                       const HT_RGB32* c) {                                                            \
        Actions<Coord, P>::Dot(rd, r, p, c);                                                                           \
    }

extern "C" {
// Each line defines eight functions, 32 in all. The prefix is pasted into both the exported name
// and the fallback's, so HD_OpenGL_Draw_DCI_Polyline falls back to HD_Standard_Draw_DCI_Polyline.
// Prefix, coordinate kind and point type must agree on each line.
SARVOK_FAMILY(2D, Coords::kWindow, HT_Point)
SARVOK_FAMILY(DC, Coords::kDevice, HT_Point)
SARVOK_FAMILY(2DI, Coords::kWindow, HT_DCI_Point)
SARVOK_FAMILY(DCI, Coords::kDevice, HT_DCI_Point)
}
#undef SARVOK_FAMILY

// Run once per renderer table, this overwrites 32 action slots with the functions above; the other
// slots stay as they were.
void Install2DActions(HT_Renderer_Data& r) {
    struct Entry {
        int32_t slot;
        HT_Action_Function action;
    };
// A slot is the primitive's base plus the family's offset: DCI polylines go to 516 + 48 = 564. The
// casts erase differing signatures, so a caller has to convert an action back to its true type
// before calling it.
#define SARVOK_ENTRIES(prefix, offset)                                                                             \
    {196 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Polytriangle)},               \
        {260 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Colorized_Polytriangle)}, \
        {324 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Gouraud_Polytriangle)},   \
        {516 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Polyline)},               \
        {580 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Colorized_Polyline)},     \
        {644 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Gouraud_Polyline)},       \
        {1028 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Polygon)}, {             \
        1220 + (offset), reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_##prefix##_Dot)                      \
    }
    // The offsets run from 0 to 48 while the bases lie at least 64 apart, so no two entries share
    // a slot. A prefix paired with the wrong offset would still compile, but put functions of one
    // point type in another family's slots.
    const Entry entries[] = {SARVOK_ENTRIES(2D, 0), SARVOK_ENTRIES(DC, 16), SARVOK_ENTRIES(2DI, 32),
                             SARVOK_ENTRIES(DCI, 48)};
#undef SARVOK_ENTRIES
    for (const Entry& e : entries) r.action_at(e.slot).set(&r, e.action, 0);
}
