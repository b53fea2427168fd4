// The 3D shell action: a polyhedron's faces, cut by the framework into
// triangle strips over their corners, drawn in the variant its colours,
// normals, texture and the lighting ask for: from vertex arrays over GL
// strips that face along the vertex normals, or through the immediate-mode
// emitters where attributes come per face; compiled once into the display
// list of the shell's cache and replayed after. Shells with face normals
// take the facet path when GL offers facet normals.
#pragma once

#include <cstdint>

#include "ht_primitives.h"
#include "ht_renderer.h"

class HT_Rendition;

extern "C" {
void HD_OpenGL_Draw_3D_Shell(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Shell* shell);
void HD_OpenGL_Draw_3D_Shell_Facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                    const HT_Shell* shell);
}

// The layout tag of a shell's drawing: 0x100 textured (its colours then
// ignored); colours 0x1 vertex, 0x2 face, 0x4 one; normals 0x10 vertex,
// 0x20 face, 0x40 unlit, and on the facet path 0x30 vertex with facet
// normals, 0x20 facet normals only, 0x60 unlit.
struct ShellTraits {
    bool textured;
    bool vertex_colors;
    bool face_colors;
    bool vertex_normals;
    bool face_normals;
    bool lit;
    bool flat_shading;  // the mode record's shading is flat
    bool facet_path;
};
uint32_t ShellLayoutTag(const ShellTraits& traits);
// GL_SMOOTH or GL_FLAT for the tag; a flat-shaded shell lit by its vertex
// normals alone is drawn flat.
uint32_t ShellShadeModel(uint32_t tag, const ShellTraits& traits);
