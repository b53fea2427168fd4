// Small setters for the default values that the node constructors give
// their fields.
#pragma once

#include <memory>

#include "vrml_multiple_fields.h"

inline void SetVec3(SFVec3f& f, double x, double y, double z) { f.value.x = x, f.value.y = y, f.value.z = z; }
inline void SetVec2(SFVec2f& f, double x, double y) { f.value.x = x, f.value.y = y; }
inline void SetColor(SFColor& f, double r, double g, double b) { f.r = r, f.g = g, f.b = b; }
inline void SetRotation(SFRotation& f, double x, double y, double z, double angle) {
    SetVec3(f.axis, x, y, z);
    f.angle.value = angle;
}

inline void AppendFloat(MFFloat& list, double v) {
    auto e = std::make_unique<SFFloat>();
    e->value = v;
    list.items.push_back(std::move(e));
}
inline void AppendColor(MFColor& list, double r, double g, double b) {
    auto e = std::make_unique<SFColor>();
    SetColor(*e, r, g, b);
    list.items.push_back(std::move(e));
}
inline void AppendVec2(MFVec2f& list, double x, double y) {
    auto e = std::make_unique<SFVec2f>();
    SetVec2(*e, x, y);
    list.items.push_back(std::move(e));
}
inline void AppendVec3(MFVec3f& list, double x, double y, double z) {
    auto e = std::make_unique<SFVec3f>();
    SetVec3(*e, x, y, z);
    list.items.push_back(std::move(e));
}
inline void AppendRotation(MFRotation& list, double x, double y, double z, double angle) {
    auto e = std::make_unique<SFRotation>();
    SetRotation(*e, x, y, z, angle);
    list.items.push_back(std::move(e));
}
inline void AppendString(MFString& list, const char* s) {
    auto e = std::make_unique<SFString>();
    e->value = s;
    list.items.push_back(std::move(e));
}
