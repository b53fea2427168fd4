/*
 * Draws a 3D linestrip through OpenGL, or hands it to the framework's routine when its line style,
 * clip planes or lights are beyond GL. Both exported actions run DrawLinestrip, which sets the
 * state, reads the geometry into a Linestrip, and reduces its colours, normals and lighting to a
 * layout tag. The tag then selects the shade model and either client arrays or an immediate-mode
 * emitter, and the drawing runs under a display list when one is wanted. Converted colours and
 * index lists live in the strip's cache, which is used under the registry's lock.
 */
#include "linestrip_action.h"

#include <windows.h>
#include <GL/gl.h>

#include "counted_helpers.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "linestrip_emitters.h"
#include "opengl_device.h"
#include "precision_twins.h"
#include "shared_gl_registry.h"
#include "strip_cache.h"
#include "strip_drawing.h"

namespace {

// A tag joins one colour bit from the low four bits with normal bits above them: 0x21 is segment
// normals with vertex colours, 0x14 vertex normals without colours. The facet path also uses the
// pairs 0x30, both kinds of normal, and 0x60, segment normals unlit.
constexpr uint32_t kVertexColors = 0x1, kSegmentColors = 0x2, kNoColors = 0x4;
constexpr uint32_t kVertexNormals = 0x10, kSegmentNormals = 0x20, kUnlit = 0x40;
constexpr uint32_t kColorBits = 0xF;

// The segments a linestrip's arrays must cover: the natural strip has one
// fewer than its points.
int32_t SegmentsNeeded(const HT_Segment_Set_Data& d) {
    // Five points without a connectivity list need 4 segments.
    return d.connectivity.empty() ? d.point_count() - 1 : d.segment_count();
}

bool HasVertexNormals(const HT_Segment_Set_Data& d) {
    // The count must match the points exactly; a longer or shorter array is treated as absent.
    return static_cast<int32_t>(d.vertex_normals.size()) == d.point_count();
}

bool HasSegmentNormals(const HT_Segment_Set_Data& d) {
    const int32_t needed = SegmentsNeeded(d);
    // Extra normals are accepted here, unlike vertex normals. The test for more than 0 keeps a
    // strip without segments from passing with an empty array, whose first element ReadLinestrip
    // would then read.
    return needed > 0 && static_cast<int32_t>(d.segment_normals.size()) >= needed;
}

// What one draw of the strip reads: the geometry's arrays as GL takes them.
struct Linestrip {
    // A null pointer means the attribute is absent, and one of points and double_points is set,
    // never both. The pointers lead into the geometry and its cache, so a Linestrip is only usable
    // while both stay unchanged.
    const HT_Segment_Set_Data* data;
    int32_t count;
    const float* points;
    const double* double_points;
    const float* vertex_normals;
    const float* segment_normals;
    const float* vertex_rgba;
    const float* segment_rgba;
    bool natural;
};

// Needs at least one point, since it takes the address of the first; DrawLinestrip has turned away
// strips with fewer than two.
Linestrip ReadLinestrip(const HT_Segment_Set_Data& d, StripCache& cache) {
    Linestrip s = {};
    s.data = &d;
    s.count = d.point_count();
    if (d.double_points.empty()) {
        s.points = &d.points[0].x;
    } else {
        s.double_points = d.double_points.data();
    }
    if (HasVertexNormals(d)) s.vertex_normals = &d.vertex_normals[0].x;
    if (HasSegmentNormals(d)) s.segment_normals = &d.segment_normals[0].x;
    // Segment colours count only without vertex colours.
    if (static_cast<int32_t>(d.vertex_colors.size()) == s.count) {
        // The colours are converted on the first draw and kept in the cache; later draws with this
        // cache reuse them.
        if (cache.vertex_rgba.empty()) RGBAFloats(d.vertex_colors, cache.vertex_rgba);
        s.vertex_rgba = cache.vertex_rgba.data();
    } else if (SegmentsNeeded(d) > 0 && static_cast<int32_t>(d.segment_colors.size()) >= SegmentsNeeded(d)) {
        if (cache.segment_rgba.empty()) RGBAFloats(d.segment_colors, cache.segment_rgba);
        s.segment_rgba = cache.segment_rgba.data();
    }
    s.natural = d.natural;
    return s;
}

// Reads the classes from the shadow, so classify_clip_planes and classify_lights must have run for
// this rendition. Lights beyond GL matter only when the strip has normals to be lit by.
bool GivesUp(const OpenGLDevice& device, const HT_Rendition& r, bool has_normals) {
    if (LineGivesUp(*r.data->line)) return true;
    if (device.shadow.clip_plane_class == kClassGiveUp) return true;
    return has_normals && device.shadow.light_class == kClassGiveUp;
}

// The strips from the cache's index lists, the last first: with facet
// indices on the facet path.
void DrawIndexedStrips(OpenGLDevice& device, const Linestrip& s, StripCache& cache, bool facet_elements) {
    // A natural strip visits its points in order, so it needs no index list.
    if (s.natural) {
        glDrawArrays(GL_LINE_STRIP, 0, s.count);
        return;
    }
    // When the lists cannot be built, nothing is drawn.
    if (!cache.HasIndexLists(kLinestripLists) &&
        !device.build_strip_indices(*s.data, cache, kLinestripLists, facet_elements))
        return;
    const StripIndexLists& l = cache.lists;
    const int32_t total = static_cast<int32_t>(l.indices.size());
    for (size_t k = l.strip_starts.size(); k-- > 0;) {
        const int32_t start = l.strip_starts[k];
        // A strip ends where the next begins, and the last one at the end of the indices. With
        // starts {0, 4} and 7 indices, the loop draws indices 4 to 6 first, then 0 to 3.
        const int32_t end = k + 1 < l.strip_starts.size() ? l.strip_starts[k + 1] : total;
        if (facet_elements) {
            GLExtensions().table.glDrawFacetElements(GL_LINE_STRIP, end - start, GL_UNSIGNED_INT,
                                                     l.indices.data() + start, l.face_indices.data() + start);
        } else {
            glDrawElements(GL_LINE_STRIP, end - start, GL_UNSIGNED_INT, l.indices.data() + start);
        }
    }
}

// The connectivity list the emitters walk: made natural when there is
// none (before any cache is looked up, so that the cache is keyed by the
// geometry as it is drawn).
const int32_t* List(const Linestrip& s) { return s.data->connectivity.data(); }

// The solid line in the contrast colour under a styled one: unlit, flat,
// the points alone, never compiled.
void ContrastState(OpenGLDevice& device, const HT_Rendition& r) {
    if (device.shadow.lighting) device.disable_lighting();
    device.set_texture_2d(false);
    device.set_color(RenditionContrastColor(r));
    // The shadow now holds 0, so DrawLinestrip sees a difference afterwards and sends the real
    // style again.
    if (device.shadow.line_stipple != 0) device.set_line_stipple(0);
    device.ensure_shade_model(GL_FLAT);
}

void DrawContrast(OpenGLDevice& device, const Linestrip& s, StripCache& cache, bool facet) {
    // Without usable facet arrays the strip goes out in immediate mode, where the segment normals
    // can still be sent as facet normals.
    if (facet && !GLExtensions().facet_arrays) {
        NoClientArrays(device);
        if (s.double_points) {
            EmitLinestripFacetNormalsOnly_D(List(s), s.double_points, s.segment_normals);
        } else {
            EmitLinestripFacetNormalsOnly(List(s), s.points, s.segment_normals);
        }
        return;
    }
    // No colour array is passed, as it would override the contrast colour that ContrastState has
    // set.
    if (facet) SetFacetArrays(s.segment_normals, nullptr);
    SetNormalArray(device, nullptr);
    SetColorArray(device, nullptr);
    SetPointArray(device, s.points, s.double_points);
    DrawIndexedStrips(device, s, cache, facet);
    if (facet) FacetArraysOff();
}

void ContrastPass(OpenGLDevice& device, const HT_Rendition& r, const Linestrip& s, StripCache& cache, bool facet,
                  bool stereo) {
    ContrastState(device, r);
    DrawContrast(device, s, cache, facet);
    if (!stereo) return;
    // The pass ends with the eye toggled. The styled strip is then drawn in that eye first and
    // toggled for the other, so in both eyes the contrast line lies under it.
    device.toggle_stereo_eye();
    DrawContrast(device, s, cache, facet);
}

void DrawWithArrays(OpenGLDevice& device, const Linestrip& s, StripCache& cache, uint32_t tag, bool facet) {
    // A tag of 0x31 splits into vertex colours, 0x1, and both kinds of normal, 0x30.
    const uint32_t colors = tag & kColorBits, normals = tag & ~kColorBits;
    if (facet) SetFacetArrays(s.segment_normals, colors == kSegmentColors ? s.segment_rgba : nullptr);
    // On the facet path the segment normals travel in the facet array, so the normal array is used
    // only when the tag asks for vertex normals as well. Null turns an array off that an earlier
    // draw may have left on.
    const bool vertex_normals = facet ? normals == (kVertexNormals | kSegmentNormals) : normals == kVertexNormals;
    SetNormalArray(device, vertex_normals ? s.vertex_normals : nullptr);
    SetColorArray(device, colors == kVertexColors ? s.vertex_rgba : nullptr);
    SetPointArray(device, s.points, s.double_points);
    DrawIndexedStrips(device, s, cache, facet);
    if (facet) FacetArraysOff();
}

// The facet path's lit strip with vertex colours and vertex normals, in
// immediate mode.
template <typename P>
void EmitVertexNormalsVertexColorsFacets(const Linestrip& s, const P* points) {
    const float* fn = s.segment_normals;
    const float* vn = s.vertex_normals;
    const float* c = s.vertex_rgba;
    const int32_t* p = List(s);
    // Colour and normal come before the position, because glVertex takes the values current at
    // that moment.
    auto vertex = [&](int32_t i) {
        glColor4fv(c + 4 * i);
        glNormal3fv(vn + 3 * i);
        if constexpr (sizeof(P) == sizeof(double)) {
            glVertex3dv(points + 3 * i);
        } else {
            glVertex3fv(points + 3 * i);
        }
    };
    // The list alternates points and facets after the first point. A strip's last point is stored
    // as its complement, and a negative facet after it ends the whole list. {0, 1, 0, 2, 1, ~3,
    // ~2} draws points 0, 1, 2, 3 with facets 0, 1, 2 and stops.
    for (;;) {
        glBegin(GL_LINE_STRIP);
        vertex(*p++);
        for (;;) {
            const int32_t entry = *p++;
            const bool last = entry < 0;
            // After the last point the facet is read but not passed over, since the test after
            // glEnd still needs its sign.
            const int32_t raw = last ? *p : *p++;
            GLExtensions().table.glFacetNormal3fv(fn + 3 * (raw < 0 ? ~raw : raw));
            vertex(last ? ~entry : entry);
            if (last) break;
        }
        glEnd();
        if (*p++ < 0) return;
    }
}

template <typename P>
void DrawImmediate(const Linestrip& s, const P* points, uint32_t tag, bool facet) {
    const float* n = s.segment_normals;
    // Picks the float or double emitter to match the type of the points.
    auto pick = [](auto single, auto twin) { return PrecisionTwin<P>(single, twin); };
    const int32_t* list = List(s);
    // Tags whose colours and normals are all per vertex or absent, such as 0x11 or 0x44, have no
    // case here: DrawsWithArrays sends them to client arrays. Pairs such as 0x21 and 0x61 share an
    // emitter, as lighting is switched outside.
    switch (tag) {
    case 0x31: EmitVertexNormalsVertexColorsFacets(s, points); break;
    case 0x21:
    case 0x61:
        pick(EmitLinestripSegmentNormalsVertexColors, EmitLinestripSegmentNormalsVertexColors_D)(list, n, points,
                                                                                                 s.vertex_rgba, facet);
        break;
    case 0x12:
    case 0x32:
        pick(EmitLinestripVertexNormalsSegmentColors, EmitLinestripVertexNormalsSegmentColors_D)(
            list, n, s.segment_rgba, points, s.vertex_normals, facet);
        break;
    case 0x22:
        pick(EmitLinestripSegmentNormalsSegmentColors, EmitLinestripSegmentNormalsSegmentColors_D)(
            list, n, s.segment_rgba, points, facet);
        break;
    case 0x24: pick(EmitLinestripSegmentNormals, EmitLinestripSegmentNormals_D)(list, n, points, facet); break;
    case 0x42:
        pick(EmitLinestripUnlitSegmentColors, EmitLinestripUnlitSegmentColors_D)(list, s.segment_rgba, points);
        break;
    case 0x62: pick(EmitLinestripSegmentColors, EmitLinestripSegmentColors_D)(list, s.segment_rgba, points, n); break;
    case 0x34: pick(EmitLinestripVertexNormals, EmitLinestripVertexNormals_D)(list, n, points, s.vertex_normals); break;
    case 0x64: pick(EmitLinestripFacetNormalsOnly, EmitLinestripFacetNormalsOnly_D)(list, points, n); break;
    default: break;
    }
}

// Whether the variant goes to GL as client arrays: every attribute per
// vertex, or any variant on the facet path while facet arrays are usable.
bool DrawsWithArrays(uint32_t tag, bool facet) {
    if (facet) return GLExtensions().facet_arrays;
    // GL's client arrays hold one value per vertex, so 0x14 can use them, while 0x24, with normals
    // per segment, goes to the emitters.
    return (tag & kSegmentColors) == 0 && (tag & kSegmentNormals) == 0;
}

void DrawVariant(OpenGLDevice& device, const Linestrip& s, StripCache& cache, uint32_t tag, bool facet) {
    if (DrawsWithArrays(tag, facet)) {
        DrawWithArrays(device, s, cache, tag, facet);
        return;
    }
    NoClientArrays(device);
    if (s.double_points) {
        DrawImmediate(s, s.double_points, tag, facet);
    } else {
        DrawImmediate(s, s.points, tag, facet);
    }
}

void DrawLinestrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Linestrip* handle,
                   bool facet) {
    OpenGLDevice& device = DeviceOf(renderer);
    // The constness is cast away because a strip without connectivity is given a natural list
    // further down.
    HT_Linestrip& strip = *const_cast<HT_Linestrip*>(handle);
    const HT_Rendition& r = *rendition;
    if (!facet) device.flush_batches();
    if (!strip.data || strip.data->point_count() < 2) return;
    // Segment normals take the facet path once glFacetNormal3fv is available. Batches were flushed
    // just above, so that path does not flush again.
    if (!facet && GLExtensions().facet_normal && HasSegmentNormals(*strip.data))
        return HD_OpenGL_Draw_3D_Linestrip_Facets(renderer, rendition, handle);

    // In stereo the strip is always compiled: the second eye replays it.
    const bool stereo = StereoWanted(device, r);
    const bool compile = device.use_display_lists || stereo;
    const StereoPrimitive stereo_primitive = {device, stereo};
    BeginStereoOrBackBuffer(device, r, stereo);
    auto standard = [&](const HT_Rendition& eye) { HD_Standard_Draw_3D_Linestrip(renderer, &eye, handle); };
    // In stereo the framework's routine has to run once for each eye, so it is wrapped instead of
    // called directly.
    auto give_up = [&] { stereo ? FallbackPerEye(device, r, standard) : standard(r); };
    const bool has_normals = facet || HasVertexNormals(*strip.data) || HasSegmentNormals(*strip.data);
    device.classify_clip_planes(r);
    device.classify_lights(r);
    if (GivesUp(device, r, has_normals)) return give_up();

    device.ensure_line_width(r.data->line->weight);
    Set3DProjection(device, r, facet);
    device.set_clip_planes(r);
    // The emitters and the index lists walk a connectivity list: a strip
    // given without one gets the natural one now, a new id with it.
    if (strip.data->connectivity.empty() && !LinestripMakeNatural(strip)) return;
    // Bound only after the natural list exists, so that the cache lookup below uses the new id.
    HT_Segment_Set_Data& d = *strip.data;
    device.set_cull_face(false);

    // Held until the function returns, because s points into the cache and the display list is
    // built and replayed from it.
    DriverLockHold hold(Registry().lock);
    StripCache* cache = StripCacheFor(d);
    if (!cache) return;
    const Linestrip s = ReadLinestrip(d, *cache);
    const int32_t style = r.data->line->style;
    // The contrast line shows in the gaps of a styled line, so a solid one gets none. It must come
    // first, or it would cover the strip.
    if (style != 0 && r.data->mode->pattern_mode == 1) ContrastPass(device, r, s, *cache, facet, stereo);
    if (device.shadow.line_stipple != style) device.set_line_stipple(style);
    // Enabled after the contrast pass, which draws solid. A return added between here and the
    // matching glDisable would leave stippling on for later lines.
    if (style != 0) glEnable(GL_LINE_STIPPLE);

    const bool lit = has_normals && device.shadow.light_class == kClassDrawable;
    const bool colored = s.vertex_rgba || s.segment_rgba;
    SetStripLighting(device, r, lit, colored);
    device.set_texture_2d(false);

    // Strips with vertex parameters go to the framework's routine, even when the earlier tests
    // found that GL could draw them.
    if (!d.vertex_parameters.empty()) {
        device.ensure_shade_model(GL_SMOOTH);
        give_up();
    } else {
        const LinestripTraits traits = {s.vertex_rgba != nullptr,
                                        s.segment_rgba != nullptr,
                                        s.vertex_normals != nullptr,
                                        s.segment_normals != nullptr,
                                        lit,
                                        r.data->mode->shading == 1,
                                        facet};
        const uint32_t tag = LinestripLayoutTag(traits);
        // A tag of 0 means that no variant fits, and nothing is drawn.
        if (tag != 0) {
            device.ensure_shade_model(LinestripShadeModel(tag));
            DrawUnderDisplayList(*cache, tag, compile, [&] { DrawVariant(device, s, *cache, tag, facet); });
            if (stereo) {
                device.toggle_stereo_eye();
                glCallList(cache->display_list);
            }
            // GL's current colour came from the strip's colours.
            if (colored) device.shadow.color = {0, 0, 0, 0};
        }
    }
    if (style != 0) glDisable(GL_LINE_STIPPLE);
}

}  // namespace

uint32_t LinestripLayoutTag(const LinestripTraits& t) {
    // Vertex colours win over segment colours, in the same order as in ReadLinestrip.
    const uint32_t colors = t.vertex_colors ? kVertexColors : t.segment_colors ? kSegmentColors : kNoColors;
    if (t.facet_path) {
        // The facet path depends on segment normals. With them, a lit smooth strip that also has
        // vertex normals and vertex colours gives 0x31; flat shading makes it 0x21, and no
        // lighting 0x61.
        if (!t.segment_normals) return 0;
        if (!t.lit) return colors | 0x60;
        return colors | (!t.flat_shading && t.vertex_normals ? 0x30 : 0x20);
    }
    if (!t.lit) return colors | kUnlit;
    if (!t.flat_shading && t.vertex_normals) return colors | kVertexNormals;
    if (t.segment_normals) return colors | kSegmentNormals;
    // A flat-shaded strip whose only normals are vertex normals is lit by
    // them rather than left undrawn.
    if (t.vertex_normals) return colors | kVertexNormals;
    return 0;
}

uint32_t LinestripShadeModel(uint32_t tag) {
    // Smooth shading is needed as soon as a colour or normal varies from vertex to vertex: 0x21
    // and 0x34 are smooth, 0x22 and 0x64 flat. The mask 0x70 keeps the unlit 0x60 apart from plain
    // segment normals.
    const bool smooth = (tag & kColorBits) == kVertexColors || (tag & 0x70) == kVertexNormals ||
                        (tag & 0x70) == (kVertexNormals | kSegmentNormals);
    return smooth ? GL_SMOOTH : GL_FLAT;
}

extern "C" {

void HD_OpenGL_Draw_3D_Linestrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                 const HT_Linestrip* linestrip) {
    // The strip may still end up on the facet path, which DrawLinestrip chooses from its normals.
    DrawLinestrip(renderer, rendition, linestrip, false);
}

void HD_OpenGL_Draw_3D_Linestrip_Facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                        const HT_Linestrip* linestrip) {
    DrawLinestrip(renderer, rendition, linestrip, true);
}
}
