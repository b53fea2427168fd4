// Immediate-mode drawing of a triangle strip primitive where vertex arrays
// cannot say what is wanted: normals or colours given per face (one
// triangle of a strip), alone or mixed with per-vertex ones. Each emitter
// walks the framework's tristrip connectivity list (two vertices, then
// (vertex, face) pairs; a strip's last vertex complemented, the face entry
// after it complemented at the list's end) on the current context. Points
// are 3 floats (3 doubles for the _D twins), normals 3 floats, colours 4
// floats (RGBA), parameters 3 floats of which the first two are the
// texture coordinates; every array is indexed by the list's entries, which
// are trusted: the action checks the list before it hands it on.
//
// Facet-strip mode (the flag set) draws each strip as one GL triangle
// strip, each face's normal handed to the facet-normal entry point, and
// leaves the front side of each face to it. Triangle mode turns each face
// to agree with a reference normal (its face normal, or the vertex normal
// of its third vertex): two emitters send separate triangles, the others
// keep a GL strip running while its alternating winding agrees and cut it
// where it does not. A face within the tolerance of edge-on is not drawn,
// though its per-face calls are made.
#pragma once

#include <cstdint>

void EmitTristripFaceNormalsVertexColors(const int32_t* list, const float* face_normals, const float* points,
                                         const float* vertex_rgba, bool facet);
void EmitTristripFaceNormalsVertexColors_D(const int32_t* list, const float* face_normals, const double* points,
                                           const float* vertex_rgba, bool facet);
// Facet strips only when the flag is set and there are face normals.
void EmitTristripVertexNormalsFaceColors(const int32_t* list, const float* face_normals, const float* face_rgba,
                                         const float* points, const float* vertex_normals, bool facet);
void EmitTristripVertexNormalsFaceColors_D(const int32_t* list, const float* face_normals, const float* face_rgba,
                                           const double* points, const float* vertex_normals, bool facet);
void EmitTristripFaceNormalsFaceColors(const int32_t* list, const float* face_normals, const float* face_rgba,
                                       const float* points, bool facet);
void EmitTristripFaceNormalsFaceColors_D(const int32_t* list, const float* face_normals, const float* face_rgba,
                                         const double* points, bool facet);
// Facet strips always.
void EmitTristripFaceColors(const int32_t* list, const float* face_rgba, const float* points,
                            const float* face_normals);
void EmitTristripFaceColors_D(const int32_t* list, const float* face_rgba, const double* points,
                              const float* face_normals);
// Facet strips only when the flag is set and there are face normals.
void EmitTristripVertexNormals(const int32_t* list, const float* face_normals, const float* points,
                               const float* vertex_normals, bool facet);
void EmitTristripVertexNormals_D(const int32_t* list, const float* face_normals, const double* points,
                                 const float* vertex_normals, bool facet);
void EmitTristripFaceNormals(const int32_t* list, const float* face_normals, const float* points, bool facet);
void EmitTristripFaceNormals_D(const int32_t* list, const float* face_normals, const double* points, bool facet);
void EmitTristripFaceNormalsTextured(const int32_t* list, const float* parameters, const float* face_normals,
                                     const float* points, bool facet);
void EmitTristripFaceNormalsTextured_D(const int32_t* list, const float* parameters, const float* face_normals,
                                       const double* points, bool facet);
// Unlit faces coloured per face, as plain GL strips without any normal,
// each face's colour sent before the vertex that completes it.
void EmitTristripFaceColorsNoNormals(const int32_t* list, const float* face_rgba, const float* points);
void EmitTristripFaceColorsNoNormals_D(const int32_t* list, const float* face_rgba, const double* points);
// Facet strips only, for the facet path's lit layouts with vertex normals
// and texture coordinates or vertex colours: a facet normal a face, then
// per vertex its normal and texture coordinates, or its colour and normal.
void EmitTristripVertexNormalsTexturedFacets(const int32_t* list, const float* face_normals, const float* points,
                                             const float* vertex_normals, const float* parameters);
void EmitTristripVertexNormalsTexturedFacets_D(const int32_t* list, const float* face_normals, const double* points,
                                               const float* vertex_normals, const float* parameters);
void EmitTristripVertexNormalsVertexColorsFacets(const int32_t* list, const float* face_normals, const float* points,
                                                 const float* vertex_normals, const float* vertex_rgba);
void EmitTristripVertexNormalsVertexColorsFacets_D(const int32_t* list, const float* face_normals, const double* points,
                                                   const float* vertex_normals, const float* vertex_rgba);
// The facet path's smooth-shaded layout with vertex normals and face
// colours: separate triangles as the list gives them, each with its facet
// normal and its colour, so that a face's colour does not run into the
// next face as it would along a smooth-shaded GL strip.
void EmitTristripVertexNormalsFaceColorsFacets(const int32_t* list, const float* face_normals, const float* face_rgba,
                                               const float* points, const float* vertex_normals);
void EmitTristripVertexNormalsFaceColorsFacets_D(const int32_t* list, const float* face_normals, const float* face_rgba,
                                                 const double* points, const float* vertex_normals);
