// The framework's own drawing of the 3D primitives a driver gives up. With
// drawing on, the standard routines of shells, tristrips, linestrips and
// polylines project their points to the device coordinates of the
// renderer's window, light each face flat from the rendition's lights, and
// hand the result to the renderer's device-coordinate actions: faces to
// its colorized polytriangle action, lines to its polyline action. Drawing
// is off until the host turns it on, so that a driver's tests see what
// reached the framework counted and nothing drawn in its place.
#pragma once

#include <cstdint>

#include "heidi_api.h"
#include "ht_geometry.h"
#include "ht_primitives.h"

class HT_Renderer_Data;
class HT_Rendition;

HT_API void HD_Standard_Draw_Set_Drawing(bool on);
HT_API bool HD_Standard_Draw_Is_Drawing();

// Where a rendition puts world points in the device coordinates of a
// renderer's window: the modelling matrix, then the window's view matrix
// and the camera's projection, as a driver's 3D projection does, fitted to
// the window record's viewport; x and y in window pixels from the bottom
// left, z from 0 at the near side to the depth scale of the renderer's
// buffer depth at the far side.
class HT_API HT_Device_Mapping {
public:
    HT_Device_Mapping(const HT_Renderer_Data& renderer, const HT_Rendition& rendition);

    // False for a rendition without camera: nothing can be placed.
    bool usable() const { return usable_; }
    double depth_scale() const { return depth_scale_; }
    // A point of the primitive in world coordinates (the modelling matrix
    // applied).
    HT_Point world(const HT_Point& p) const;
    // A world point in device coordinates; false for a point at or behind
    // the eye's near plane.
    bool device(const HT_Point& world, HT_Point* out) const;

private:
    bool usable_ = false;
    bool perspective_ = false;
    const float (*modelling_)[4] = nullptr;
    float view_[4][4] = {};
    double scale_x_ = 1, scale_y_ = 1;  // eye units to normalised units
    double distance_ = 1, near_factor_ = 0.01, depth_factor_ = 10;
    double origin_x_ = 0, origin_y_ = 0, half_width_ = 0, half_height_ = 0;
    double depth_scale_ = 16777215.0;
};

// The flat colour of a face of that world normal in the rendition: the
// drawing colour times the ambient lights plus each distant light by how
// squarely it meets the face (either side); the drawing colour itself
// when the rendition has no lights.
HT_API HT_RGB32 HD_Standard_Face_Color(const HT_Rendition& rendition, const HT_Vector& normal);

// The drawing routines behind the standard routines (the framework's own).
void HD_Render_Shell(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Shell_Data& shell);
void HD_Render_Tristrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Tristrip_Data& strip);
void HD_Render_Linestrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                         const HT_Vertex_Set_Data& strip);
void HD_Render_Polyline(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Point_Set_Data& line);
