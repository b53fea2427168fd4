// The drawing state the framework hands with every primitive: a handle
// whose first word points to the rendition data. The data holds one
// counted record per concern (window, colour, line, face, marker, mode)
// and the camera; each record's id changes with its content, so a driver
// reloads GL state only for the records whose id moved.
#pragma once

#include <cstdint>

#include "heidi_api.h"
#include "ht_geometry.h"
#include "ht_object.h"

class HT_Camera;

class HT_Matrix;
class HT_Contour_Set_Data;
class HT_Light_Set;
class HT_Material;
class HT_Texture_Data;
class HT_Clip_Plane_Set;

// The records below hold one reference on each counted record they point
// to; a copy shares them.
class HT_API HT_Window_Record : public HT_Counted {
public:
    HT_Window_Record() = default;
    HT_Window_Record(const HT_Window_Record& other);
    ~HT_Window_Record() override;
    HT_Counted* copy() const override;

    int32_t window_id = 0;
    int32_t clip_left = 0, clip_right = 0, clip_bottom = 0, clip_top = 0;  // inclusive
    int32_t viewport_x0 = 0, viewport_x1 = 0, viewport_y0 = 0, viewport_y1 = 0;
    HT_Matrix* view = nullptr;       // the camera's view matrix
    HT_Matrix* modelling = nullptr;  // may be null or the identity
    int32_t handedness = 0;          // 1: the mirrored convention
    bool depth_buffering = false;
    float stereo_separation = 0.0f;
    float stereo_parallax = 0.0f;
    HT_Contour_Set_Data* clip_region = nullptr;  // a complex clip region, or null

    // The view matrix made from the camera (a fresh matrix when shared).
    void set_view_from(const HT_Camera& camera);
    void set_modelling(HT_Matrix* matrix);
    void set_clip_region(HT_Contour_Set_Data* region);
};

class HT_API HT_Color_Record : public HT_Counted {
public:
    HT_Color_Record() = default;
    HT_Color_Record(const HT_Color_Record& other);
    ~HT_Color_Record() override;
    HT_Counted* copy() const override;

    HT_RGB32 drawing = {0, 0, 0, 255};
    HT_RGB32 contrast = {255, 255, 255, 255};
    HT_RGB32 background = {0, 0, 0, 255};  // the window's
    HT_Light_Set* lights = nullptr;
    HT_Material* material = nullptr;
    // The texture of faces the framework projects and lights itself.
    HT_Texture_Data* face_texture = nullptr;

    void set_lights(HT_Light_Set* set);
    void set_material(HT_Material* new_material);
    void set_face_texture(HT_Texture_Data* texture);
};

class HT_API HT_Line_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t style = 0;
    int32_t weight = 1;
    // Joins, caps and ends of wide lines: a driver draws a line wider than
    // one pixel itself only while all three are 0.
    int32_t wide_options[3] = {0, 0, 0};
};

class HT_API HT_Face_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t pattern = 64;  // solid
    int32_t depth_offset = 0;
};

class HT_API HT_Marker_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t size = 1;
    int32_t symbol = 0;  // a driver draws markers itself only while 0 (dots)
};

enum HT_Mode_Flags : uint32_t { HT_MODE_STEREO = 1, HT_MODE_ANTIALIAS = 2 };

class HT_API HT_Mode_Record : public HT_Counted {
public:
    HT_Mode_Record() = default;
    HT_Mode_Record(const HT_Mode_Record& other);
    ~HT_Mode_Record() override;
    HT_Counted* copy() const override;

    int32_t pattern_mode = 0;     // 0..3
    int32_t shading = 0;          // 1: flat
    uint32_t flags = 0;           // HT_MODE_STEREO, HT_MODE_ANTIALIAS
    int32_t texture_options = 0;  // a driver draws textured faces itself only while 0
    HT_Clip_Plane_Set* clip_planes = nullptr;
    // Faces that carry normals and are turned away from the viewer are
    // not drawn.
    bool cull_back_faces = false;

    void set_clip_planes(HT_Clip_Plane_Set* set);
};

// The rendition data holds one reference on each record it points to.
class HT_API HT_Rendition_Data : public HT_Counted {
public:
    HT_Rendition_Data();
    HT_Rendition_Data(const HT_Rendition_Data& other);
    ~HT_Rendition_Data() override;
    HT_Counted* copy() const override;

    HT_Camera* camera = nullptr;
    HT_Window_Record* window;
    HT_Color_Record* color;
    HT_Line_Record* line;
    HT_Face_Record* face;
    HT_Marker_Record* marker;
    HT_Mode_Record* mode;
};

class HT_API HT_Rendition {
public:
    HT_Rendition();
    HT_Rendition(const HT_Rendition& other);  // shares the data
    HT_Rendition& operator=(const HT_Rendition& other);
    ~HT_Rendition();

    HT_Rendition_Data* data;

    // Points the rendition at the camera (one reference taken, the old one
    // dropped), copying the data first when it is shared.
    void set_camera(HT_Camera* camera);
    // Points the rendition at the camera and gives its window that camera's
    // view matrix (the window record then takes a new id, copied first when
    // shared).
    void set_view(HT_Camera* camera);
};
