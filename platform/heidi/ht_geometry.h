// Geometry records handed to a driver: points, vectors, colours, the point
// and vertex sets with their connectivity, and the cache hook through which
// a driver keeps its own data on a record.
//
// Connectivity list: signed 32-bit entries describing the strips of a
// vertex set; a strip's last vertex is stored complemented (~index), and a
// complemented final entry ends the list.
#pragma once

#include <cstdint>
#include <vector>

#include "heidi_api.h"
#include "ht_object.h"

struct HT_Point {
    float x, y, z;
};

struct HT_DCI_Point {
    int32_t x, y, z;
};

// Texture coordinates of a vertex.
struct HT_Parameter {
    float s, t, r;
};

struct HT_API HT_Vector {
    float x, y, z;
    // Scales to length 1; a zero vector stays zero. Answers the old length.
    float normalize();
};

// HEIDI's 32-bit colour, stored blue, green, red, alpha.
struct HT_RGB32 {
    uint8_t b, g, r, a;
};

// A driver's data kept on a record; destroyed with the record or when the
// record's content changes.
class HT_API HT_Cached_Data {
public:
    virtual ~HT_Cached_Data();
};

enum HT_Connectivity_Kind : int32_t {
    HT_MARKERSTRIP_CONNECTIVITY = 0,
    HT_LINESTRIP_CONNECTIVITY = 1,
    HT_TRISTRIP_CONNECTIVITY = 2,
};

class HT_API HT_Point_Set_Data : public HT_Counted {
public:
    HT_Point_Set_Data() = default;
    HT_Point_Set_Data(const HT_Point_Set_Data& other);
    ~HT_Point_Set_Data() override;
    HT_Counted* copy() const override;

    std::vector<HT_Point> points;
    // Double-precision points, 3 a point: used instead of `points` when
    // not empty.
    std::vector<double> double_points;
    int32_t point_count() const {
        return double_points.empty() ? static_cast<int32_t>(points.size())
                                     : static_cast<int32_t>(double_points.size() / 3);
    }

    HT_Cached_Data* cached_data() const { return cached_; }
    // Replaces the cache (the old one destroyed).
    void set_cached_data(HT_Cached_Data* data);
    // Destroys the cache: the content changed.
    void invalidate_cached_data();

private:
    HT_Cached_Data* cached_ = nullptr;
};

class HT_API HT_Vertex_Set_Data : public HT_Point_Set_Data {
public:
    HT_Counted* copy() const override;

    std::vector<HT_RGB32> vertex_colors;
    std::vector<HT_Vector> vertex_normals;
    std::vector<float> vertex_parameters;  // texture coordinates, 2 per vertex
    std::vector<int32_t> connectivity;
    bool natural = false;  // the connectivity was made by set_natural_connectivity

    // The natural connectivity of the kind when none was given: one strip of
    // all the points (markers: each point on its own), in the kind's form:
    // linestrips give each further point the segment that ends at it,
    // triangle strips each point from the third on the face it completes.
    void set_natural_connectivity(HT_Connectivity_Kind kind);
    // Fills the RGBA vertex colours when the set has none: the given colour.
    void validate_vertex_rgba(HT_RGB32 fill);
};

class HT_API HT_Segment_Set_Data : public HT_Vertex_Set_Data {
public:
    HT_Counted* copy() const override;

    std::vector<HT_RGB32> segment_colors;
    std::vector<HT_Vector> segment_normals;

    // One colour per segment of the connectivity when the set has none.
    void validate_segment_rgba(HT_RGB32 fill);
    // One more than the highest segment the linestrip connectivity names.
    int32_t segment_count() const;
};

class HT_API HT_Complex_Segment_Set_Data : public HT_Segment_Set_Data {
public:
    HT_Counted* copy() const override;
    // Line-strip connectivity of all points, kept when one is present.
    void set_natural_connectivity();
};

class HT_API HT_Contour_Set_Data : public HT_Point_Set_Data {
public:
    HT_Counted* copy() const override;

    std::vector<int32_t> contour_lengths;  // points per contour, in order
    // Triangles (index triples) of every contour, fanned from its first
    // point; contours shorter than 3 give none.
    std::vector<int32_t> triangulate() const;
};

// Strip counting over a connectivity list: the number of strips, or -1
// when the list is malformed (an index out of range or no final entry).
HT_API int32_t HT_Count_Strips(const std::vector<int32_t>& connectivity, int32_t point_count);
