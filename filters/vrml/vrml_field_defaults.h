// Small setters for the default values that the node constructors give
// their fields.
#pragma once

#include <memory>

#include "vrml_multiple_fields.h"

// The setters overwrite a single value, whereas the Append functions below add to what the list
// already holds; calling one twice leaves two entries.
inline void SetVec3(SFVec3f& f, double x, double y, double z) { f.value.x = x, f.value.y = y, f.value.z = z; }
inline void SetVec2(SFVec2f& f, double x, double y) { f.value.x = x, f.value.y = y; }
inline void SetColor(SFColor& f, double r, double g, double b) { f.r = r, f.g = g, f.b = b; }
// The axis is stored as given, without being normalised, and the angle is in radians.
inline void SetRotation(SFRotation& f, double x, double y, double z, double angle) {
    SetVec3(f.axis, x, y, z);
    f.angle.value = angle;
}

inline void AppendFloat(MFFloat& list, double v) { list.items.push_back(v); }
inline void AppendColor(MFColor& list, double r, double g, double b) { list.items.push_back({r, g, b}); }
inline void AppendVec2(MFVec2f& list, double x, double y) { list.items.push_back({x, y}); }
inline void AppendVec3(MFVec3f& list, double x, double y, double z) { list.items.push_back({x, y, z}); }
inline void AppendRotation(MFRotation& list, double x, double y, double z, double angle) {
    list.items.push_back({{x, y, z}, angle});
}
inline void AppendString(MFString& list, const char* s) {
    // A string list owns its elements through pointers, so each needs its own SFString; the number
    // lists above store plain values.
    auto e = std::make_unique<SFString>();
    e->value = s;
    list.items.push_back(std::move(e));
}
