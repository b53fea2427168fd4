/*
 * Turns stored user settings into segment counts for curved geometry: the settings are read first,
 * full counts are derived from the precision, then a coarse class from the design's diagonal, and
 * each object picks one of the two classes by its size.
 */
#include "dgn_settings.h"

#include <algorithm>

#include "user_settings.h"

DgnImportSettings ReadDgnImportSettings() {
    DgnImportSettings s;
    UserSettingsKey key(DgnSettingsKey);
    uint32_t value = 0;
    if (key.ReadDword("precision", &value)) s.precision = int32_t(value);
    value = 0;
    if (key.ReadDword("use progressive precision", &value)) s.useProgressive = value != 0;
    value = 0;
    if (key.ReadDword("progressive slices", &value)) s.slices = int32_t(value);
    value = 0;
    if (key.ReadDword("use primitives", &value)) s.usePrimitives = value != 0;
    return s;
}

DgnSegmentCounts DgnSegmentCounts::FromSettings(const DgnImportSettings& settings) {
    DgnSegmentCounts c;
    // Below 0 the count would fall under 5 (none or negative at -2);
    // far above, an arc would take millions of points.
    const int32_t precision = std::clamp(settings.precision, 0, 100);
    // The cast cuts the product toward zero: precision 100 gives 5 + 310 = 315 segments and 315 /
    // 6, cut to 52, minor ones.
    c.segments = 5 - int32_t(precision * -3.1);
    c.minorSegments = std::max(3, int32_t(c.segments * (1.0 / 6.0)));
    c.coarseSegments = c.segments;
    c.coarseMinor = c.minorSegments;
    c.useProgressive = settings.useProgressive;
    return c;
}

void DgnSegmentCounts::SetDiagonal(double diagonal, int32_t slices) {
    if (!useProgressive) return;
    // No slices, or fewer, cannot divide the counts: one class.
    const int32_t classes = std::max(1, slices);
    // A diagonal of 1000 puts the limit at 0.01. With 3 slices, 20 segments become 6, while 3
    // minor ones stay at the floor of 3.
    sizeBase = diagonal * 1e-5;
    coarseSegments = std::max(3, segments / classes);
    coarseMinor = std::max(3, minorSegments / classes);
}

void DgnSegmentCounts::ForSize(double size, int32_t* segmentsOut, int32_t* minorOut) const {
    const bool small = useProgressive && !(size >= sizeBase);
    *segmentsOut = small ? coarseSegments : segments;
    *minorOut = small ? coarseMinor : minorSegments;
}
