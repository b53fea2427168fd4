// The tessellation settings of a layer and the segment counts they give.
#include "tessellation_settings.h"

#include "bounding_box.h"
#include "layer.h"
#include "layer_list.h"
#include "user_settings.h"

namespace {

// Precisions past this would ask for thousands of segments per circle.
constexpr int32_t MaxPrecision = 100;

int32_t AtLeastThree(int32_t n) { return n < 3 ? 3 : n; }

}  // namespace

int32_t SegmentsForPrecision(int32_t precision) { return AtLeastThree(5 - int32_t(double(precision) * -3.1)); }

int32_t MinorSegmentsFor(int32_t segments) { return AtLeastThree(int32_t(double(segments) * 0.16666666666666666)); }

void Layer::LoadSettings() {
    uint32_t readPrecision = uint32_t(DefaultPrecision);
    uint32_t readProgressive = DefaultUseProgressive;
    uint32_t readSlices = uint32_t(DefaultProgressiveSlices);
    uint32_t readPrimitives = DefaultUsePrimitives;
    {
        // A value that is missing or cannot be read keeps its default.
        UserSettingsKey key(CommonSettingsKey);
        key.ReadDword(PrecisionValue, &readPrecision);
        key.ReadDword(UseProgressiveValue, &readProgressive);
        key.ReadDword(ProgressiveSlicesValue, &readSlices);
        key.ReadDword(UsePrimitivesValue, &readPrimitives);
    }
    precision = int32_t(readPrecision);
    if (precision < 0) precision = 0;
    if (precision > MaxPrecision) precision = MaxPrecision;
    useProgressive = readProgressive != 0;
    progressiveSlices = int32_t(readSlices);
    if (progressiveSlices < 1) progressiveSlices = 1;
    if (progressiveSlices > MaxProgressiveSlices) progressiveSlices = MaxProgressiveSlices;
    usePrimitives = readPrimitives != 0;
    segments = SegmentsForPrecision(precision);
    minorSegments = MinorSegmentsFor(segments);
    UpdateSliceTable();
}

int32_t& Layer::LevelSegments(int level) { return level == 1 ? segments : sliceSegments[level - 2]; }

int32_t& Layer::LevelMinorSegments(int level) { return level == 1 ? minorSegments : sliceMinorSegments[level - 2]; }

void Layer::UpdateSliceTable() {
    if (!useProgressive) return;
    // The thresholds scale with the scene: the owner's bounds once it has
    // any. A layer being created has none, so every threshold is 0 and
    // every primitive gets the full counts.
    double unit = 0.0;
    if (owner && !BoundingBox::IsEmpty(owner->bounds)) unit = 0.00001 * BoundingBox::Diagonal(owner->bounds);
    int s = progressiveSlices;
    sliceThresholds[0] = unit;
    for (int k = 2; k <= s; ++k) {
        sliceThresholds[k - 1] = (k - 1) * unit;
        LevelSegments(k) = AtLeastThree(segments / k);
        LevelMinorSegments(k) = AtLeastThree(minorSegments / k);
    }
    // Level s once more: with a single level this raises the full counts
    // themselves to at least 3.
    LevelSegments(s) = AtLeastThree(segments / s);
    LevelMinorSegments(s) = AtLeastThree(minorSegments / s);
}

void Layer::ChooseSegments(double size, int32_t* segmentCount, int32_t* minorCount) const {
    int s = progressiveSlices;
    if (useProgressive && size < sliceThresholds[0]) {
        *segmentCount = s == 1 ? segments : sliceSegments[s - 2];
        *minorCount = s == 1 ? minorSegments : sliceMinorSegments[s - 2];
        return;
    }
    *segmentCount = segments;
    *minorCount = minorSegments;
}
