#include "shell_emitters.h"

#include <windows.h>
#include <GL/gl.h>

#include "gl_extension_table.h"

namespace {

constexpr float kTolerance = 0.001f;

void Vertex(const float* positions, int32_t i) { glVertex3fv(positions + 3 * i); }
void Normal(const float* normals, int32_t i) { glNormal3fv(normals + 3 * i); }
void Color(const float* rgba, int32_t i) { glColor4fv(rgba + 4 * i); }
void Texture(const float* coordinates, int32_t i) { glTexCoord2fv(coordinates + 3 * i); }
void Facet(const float* normals, int32_t i) { GLExtensions().table.glFacetNormal3fv(normals + 3 * i); }

// Calls each(first, n) for every strip of the shell with its first corner
// and its number of corners; a negative length ends the walk.
template <typename Each>
void ForEachStrip(const HT_Shell* shell, Each each) {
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
            if (c >= first + 2) face(c);
            corner(c);
        }
        glEnd();
    });
}

// +1 when (a, b, c) faces along the reference normal, -1 against it, 0
// within the tolerance: the normalised (P[b] - P[a]) x (P[c] - P[b])
// against the reference.
int32_t Facing(const float* positions, int32_t a, int32_t b, int32_t c, const float* reference) {
    const float* pa = positions + 3 * a;
    const float* pb = positions + 3 * b;
    const float* pc = positions + 3 * c;
    const float u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const float w[3] = {pc[0] - pb[0], pc[1] - pb[1], pc[2] - pb[2]};
    HT_Vector n = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    n.normalize();
    const float s = n.x * reference[0] + n.y * reference[1] + n.z * reference[2];
    if (s > kTolerance) return 1;
    if (s < -kTolerance) return -1;
    return 0;
}

// Separate triangles, one GL_TRIANGLES a shell strip: every face made with
// face(c) first, then tested against references[c] and sent with
// corner(...) as it stands or turned round (b, a, c).
template <typename Face, typename Corner>
void WalkTriangles(const HT_Shell* shell, const float* positions, const float* references, Face face, Corner corner) {
    ForEachStrip(shell, [&](int32_t first, int32_t n) {
        glBegin(GL_TRIANGLES);
        for (int32_t c = first + 2; c < first + n; ++c) {
            const int32_t a = c - 2, b = c - 1;
            face(c);
            const int32_t facing = Facing(positions, a, b, c, references + 3 * c);
            if (facing == 0) continue;
            corner(facing > 0 ? a : b);
            corner(facing > 0 ? b : a);
            corner(c);
        }
        glEnd();
    });
}

// The walk of the emitters lit by face normals: every face gives its
// normal (and in facet-strip mode its facet normal) and then face(c);
// in triangle mode the face normal decides the orientation.
template <typename Face, typename Corner>
void WalkFaceNormals(const HT_Shell* shell, const float* face_normals, const float* positions, bool facet, Face face,
                     Corner corner) {
    if (facet) {
        WalkFacetStrips(
            shell,
            [&](int32_t c) {
                Facet(face_normals, c);
                Normal(face_normals, c);
                face(c);
            },
            corner);
    } else {
        WalkTriangles(
            shell, positions, face_normals,
            [&](int32_t c) {
                Normal(face_normals, c);
                face(c);
            },
            corner);
    }
}

}  // namespace

void EmitShellFaceNormalsVertexColors(const HT_Shell* shell, const float* face_normals, const float* positions,
                                      const float* vertex_rgba, bool facet) {
    WalkFaceNormals(
        shell, face_normals, positions, facet, [](int32_t) {},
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
    if (facet && face_normals) {
        WalkFacetStrips(
            shell,
            [&](int32_t c) {
                Facet(face_normals, c);
                Color(face_rgba, c);
            },
            corner);
    } else {
        WalkTriangles(
            shell, positions, vertex_normals, [&](int32_t c) { Color(face_rgba, c); }, corner);
    }
}

void EmitShellFaceNormalsFaceColors(const HT_Shell* shell, const float* face_normals, const float* face_rgba,
                                    const float* positions, bool facet) {
    WalkFaceNormals(
        shell, face_normals, positions, facet, [&](int32_t c) { Color(face_rgba, c); },
        [&](int32_t c) { Vertex(positions, c); });
}

void EmitShellFaceNormals(const HT_Shell* shell, const float* face_normals, const float* positions, bool facet) {
    WalkFaceNormals(
        shell, face_normals, positions, facet, [](int32_t) {}, [&](int32_t c) { Vertex(positions, c); });
}

void EmitShellFaceNormalsTextured(const HT_Shell* shell, const float* texture_coordinates, const float* face_normals,
                                  const float* positions, bool facet) {
    WalkFaceNormals(
        shell, face_normals, positions, facet, [](int32_t) {},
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
        WalkTriangles(
            shell, positions, vertex_normals, [](int32_t) {}, corner);
    }
}

void EmitShellVertexNormalsVertexColors(const HT_Shell* shell, const float* face_normals, const float* positions,
                                        const float* vertex_normals, const float* vertex_rgba) {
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
            Facet(face_normals, c);
            Color(face_rgba, c);
        },
        [&](int32_t c) { Vertex(positions, c); });
}

void EmitShellFaceColorsNoNormals(const HT_Shell* shell, const float* face_rgba, const float* positions) {
    WalkFacetStrips(
        shell, [&](int32_t c) { Color(face_rgba, c); }, [&](int32_t c) { Vertex(positions, c); });
}
