// Geometry records: natural connectivity, colour validation, contour
// triangulation, vectors and matrices.
#include <gtest/gtest.h>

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
