// The 3D triangle strip action: points joined into one or more triangle
// strips, with colours, normals and texture coordinates per vertex and
// colours and normals per face (a face is one triangle of a strip). Lit
// strips of one colour with vertex normals join the pending triangle
// batch; the others are drawn by one of the twelve layouts, compiled once
// into the display list of the geometry's strip cache and replayed after.
// Strips with face normals take the facet path when GL offers facet
// normals.
#pragma once

#include "ht_primitives.h"
#include "ht_renderer.h"

class HT_Rendition;

extern "C" {
void HD_OpenGL_Draw_3D_Tristrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                const HT_Tristrip* tristrip);
void HD_OpenGL_Draw_3D_Tristrip_Facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                       const HT_Tristrip* tristrip);
}
