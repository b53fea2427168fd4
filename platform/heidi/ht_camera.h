// Cameras and matrices of the framework.
#pragma once

#include <cstdint>

#include "heidi_api.h"
#include "ht_geometry.h"
#include "ht_object.h"

// A 4 x 4 matrix, row-major, points as row vectors (p' = p M).
class HT_API HT_Matrix : public HT_Counted {
public:
    static HT_Matrix* allocate();  // the identity, one reference
    HT_Counted* copy() const override;

    float elements[4][4];
    float adjoint[3][3];  // of the upper 3 x 3, for normals
    bool adjoint_valid = false;

    HT_Point transform(const HT_Point& point) const;
    // Computes the adjoint when it is not valid.
    void validate_adjoint();
    void invalidate() { adjoint_valid = false; }
};

class HT_API HT_Camera_Double_Data : public HT_Counted {
public:
    HT_Counted* copy() const override;

    double position[3] = {0, 0, -5};
    double target[3] = {0, 0, 0};
    double up[3] = {0, 1, 0};
    double field_width = 2, field_height = 2;
    double oblique_x = 0, oblique_y = 0;
    bool perspective = false;

    void set_obliquity(double x_degrees, double y_degrees);
    // Moves position and target together along the camera's own axes.
    void dolly(double right, double up_amount, double forward);
};

// A camera: where it stands, what it looks at, the field it shows at the
// target's distance, and how it projects. Obliquity shears the view: a
// point at depth z from the target's plane moves by z tan(angle) across.
class HT_API HT_Camera : public HT_Counted {
public:
    static HT_Camera* allocate();  // a default camera, one reference
    HT_Counted* copy() const override;

    float position[3] = {0, 0, -5};
    float target[3] = {0, 0, 0};
    float up[3] = {0, 1, 0};
    float field_width = 2, field_height = 2;
    bool perspective = false;
    bool stretch = false;                // the field stretches to the viewport's shape
    float near_factor = 0.01f;           // near plane at this fraction of the distance
    float depth_factor = 10.0f;          // parallel: depth range +-factor x distance
    float oblique_x = 0, oblique_y = 0;  // degrees

    // Distance from position to target.
    float distance() const;
    void set_obliquity(float x_degrees, float y_degrees);
    // Moves position and target together along the camera's own axes.
    void dolly(float right, float up_amount, float forward);
    // The view matrix: world points to the camera's frame centred on the
    // target, x right, y up, z away from the eye, with the obliquity shear.
    void view_matrix(float out[4][4]) const;

    // A new double-precision camera of the same view (one reference).
    HT_Camera_Double_Data* convert_to_double() const;
};
