// Immediate-mode drawing of a line-strip geometry where vertex arrays
// cannot say what is wanted: attributes given per segment and, in facet
// mode, a facet normal per segment. Each emitter walks the connectivity
// list (first point, then each further point with the segment that ends at
// it, a strip's last point complemented, the segment after the list's last
// strip complemented) and draws one GL_LINE_STRIP per strip on the current
// context. Normals are 3 floats, colours 4 floats (RGBA); points 3 floats,
// or 3 doubles for the twins ending in _D. The list and the arrays are
// trusted: they come from the framework or from its natural connectivity.
#pragma once

#include <cstdint>

// A strip's first point is drawn with its first segment's attributes
// (normal or colour), given before it; facet normals go with every
// further point.
void EmitLinestripSegmentNormalsVertexColors(const int32_t* list, const float* segment_normals, const float* points,
                                             const float* vertex_rgba, bool facet);
void EmitLinestripSegmentNormalsVertexColors_D(const int32_t* list, const float* segment_normals, const double* points,
                                               const float* vertex_rgba, bool facet);
void EmitLinestripVertexNormalsSegmentColors(const int32_t* list, const float* segment_normals,
                                             const float* segment_rgba, const float* points,
                                             const float* vertex_normals, bool facet);
void EmitLinestripVertexNormalsSegmentColors_D(const int32_t* list, const float* segment_normals,
                                               const float* segment_rgba, const double* points,
                                               const float* vertex_normals, bool facet);
void EmitLinestripSegmentNormalsSegmentColors(const int32_t* list, const float* segment_normals,
                                              const float* segment_rgba, const float* points, bool facet);
void EmitLinestripSegmentNormalsSegmentColors_D(const int32_t* list, const float* segment_normals,
                                                const float* segment_rgba, const double* points, bool facet);
void EmitLinestripSegmentNormals(const int32_t* list, const float* segment_normals, const float* points, bool facet);
void EmitLinestripSegmentNormals_D(const int32_t* list, const float* segment_normals, const double* points, bool facet);

// Facet mode only.
void EmitLinestripSegmentColors(const int32_t* list, const float* segment_rgba, const float* points,
                                const float* segment_normals);
void EmitLinestripSegmentColors_D(const int32_t* list, const float* segment_rgba, const double* points,
                                  const float* segment_normals);
void EmitLinestripVertexNormals(const int32_t* list, const float* segment_normals, const float* points,
                                const float* vertex_normals);
void EmitLinestripVertexNormals_D(const int32_t* list, const float* segment_normals, const double* points,
                                  const float* vertex_normals);
void EmitLinestripFacetNormalsOnly(const int32_t* list, const float* points, const float* segment_normals);
void EmitLinestripFacetNormalsOnly_D(const int32_t* list, const double* points, const float* segment_normals);

// Unlit lines coloured per segment, without normals: under flat shading
// each segment takes the colour given before its second point.
void EmitLinestripUnlitSegmentColors(const int32_t* list, const float* segment_rgba, const float* points);
void EmitLinestripUnlitSegmentColors_D(const int32_t* list, const float* segment_rgba, const double* points);
