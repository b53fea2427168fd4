/*
 * Computes projection and modelview matrices and small transforms from plain numbers, with no
 * state between calls. ComputeProjection first settles the GL viewport, then the aspect
 * correction, then the matrix, and last remaps that matrix if the viewport did not fit the window.
 */
#include "projection_math.h"

#include "gl_state_shadow.h"

ProjectionResult ComputeProjection(const ProjectionInput& in) {
    ProjectionResult r = {};
    const int32_t sx = in.viewport[1] - in.viewport[0];
    const int32_t sy = in.viewport[3] - in.viewport[2];
    // A viewport larger than the window keeps GL's viewport at the window
    // and maps the rectangle through the projection instead.
    const bool fits = sx <= in.window_width && sy <= in.window_height;
    if (fits) {
        r.viewport[0] = in.viewport[0];
        r.viewport[1] = in.viewport[2];
        r.viewport[2] = sx;
        r.viewport[3] = sy;
    } else {
        r.viewport[0] = 0;
        r.viewport[1] = 0;
        r.viewport[2] = in.window_width;
        r.viewport[3] = in.window_height;
    }

    // Shrinks one axis so that the whole field stays visible. A square field in a 200 x 100
    // viewport has aspects 1 and 0.5, so kx becomes 0.5 and ky stays 1. Zero sizes leave both at
    // 1.
    float kx = 1, ky = 1;
    if (!in.stretch && in.field_width != 0 && sx != 0 && sy != 0) {
        const float camera_aspect = in.field_height / in.field_width;
        const float viewport_aspect = static_cast<float>(sy) / static_cast<float>(sx);
        if (camera_aspect > viewport_aspect) {
            kx = viewport_aspect / camera_aspect;
        } else {
            ky = camera_aspect / viewport_aspect;
        }
    }
    // Mirroring x reverses the winding on screen, which FrontFaceFor answers by swapping the front
    // face.
    if (in.handedness == 1) kx = -kx;

    float* m = r.matrix;
    for (int32_t i = 0; i < 16; ++i) m[i] = 0;
    const float d = in.distance;
    if (in.perspective) {
        m[0] = 2 * d * kx / in.field_width;
        m[5] = 2 * d * ky / in.field_height;
        m[10] = -1;
        m[11] = -1;
        // At eye z = -near_factor * d, clip z is -near_factor * d and w is near_factor * d, so the
        // near plane lands on -1; z / w approaches 1 with distance.
        m[14] = -2 * in.near_factor * d;
    } else {
        m[0] = 2 * kx / in.field_width;
        m[5] = 2 * ky / in.field_height;
        // Depths from -depth_factor * d to +depth_factor * d fill GL's range of 1 to -1.
        m[10] = -1 / (in.depth_factor * d);
        m[15] = 1;
    }
    if (!fits && in.window_width > 0 && in.window_height > 0) {
        const float scale_x = static_cast<float>(sx) / static_cast<float>(in.window_width);
        const float scale_y = static_cast<float>(sy) / static_cast<float>(in.window_height);
        // A viewport from 0 to 2000 in a window 1000 wide gives scale 2 and offset 2000 / 1000 - 1
        // = 1, its centre being the window's right edge.
        const float offset_x =
            static_cast<float>(in.viewport[0] + in.viewport[1]) / static_cast<float>(in.window_width) - 1;
        const float offset_y =
            static_cast<float>(in.viewport[2] + in.viewport[3]) / static_cast<float>(in.window_height) - 1;
        m[0] *= scale_x;
        m[5] *= scale_y;
        // The offset must survive the divide by w, so it is multiplied by the w row: m[11] is -1
        // in perspective and m[15] is 1 in parallel, the other being 0.
        m[8] = m[11] * offset_x;
        m[9] = m[11] * offset_y;
        m[12] = m[15] * offset_x;
        m[13] = m[15] * offset_y;
    }
    return r;
}

void ComputeModelview(const float view[16], bool perspective, float distance, float out[16]) {
    for (int32_t i = 0; i < 16; ++i) out[i] = view[i];
    for (int32_t col = 0; col < 4; ++col) out[col * 4 + 2] = -out[col * 4 + 2];
    // Taken off after the z row is negated, so the distance itself keeps its sign.
    if (perspective) out[14] -= distance;
}

void MultiplyMatrices(const float a[16], const float b[16], float out[16]) {
    // A local result lets out be the same array as a or b.
    float result[16];
    for (int32_t col = 0; col < 4; ++col) {
        for (int32_t row = 0; row < 4; ++row) {
            float s = 0;
            for (int32_t k = 0; k < 4; ++k) s += a[k * 4 + row] * b[col * 4 + k];
            result[col * 4 + row] = s;
        }
    }
    for (int32_t i = 0; i < 16; ++i) out[i] = result[i];
}

bool IsIdentity(const float m[16]) {
    // Indices 0, 5, 10 and 15 are the diagonal; the comparison is exact, without tolerance.
    for (int32_t i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
}

uint32_t FrontFaceFor(const float* loaded, int32_t handedness) {
    if (!loaded) return handedness == 1 ? kGLCCW : kGLCW;
    const float* m = loaded;
    float det =
        m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
    if (handedness == 1) det = -det;
    // A determinant of 0 counts as clockwise.
    return det > 0 ? kGLCCW : kGLCW;
}

void TransformByAdjoint(const float adjoint[3][3], const float v[3], float out[3]) {
    // Row vectors: a normal goes through the transposed adjoint (the
    // cofactor matrix), which is the matrix itself for a rotation.
    for (int32_t c = 0; c < 3; ++c) out[c] = v[0] * adjoint[c][0] + v[1] * adjoint[c][1] + v[2] * adjoint[c][2];
}

void TransformPoint(const float m[4][4], const float p[3], float out[3]) {
    for (int32_t c = 0; c < 3; ++c) out[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
}
