/*
 * Implements the matrix and the single- and double-precision cameras. A camera stores its
 * position, target and up vector; dolly and view_matrix work out the axes afresh from these, so
 * editing a field cannot leave stale axes behind. The obliquity setters and dolly call renew_id
 * last, once the fields are written.
 */
#include "ht_camera.h"

#include <cmath>

HT_Matrix* HT_Matrix::allocate() {
    HT_Matrix* m = new HT_Matrix();
    if (!m) return nullptr;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) m->elements[r][c] = r == c ? 1.0f : 0.0f;
    m->adjoint_valid = false;
    return m;
}

HT_Counted* HT_Matrix::copy() const { return new HT_Matrix(*this); }

// The last row holds the translation and the last column feeds w. A point whose w is zero comes
// back undivided.
HT_Point HT_Matrix::transform(const HT_Point& p) const {
    const float* e = &elements[0][0];
    const float w = p.x * e[3] + p.y * e[7] + p.z * e[11] + e[15];
    const float scale = w != 0.0f ? 1.0f / w : 1.0f;
    return {(p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12]) * scale,
            (p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13]) * scale,
            (p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]) * scale};
}

// The adjoint is not divided by the determinant, so a singular matrix works too. Code that changes
// elements after this has run must call invalidate, or the old adjoint is kept.
void HT_Matrix::validate_adjoint() {
    if (adjoint_valid) return;
    const auto& m = elements;
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            // Cofactor of (c, r): the adjoint is the transposed cofactor matrix.
            const int32_t r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            // The cyclic indices give each cofactor its sign without a separate factor: r = 0, c =
            // 1 yields m[2][1] * m[0][2] - m[2][2] * m[0][1].
            adjoint[r][c] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
        }
    }
    adjoint_valid = true;
}

HT_Counted* HT_Camera_Double_Data::copy() const { return new HT_Camera_Double_Data(*this); }

void HT_Camera_Double_Data::set_obliquity(double x_degrees, double y_degrees) {
    oblique_x = x_degrees;
    oblique_y = y_degrees;
    renew_id();
}

void HT_Camera_Double_Data::dolly(double right, double up_amount, double forward) {
    double f[3] = {target[0] - position[0], target[1] - position[1], target[2] - position[2]};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    if (fl > 0)
        for (double& v : f) v /= fl;
    // right = up x forward, as the single-precision camera's axes.
    double r[3] = {up[1] * f[2] - up[2] * f[1], up[2] * f[0] - up[0] * f[2], up[0] * f[1] - up[1] * f[0]};
    const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    if (rl > 0)
        for (double& v : r) v /= rl;
    // Position and target take the same move, so the viewing direction and distance stay as they
    // were.
    for (int32_t i = 0; i < 3; ++i) {
        const double move = r[i] * right + up[i] * up_amount + f[i] * forward;
        position[i] += move;
        target[i] += move;
    }
    renew_id();
}

HT_Camera* HT_Camera::allocate() { return new HT_Camera(); }

namespace {

void Normalize3(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0)
        for (int32_t i = 0; i < 3; ++i) v[i] /= length;
}

void Cross3(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The camera's axes: forward towards the target, right = up x forward, and
// the true up = forward x right.
void CameraAxes(const HT_Camera& c, float right[3], float true_up[3], float forward[3]) {
    for (int32_t i = 0; i < 3; ++i) forward[i] = c.target[i] - c.position[i];
    Normalize3(forward);
    // The default camera has forward (0, 0, 1) and up (0, 1, 0), giving right (1, 0, 0). An up
    // parallel to forward leaves right, and so the true up, zero.
    Cross3(c.up, forward, right);
    Normalize3(right);
    Cross3(forward, right, true_up);
}

}  // namespace

float HT_Camera::distance() const {
    float s = 0;
    for (int32_t i = 0; i < 3; ++i) s += (target[i] - position[i]) * (target[i] - position[i]);
    return std::sqrt(s);
}

void HT_Camera::set_obliquity(float x_degrees, float y_degrees) {
    oblique_x = x_degrees;
    oblique_y = y_degrees;
    renew_id();
}

void HT_Camera::dolly(float right, float up_amount, float forward) {
    float r[3], u[3], f[3];
    CameraAxes(*this, r, u, f);
    for (int32_t i = 0; i < 3; ++i) {
        const float move = r[i] * right + u[i] * up_amount + f[i] * forward;
        position[i] += move;
        target[i] += move;
    }
    renew_id();
}

void HT_Camera::view_matrix(float out[4][4]) const {
    float axes[3][3];
    CameraAxes(*this, axes[0], axes[1], axes[2]);
    for (int32_t col = 0; col < 3; ++col) {
        float t = 0;
        for (int32_t i = 0; i < 3; ++i) {
            out[i][col] = axes[col][i];
            t += target[i] * axes[col][i];
        }
        // Puts the target at the origin, so depth counts from its plane: the default eye at z = -5
        // stays at -5, and HT_Device_Mapping adds the distance to get 0 there.
        out[3][col] = -t;
        out[col][3] = 0;
    }
    out[3][3] = 1;
    const double kRadians = 3.14159265358979323846 / 180.0;
    const float shear_x = static_cast<float>(std::tan(oblique_x * kRadians));
    const float shear_y = static_cast<float>(std::tan(oblique_y * kRadians));
    // Row 3 is sheared too, so the shift follows depth from the target: at 45 degrees a point at
    // depth 2 moves 2 across, while the target stays put.
    for (int32_t row = 0; row < 4; ++row) {
        out[row][0] += shear_x * out[row][2];
        out[row][1] += shear_y * out[row][2];
    }
}

HT_Counted* HT_Camera::copy() const { return new HT_Camera(*this); }

// The double camera has no fields for stretch, near_factor and depth_factor, so these are not
// carried over.
HT_Camera_Double_Data* HT_Camera::convert_to_double() const {
    HT_Camera_Double_Data* d = new HT_Camera_Double_Data();
    if (!d) return nullptr;
    for (int32_t i = 0; i < 3; ++i) {
        d->position[i] = position[i];
        d->target[i] = target[i];
        d->up[i] = up[i];
    }
    d->field_width = field_width;
    d->field_height = field_height;
    d->oblique_x = oblique_x;
    d->oblique_y = oblique_y;
    d->perspective = perspective;
    return d;
}
