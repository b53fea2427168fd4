// The import settings of the design-file filter, read from the current
// user's settings, and the segment counts of curved geometry made from
// them. A value that is missing or cannot be read takes its default.
#pragma once

#include <cstdint>

constexpr const char* DgnSettingsKey = "Software\\HastrelTechnologies\\Common";

struct DgnImportSettings {
    int32_t precision = 5;
    bool useProgressive = true;
    int32_t slices = 3;
    bool usePrimitives = true;
};

// Opens the key (creating it when missing) and reads the four values.
DgnImportSettings ReadDgnImportSettings();

struct DgnSegmentCounts {
    int32_t segments = 20, minorSegments = 3;
    int32_t coarseSegments = 20, coarseMinor = 3;
    double sizeBase = 0;  // sizes below it take the coarse counts
    bool useProgressive = true;

    // The full counts from the precision: 5 segments at precision 0, 20 at
    // 5, 36 at 10. The precision is held to 0..100, so that the counts stay
    // at 5 or more and within reason.
    static DgnSegmentCounts FromSettings(const DgnImportSettings& settings);
    // The coarse class from the design's diagonal.
    void SetDiagonal(double diagonal, int32_t slices);
    // (segments, minor) for an object of the given size (twice its larger
    // radius); a size that is not a number counts as small.
    void ForSize(double size, int32_t* segmentsOut, int32_t* minorOut) const;
};
