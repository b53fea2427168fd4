// The primitives the framework hands to a renderer's actions. Each is a
// handle whose first word points to its counted data.
#pragma once

#include <cstdint>
#include <vector>

#include "heidi_api.h"
#include "ht_geometry.h"

// A polyhedron: points, and faces given as a list of (count, index...)
// runs, a negative count giving a hole of the face before it; optional
// per-face colours and normals (one a face, holes not counted).
class HT_API HT_Shell_Data : public HT_Vertex_Set_Data {
public:
    HT_Counted* copy() const override;
    std::vector<int32_t> face_list;
    std::vector<HT_RGB32> face_colors;
    std::vector<HT_Vector> face_normals;
    // The colours as a driver takes them, 4 floats (RGBA) a vertex or a
    // face: filled from the packed ones by the validations below.
    std::vector<float> vertex_rgba;
    std::vector<float> face_rgba;
    // The faces cut into triangle strips over consecutive corners: strip k
    // holds strip_lengths[k] corners, following those of strip k - 1.
    std::vector<int32_t> strip_lengths;
    // Per corner of the strips: its point, and the element of each vertex
    // array (colours, normals, parameters) and face array (colours,
    // normals) it takes. Empty until set_natural_connectivity.
    std::vector<int32_t> corner_points;
    std::vector<int32_t> corner_vertex_colors;
    std::vector<int32_t> corner_vertex_normals;
    std::vector<int32_t> corner_parameters;
    std::vector<int32_t> corner_face_colors;
    std::vector<int32_t> corner_face_normals;

    int32_t face_count() const;
    int32_t corner_count() const { return static_cast<int32_t>(corner_points.size()); }

    using HT_Vertex_Set_Data::set_natural_connectivity;
    using HT_Vertex_Set_Data::validate_vertex_rgba;
    // Cuts the faces (holes included) into triangles and chains them into
    // strips whose GL winding is the winding of their face's points, when
    // the shell has no corners yet. A face naming a point the shell does
    // not have, or with fewer than 3 points, gives no corner.
    void set_natural_connectivity();
    // The float colours from the packed ones, when only those are present.
    void validate_vertex_rgba();
    void validate_face_rgba();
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
