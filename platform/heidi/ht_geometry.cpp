/*
 * Copies the point, vertex, segment and contour records, fills in absent connectivity and colours,
 * and reads segments, triangles and strips back out of index lists. set_natural_connectivity
 * writes a list that segment_count can walk, and validate_segment_rgba sizes its colours from that
 * walk, so connectivity has to be in place first.
 */
#include "ht_geometry.h"

#include <cmath>

float HT_Vector::normalize() {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    return length;
}

HT_Cached_Data::~HT_Cached_Data() = default;

// cached_ keeps its null default instead of being copied: two records holding the same cache would
// both delete it.
HT_Point_Set_Data::HT_Point_Set_Data(const HT_Point_Set_Data& other)
    : HT_Counted(other), points(other.points), double_points(other.double_points) {}

HT_Point_Set_Data::~HT_Point_Set_Data() { delete cached_; }

HT_Counted* HT_Point_Set_Data::copy() const { return new HT_Point_Set_Data(*this); }

void HT_Point_Set_Data::set_cached_data(HT_Cached_Data* data) {
    // Setting the pointer already held must not delete it, or the record would keep a dangling
    // cache.
    if (cached_ == data) return;
    delete cached_;
    cached_ = data;
}

void HT_Point_Set_Data::invalidate_cached_data() {
    delete cached_;
    cached_ = nullptr;
}

HT_Counted* HT_Vertex_Set_Data::copy() const { return new HT_Vertex_Set_Data(*this); }

void HT_Vertex_Set_Data::set_natural_connectivity(HT_Connectivity_Kind kind) {
    if (!connectivity.empty()) return;
    const int32_t n = point_count();
    if (kind == HT_MARKERSTRIP_CONNECTIVITY) {
        if (n < 1) return;
        natural = true;
        for (int32_t i = 0; i < n; ++i) connectivity.push_back(~i);
        return;
    }
    // Points before the first (vertex, entry) pair: one for a linestrip,
    // two for a triangle strip; the entry names the segment or face that
    // ends at the vertex.
    const int32_t leading = kind == HT_TRISTRIP_CONNECTIVITY ? 2 : 1;
    if (n <= leading) return;
    natural = true;
    for (int32_t i = 0; i < leading; ++i) connectivity.push_back(i);
    // Four points give 0, 1, 0, 2, 1, -4, -3 as a linestrip and 0, 1, 2, 0, -4, -2 as a triangle
    // strip. Both halves of the last pair are complemented, which ends the strip and the list.
    for (int32_t i = leading; i < n; ++i) {
        const int32_t ending = i - leading;
        const bool last = i == n - 1;
        connectivity.push_back(last ? ~i : i);
        connectivity.push_back(last ? ~ending : ending);
    }
}

void HT_Vertex_Set_Data::validate_vertex_rgba(HT_RGB32 fill) {
    // Colours of a differing count are replaced as a whole, not topped up.
    if (vertex_colors.size() != points.size()) vertex_colors.assign(points.size(), fill);
}

HT_Counted* HT_Segment_Set_Data::copy() const { return new HT_Segment_Set_Data(*this); }

int32_t HT_Segment_Set_Data::segment_count() const {
    int32_t segments = 0;
    const std::vector<int32_t>& c = connectivity;
    size_t p = 0;
    while (p < c.size()) {
        ++p;  // the strip's first point
        // Stays true when the entries run out before a closing vertex, which stops the outer loop
        // too.
        bool list_ends = true;
        while (p + 1 < c.size()) {
            const int32_t vertex = c[p], segment = c[p + 1];
            p += 2;
            const int32_t s = segment < 0 ? ~segment : segment;
            if (s + 1 > segments) segments = s + 1;
            // A complemented vertex ends the strip; only a complemented segment beside it ends the
            // list. In 0, 1, 0, 2, 1, -4, -3 the last pair names segment 2, so the answer is 3.
            if (vertex < 0) {
                list_ends = segment < 0;
                break;
            }
        }
        if (list_ends) break;
    }
    return segments;
}

void HT_Segment_Set_Data::validate_segment_rgba(HT_RGB32 fill) {
    const size_t wanted = static_cast<size_t>(segment_count());
    if (segment_colors.size() != wanted) segment_colors.assign(wanted, fill);
}

HT_Counted* HT_Complex_Segment_Set_Data::copy() const { return new HT_Complex_Segment_Set_Data(*this); }

void HT_Complex_Segment_Set_Data::set_natural_connectivity() {
    HT_Vertex_Set_Data::set_natural_connectivity(HT_LINESTRIP_CONNECTIVITY);
}

HT_Counted* HT_Contour_Set_Data::copy() const { return new HT_Contour_Set_Data(*this); }

std::vector<int32_t> HT_Contour_Set_Data::triangulate() const {
    std::vector<int32_t> triangles;
    int32_t start = 0;
    const int32_t total = static_cast<int32_t>(points.size());
    for (int32_t length : contour_lengths) {
        // Comparing with the points left avoids overflow in start + length. A bad length stops the
        // work but keeps the triangles of earlier contours.
        if (length < 0 || length > total - start) break;
        for (int32_t i = 1; i + 1 < length; ++i) {
            triangles.push_back(start);
            triangles.push_back(start + i);
            triangles.push_back(start + i + 1);
        }
        start += length;
    }
    return triangles;
}

// Each complemented entry counts as one strip end: 0, 1, -3, 3, -5 over 5 points gives 2, over 4
// points -1. An empty list gives 0.
int32_t HT_Count_Strips(const std::vector<int32_t>& connectivity, int32_t point_count) {
    int32_t strips = 0;
    bool open = false;
    for (int32_t entry : connectivity) {
        const int32_t index = entry < 0 ? ~entry : entry;
        if (index >= point_count) return -1;
        open = entry >= 0;
        if (!open) ++strips;
    }
    return open ? -1 : strips;
}
