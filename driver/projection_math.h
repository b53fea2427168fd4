// The matrices of a 3D projection, computed from the camera and the window
// without GL, so that their rules run under the sanitizers: the projection
// (perspective with an infinite far plane, or parallel), fitted to the
// viewport's shape, the modelview made from the framework's view matrix,
// and the front face the handedness and modelling matrix call for.
//
// Matrices are 16 floats, column-major as glLoadMatrixf takes them; the
// framework's row-major matrices of row vectors have the same layout.
#pragma once

#include <cstdint>

struct ProjectionInput {
    bool perspective = true;
    bool stretch = false;  // the field stretches to the viewport
    float near_factor = 0.01f;
    float field_width = 1, field_height = 1;
    float depth_factor = 1;
    float distance = 1;                  // eye to target
    int32_t viewport[4] = {0, 0, 0, 0};  // x0, x1, y0, y1 in window pixels
    int32_t window_width = 0, window_height = 0;
    int32_t handedness = 0;  // 1: the mirrored convention
};

struct ProjectionResult {
    float matrix[16];
    int32_t viewport[4];  // x, y, width, height for glViewport
};

ProjectionResult ComputeProjection(const ProjectionInput& in);

// The device's modelview: the view matrix with its z row negated and, for
// a perspective camera, the eye distance taken off its z translation.
void ComputeModelview(const float view[16], bool perspective, float distance, float out[16]);

// a x b as GL composes matrices (b applied first).
void MultiplyMatrices(const float a[16], const float b[16], float out[16]);

bool IsIdentity(const float m[16]);

// The front face: with a modelling matrix, counter-clockwise when the
// determinant of the upper 3 x 3 of the loaded matrix (negated for the
// mirrored convention) is positive; without one, counter-clockwise exactly
// for the mirrored convention.
uint32_t FrontFaceFor(const float* loaded_with_modelling, int32_t handedness);

// A direction transformed as a normal by the adjoint of a matrix's upper
// 3 x 3 (adjoint[r][c] = cofactor of (c, r)).
void TransformByAdjoint(const float adjoint[3][3], const float v[3], float out[3]);
// A point transformed by the matrix (row vector times matrix, no divide).
void TransformPoint(const float m[4][4], const float p[3], float out[3]);
