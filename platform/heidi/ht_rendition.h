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

class HT_API HT_Window_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t window_id = 0;
    int32_t clip_left = 0, clip_right = 0, clip_bottom = 0, clip_top = 0;  // inclusive
};

class HT_API HT_Color_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    HT_RGB32 drawing = {0, 0, 0, 255};
    HT_RGB32 contrast = {255, 255, 255, 255};
};

class HT_API HT_Line_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t style = 0;
    int32_t weight = 1;
};

class HT_API HT_Face_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t pattern = 64;  // solid
};

class HT_API HT_Marker_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t size = 1;
};

class HT_API HT_Mode_Record : public HT_Counted {
public:
    HT_Counted* copy() const override;
    int32_t pattern_mode = 0;  // 0..3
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
};
