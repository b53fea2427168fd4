// The vertex-array draws of the 2D and device-coordinate actions: without
// colours, one colour per face, one per vertex, and a colorized triangle
// strip. The points go to GL in the caller's own memory (floats or
// integers); only colours are copied, reordered to red, green, blue, alpha.
// The caller has set the shade model, scissor, projection and stipple.
#pragma once

#include <cstdint>

#include "ht_geometry.h"

class OpenGLDevice;

void DrawArraysPlain(OpenGLDevice& device, uint32_t mode, int32_t count, const HT_Point* points);
void DrawArraysPlain(OpenGLDevice& device, uint32_t mode, int32_t count, const HT_DCI_Point* points);

// One colour per face of a triangle strip (count - 2) or segment of a line
// strip (count - 1), placed on the vertex whose colour flat shading shows.
// OpenGL's colour is unknown afterwards: the colour shadow becomes 0.
void DrawArraysFlatColored(OpenGLDevice& device, uint32_t mode, int32_t count, const HT_Point* points,
                           const HT_RGB32* face_colors);
void DrawArraysFlatColored(OpenGLDevice& device, uint32_t mode, int32_t count, const HT_DCI_Point* points,
                           const HT_RGB32* face_colors);

// One colour per vertex; the colour shadow becomes 0.
void DrawArraysGouraud(OpenGLDevice& device, uint32_t mode, int32_t count, const HT_Point* points,
                       const HT_RGB32* vertex_colors);
void DrawArraysGouraud(OpenGLDevice& device, uint32_t mode, int32_t count, const HT_DCI_Point* points,
                       const HT_RGB32* vertex_colors);

// A triangle strip in its first colour (single) or in one colour a face.
void DrawColorizedStrip(OpenGLDevice& device, int32_t count, const HT_Point* points, const HT_RGB32* face_colors,
                        bool single_color);
void DrawColorizedStrip(OpenGLDevice& device, int32_t count, const HT_DCI_Point* points, const HT_RGB32* face_colors,
                        bool single_color);

// The colours GL takes for a draw of count vertices: per face (placed on
// the vertex that shows it, the leading ones filler) or per vertex.
void FaceColorsByVertex(uint32_t mode, int32_t count, const HT_RGB32* face_colors, uint8_t* rgba);
void VertexColorsRGBA(int32_t count, const HT_RGB32* vertex_colors, uint8_t* rgba);
