// Geometry records: natural connectivity, colour validation, contour
// triangulation, shells cut into strips, vectors and matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ht_camera.h"
#include "ht_primitives.h"

namespace {

TEST(Connectivity, NaturalConnectivityOfEachKind) {
    struct Case {
        HT_Connectivity_Kind kind;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {HT_MARKERSTRIP_CONNECTIVITY, {~0, ~1, ~2, ~3}},
        {HT_LINESTRIP_CONNECTIVITY, {0, 1, 0, 2, 1, ~3, ~2}},
        {HT_TRISTRIP_CONNECTIVITY, {0, 1, 2, 0, ~3, ~1}},
    };
    for (const Case& c : cases) {
        HT_Vertex_Set_Data* set = new HT_Vertex_Set_Data();
        set->points.resize(4);
        set->set_natural_connectivity(c.kind);
        EXPECT_EQ(set->connectivity, c.expected) << c.kind;
        if (c.kind == HT_MARKERSTRIP_CONNECTIVITY) {
            EXPECT_EQ(HT_Count_Strips(set->connectivity, 4), 4);
        }
        set->release();
    }
}

TEST(Connectivity, StripCountRejectsOpenListsAndIndicesOutOfRange) {
    EXPECT_EQ(HT_Count_Strips({0, 1, ~2, 3, ~4}, 5), 2);
    EXPECT_EQ(HT_Count_Strips({0, 1, 2}, 5), -1);
    EXPECT_EQ(HT_Count_Strips({0, ~5}, 5), -1);
}

TEST(Colours, ValidationFillsOnlyMissingColours) {
    HT_Segment_Set_Data* set = new HT_Segment_Set_Data();
    set->points.resize(5);
    // Strips 0-1-2 and 3-4 over segments 0, 1 and 2.
    set->connectivity = {0, 1, 0, ~2, 1, 3, ~4, ~2};
    set->validate_vertex_rgba({1, 2, 3, 4});
    set->validate_segment_rgba({9, 9, 9, 9});
    EXPECT_EQ(set->vertex_colors.size(), 5u);
    ASSERT_EQ(set->segment_colors.size(), 3u);
    set->segment_colors[0].r = 7;
    set->validate_segment_rgba({0, 0, 0, 0});
    EXPECT_EQ(set->segment_colors[0].r, 7);
    set->release();
}

TEST(Contours, TriangulateFansEachContourAndStopsAtABadLength) {
    HT_Contour_Set_Data* set = new HT_Contour_Set_Data();
    set->points.resize(7);
    set->contour_lengths = {4, 3};
    EXPECT_EQ(set->triangulate(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    set->contour_lengths = {4, 9};
    EXPECT_EQ(set->triangulate().size(), 6u);
    set->release();
}

TEST(Matrices, TransformAndAdjointOfAScale) {
    HT_Matrix* m = HT_Matrix::allocate();
    m->elements[0][0] = 2.0f;
    m->elements[3][1] = 5.0f;  // translation in y
    const HT_Point p = m->transform({1, 1, 1});
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    m->validate_adjoint();
    EXPECT_FLOAT_EQ(m->adjoint[0][0], 1.0f);
    EXPECT_FLOAT_EQ(m->adjoint[1][1], 2.0f);
    m->release();

    HT_Vector v = {3, 0, 4};
    EXPECT_FLOAT_EQ(v.normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Cameras, DollyMovesPositionAndTargetTogether) {
    HT_Camera* camera = HT_Camera::allocate();
    HT_Camera_Double_Data* d = camera->convert_to_double();
    const uint32_t id = d->id();
    d->dolly(0, 0, 1);
    EXPECT_DOUBLE_EQ(d->position[2], -4.0);
    EXPECT_DOUBLE_EQ(d->target[2], 1.0);
    EXPECT_NE(d->id(), id);
    d->release();
    camera->release();
}

}  // namespace

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 At(const HT_Shell_Data& s, int32_t i) {
    const HT_Point& p = s.points[static_cast<size_t>(i)];
    return {p.x, p.y, p.z};
}

// (b - a) x (c - b): twice the area, along the side the triangle faces.
Vec3 Normal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 u = {b.x - a.x, b.y - a.y, b.z - a.z}, w = {c.x - b.x, c.y - b.y, c.z - b.z};
    return {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
}

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

TEST(Shells, FacesAreCutIntoStripsThatDrawThemWithTheirPointsWinding) {
    HT_Shell_Data* shell = new HT_Shell_Data();
    shell->points = {// 0-3: a 4 x 4 square facing +z, with the hole 4-7 of 2 x 2
                     {0, 0, 0},
                     {4, 0, 0},
                     {4, 4, 0},
                     {0, 4, 0},
                     {1, 1, 0},
                     {3, 1, 0},
                     {3, 3, 0},
                     {1, 3, 0},
                     // 8-12: a pentagon of area 9 given clockwise seen from +z
                     {10, 0, 0},
                     {10, 3, 0},
                     {12, 4, 0},
                     {13, 3, 0},
                     {13, 0, 0},
                     // 13-16: a concave quad of area 4 in the plane x = 20 facing +x
                     {20, 0, 0},
                     {20, 4, 0},
                     {20, 1, 1},
                     {20, 0, 4}};
    shell->face_list = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7, 5, 8, 9, 10, 11, 12, 3, 0, 1, 99, 4, 13, 14, 15, 16};
    ASSERT_EQ(shell->face_count(), 4);
    shell->set_natural_connectivity();

    struct Face {
        Vec3 facing;  // the side the face's points wind towards
        double area;
    };
    const Face faces[] = {{{0, 0, 1}, 12}, {{0, 0, -1}, 10.5}, {{0, 0, 0}, 0}, {{1, 0, 0}, 4}};
    double area[4] = {};
    int32_t corner = 0;
    for (int32_t length : shell->strip_lengths) {
        ASSERT_GE(length, 3);
        for (int32_t i = 2; i < length; ++i) {
            const int32_t c = corner + i;
            const int32_t f = shell->corner_face_normals[static_cast<size_t>(c)];
            ASSERT_TRUE(f >= 0 && f < 4);
            // A strip's first two corners take the face of its first triangle.
            if (i == 2) {
                for (int32_t k : {corner, corner + 1}) EXPECT_EQ(shell->corner_face_normals[static_cast<size_t>(k)], f);
            }
            // As a GL strip draws it: every second triangle turned round.
            const int32_t a = corner + (i % 2 == 0 ? i - 2 : i - 1), b = corner + (i % 2 == 0 ? i - 1 : i - 2);
            auto point = [&](int32_t k) { return At(*shell, shell->corner_points[static_cast<size_t>(k)]); };
            const Vec3 n = Normal(point(a), point(b), point(c));
            EXPECT_GT(Dot(n, faces[f].facing), 0) << "face " << f << " corner " << c;
            area[f] += std::sqrt(Dot(n, n)) / 2;
        }
        corner += length;
    }
    EXPECT_EQ(corner, shell->corner_count());
    for (int32_t f = 0; f < 4; ++f) EXPECT_NEAR(area[f], faces[f].area, 1e-4) << "face " << f;
    for (const std::vector<int32_t>* list :
         {&shell->corner_vertex_colors, &shell->corner_vertex_normals, &shell->corner_parameters})
        EXPECT_EQ(*list, shell->corner_points);
    EXPECT_EQ(shell->corner_face_colors, shell->corner_face_normals);
    // The square with its hole takes more than one strip, and some strip
    // runs past a single triangle.
    EXPECT_GT(shell->strip_lengths.size(), 3u);
    EXPECT_GT(*std::max_element(shell->strip_lengths.begin(), shell->strip_lengths.end()), 3);

    // Made once: a second call keeps what is there.
    const std::vector<int32_t> lengths = shell->strip_lengths;
    shell->set_natural_connectivity();
    EXPECT_EQ(shell->strip_lengths, lengths);
    shell->release();
}

// Faces that share edges run on in one strip, each corner naming the face
// of the triangle it completes: four triangles of a 2 x 1 grid of squares
// make one strip of six corners, every triangle facing +z as a GL strip
// draws it.
TEST(Shells, StripsRunAcrossFacesThatShareAnEdge) {
    HT_Shell_Data* shell = new HT_Shell_Data();
    shell->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    shell->face_list = {3, 0, 4, 3, 3, 0, 1, 4, 3, 1, 5, 4, 3, 1, 2, 5};
    shell->set_natural_connectivity();
    ASSERT_EQ(shell->strip_lengths, std::vector<int32_t>{6});
    std::vector<int32_t> faces;
    for (int32_t c = 2; c < 6; ++c) {
        const int32_t a = c % 2 == 0 ? c - 2 : c - 1, b = c % 2 == 0 ? c - 1 : c - 2;
        auto point = [&](int32_t k) { return At(*shell, shell->corner_points[static_cast<size_t>(k)]); };
        EXPECT_GT(Normal(point(a), point(b), point(c)).z, 0) << "corner " << c;
        faces.push_back(shell->corner_face_normals[static_cast<size_t>(c)]);
    }
    EXPECT_EQ(shell->corner_face_normals[0], faces[0]);
    EXPECT_EQ(shell->corner_face_normals[1], faces[0]);
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<int32_t>{0, 1, 2, 3}));
    shell->release();
}

TEST(Shells, FloatColoursComeFromThePackedOnesWhenMissing) {
    HT_Shell_Data* shell = new HT_Shell_Data();
    shell->points.resize(3);
    shell->face_list = {3, 0, 1, 2};
    shell->validate_vertex_rgba();
    shell->validate_face_rgba();
    EXPECT_TRUE(shell->vertex_rgba.empty());
    EXPECT_TRUE(shell->face_rgba.empty());
    shell->vertex_colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 51, 0}};
    shell->face_colors = {{0, 0, 255, 255}};
    shell->validate_vertex_rgba();
    shell->validate_face_rgba();
    EXPECT_EQ(shell->vertex_rgba, (std::vector<float>{0, 0, 1, 1, 0, 1, 0, 1, 0.2f, 0, 0, 0}));
    EXPECT_EQ(shell->face_rgba, (std::vector<float>{1, 0, 0, 1}));
    shell->release();
}
