/*
 * Sends shell faces to GL one call at a time, through one of two walks over the concatenated
 * strips. The facet walk emits each shell strip as one GL strip, while the other hands every face
 * to the oriented_triangles functions with callbacks for the per-face and the per-corner calls. An
 * emitter is then just a choice of walk and of two small lambdas. A corner number c runs on across
 * strips and indexes all the arrays alike, faces included, since a face's data sits at its third
 * corner. Within a corner the vertex call comes last, because GL attaches the attributes current
 * at that moment.
 */
#include "shell_emitters.h"

#include <windows.h>
#include <GL/gl.h>

#include "gl_extension_table.h"
#include "oriented_triangles.h"

namespace {

using oriented_triangles::Triangle;

void Vertex(const float* positions, int32_t i) { glVertex3fv(positions + 3 * i); }
void Normal(const float* normals, int32_t i) { glNormal3fv(normals + 3 * i); }
void Color(const float* rgba, int32_t i) { glColor4fv(rgba + 4 * i); }
// The stride is three floats though two are sent: corner 4 reads floats 12 and 13.
void Texture(const float* coordinates, int32_t i) { glTexCoord2fv(coordinates + 3 * i); }
void Facet(const float* normals, int32_t i) { GLExtensions().table.glFacetNormal3fv(normals + 3 * i); }

// Calls each(first, n) for every strip of the shell with its first corner
// and its number of corners; a negative length ends the walk.
template <typename Each>
void ForEachStrip(const HT_Shell* shell, Each each) {
    // Strip lengths 4 and 3 give each(0, 4) and each(4, 3), so the second strip covers corners 4
    // to 6.
    int32_t first = 0;
    for (int32_t n : shell->data->strip_lengths) {
        if (n < 0) return;
        each(first, n);
        first += n;
    }
}

// One GL triangle strip a shell strip: face(c) before every corner c that
// completes a face, corner(c) for every corner.
template <typename Face, typename Corner>
void WalkFacetStrips(const HT_Shell* shell, Face face, Corner corner) {
    ForEachStrip(shell, [&](int32_t first, int32_t n) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int32_t c = first; c < first + n; ++c) {
            // In a strip of 4 corners starting at 4, face runs before corners 6 and 7 and not
            // before 4 and 5, which complete nothing. The order matters: with flat shading GL
            // colours a strip's triangle from its last vertex, so the face's attributes must be
            // current before that vertex is sent. A strip of fewer than three corners makes no
            // face call.
            if (c >= first + 2) face(c);
            corner(c);
        }
        glEnd();
    });
}

// The shell's walk for the triangle mode: corner c from the third of a
// strip on completes the face (c - 2, c - 1, c), whose per-face data and
// reference normal are those of corner c.
auto ShellWalk(const HT_Shell* shell) {
    // The lambda keeps the shell pointer and not a copy, so the walk must not outlive the shell;
    // the emitters use it within one call.
    return [shell](auto begin_strip, auto each, auto end_strip) {
        ForEachStrip(shell, [&](int32_t first, int32_t n) {
            // A strip of 5 corners from 10 gives begin_strip(10, 11) and the faces (10, 11, 12),
            // (11, 12, 13) and (12, 13, 14); the last two values mark the first and the last of
            // them. The corners stay in strip order for odd faces too, so the alternating winding
            // is left to the receiver, which has the reference normal to judge it.
            begin_strip(first, first + 1);
            for (int32_t c = first + 2; c < first + n; ++c)
                each(Triangle{c - 2, c - 1, c, c, c == first + 2, c == first + n - 1});
            end_strip();
        });
    };
}

// The triangle mode's reference normal of a face: that of its third corner.
auto ReferenceAt(const float* normals) {
    // Returns a pointer into the caller's array, not a copy: a face whose third corner is 4 refers
    // to floats 12 to 14.
    return [normals](const Triangle& t) { return normals + 3 * t.c; };
}

enum class TriangleMode { kSeparate, kRebuiltStrips };

// The walk of the emitters lit by face normals: every face gives its
// normal (and in facet-strip mode its facet normal) and then face(c);
// in triangle mode the face normal decides the orientation.
template <typename Face, typename Corner>
void WalkFaceNormals(const HT_Shell* shell, const float* face_normals, const float* positions, bool facet,
                     TriangleMode mode, Face face, Corner corner) {
    // The mode counts only when facet is false; facet strips do not test orientation.
    if (facet) {
        WalkFacetStrips(
            shell,
            [&](int32_t c) {
                // Both normals come from the same element. The corner callbacks passed here send
                // no normal of their own, so this one stays current until the next face replaces
                // it.
                Facet(face_normals, c);
                Normal(face_normals, c);
                face(c);
            },
            corner);
        return;
    }
    auto normal = [&](int32_t c) {
        Normal(face_normals, c);
        face(c);
    };
    if (mode == TriangleMode::kRebuiltStrips) {
        // Both branches take the same callbacks and differ only in how triangles reach GL, so face
        // and corner must not depend on how often or in what grouping corners are sent.
        oriented_triangles::RebuiltStrips(ShellWalk(shell), positions, normal, corner, ReferenceAt(face_normals));
    } else {
        oriented_triangles::SeparateTriangles(ShellWalk(shell), positions, normal, corner, ReferenceAt(face_normals));
    }
}

}  // namespace

void EmitShellFaceNormalsVertexColors(const HT_Shell* shell, const float* face_normals, const float* positions,
                                      const float* vertex_rgba, bool facet) {
    // The face callback is empty because the walk already sends the face normal, and the colours
    // belong to the corners.
    WalkFaceNormals(
        shell, face_normals, positions, facet, TriangleMode::kSeparate, [](int32_t) {},
        [&](int32_t c) {
            Color(vertex_rgba, c);
            Vertex(positions, c);
        });
}

void EmitShellVertexNormalsFaceColors(const HT_Shell* shell, const float* face_normals, const float* face_rgba,
                                      const float* positions, const float* vertex_normals, bool facet) {
    auto corner = [&](int32_t c) {
        Normal(vertex_normals, c);
        Vertex(positions, c);
    };
    // Without face normals the facet flag is dropped and the triangle mode takes over, which reads
    // only the vertex normals. That is why face_normals may be null here, but vertex_normals may
    // not.
    if (facet && face_normals) {
        WalkFacetStrips(
            shell,
            [&](int32_t c) {
                Facet(face_normals, c);
                Color(face_rgba, c);
            },
            corner);
    } else {
        oriented_triangles::SeparateTriangles(
            ShellWalk(shell), positions, [&](int32_t c) { Color(face_rgba, c); }, corner, ReferenceAt(vertex_normals));
    }
}

void EmitShellFaceNormalsFaceColors(const HT_Shell* shell, const float* face_normals, const float* face_rgba,
                                    const float* positions, bool facet) {
    // The colour follows the face normal before any corner of the face it completes, so a
    // flat-shaded triangle takes both from the same element.
    WalkFaceNormals(
        shell, face_normals, positions, facet, TriangleMode::kRebuiltStrips, [&](int32_t c) { Color(face_rgba, c); },
        [&](int32_t c) { Vertex(positions, c); });
}

void EmitShellFaceNormals(const HT_Shell* shell, const float* face_normals, const float* positions, bool facet) {
    WalkFaceNormals(
        shell, face_normals, positions, facet, TriangleMode::kRebuiltStrips, [](int32_t) {},
        [&](int32_t c) { Vertex(positions, c); });
}

void EmitShellFaceNormalsTextured(const HT_Shell* shell, const float* texture_coordinates, const float* face_normals,
                                  const float* positions, bool facet) {
    // Texture coordinates change with every corner while the normal changes with the face; the
    // corner callback therefore leaves the normal alone.
    WalkFaceNormals(
        shell, face_normals, positions, facet, TriangleMode::kRebuiltStrips, [](int32_t) {},
        [&](int32_t c) {
            Texture(texture_coordinates, c);
            Vertex(positions, c);
        });
}

void EmitShellVertexNormals(const HT_Shell* shell, const float* face_normals, const float* positions,
                            const float* vertex_normals, bool facet) {
    auto corner = [&](int32_t c) {
        Normal(vertex_normals, c);
        Vertex(positions, c);
    };
    if (facet && face_normals) {
        WalkFacetStrips(
            shell, [&](int32_t c) { Facet(face_normals, c); }, corner);
    } else {
        // The face callback does nothing, since every attribute belongs to a corner; the vertex
        // normals serve both for lighting and as the reference that decides orientation.
        oriented_triangles::RebuiltStrips(
            ShellWalk(shell), positions, [](int32_t) {}, corner, ReferenceAt(vertex_normals));
    }
}

void EmitShellVertexNormalsVertexColors(const HT_Shell* shell, const float* face_normals, const float* positions,
                                        const float* vertex_normals, const float* vertex_rgba) {
    // There is no fallback to triangles here, so face_normals must be given as soon as a strip has
    // three corners.
    WalkFacetStrips(
        shell, [&](int32_t c) { Facet(face_normals, c); },
        [&](int32_t c) {
            Color(vertex_rgba, c);
            Normal(vertex_normals, c);
            Vertex(positions, c);
        });
}

void EmitShellFaceColors(const HT_Shell* shell, const float* face_rgba, const float* positions,
                         const float* face_normals) {
    WalkFacetStrips(
        shell,
        [&](int32_t c) {
            // The facet normal goes out without a glNormal call, so GL's current normal is left as
            // it was.
            Facet(face_normals, c);
            Color(face_rgba, c);
        },
        [&](int32_t c) { Vertex(positions, c); });
}

void EmitShellFaceColorsNoNormals(const HT_Shell* shell, const float* face_rgba, const float* positions) {
    // Faces keep the winding of the shell's own strips: with no normal at hand, nothing is turned
    // round or left out.
    WalkFacetStrips(
        shell, [&](int32_t c) { Color(face_rgba, c); }, [&](int32_t c) { Vertex(positions, c); });
}
