/*
 * Plain arithmetic on arrays of 16 floats that the caller owns: each function writes straight into
 * out and keeps nothing between calls.
 */
#include "xgl_matrix.h"

void IdentityMatrix4(float* out) {
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void MultiplyMatrix4(const float* a, const float* b, float* out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
            out[4 * i + j] = sum;
        }
}

void InvertMatrix4(const float* m, float* out) {
    // Gives the result for determinant 0 and also the bottom row 0 0 0 1, which nothing below
    // writes.
    IdentityMatrix4(out);
    const float d = float(double(m[0]) * (double(m[5]) * m[10] - double(m[6]) * m[9]) -
                          double(m[1]) * (double(m[4]) * m[10] - double(m[6]) * m[8]) +
                          double(m[2]) * (double(m[4]) * m[9] - double(m[5]) * m[8]));
    if (d == 0.0f) return;
    out[0] = (m[5] * m[10] - m[6] * m[9]) / d;
    out[1] = (m[2] * m[9] - m[1] * m[10]) / d;
    out[2] = (m[1] * m[6] - m[2] * m[5]) / d;
    out[4] = (m[6] * m[8] - m[4] * m[10]) / d;
    out[5] = (m[0] * m[10] - m[2] * m[8]) / d;
    out[6] = (m[2] * m[4] - m[0] * m[6]) / d;
    out[8] = (m[4] * m[9] - m[5] * m[8]) / d;
    out[9] = (m[1] * m[8] - m[0] * m[9]) / d;
    out[10] = (m[0] * m[5] - m[1] * m[4]) / d;
    // Minus the inverted block times the translation, so the block must be complete first: scale 2
    // with m[3] = 6 gives out[0] = 0.5 and out[3] = -3.
    for (int r = 0; r < 3; ++r) out[4 * r + 3] = -(out[4 * r] * m[3] + out[4 * r + 1] * m[7] + out[4 * r + 2] * m[11]);
}

void TransformPoint4(const float* m, const float* in, float* out) {
    // in and out must not overlap, since out[0] is written before the later rows read in[0].
    for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * in[0] + m[4 * r + 1] * in[1] + m[4 * r + 2] * in[2] + m[4 * r + 3];
}
