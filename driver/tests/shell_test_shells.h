// Shells for the shell action's tests: faces of several sizes, a concave
// one and one with a hole, apart from each other on a 64 x 64 window seen
// by Scene3D's camera; with colours, normals and texture parameters per
// vertex or per face as asked, and the reference picture drawn from the
// framework's strips as separate triangles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ht_image.h"
#include "ht_primitives.h"

enum class ShellColors { kPlain, kVertex, kFace, kBoth };
enum class ShellNormals { kNone, kVertex, kFace, kBoth };

struct ShellVariant {
    ShellColors colors;
    ShellNormals normals;
    bool lit;
    bool flat;  // the mode record's shading
    bool textured;
    bool doubles;
    bool compile;
};

std::string Describe(const ShellVariant& v);

// The test shell with the variant's attributes; its faces face the eye
// (their points run counter-clockwise seen from it, their normals point at
// it) unless `facing_away` names faces given the other way round, points
// and normals both; `points_reversed` names faces whose points alone run
// the other way, against their normals.
HT_Shell_Data* MakeTestShell(const ShellVariant& v, const std::vector<int32_t>& facing_away = {},
                             const std::vector<int32_t>& points_reversed = {});

// Draws the shell's strips (its corners made) as separate triangles, each
// wound as a GL strip winds it, with the attributes the variant means:
// vertex normals when they light the shell (smooth, or no face normals),
// else face normals; vertex colours over face colours, none when textured;
// flat shading where a lit shell with vertex normals only wants it. The
// rest of GL's state is as the caller left it.
void DrawReferenceShell(const ShellVariant& v, const HT_Shell_Data& shell);

// A 2 x 2 texture: red over blue beside green over white (one reference).
HT_Texture_Data* MakeTestTexture();
