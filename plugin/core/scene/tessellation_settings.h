// Where the import precision settings live: values under the current
// user's "Software\HastrelTechnologies\Common". Layers read them when they
// are created; the import filters read the same values.
#pragma once

#include <cstdint>

constexpr const char* CommonSettingsKey = "Software\\HastrelTechnologies\\Common";
constexpr const char* PrecisionValue = "precision";
constexpr const char* UseProgressiveValue = "use progressive precision";
constexpr const char* ProgressiveSlicesValue = "progressive slices";
constexpr const char* UsePrimitivesValue = "use primitives";

constexpr int32_t DefaultPrecision = 5;
constexpr uint32_t DefaultUseProgressive = 1;
constexpr int32_t DefaultProgressiveSlices = 3;
constexpr uint32_t DefaultUsePrimitives = 1;

// Segments of a full circle for a precision: 5 - trunc(precision * -3.1).
int32_t SegmentsForPrecision(int32_t precision);
// Fewest segments of a curved piece: max(3, trunc(segments / 6)).
int32_t MinorSegmentsFor(int32_t segments);
