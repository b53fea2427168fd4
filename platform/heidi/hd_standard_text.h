// The framework's standard text routine: a text drawn as strokes, each
// character a glyph of a sixteen-segment font in its cell, handed to the
// renderer's 3D linestrip action as one linestrip of two-point strips.
// Letters are drawn as capitals; a character the font has no glyph for
// leaves its cell empty.
#pragma once

#include <cstdint>
#include <vector>

#include "heidi_api.h"
#include "ht_geometry.h"

class HT_Renderer_Data;
class HT_Rendition;

// The segments of a character's glyph, as pairs of points in its cell
// from (0, 0) at the bottom left to (1, 1) at the top right: four floats
// a segment. Empty for a blank or a character without glyph.
HT_API std::vector<float> HD_Text_Glyph(char character);

// The text from position, its cells advancing by `advance` (a world
// vector) and rising by `up` (the cell's height); a glyph takes the first
// three quarters of its cell's width.
HT_API void HD_Standard_Draw_Text(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_Point& position, const HT_Vector& advance, const HT_Vector& up,
                                  const char* text);
