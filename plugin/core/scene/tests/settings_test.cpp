// The import precision settings a layer reads when it is created, the
// segment counts derived from them and the progressive levels.
#include <cstdint>

#include "layer.h"
#include "layer_list.h"
#include "settings_fixture.h"

namespace {

using TessellationSettings = SettingsTest;

// The layer reads its settings while AddLayer creates it, so with nothing stored each field shows
// its built-in default. Precision 5 gives the 20 segments that the coarser levels divide.
TEST_F(TessellationSettings, AbsentValuesGiveTheDefaults) {
    LayerList list;
    Layer* layer = list.AddLayer("defaults");
    EXPECT_EQ(layer->precision, 5);
    EXPECT_EQ(layer->segments, 20);
    EXPECT_EQ(layer->minorSegments, 3);
    EXPECT_EQ(layer->useProgressive, 1);
    EXPECT_EQ(layer->progressiveSlices, 3);
    EXPECT_EQ(layer->usePrimitives, 1);
    // Levels 2 and 3 of the progressive tables.
    EXPECT_EQ(layer->sliceSegments[0], 10);
    // Level 3 has 20 / 3 segments, rounded down to 6, as level 2 has 20 / 2 = 10.
    EXPECT_EQ(layer->sliceSegments[1], 6);
    EXPECT_EQ(layer->sliceMinorSegments[0], 3);
    EXPECT_EQ(layer->sliceMinorSegments[1], 3);
}

TEST(SegmentCounts, FollowThePrecision) {
    // The values fit 5 + 3.1 * p cut to a whole number: precision 9 gives 32.9, so 32, and
    // precision 10 gives 36. The minor counts below fit a sixth of these, rounded down but never
    // under 3: 17 / 6 would be 2 and becomes 3, while 36 / 6 stays 6.
    const int32_t segments[11] = {5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 36};
    const int32_t minor[11] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 5, 6};
    for (int32_t p = 0; p <= 10; ++p) {
        EXPECT_EQ(SegmentsForPrecision(p), segments[p]) << "precision " << p;
        EXPECT_EQ(MinorSegmentsFor(segments[p]), minor[p]) << "precision " << p;
    }
}

TEST_F(TessellationSettings, StoredValuesAreReadAndClamped) {
    // Inputs are unsigned as stored, and the expectations are what the layer makes of them. The -4
    // has to be read back as signed to end at 0, since as an unsigned number it would be clamped
    // to the upper limit of 100. Slices stay within 1 to 9, and any nonzero switch becomes 1.
    struct {
        uint32_t precision, progressive, slices, primitives;
        int32_t expectPrecision, expectSegments, expectSlices;
        uint8_t expectProgressive, expectPrimitives;
    } cases[] = {
        {9, 0, 2, 0, 9, 32, 2, 0, 0},
        {uint32_t(-4), 7, 0, 2, 0, 5, 1, 1, 1},  // negative precision, slices below 1
        {1000000, 1, 50, 1, 100, 315, 9, 1, 1},  // far too fine, too many slices
    };
    for (const auto& c : cases) {
        // All four values must be stored before AddLayer, which is when the layer reads them.
        Set(PrecisionValue, c.precision);
        Set(UseProgressiveValue, c.progressive);
        Set(ProgressiveSlicesValue, c.slices);
        Set(UsePrimitivesValue, c.primitives);
        LayerList list;
        Layer* layer = list.AddLayer("read");
        EXPECT_EQ(layer->precision, c.expectPrecision);
        EXPECT_EQ(layer->segments, c.expectSegments);
        EXPECT_EQ(layer->progressiveSlices, c.expectSlices);
        EXPECT_EQ(layer->useProgressive, c.expectProgressive);
        EXPECT_EQ(layer->usePrimitives, c.expectPrimitives);
    }
}

TEST_F(TessellationSettings, ValuesOfOtherSizesAreTakenUpToFourBytes) {
    UserSettingsKey key(CommonSettingsKey);
    // Both values differ from the defaults, 5 and 3, so the result shows which one was read. The
    // long one would give 9 if only its first bytes were taken.
    const uint8_t shortValue[2] = {7, 0};
    const uint8_t longValue[8] = {9, 0, 0, 0, 0, 0, 0, 0};
    key.WriteBinary(PrecisionValue, shortValue, sizeof(shortValue));
    key.WriteBinary(ProgressiveSlicesValue, longValue, sizeof(longValue));
    LayerList list;
    Layer* layer = list.AddLayer("binary");
    EXPECT_EQ(layer->precision, 7);
    EXPECT_EQ(layer->progressiveSlices, 3);  // too long to read: default
}

TEST_F(TessellationSettings, ProgressiveLevelsEngageWithTheSceneSize) {
    Set(ProgressiveSlicesValue, 1);
    LayerList list;
    Layer* single = list.AddLayer("one level");
    int32_t n = 0, minor = 0;
    // A size of 0.0 is not below a threshold of 0, so the full count is used.
    single->ChooseSegments(0.0, &n, &minor);
    EXPECT_EQ(n, 20);  // every threshold is 0 until the scene has bounds

    Set(ProgressiveSlicesValue, 4);
    Layer* layer = list.AddLayer("four levels");
    const float bounds[6] = {0, 30000, 0, 40000, 0, 0};  // diagonal 50000
    for (int i = 0; i < 6; ++i) list.bounds[i] = bounds[i];
    // The layer was created while the list had no bounds, so its thresholds have to be computed
    // again once the bounds are set.
    layer->UpdateSliceTable();
    EXPECT_DOUBLE_EQ(layer->sliceThresholds[0], 0.5);
    EXPECT_DOUBLE_EQ(layer->sliceThresholds[3], 1.5);
    layer->ChooseSegments(0.4, &n, &minor);
    EXPECT_EQ(n, 5);  // the coarsest level: 20 / 4
    EXPECT_EQ(minor, 3);
    // A size equal to the first threshold no longer counts as below it and gets the full 20
    // segments.
    layer->ChooseSegments(0.5, &n, &minor);
    EXPECT_EQ(n, 20);

    // The bounds and the four slices are still in place, so a size of 0.0 would choose the
    // coarsest level if the switch were ignored.
    Set(UseProgressiveValue, 0);
    Layer* plain = list.AddLayer("not progressive");
    plain->UpdateSliceTable();
    plain->ChooseSegments(0.0, &n, &minor);
    EXPECT_EQ(n, 20);
}

}  // namespace
