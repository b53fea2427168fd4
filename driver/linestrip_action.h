// The 3D linestrip action: a set of points joined into one or more
// polylines, with colours and normals per vertex or per segment, drawn in
// the variant its attributes and the lighting ask for, compiled once into
// the display list of the geometry's strip cache and replayed after.
// Strips with segment normals take the facet path when GL offers facet
// normals.
#pragma once

#include "ht_primitives.h"
#include "ht_renderer.h"

class HT_Rendition;

extern "C" {
void HD_OpenGL_Draw_3D_Linestrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                 const HT_Linestrip* linestrip);
void HD_OpenGL_Draw_3D_Linestrip_Facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                        const HT_Linestrip* linestrip);
}

// The layout tag of a linestrip's drawing: colours 0x1 vertex, 0x2
// segment, 0x4 none; normals 0x10 vertex, 0x20 segment, 0x40 unlit, and on
// the facet path 0x30 vertex with facet normals, 0x20 segment, 0x60 unlit.
// 0 when nothing can be drawn.
struct LinestripTraits {
    bool vertex_colors;
    bool segment_colors;
    bool vertex_normals;
    bool segment_normals;
    bool lit;
    bool flat_shading;  // the mode record's shading is flat
    bool facet_path;
};
uint32_t LinestripLayoutTag(const LinestripTraits& traits);
// GL_SMOOTH or GL_FLAT for the tag.
uint32_t LinestripShadeModel(uint32_t tag);
