/*
 * Draws a shell's triangle strips in a variant chosen from its attributes and the device's state.
 * DrawShell classifies that state and falls back to the standard drawing where needed, completes
 * colours and corners on the shell, and only then looks up the cache, since those changes can
 * alter the shell's id. ShellLayoutTag names the variant. A list compiled under the same tag is
 * replayed; otherwise the arrays are gathered and the shell is drawn, and compiled when lists are
 * in use. The registry lock is held from the lookup to the end of the drawing.
 */
#include "shell_action.h"

#include <windows.h>
#include <GL/gl.h>

#include "counted_helpers.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "opengl_device.h"
#include "shared_gl_registry.h"
#include "shell_cache.h"
#include "shell_variants.h"
#include "strip_drawing.h"

namespace {

// Colour and normal bits occupy separate hex digits, so a tag is their OR and the masks 0xF and
// 0x70 take it apart again.
constexpr uint32_t kVertexColors = 0x1, kFaceColors = 0x2, kOneColor = 0x4;
constexpr uint32_t kTextured = 0x100;
constexpr uint32_t kVertexNormals = 0x10, kFaceNormals = 0x20, kUnlit = 0x40;

// Whether the strips stay within the corners and every corner list covers
// them: the emitters and the gathering trust both.
bool StripsFitCorners(const HT_Shell_Data& d) {
    const int32_t corners = d.corner_count();
    // Summed in 64 bits, so many long strips cannot overflow past the check against the corners.
    int64_t total = 0;
    for (int32_t length : d.strip_lengths) {
        if (length < 0) return false;
        total += length;
    }
    if (total > corners) return false;
    // An empty list passes here; Gather refuses it later if its array is wanted.
    for (const std::vector<int32_t>* list : {&d.corner_vertex_colors, &d.corner_vertex_normals, &d.corner_parameters,
                                             &d.corner_face_colors, &d.corner_face_normals})
        if (!list->empty() && static_cast<int32_t>(list->size()) < corners) return false;
    return true;
}

bool HasParameters(const HT_Shell_Data& d) { return !d.vertex_parameters.empty(); }

// The shell taken for writing (copied when it is shared, else given a new
// id) and changed by `change`; false when a needed copy cannot be made.
template <typename Change>
bool ChangeShell(HT_Shell& shell, Change change) {
    // May put a different record in shell.data, so pointers read from it earlier must be read
    // again.
    HT_Shell_Data* d = HT_Make_Writable(shell.data);
    if (!d) return false;
    change(*d);
    return true;
}

// The float colours the drawing uses: vertex colours, else face colours.
bool CompleteColors(HT_Shell& shell) {
    const HT_Shell_Data* d = shell.data;
    if (d->vertex_rgba.empty() && !d->vertex_colors.empty() &&
        !ChangeShell(shell, [](HT_Shell_Data& w) { w.validate_vertex_rgba(); }))
        return false;
    d = shell.data;
    // Face colours are completed only without vertex colours, which take precedence in
    // ShellLayoutTag as well.
    if (d->vertex_rgba.empty() && d->face_rgba.empty() && !d->face_colors.empty() &&
        !ChangeShell(shell, [](HT_Shell_Data& w) { w.validate_face_rgba(); }))
        return false;
    return true;
}

// Tells whether the standard drawing must take over. The light and texture classes are asked only
// under the conditions in which DrawShell has just classified them; otherwise they may be left
// from an earlier primitive.
bool GivesUp(const OpenGLDevice& device, const HT_Rendition& r, bool has_normals, bool has_parameters) {
    const int32_t pattern = r.data->face->pattern;
    if (pattern < 0 || pattern >= HT_FACE_PATTERN_COUNT) return true;
    if (device.shadow.clip_plane_class == kClassGiveUp) return true;
    if (has_normals && device.shadow.light_class == kClassGiveUp) return true;
    return has_parameters && device.shadow.texture_class == kClassGiveUp;
}

void SetCulling(OpenGLDevice& device, bool cull) {
    if (cull && device.shadow.cull_face_mode != GL_BACK) {
        // Pending batches were queued under the old cull mode and must be drawn before it changes.
        device.flush_batches();
        device.shadow.cull_face_mode = GL_BACK;
        glCullFace(GL_BACK);
    }
    device.set_cull_face(cull);
}

// The faces in the contrast colour behind a pattern: unlit, untextured,
// unstippled, flat; never compiled.
bool ContrastPass(OpenGLDevice& device, const HT_Rendition& r, const HT_Shell* shell, ShellCache& cache, bool facet,
                  bool stereo) {
    if (device.shadow.lighting) device.disable_lighting();
    device.set_texture_2d(false);
    device.set_color(RenditionContrastColor(r));
    device.set_polygon_stipple(kSolidStippleIndex);
    device.ensure_shade_model(GL_FLAT);
    if (!DrawShellPlain(device, shell, cache, facet)) return false;
    if (stereo) {
        // Not toggled back: the pattern pass starts in the eye this pass ended in, and its own
        // toggle reaches the other.
        device.toggle_stereo_eye();
        DrawShellPlain(device, shell, cache, facet);
    }
    return true;
}

void DrawShell(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Shell* handle, bool facet) {
    OpenGLDevice& device = DeviceOf(renderer);
    // Completing colours and corners writes to the shell, although the drawing interface passes it
    // as const.
    HT_Shell& shell = *const_cast<HT_Shell*>(handle);
    const HT_Rendition& r = *rendition;
    if (!facet) device.flush_batches();
    if (!shell.data || shell.data->point_count() < 3) return;
    // The test of facet keeps the facet path from sending the shell round again.
    if (!facet && GLExtensions().facet_normal && !shell.data->face_normals.empty())
        return HD_OpenGL_Draw_3D_Shell_Facets(renderer, rendition, handle);

    // In stereo the shell is always compiled: the second eye replays it.
    const bool stereo = StereoWanted(device, r);
    const bool compile = device.use_display_lists || stereo;
    const StereoPrimitive stereo_primitive = {device, stereo};
    BeginStereoOrBackBuffer(device, r, stereo);
    auto standard = [&](const HT_Rendition& eye) { HD_Standard_Draw_3D_Shell(renderer, &eye, handle); };
    // The facet path counts as having normals, so lights are classified there in any case.
    const bool has_normals = facet || !shell.data->vertex_normals.empty() || !shell.data->face_normals.empty();
    const bool has_parameters = HasParameters(*shell.data);
    device.classify_clip_planes(r);
    if (has_normals) device.classify_lights(r);
    if (has_parameters) device.classify_texture(r);
    if (GivesUp(device, r, has_normals, has_parameters))
        return stereo ? FallbackPerEye(device, r, standard) : standard(r);

    Set3DProjection(device, r, facet);
    device.set_clip_planes(r);
    if (!CompleteColors(shell)) return;
    // The corners the drawings walk, made before the cache is looked up so
    // that the cache is keyed by the shell as it is drawn.
    if (shell.data->corner_points.empty() &&
        !ChangeShell(shell, [](HT_Shell_Data& w) { w.set_natural_connectivity(); }))
        return;
    // Taken only after the last ChangeShell, which may have replaced the record.
    HT_Shell_Data& d = *shell.data;
    const bool cull = r.data->mode->cull_back_faces && has_normals;
    SetCulling(device, cull);
    if (d.corner_count() == 0 || !StripsFitCorners(d)) return;

    SharedGLRegistry& registry = Registry();
    // ShellCache's constructor and destructor take this lock again inside this hold, so it has to
    // admit its own thread twice. Deleting a list on the shared context needs it held too.
    DriverLockHold hold(registry.lock);
    ShellCache* cache = ShellCacheFor(d);
    if (!cache) return;
    // DeleteOnSharedContext does nothing without a DC.
    if (!registry.first_dc) registry.first_dc = device.window_dc;

    const int32_t pattern = r.data->face->pattern;
    const int32_t pattern_mode = r.data->mode->pattern_mode;
    // Bit 1 of the pattern mode asks for the contrast colour behind the pattern. It is drawn
    // first, so that the pattern lands on top, and a solid pattern skips it.
    if (pattern != kSolidStippleIndex && (pattern_mode & 1) && !ContrastPass(device, r, handle, *cache, facet, stereo))
        return;
    // Bit 2 inverts the pattern, passed as the complement: pattern 3 becomes -4, so inverted
    // patterns are negative and never collide with plain ones.
    const int32_t stipple = (pattern_mode & 2) ? ~pattern : pattern;
    if (device.shadow.polygon_stipple != stipple) device.set_polygon_stipple(stipple);
    // No return may be added between here and the matching glDisable, or stippling would stay on
    // for later primitives.
    if (pattern != kSolidStippleIndex) glEnable(GL_POLYGON_STIPPLE);

    const bool lit = has_normals && device.shadow.light_class == kClassDrawable;
    bool textured = has_parameters && device.shadow.texture_class == kClassDrawable;
    const bool colored = !d.vertex_rgba.empty() || !d.face_rgba.empty();
    // A textured shell's colours are not drawn: no colour material for them.
    SetStripLighting(device, r, lit, colored && !textured);
    // The bind can fail, so textured is final only here, and the traits must be built after it.
    if (textured) textured = device.bind_texture(r);
    if (!textured) device.set_texture_2d(false);

    // Filled by position, so the order must follow the fields of ShellTraits.
    const ShellTraits traits = {textured,
                                !d.vertex_rgba.empty(),
                                !d.face_rgba.empty(),
                                !d.vertex_normals.empty(),
                                !d.face_normals.empty(),
                                lit,
                                r.data->mode->shading == 1,
                                facet};
    const uint32_t tag = ShellLayoutTag(traits);
    if (tag != 0) {
        // Set before the replay or compilation, so both start from the same shade model.
        device.ensure_shade_model(ShellShadeModel(tag, traits));
        if (!cache->Replay(tag)) {
            // If gathering fails, nothing is drawn and the cache keeps its former tag.
            if (GatherShellArrays(d, ShellVariantArrays(tag, facet, d), *cache)) {
                if (compile) cache->BeginList();
                DrawShellVariant(device, handle, *cache, tag, facet);
                if (compile) cache->EndList(tag);
            }
        }
        // The tags differ when gathering failed, and then the second eye is skipped like the
        // first.
        if (stereo && cache->layout_tag == tag) {
            device.toggle_stereo_eye();
            glCallList(cache->display_list);
        }
        // GL's current colour came from the shell's colours.
        const uint32_t colors = tag & 0xF;
        if (colors == kVertexColors || colors == kFaceColors) device.shadow.color = {0, 0, 0, 0};
    }
    if (pattern != kSolidStippleIndex) glDisable(GL_POLYGON_STIPPLE);
}

}  // namespace

// Colours are chosen in the order texture, vertex, face, single. A smooth lit shell with vertex
// colours and vertex normals gives 0x1 | 0x10 = 0x11; a textured unlit one gives 0x100 | 0x4 |
// 0x40 = 0x144, both off the facet path.
uint32_t ShellLayoutTag(const ShellTraits& t) {
    const uint32_t colors = t.textured        ? kTextured | kOneColor
                            : t.vertex_colors ? kVertexColors
                            : t.face_colors   ? kFaceColors
                                              : kOneColor;
    if (t.facet_path) {
        if (!t.lit) return colors | 0x60;
        return colors | (!t.flat_shading && t.vertex_normals ? 0x30 : 0x20);
    }
    if (!t.lit) return colors | kUnlit;
    // Flat shading passes over vertex normals here, so that face normals are preferred when both
    // exist.
    if (!t.flat_shading && t.vertex_normals) return colors | kVertexNormals;
    if (t.face_normals) return colors | kFaceNormals;
    // Flat shading wanted with vertex normals only: lit by them, drawn
    // flat, rather than not at all.
    if (t.vertex_normals) return colors | kVertexNormals;
    // Lit without normals of either kind: no layout, and DrawShell draws nothing for it. The cache
    // uses 0 for having no list.
    return 0;
}

uint32_t ShellShadeModel(uint32_t tag, const ShellTraits& t) {
    const uint32_t colors = tag & 0xF, normals = tag & 0x70;
    if (t.facet_path) return colors == kVertexColors || normals == 0x30 ? GL_SMOOTH : GL_FLAT;
    if (normals == kVertexNormals) return t.flat_shading ? GL_FLAT : GL_SMOOTH;
    // Vertex colours need interpolation whatever the normals. Of the textured tags reaching this
    // line, 0x124 is smooth and 0x144 flat.
    return colors == kVertexColors || tag == (kTextured | kFaceNormals | kOneColor) ? GL_SMOOTH : GL_FLAT;
}

extern "C" {

void HD_OpenGL_Draw_3D_Shell(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Shell* shell) {
    DrawShell(renderer, rendition, shell, false);
}

void HD_OpenGL_Draw_3D_Shell_Facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                    const HT_Shell* shell) {
    DrawShell(renderer, rendition, shell, true);
}
}
