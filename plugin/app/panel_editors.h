// The values typed into the panel's in-place editors: integers and floats
// applied within their ranges, dates and times that must parse, labels cut
// to their length.
#pragma once

#include <cstdint>

constexpr int32_t ValueTextLimit = 254;  // characters read from a value editor
constexpr int32_t LabelTextLimit = 39;   // characters kept of a label

// Leading decimal digits (none: 0); a number other than *value is stored
// within [min, max]. 1 when *value changed.
int32_t ApplyIntegerText(const char* text, int32_t* value, int32_t min, int32_t max);
// A decimal number other than *value is stored, at or below min as min and
// at or above max as max. 1 when *value changed.
int32_t ApplyFloatText(const char* text, float* value, float min, float max);
// The texts an editor accepts: not empty; dates and times that parse.
bool AcceptAnyText(const char* text);
bool AcceptDateText(const char* text);
bool AcceptTimeText(const char* text);
// Parsed date or time stored whole when any part differs. 1 when changed.
int32_t ApplyDateText(const char* text, int32_t* day, int32_t* month, int32_t* year);
int32_t ApplyTimeText(const char* text, int32_t* hour, int32_t* minute);
