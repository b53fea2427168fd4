// The simpler 3D actions: polygons, polytriangles (triangle strips) and
// polymarkers drawn unlit in one colour from vertex arrays, with the face
// patterns; polylines with width and style, solid single-precision ones
// merged by the batcher; markerstrips (points with optional colours and
// normals) cached in a display list as the mesh actions are.
#pragma once

#include "ht_primitives.h"
#include "ht_renderer.h"

class HT_Rendition;

extern "C" {
void HD_OpenGL_Draw_3D_Polygon(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                               const HT_Polygon* polygon);
void HD_OpenGL_Draw_3D_Polytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                    const HT_Polytriangle* polytriangle);
void HD_OpenGL_Draw_3D_Polymarker(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_Polymarker* polymarker);
void HD_OpenGL_Draw_3D_Polyline(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                const HT_Polyline* polyline);
void HD_OpenGL_Draw_3D_Markerstrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                   const HT_Markerstrip* markerstrip);
}
