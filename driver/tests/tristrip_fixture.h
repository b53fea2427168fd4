// A triangle strip primitive for the tests of the tristrip's drawing: two
// strips side by side (faces 0 to 2, then 3 and 4), every attribute the
// framework can give, and the picture plain GL draws of its faces as
// separate triangles with the attributes a drawing means them to have.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_primitives.h"

struct TristripAttributes {
    bool vertex_colors = false;
    bool face_colors = false;
    bool vertex_normals = false;
    bool face_normals = false;
    bool parameters = false;
    bool doubles = false;
    bool listed = true;  // false: no list, the natural strip of the first five points
};

// A new tristrip data (one reference) with the attributes asked for.
HT_Tristrip_Data* MakeTestTristrip(const TristripAttributes& a);

// What the reference gives each face: which normals and colours (the
// current colour when none), and texture coordinates; smooth shading when
// something varies over a face.
struct ReferenceFaces {
    bool vertex_normals = false;
    bool face_normals = false;
    bool vertex_colors = false;
    bool face_colors = false;
    bool texture = false;
};
// Draws the faces of the data's list (or natural strip) as GL_TRIANGLES,
// GL's other state as it stands; the state it changes is put back.
void DrawReferenceFaces(const HT_Tristrip_Data& data, const ReferenceFaces& r);
