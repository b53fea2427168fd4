// The connectivity of triangle strips: the natural list made on data the
// driver may change without touching what other holders see, the check
// that a list holds together before anything walks it, and the point
// conversions of the double-precision paths.
#include <gtest/gtest.h>

#include <vector>

#include "heidi_global.h"
#include "point_conversions.h"
#include "tristrip_connectivity.h"

namespace {

HT_Tristrip_Data* FourPoints() {
    HT_Tristrip_Data* d = new HT_Tristrip_Data();
    d->points = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    return d;
}

// One strip of all four points: two faces.
const std::vector<int32_t> kNatural = {0, 1, 2, 0, ~3, ~1};

TEST(TristripConnectivity, DataHeldOnceIsChangedInPlaceUnderANewId) {
    HT_Tristrip strip = {FourPoints()};
    HT_Tristrip_Data* before = strip.data;
    const uint32_t counter = HEIDI.new_id();
    ASSERT_TRUE(MakeNaturalConnectivity(&strip));
    EXPECT_EQ(strip.data, before);
    EXPECT_EQ(strip.data->id(), counter + 1);
    EXPECT_EQ(strip.data->connectivity, kNatural);
    EXPECT_TRUE(strip.data->natural);
    strip.data->release();
}

TEST(TristripConnectivity, SharedDataIsCopiedAndLeftWholeToItsOtherHolder) {
    HT_Tristrip_Data* shared = FourPoints();
    shared->retain();
    struct Probe : HT_Cached_Data {};
    Probe* cached = new Probe();
    shared->set_cached_data(cached);
    const uint32_t shared_id = shared->id();
    const int32_t live = HT_Object::live_count();

    HT_Tristrip strip = {shared};
    ASSERT_TRUE(MakeNaturalConnectivity(&strip));
    ASSERT_NE(strip.data, shared);
    // The handle holds the copy's one reference; the other holder keeps
    // its data, its id, its cache and no list.
    EXPECT_EQ(strip.data->reference_count(), 1);
    EXPECT_EQ(shared->reference_count(), 1);
    EXPECT_EQ(shared->id(), shared_id);
    EXPECT_EQ(shared->cached_data(), cached);
    EXPECT_TRUE(shared->connectivity.empty());
    EXPECT_EQ(strip.data->connectivity, kNatural);
    EXPECT_EQ(strip.data->points.size(), shared->points.size());
    EXPECT_EQ(HT_Object::live_count(), live + 1);
    strip.data->release();
    shared->release();
    EXPECT_EQ(HT_Object::live_count(), live - 1);
}

TEST(TristripConnectivity, AListIsWalkedOnlyWhenItHoldsTogether) {
    struct Case {
        const char* what;
        std::vector<int32_t> list;
        int32_t faces;
    };
    const Case cases[] = {
        {"one triangle", {0, 1, ~2, ~0}, 1},
        {"the natural strip", kNatural, 2},
        {"two strips, faces named out of order", {0, 1, ~2, 4, 1, 2, ~3, ~0}, 5},
        {"entries after the end are not read", {0, 1, ~2, ~0, 99, 99}, 1},
        {"a vertex past the points", {0, 1, 4, 0, ~3, ~1}, -1},
        {"a last vertex past the points", {0, 1, 2, 0, ~4, ~1}, -1},
        {"a negative opening vertex", {-1, 1, ~2, ~0}, -1},
        {"a negative face inside a strip", {0, 1, 2, ~0, ~3, ~1}, -1},
        {"no complemented final face", {0, 1, ~2, 0}, -1},
        {"broken off after a vertex", {0, 1, 2}, -1},
        {"broken off after the opening pair", {0, 1}, -1},
        {"empty", {}, -1},
        {"a face at the top of the range", {0, 1, ~2, ~INT32_MAX}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(TristripFaceCount(c.list, 4), c.faces) << c.what;
}

TEST(PointConversions, DifferencesStayInDoublePrecisionBeforeNarrowing) {
    struct Case {
        double a[3], b[3], difference[3];
    };
    const Case cases[] = {
        {{1, 2, 3}, {0.5, 0.5, 0.5}, {0.5, 1.5, 2.5}},
        // Far from the origin, where a float would lose the half.
        {{1e8 + 0.5, -1e8, 0}, {1e8, -1e8 - 0.25, 3}, {0.5, 0.25, -3}},
    };
    for (const Case& c : cases) {
        double d[3];
        float f[3];
        EXPECT_EQ(PointDifference_D(c.a, d, c.b), d);
        EXPECT_EQ(PointToSingle(f, d), f);
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(d[k], c.difference[k]);
            EXPECT_EQ(f[k], static_cast<float>(c.difference[k]));
        }
    }
}

}  // namespace
