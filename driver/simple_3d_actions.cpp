/*
 * Draws the simple 3D primitives: polygons, triangle strips, markers and lines, each from a plain
 * point array. The first three kinds share one template that flushes the pending batches, checks
 * the input, sets an unlit state and draws once for each eye. Polylines may instead be queued on
 * the pending line batch, and markerstrips, which can be lit and coloured, are drawn through a
 * display list kept in their cache while the registry lock is held. Whatever a path cannot draw,
 * such as a marker symbol other than 0, goes to the matching HD_Standard function. The device's
 * shadow of the GL state spares repeated calls, so state must be changed through the device.
 */
#include "simple_3d_actions.h"

#include <windows.h>
#include <GL/gl.h>
#include <new>

#include "cached_primitive.h"
#include "counted_helpers.h"
#include "face_passes.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "opengl_device.h"
#include "primitive_batch.h"
#include "shared_gl_registry.h"
#include "strip_cache.h"
#include "strip_drawing.h"

namespace {

// As PointsOf fills it, exactly one of the two pointers is set, and this tells SetPointArray the
// precision to use.
struct Points {
    int32_t count;
    const float* points;
    const double* double_points;
};

Points PointsOf(const HT_Point_Set_Data& d) {
    Points p = {d.point_count(), nullptr, nullptr};
    // Double points win when there are some. Otherwise the first element is addressed, so the set
    // must not be empty; the actions turn back sets that are too small before they call this.
    if (d.double_points.empty()) {
        p.points = &d.points[0].x;
    } else {
        p.double_points = d.double_points.data();
    }
    return p;
}

// The drawing state of an unlit, untextured 3D primitive of one colour:
// projection, clip planes, no culling, flat shading, the points alone as
// the vertex array.
void PrepareUnlit(OpenGLDevice& device, const HT_Rendition& r, const Points& p) {
    Set3DProjection(device, r, false);
    device.set_clip_planes(r);
    device.set_cull_face(false);
    if (device.shadow.lighting) device.disable_lighting();
    device.set_texture_2d(false);
    device.ensure_shade_model(GL_FLAT);
    // With the normal and colour arrays off, GL uses the current colour for every vertex, so
    // callers can change the colour between passes without preparing again.
    SetNormalArray(device, nullptr);
    SetColorArray(device, nullptr);
    SetPointArray(device, p.points, p.double_points);
}

// Selects the smallest point count, the GL mode and the test for falling back.
enum class Simple { kPolygon, kPolytriangle, kPolymarker };

template <typename Handle>
void DrawSimple(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const Handle* handle, Simple kind,
                void (*fallback)(const HT_Renderer_Data*, const HT_Rendition*, const Handle*)) {
    OpenGLDevice& device = DeviceOf(renderer);
    const HT_Rendition& r = *rendition;
    // What was queued earlier has to appear first, so the batches are flushed even if this
    // primitive then turns out to have nothing to draw.
    device.flush_batches();
    // Sets below the minimum are left out without a fallback: a polygon of 2 points draws nothing.
    const int32_t minimum = kind == Simple::kPolygon ? 3 : kind == Simple::kPolytriangle ? 2 : 1;
    if (!handle->data || handle->data->point_count() < minimum) return;
    const bool stereo = StereoWanted(device, r);
    const StereoPrimitive stereo_primitive = {device, stereo};
    BeginStereoOrBackBuffer(device, r, stereo);
    // Must come before the test below, which reads the class this call stores in the shadow.
    device.classify_clip_planes(r);
    // The pattern matters for faces only; a marker is judged by its symbol instead. The range test
    // sends a negative pattern, or one equal to HT_FACE_PATTERN_COUNT, to the standard drawing.
    const int32_t pattern = r.data->face->pattern;
    const bool gives_up =
        device.shadow.clip_plane_class == kClassGiveUp ||
        (kind == Simple::kPolymarker ? r.data->marker->symbol != 0 : pattern < 0 || pattern >= HT_FACE_PATTERN_COUNT);
    if (gives_up) {
        // The rendition is a parameter so that, in stereo, each eye can be drawn with its own.
        auto standard = [&](const HT_Rendition& eye) { fallback(renderer, &eye, handle); };
        return stereo ? FallbackPerEye(device, r, standard) : standard(r);
    }

    const Points p = PointsOf(*handle->data);
    PrepareUnlit(device, r, p);
    // Holds everything that must be repeated for the second eye, colour included, since the first
    // eye's passes may leave another colour current.
    auto draw = [&] {
        if (kind == Simple::kPolymarker) {
            device.set_color(RenditionDrawingColor(r));
            glDrawArrays(GL_POINTS, 0, p.count);
            return;
        }
        const GLenum mode = kind == Simple::kPolygon ? GL_POLYGON : GL_TRIANGLE_STRIP;
        // The first callable draws in whatever colour is current; the second sets the drawing
        // colour itself.
        DrawFacePasses(
            device, r, [&] { glDrawArrays(mode, 0, p.count); },
            [&] {
                device.set_color(RenditionDrawingColor(r));
                glDrawArrays(mode, 0, p.count);
            });
    };
    draw();
    if (!stereo) return;
    // The other eye: its matrix and buffer, the same passes.
    device.toggle_stereo_eye();
    draw();
}

// The polyline's cache for the batcher: kept while it was made for the
// polyline as it is now.
PolylineCache* PolylineCacheFor(HT_Point_Set_Data& d) {
    // The cast gives null both when nothing is attached and when the attached data is of another
    // kind; either way a new cache is made. A matching kind with an old id is replaced as well,
    // because the points have changed since.
    PolylineCache* cache = dynamic_cast<PolylineCache*>(d.cached_data());
    if (cache && cache->geometry_id == d.id()) return cache;
    d.invalidate_cached_data();
    // Running out of memory gives null instead of an exception, and the caller then draws the line
    // at once without a cache.
    cache = new (std::nothrow) PolylineCache(d, d.id());
    if (cache) d.set_cached_data(cache);
    return cache;
}

void DrawPolylineNow(OpenGLDevice& device, const Points& p) {
    device.flush_batches();
    // Set after the flush, so that whatever arrays the flush used, the strip is drawn from these
    // points.
    SetPointArray(device, p.points, p.double_points);
    glDrawArrays(GL_LINE_STRIP, 0, p.count);
}

bool MarkerstripGivesUp(const OpenGLDevice& device, const HT_Rendition& r, bool has_normals) {
    // Reads the classes stored by classify_clip_planes and classify_lights, so both must have run
    // for this rendition. The light class counts only with normals, because a strip without them
    // is drawn unlit.
    return r.data->marker->symbol != 0 || device.shadow.clip_plane_class == kClassGiveUp ||
           (has_normals && device.shadow.light_class == kClassGiveUp);
}

// The markers' points as GL draws them: in order when natural, else the
// run of points the connectivity names, made once in the cache.
void DrawMarkerPoints(OpenGLDevice& device, HT_Markerstrip& strip, StripCache& cache, bool facet) {
    HT_Vertex_Set_Data& d = *strip.data;
    if (d.natural || d.connectivity.empty()) {
        glDrawArrays(GL_POINTS, 0, d.point_count());
        return;
    }
    // The index run is built on first use and then reused. If it cannot be built, no points are
    // drawn.
    if (!cache.HasIndexLists(kPointRun) && !device.build_strip_indices(d, cache, kPointRun, facet)) return;
    glDrawElements(GL_POINTS, static_cast<GLsizei>(cache.lists.indices.size()), GL_UNSIGNED_INT,
                   cache.lists.indices.data());
}

}  // namespace

extern "C" {

void HD_OpenGL_Draw_3D_Polygon(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                               const HT_Polygon* polygon) {
    DrawSimple(renderer, rendition, polygon, Simple::kPolygon, &HD_Standard_Draw_3D_Polygon);
}

void HD_OpenGL_Draw_3D_Polytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                    const HT_Polytriangle* polytriangle) {
    DrawSimple(renderer, rendition, polytriangle, Simple::kPolytriangle, &HD_Standard_Draw_3D_Polytriangle);
}

void HD_OpenGL_Draw_3D_Polymarker(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_Polymarker* polymarker) {
    DrawSimple(renderer, rendition, polymarker, Simple::kPolymarker, &HD_Standard_Draw_3D_Polymarker);
}

void HD_OpenGL_Draw_3D_Polyline(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                const HT_Polyline* polyline) {
    OpenGLDevice& device = DeviceOf(renderer);
    const HT_Rendition& r = *rendition;
    HT_Point_Set_Data* d = polyline->data;
    // Returns before touching any state or batch, so a line of one point leaves queued work
    // pending.
    if (!d || d->point_count() < 2) return;
    device.classify_clip_planes(r);
    if (LineGivesUp(*r.data->line) || device.shadow.clip_plane_class == kClassGiveUp) {
        // The standard drawing goes out at once, so lines queued before this one must be drawn
        // first to keep their order.
        device.flush_batches();
        return HD_Standard_Draw_3D_Polyline(renderer, rendition, polyline);
    }
    const Points p = PointsOf(*d);
    PrepareUnlit(device, r, p);
    device.ensure_line_width(r.data->line->weight);

    const int32_t style = r.data->line->style;
    // In pattern mode 1 the gaps of a styled line show the contrast colour: a solid line goes down
    // first and the stippled one is drawn over it.
    if (style != 0 && r.data->mode->pattern_mode == 1) {
        device.set_color(RenditionContrastColor(r));
        if (device.shadow.line_stipple != 0) device.set_line_stipple(0);
        DrawPolylineNow(device, p);
    }
    device.set_color(RenditionDrawingColor(r));
    if (device.shadow.line_stipple != style) device.set_line_stipple(style);
    // A styled line is drawn at once and not queued: stippling is enabled only around this drawing
    // and would be off again by the time a batch is flushed.
    if (style != 0) {
        glEnable(GL_LINE_STIPPLE);
        DrawPolylineNow(device, p);
        glDisable(GL_LINE_STIPPLE);
        return;
    }
    // Only single-precision points are queued; a line with double points, or one whose cache could
    // not be made, is drawn directly.
    PolylineCache* cache = p.double_points ? nullptr : PolylineCacheFor(*d);
    if (!cache) return DrawPolylineNow(device, p);
    // Drawn with the pending line batch, at its next flush: every state
    // change and every other action flushes first.
    device.flush_triangle_batch();
    QueueCachedPrimitive(device, cache, false, kBatchLines);
}

void HD_OpenGL_Draw_3D_Markerstrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                   const HT_Markerstrip* markerstrip) {
    OpenGLDevice& device = DeviceOf(renderer);
    const HT_Rendition& r = *rendition;
    HT_Markerstrip& strip = *const_cast<HT_Markerstrip*>(markerstrip);
    device.flush_batches();
    if (!strip.data || strip.data->point_count() < 1) return;
    // In stereo the markers are always compiled: the second eye replays them.
    const bool stereo = StereoWanted(device, r);
    const bool compile = device.use_display_lists || stereo;
    const StereoPrimitive stereo_primitive = {device, stereo};
    BeginStereoOrBackBuffer(device, r, stereo);
    auto standard = [&](const HT_Rendition& eye) { HD_Standard_Draw_3D_Markerstrip(renderer, &eye, markerstrip); };
    auto give_up = [&] { stereo ? FallbackPerEye(device, r, standard) : standard(r); };
    const int32_t count = strip.data->point_count();
    // Normals count only when there is exactly one for each point: 10 points with 9 normals are
    // drawn unlit. The colours below follow the same rule.
    const bool has_normals = static_cast<int32_t>(strip.data->vertex_normals.size()) == count;
    const bool facet = has_normals && GLExtensions().facet_normal;
    device.classify_clip_planes(r);
    device.classify_lights(r);
    if (MarkerstripGivesUp(device, r, has_normals)) return give_up();

    // Outside stereo the full projection is set only when the window differs from the one the
    // shadow remembers; otherwise just the front face is restored. In stereo it is set every time,
    // as the matrix changes with the eye.
    if (stereo) {
        Set3DProjection(device, r, facet);
    } else if (device.shadow.keys[kProjectionKey] != r.data->window->id()) {
        device.set_3d_projection(r, true, facet);
    } else {
        device.ensure_front_face(device.shadow.ordinary_front_face);
    }
    device.set_clip_planes(r);
    device.set_cull_face(false);

    // Held until the function returns, so that no other device drops the cache's list between its
    // compilation and the second eye's replay.
    DriverLockHold hold(Registry().lock);
    HT_Vertex_Set_Data& d = *strip.data;
    StripCache* cache = StripCacheFor(d);
    if (!cache) return;
    const bool colored = static_cast<int32_t>(d.vertex_colors.size()) == count;
    // Converted once per cache; later drawings find the array filled.
    if (colored && cache->vertex_rgba.empty()) RGBAFloats(d.vertex_colors, cache->vertex_rgba);
    // Without a drawable light the strip is drawn unlit even if it has normals.
    const bool lit = has_normals && device.shadow.light_class == kClassDrawable;
    if (lit) {
        device.set_lights(r);
        // With colours per point, the lit material follows them; without, it comes from the
        // rendition alone.
        device.set_color_material(colored);
        device.set_material(r);
    } else {
        if (device.shadow.lighting) device.disable_lighting();
        device.set_color(RenditionDrawingColor(r));
    }
    device.set_texture_2d(false);
    device.ensure_shade_model(GL_FLAT);
    // Strips with vertex parameters go to the standard drawing, before anything is compiled.
    if (!d.vertex_parameters.empty()) return give_up();

    // Says what the list was compiled with: coloured and lit gives 0x11, neither gives 0x44. A
    // change in either asks for another tag, so a list of the wrong kind is not replayed.
    const uint32_t tag = (colored ? 0x1u : 0x4u) | (lit ? 0x10u : 0x40u);
    const Points p = PointsOf(d);
    // GL reads client arrays while a list is compiled, so the list carries the points themselves
    // and a replay needs no array set. The setup therefore belongs inside the callable, where it
    // runs only when the drawing does.
    DrawUnderDisplayList(*cache, tag, compile, [&] {
        SetNormalArray(device, lit ? &d.vertex_normals[0].x : nullptr);
        SetColorArray(device, colored ? cache->vertex_rgba.data() : nullptr);
        SetPointArray(device, p.points, p.double_points);
        DrawMarkerPoints(device, strip, *cache, facet);
    });
    // Stereo forces compile above, so the first eye's drawing went through this list and only the
    // eye has to change.
    if (stereo) {
        device.toggle_stereo_eye();
        glCallList(cache->display_list);
    }
    // GL's current colour came from the markers' colours.
    if (colored) device.shadow.color = {0, 0, 0, 0};
}
}
