// The facet path of the 3D tristrip: with GL's facet-normal extension each
// face's normal is handed to GL as a facet normal (a facet-normal array
// where facet arrays are usable), the front side decided by it, and the
// strips sent as they stand without any orientation test.
#include <windows.h>
#include <GL/gl.h>

#include "counted_helpers.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "opengl_device.h"
#include "precision_twins.h"
#include "shared_gl_registry.h"
#include "strip_cache.h"
#include "strip_drawing.h"
#include "tristrip_action.h"
#include "tristrip_connectivity.h"
#include "tristrip_emitters.h"
#include "tristrip_layouts.h"
#include "tristrip_steps.h"

namespace {

// A tag is one colour value, one normal value and the texture bit or'ed together: texture, no
// colours and lit vertex normals give 0x100 | 0x4 | 0x30 = 0x134. All three normal values share
// bit 0x20, so a test has to mask with kNormalBits and compare the whole field; testing one bit
// would confuse 0x30, 0x20 and 0x60.
constexpr uint32_t kTextured = 0x100, kVertexColors = 0x1, kFaceColors = 0x2, kNoColors = 0x4;
constexpr uint32_t kColorBits = 0xF, kNormalBits = 0x70;
constexpr uint32_t kLitVertexNormals = 0x30, kLitFaceNormals = 0x20, kUnlit = 0x60;

// Smooth as soon as colour or lit normal varies by vertex, else flat: 0x61 is smooth for its
// vertex colours although unlit, 0x134 for its normals, while 0x124 and 0x62 are flat.
uint32_t FacetShadeModel(uint32_t tag) {
    const bool smooth = (tag & kColorBits) == kVertexColors || (tag & kNormalBits) == kLitVertexNormals;
    return smooth ? GL_SMOOTH : GL_FLAT;
}

// The strips with facet arrays: the whole run of points, or the index
// strips with their faces, the last first.
void DrawFacetElements(OpenGLDevice& device, StripCache& cache, HT_Tristrip* strip, const TristripArrays& s) {
    // The points already stand in strip order, so this way needs neither index lists nor the
    // connectivity.
    if (s.single_strip) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, s.count);
        return;
    }
    // The true asks for a face index beside each point index. Cached lists without faces do not
    // satisfy it and are built anew; when that fails nothing is drawn.
    if (!EnsureTristripIndexStrips(device, cache, strip, strip->data->connectivity.data(), true)) return;
    const StripIndexLists& l = cache.lists;
    const int32_t total = static_cast<int32_t>(l.indices.size());
    // The unsigned counter is tested before it is lowered, so the loop ends after strip 0 and does
    // nothing for no strips. A strip ends where the next begins, the last at the total: starts 0,
    // 5, 9 with 12 indices draw 9 to 11, then 5 to 8, then 0 to 4.
    for (size_t k = l.strip_starts.size(); k-- > 0;) {
        const int32_t start = l.strip_starts[k];
        const int32_t end = k + 1 < l.strip_starts.size() ? l.strip_starts[k + 1] : total;
        // Both lists are offset by the same start, since entry i of face_indices belongs to entry
        // i of indices.
        GLExtensions().table.glDrawFacetElements(GL_TRIANGLE_STRIP, end - start, GL_UNSIGNED_INT,
                                                 l.indices.data() + start, l.face_indices.data() + start);
    }
}

// The drawing through facet arrays: facet normals, and the other arrays
// given (null ones off).
void DrawWithFacetArrays(OpenGLDevice& device, StripCache& cache, HT_Tristrip* strip, const TristripArrays& s,
                         const float* parameters, const float* vertex_normals, const float* vertex_rgba,
                         const float* face_rgba) {
    // The facet arrays are on just for this draw. DrawFacetElements returns here even when it has
    // no strips to draw, so they are switched off on that way too.
    SetFacetArrays(s.face_normals, face_rgba);
    SetTexCoordArray(device, parameters);
    SetNormalArray(device, vertex_normals);
    SetColorArray(device, vertex_rgba);
    SetPointArray(device, s.points, s.double_points);
    DrawFacetElements(device, cache, strip, s);
    FacetArraysOff();
}

// Sends the bare shape in the current contrast colour: no texture, colours or vertex normals, but
// still the face normals, because they decide the front side. It draws directly and not through
// the cache's display list, so stereo needs one call for each eye.
void DrawContrast(OpenGLDevice& device, StripCache& cache, HT_Tristrip* strip, const TristripArrays& s) {
    if (GLExtensions().facet_arrays)
        return DrawWithFacetArrays(device, cache, strip, s, nullptr, nullptr, nullptr, nullptr);
    TristripArraysOff(device);
    const int32_t* list = strip->data->connectivity.data();
    if (s.double_points) {
        EmitTristripFaceNormals_D(list, s.face_normals, s.double_points, true);
    } else {
        EmitTristripFaceNormals(list, s.face_normals, s.points, true);
    }
}

// P is float or double, and pick takes the emitter written for that precision. The tag also
// vouches for the pointers: vertex or face colours, vertex normals and parameters are named in it
// only when their arrays are there, so no case checks for null.
template <typename P>
void DrawImmediate(const TristripArrays& s, const int32_t* list, const P* points, uint32_t tag) {
    auto pick = [](auto single, auto twin) { return PrecisionTwin<P>(single, twin); };
    const float* fn = s.face_normals;
    switch (tag) {
    case 0x134:
        pick(EmitTristripVertexNormalsTexturedFacets, EmitTristripVertexNormalsTexturedFacets_D)(
            list, fn, points, s.vertex_normals, s.parameters);
        break;
    // Lit and unlit share this emitter: the face normal is sent with 0x164 as well, as culling
    // needs the front side even when lighting is off.
    case 0x124:
    case 0x164:
        pick(EmitTristripFaceNormalsTextured, EmitTristripFaceNormalsTextured_D)(list, s.parameters, fn, points, true);
        break;
    case 0x31:
        pick(EmitTristripVertexNormalsVertexColorsFacets, EmitTristripVertexNormalsVertexColorsFacets_D)(
            list, fn, points, s.vertex_normals, s.vertex_rgba);
        break;
    case 0x21:
    case 0x61:
        pick(EmitTristripFaceNormalsVertexColors, EmitTristripFaceNormalsVertexColors_D)(list, fn, points,
                                                                                         s.vertex_rgba, true);
        break;
    case 0x32:
        pick(EmitTristripVertexNormalsFaceColorsFacets, EmitTristripVertexNormalsFaceColorsFacets_D)(
            list, fn, s.face_rgba, points, s.vertex_normals);
        break;
    case 0x22:
        pick(EmitTristripFaceNormalsFaceColors, EmitTristripFaceNormalsFaceColors_D)(list, fn, s.face_rgba, points,
                                                                                     true);
        break;
    // Face colours unlit, again with the face normals passed along.
    case 0x62: pick(EmitTristripFaceColors, EmitTristripFaceColors_D)(list, s.face_rgba, points, fn); break;
    case 0x34:
        pick(EmitTristripVertexNormals, EmitTristripVertexNormals_D)(list, fn, points, s.vertex_normals, true);
        break;
    // Of the tags the caller can build, 0x24 and 0x64 are left for this case: no texture, no
    // colours, no vertex normals.
    default: pick(EmitTristripFaceNormals, EmitTristripFaceNormals_D)(list, fn, points, true); break;
    }
}

// Runs as the body of the display list, so what it sends must depend on the tag and the strip's
// arrays alone. With facet arrays an array goes along only if the tag names it: 0x31 passes vertex
// normals and vertex colours, and null for parameters and face colours.
void DrawLayout(OpenGLDevice& device, StripCache& cache, HT_Tristrip* strip, const TristripArrays& s, uint32_t tag) {
    const uint32_t colors = tag & kColorBits;
    const bool textured = (tag & kTextured) != 0;
    if (GLExtensions().facet_arrays) {
        const bool vertex_normals = (tag & kNormalBits) == kLitVertexNormals;
        return DrawWithFacetArrays(
            device, cache, strip, s, textured ? s.parameters : nullptr, vertex_normals ? s.vertex_normals : nullptr,
            colors == kVertexColors ? s.vertex_rgba : nullptr, colors == kFaceColors ? s.face_rgba : nullptr);
    }
    TristripArraysOff(device);
    const int32_t* list = strip->data->connectivity.data();
    if (s.double_points) {
        DrawImmediate(s, list, s.double_points, tag);
    } else {
        DrawImmediate(s, list, s.points, tag);
    }
}

}  // namespace

// Draws one tristrip with its face normals. The order matters: classify, then decide on the
// fallback, then set state, then take the lock and the cache, then the contrast pass, and last the
// strip itself under its tag.
extern "C" void HD_OpenGL_Draw_3D_Tristrip_Facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                                  const HT_Tristrip* handle) {
    OpenGLDevice& device = DeviceOf(renderer);
    HT_Tristrip* strip = const_cast<HT_Tristrip*>(handle);
    const HT_Rendition& r = *rendition;
    device.flush_batches();
    if (!strip->data) return;
    // A list that does not hold together gives -1, which the next test turns away along with a
    // strip short of face normals. Past it s.face_normals is never null.
    const int32_t faces = TristripFaces(*strip->data);
    if (!TristripHasFaceNormals(*strip->data, faces)) return;

    // In stereo the strip is always compiled: the second eye replays it.
    const bool stereo = StereoWanted(device, r);
    const bool compile = device.use_display_lists || stereo;
    const StereoPrimitive stereo_primitive = {device, stereo};
    BeginStereoOrBackBuffer(device, r, stereo);
    device.classify_clip_planes(r);
    device.classify_lights(r);
    const bool has_parameters = TristripHasParameters(*strip->data);
    // The texture is classified only when there are parameters; the later reads of texture_class
    // also depend on parameters, so they do not see a class left by another primitive.
    if (has_parameters) device.classify_texture(r);
    if (TristripGivesUp(device, r, *strip->data, true)) {
        auto standard = [&](const HT_Rendition& eye) { HD_Standard_Draw_3D_Tristrip(renderer, &eye, handle); };
        return stereo ? FallbackPerEye(device, r, standard) : standard(r);
    }
    Set3DProjection(device, r, true);
    device.set_clip_planes(r);
    // Making the list may replace the strip's data, so the reference d is taken only after this
    // line.
    if (strip->data->connectivity.empty() && !MakeNaturalConnectivity(strip)) return;
    HT_Tristrip_Data& d = *strip->data;
    SetTristripCulling(device, r.data->mode->cull_back_faces);

    // Taken before the cache is looked up and held to the end, because the cached colours, index
    // lists and display list are used until the last draw.
    DriverLockHold hold(Registry().lock);
    StripCache* cache = StripCacheFor(d);
    if (!cache) return;
    const TristripArrays s = ReadTristripArrays(d, faces, *cache);
    // The contrast pass needs a patterned face and bit 0 of the pattern mode. It comes before the
    // stipple is switched on, so it fills the whole face and the pattern then lies over it.
    if (r.data->face->pattern != kSolidStippleIndex && (r.data->mode->pattern_mode & 1)) {
        SetTristripContrastState(device, r);
        DrawContrast(device, *cache, strip, s);
        // The eye is left switched after this pass. With eyes A and B the contrast goes to A then
        // B, the strip to B then A; without a contrast pass the strip goes to A then B.
        if (stereo) {
            device.toggle_stereo_eye();
            DrawContrast(device, *cache, strip, s);
        }
    }
    BeginTristripStipple(device, r);

    const bool lit = device.shadow.light_class == kClassDrawable;
    const bool textured = SetTristripTexture(device, r, s.parameters && device.shadow.texture_class == kClassDrawable);
    // Texture outranks colours, and vertex colours outrank face colours: a textured strip with
    // vertex colours gets 0x104 and its colours are not sent.
    const uint32_t colors = textured        ? kTextured | kNoColors
                            : s.vertex_rgba ? kVertexColors
                            : s.face_rgba   ? kFaceColors
                                            : kNoColors;
    const bool smooth = r.data->mode->shading != 1;
    // Unlit wins first. A lit strip uses its vertex normals unless shading is 1, and otherwise
    // falls back to the face normals, known to be there.
    const uint32_t normals = !lit ? kUnlit : smooth && s.vertex_normals ? kLitVertexNormals : kLitFaceNormals;
    SetStripLighting(device, r, lit, !textured && (s.vertex_rgba || s.face_rgba));
    const uint32_t tag = colors | normals;
    // Set outside the display list, so a replay gets the right shade model and the device's shadow
    // stays in step.
    device.ensure_shade_model(FacetShadeModel(tag));
    DrawUnderDisplayList(*cache, tag, compile, [&] { DrawLayout(device, *cache, strip, s, tag); });
    // GL's current colour came from the strip's colours.
    if ((tag & (kVertexColors | kFaceColors)) != 0) device.shadow.color = {0, 0, 0, 0};
    // The list can be called here because stereo forces compile on above.
    if (stereo) {
        device.toggle_stereo_eye();
        glCallList(cache->display_list);
    }
    EndTristripStipple(device, r);
}
