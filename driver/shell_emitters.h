// Immediate-mode drawing of a shell's faces where vertex arrays cannot say
// what is wanted: attributes given per face, mixed with per-corner ones,
// and, in facet-strip mode, a facet normal per face. Each emitter walks the
// shell's triangle strips (strip k over the corners that follow those of
// strip k - 1; corner c from the third on completes the face (c - 2, c - 1,
// c)) on the current context. Every array holds one element a corner:
// positions and normals 3 floats, colours 4 floats (RGBA), texture
// coordinates 3 floats of which the first two are sent. The strips and the
// arrays are trusted: the shell action checks the strips against the
// corners before it gathers the arrays.
//
// Facet-strip mode (the flag set) draws each strip as one GL triangle
// strip and leaves the front side of each face to its facet normal. The
// triangle mode tests every face against a reference normal at its third
// corner (the face normal, or the vertex normal where the emitter has
// vertex normals) so that every triangle drawn keeps its face's
// orientation: the two emitters that mix per-face and per-corner
// attributes send separate triangles, turned round where they face away;
// the others keep a GL strip running while its alternating winding agrees
// and cut it where it does not. A face within the tolerance of edge-on is
// not drawn, though its per-face calls are made.
#pragma once

#include <cstdint>

#include "ht_primitives.h"

void EmitShellFaceNormalsVertexColors(const HT_Shell* shell, const float* face_normals, const float* positions,
                                      const float* vertex_rgba, bool facet);
// Facet strips only when the flag is set and there are face normals.
void EmitShellVertexNormalsFaceColors(const HT_Shell* shell, const float* face_normals, const float* face_rgba,
                                      const float* positions, const float* vertex_normals, bool facet);
void EmitShellFaceNormalsFaceColors(const HT_Shell* shell, const float* face_normals, const float* face_rgba,
                                    const float* positions, bool facet);
void EmitShellFaceNormals(const HT_Shell* shell, const float* face_normals, const float* positions, bool facet);
void EmitShellFaceNormalsTextured(const HT_Shell* shell, const float* texture_coordinates, const float* face_normals,
                                  const float* positions, bool facet);
// Facet strips only when the flag is set and there are face normals.
void EmitShellVertexNormals(const HT_Shell* shell, const float* face_normals, const float* positions,
                            const float* vertex_normals, bool facet);

// Facet-strip mode only.
void EmitShellVertexNormalsVertexColors(const HT_Shell* shell, const float* face_normals, const float* positions,
                                        const float* vertex_normals, const float* vertex_rgba);
void EmitShellFaceColors(const HT_Shell* shell, const float* face_rgba, const float* positions,
                         const float* face_normals);

// Unlit faces coloured per face, as plain strips without any normal: the
// current normal stays whatever it was.
void EmitShellFaceColorsNoNormals(const HT_Shell* shell, const float* face_rgba, const float* positions);
