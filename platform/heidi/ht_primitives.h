// The primitives the framework hands to a renderer's actions. Each is a
// handle whose first word points to its counted data.
#pragma once

#include <cstdint>
#include <vector>

#include "heidi_api.h"
#include "ht_geometry.h"

// A polyhedron: points, and faces given as a list of (count, index...)
// runs; optional per-face colours and normals.
class HT_API HT_Shell_Data : public HT_Vertex_Set_Data {
public:
    HT_Counted* copy() const override;
    std::vector<int32_t> face_list;
    std::vector<HT_RGB32> face_colors;
    std::vector<HT_Vector> face_normals;
    // The faces cut into triangle strips over consecutive corners: strip k
    // holds strip_lengths[k] corners, following those of strip k - 1.
    std::vector<int32_t> strip_lengths;
    int32_t face_count() const;
};

// Triangle strips over the points; a face is one triangle of a strip.
class HT_API HT_Tristrip_Data : public HT_Vertex_Set_Data {
public:
    HT_Counted* copy() const override;
    std::vector<HT_RGB32> face_colors;
    std::vector<HT_Vector> face_normals;
};

template <typename D>
struct HT_Primitive_Handle {
    D* data;
};

using HT_Shell = HT_Primitive_Handle<HT_Shell_Data>;
using HT_Tristrip = HT_Primitive_Handle<HT_Tristrip_Data>;
using HT_Linestrip = HT_Primitive_Handle<HT_Segment_Set_Data>;
using HT_Markerstrip = HT_Primitive_Handle<HT_Vertex_Set_Data>;
using HT_Polytriangle = HT_Primitive_Handle<HT_Point_Set_Data>;
using HT_Polyline = HT_Primitive_Handle<HT_Point_Set_Data>;
using HT_Polymarker = HT_Primitive_Handle<HT_Point_Set_Data>;
using HT_Polygon = HT_Primitive_Handle<HT_Point_Set_Data>;
