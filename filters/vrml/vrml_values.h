// The plain values that the multiple-value VRML fields hold side by side:
// points, colours and rotations as numbers only, without a field's
// binding or virtual table.
#pragma once

struct VrmlVec2 {
    double x = 0, y = 0;
};

struct VrmlVec3 {
    double x = 0, y = 0, z = 0;
};

struct VrmlRgb {
    double r = 0, g = 0, b = 0;  // as written, not clamped
};

struct VrmlAxisAngle {
    VrmlVec3 axis;
    double angle = 0;  // radians
};
