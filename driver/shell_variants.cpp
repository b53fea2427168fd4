/*
 * Turns a variant tag into GL calls for a shell. The caller first asks which corner arrays the tag
 * needs, gathers them into the cache and then has the variant drawn; the plain drawing gathers for
 * itself. Drawing goes one of two ways: index strips built into the cache and drawn from client
 * arrays, or the immediate-mode emitters when an attribute is given per face and cannot be sent by
 * array. On the facet path the choice depends on whether the driver has facet arrays, not on the
 * tag.
 */
#include "shell_variants.h"

#include <windows.h>
#include <GL/gl.h>

#include "gl_extension_table.h"
#include "opengl_device.h"
#include "shell_cache.h"
#include "shell_emitters.h"
#include "strip_drawing.h"

namespace {

// A tag is read in three fields: colours in the low four bits, normals in 0x70 and texture in
// 0x100. So 0x32 splits into face colours (0x2) and the facet path's smooth normals (0x30, both
// normal bits at once), and 0x124 into texture, face normals and a colour field of 4, which
// matches neither colour constant and so reads no colour array.
constexpr uint32_t kVertexColors = 0x1, kFaceColors = 0x2;
constexpr uint32_t kTextured = 0x100;
constexpr uint32_t kVertexNormals = 0x10, kFaceNormals = 0x20, kUnlit = 0x40, kFacetSmooth = 0x30;

uint32_t Colors(uint32_t tag) { return tag & 0xF; }
uint32_t Normals(uint32_t tag) { return tag & 0x70; }

// An array that was not gathered becomes null, which the setters and emitters here take as absent,
// rather than a pointer to nothing.
const float* Or(const std::vector<float>& v) { return v.empty() ? nullptr : v.data(); }

// The GL strips of the shell's corners, in the cache: facing along the
// gathered vertex normals, or as the framework cut them.
bool BuildStrips(OpenGLDevice& device, const HT_Shell_Data& d, ShellCache& cache, bool as_they_stand) {
    ShellCorners corners;
    corners.strip_lengths = &d.strip_lengths;
    // The casts read three consecutive floats as one point or vector, so the element types must
    // stay three packed floats. Positions must have been gathered; normals may be missing and are
    // then passed as null.
    corners.positions = reinterpret_cast<const HT_Point*>(cache.positions.data());
    corners.normals = reinterpret_cast<const HT_Vector*>(Or(cache.normals));
    corners.corner_count = d.corner_count();
    return BuildShellStripLists(corners, as_they_stand, device.strip_scratch, cache.strips);
}

// The GL strips, the last first.
void DrawStrips(const ShellCache& cache) {
    const StripIndexLists& l = cache.strips;
    const int32_t total = static_cast<int32_t>(l.indices.size());
    // A strip ends where the next begins, and the last one at the end of the indices. Starts 0, 5
    // and 9 with 12 indices draw 3, then 4, then 5 indices. The test before the decrement lets the
    // unsigned counter stop at zero, and an empty list draws nothing.
    for (size_t k = l.strip_starts.size(); k-- > 0;) {
        const int32_t start = l.strip_starts[k];
        const int32_t end = k + 1 < l.strip_starts.size() ? l.strip_starts[k + 1] : total;
        glDrawElements(GL_TRIANGLE_STRIP, end - start, GL_UNSIGNED_INT, l.indices.data() + start);
    }
}

void SetTextureArray(OpenGLDevice& device, const float* coordinates) {
    // Three packed floats a corner, unlike the emitters, which send two. The array is switched off
    // only when the shadow says it is on.
    if (coordinates) {
        device.enable_texcoord_array();
        glTexCoordPointer(3, GL_FLOAT, 0, coordinates);
    } else if (device.shadow.texcoord_array) {
        device.disable_texcoord_array();
    }
}

void AllArraysOff(OpenGLDevice& device) {
    SetTextureArray(device, nullptr);
    NoClientArrays(device);
}

void DrawWithArrays(OpenGLDevice& device, const HT_Shell_Data& d, ShellCache& cache, uint32_t tag, bool facet) {
    // When the strips cannot be built nothing is drawn, and no array has been touched yet.
    if (!BuildStrips(device, d, cache, facet)) return;
    const bool textured = (tag & kTextured) != 0;
    if (facet) SetFacetArrays(cache.face_normals.data(), Colors(tag) == kFaceColors ? Or(cache.face_rgba) : nullptr);
    SetTextureArray(device, textured ? Or(cache.texture_coordinates) : nullptr);
    // The normal field that means vertex normals differs by path: 0x30 with facets, 0x10 without.
    // An unlit tag such as 0x41 matches neither, so normals gathered only to orient its strips are
    // not sent to GL.
    const bool vertex_normals = Normals(tag) == (facet ? kFacetSmooth : kVertexNormals);
    SetNormalArray(device, vertex_normals ? Or(cache.normals) : nullptr);
    SetColorArray(device, Colors(tag) == kVertexColors ? Or(cache.vertex_rgba) : nullptr);
    SetPointArray(device, cache.positions.data(), nullptr);
    DrawStrips(cache);
    // The facet arrays point into this cache, so they go off before any other drawing could read
    // them.
    if (facet) FacetArraysOff();
}

// The facet path's lit, textured, smooth faces: vertex normals and texture
// coordinates per corner, a facet normal per face.
void EmitVertexNormalsTexturedFacets(const HT_Shell* shell, const ShellCache& cache) {
    const float* n = cache.normals.data();
    const float* st = cache.texture_coordinates.data();
    const float* p = cache.positions.data();
    const float* fn = cache.face_normals.data();
    // Walks the strips as the emitters do: a running first corner, and a negative length ends it.
    // The facet normal goes out before the corner that completes its face.
    int32_t first = 0;
    for (int32_t length : shell->data->strip_lengths) {
        if (length < 0) return;
        glBegin(GL_TRIANGLE_STRIP);
        for (int32_t c = first; c < first + length; ++c) {
            if (c >= first + 2) GLExtensions().table.glFacetNormal3fv(fn + 3 * c);
            glNormal3fv(n + 3 * c);
            glTexCoord2fv(st + 3 * c);
            glVertex3fv(p + 3 * c);
        }
        glEnd();
        first += length;
    }
}

void EmitFacets(const HT_Shell* shell, const ShellCache& cache, uint32_t tag) {
    const float* p = cache.positions.data();
    const float* fn = cache.face_normals.data();
    const float* n = Or(cache.normals);
    const float* st = Or(cache.texture_coordinates);
    const float* vc = Or(cache.vertex_rgba);
    const float* fc = Or(cache.face_rgba);
    // Lit and unlit tags share an emitter where both send face normals, as 0x124 and 0x164 do;
    // 0x62 has its own, which sends the facet normal but no ordinary one. Tags not listed, such as
    // 0x24, fall to plain face normals.
    switch (tag) {
    case 0x134: EmitVertexNormalsTexturedFacets(shell, cache); break;
    case 0x124:
    case 0x164: EmitShellFaceNormalsTextured(shell, st, fn, p, true); break;
    case 0x31: EmitShellVertexNormalsVertexColors(shell, fn, p, n, vc); break;
    case 0x21:
    case 0x61: EmitShellFaceNormalsVertexColors(shell, fn, p, vc, true); break;
    case 0x32: EmitShellVertexNormalsFaceColors(shell, fn, fc, p, n, true); break;
    case 0x22: EmitShellFaceNormalsFaceColors(shell, fn, fc, p, true); break;
    case 0x62: EmitShellFaceColors(shell, fc, p, fn); break;
    case 0x34: EmitShellVertexNormals(shell, fn, p, n, true); break;
    default: EmitShellFaceNormals(shell, fn, p, true); break;
    }
}

// The emitters' triangle mode, for the variants with attributes per face.
void EmitTriangles(const HT_Shell* shell, const ShellCache& cache, uint32_t tag) {
    const float* p = cache.positions.data();
    const float* fn = Or(cache.face_normals);
    const float* fc = Or(cache.face_rgba);
    // Only tags with face normals or face colours get here, since DrawsWithArrays takes the
    // others: 0x12 and 0x42 come because of their colours, 0x24 because of its normals. A tag not
    // listed draws nothing, so a new per-face variant needs a case here.
    switch (tag) {
    case 0x124: EmitShellFaceNormalsTextured(shell, Or(cache.texture_coordinates), fn, p, false); break;
    case 0x21: EmitShellFaceNormalsVertexColors(shell, fn, p, Or(cache.vertex_rgba), false); break;
    case 0x12: EmitShellVertexNormalsFaceColors(shell, fn, fc, p, Or(cache.normals), false); break;
    case 0x22: EmitShellFaceNormalsFaceColors(shell, fn, fc, p, false); break;
    case 0x42: EmitShellFaceColorsNoNormals(shell, fc, p); break;
    case 0x24: EmitShellFaceNormals(shell, fn, p, false); break;
    default: break;
    }
}

// Every attribute per corner: vertex arrays over the GL strips.
bool DrawsWithArrays(uint32_t tag) { return Normals(tag) != kFaceNormals && Colors(tag) != kFaceColors; }

}  // namespace

uint32_t ShellVariantArrays(uint32_t tag, bool facet, const HT_Shell_Data& d) {
    uint32_t arrays = kShellPositions;
    const uint32_t normals = Normals(tag), colors = Colors(tag);
    // Facet normals are needed for every variant on this path. Tag 0x134 gives positions, normals,
    // texture and face normals, 0x1B; off this path, 0x41 on a shell with vertex normals gives
    // 0x7.
    if (facet) {
        arrays |= kShellFaceNormals;
        if (normals == kFacetSmooth) arrays |= kShellNormals;
    } else {
        if (normals == kVertexNormals) arrays |= kShellNormals;
        if (normals == kFaceNormals || (tag == 0x12 && !d.face_normals.empty())) arrays |= kShellFaceNormals;
        // Unlit strips still face along the vertex normals when there are
        // some.
        if (normals == kUnlit && colors != kFaceColors && !d.vertex_normals.empty()) arrays |= kShellNormals;
    }
    if (tag & kTextured) arrays |= kShellTexture;
    if (colors == kVertexColors) arrays |= kShellVertexColors;
    if (colors == kFaceColors) arrays |= kShellFaceColors;
    return arrays;
}

void DrawShellVariant(OpenGLDevice& device, const HT_Shell* shell, ShellCache& cache, uint32_t tag, bool facet) {
    const HT_Shell_Data& d = *shell->data;
    // The arrays that ShellVariantArrays names for the same tag and flag must be in the cache by
    // now, as they are read here without a check.
    if (facet ? GLExtensions().facet_arrays : DrawsWithArrays(tag)) {
        DrawWithArrays(device, d, cache, tag, facet);
        return;
    }
    AllArraysOff(device);
    if (facet) {
        EmitFacets(shell, cache, tag);
    } else {
        EmitTriangles(shell, cache, tag);
    }
}

bool DrawShellPlain(OpenGLDevice& device, const HT_Shell* shell, ShellCache& cache, bool facet) {
    const HT_Shell_Data& d = *shell->data;
    uint32_t arrays = kShellPositions;
    if (facet) arrays |= kShellFaceNormals;
    // These normals only decide which way the strips face and are not sent. Facet strips are used
    // as they stand and do not need them.
    if (!facet && !d.vertex_normals.empty()) arrays |= kShellNormals;
    if (!GatherShellArrays(d, arrays, cache)) return false;
    if (facet && !GLExtensions().facet_arrays) {
        AllArraysOff(device);
        EmitShellFaceNormals(shell, cache.face_normals.data(), cache.positions.data(), true);
        return true;
    }
    // A failure to build the strips also returns false, before any array is set.
    if (!BuildStrips(device, d, cache, facet)) return false;
    if (facet) SetFacetArrays(cache.face_normals.data(), nullptr);
    // Texture, normal and colour arrays left by an earlier drawing must go: an enabled colour
    // array would override the current colour that is to fill the faces.
    SetTextureArray(device, nullptr);
    SetNormalArray(device, nullptr);
    SetColorArray(device, nullptr);
    SetPointArray(device, cache.positions.data(), nullptr);
    DrawStrips(cache);
    if (facet) FacetArraysOff();
    return true;
}
