// The 4 x 4 float matrices of the XGL scene, row-major: a point (x, y, z)
// maps to (m0 x + m1 y + m2 z + m3, m4 x + m5 y + m6 z + m7,
// m8 x + m9 y + m10 z + m11); the product a.b applies b first.
#pragma once

void IdentityMatrix4(float* out);
// out = a.b; out may not be a or b.
void MultiplyMatrix4(const float* a, const float* b, float* out);
// The inverse of an affine matrix; the identity when its 3 x 3 block has
// determinant 0.
void InvertMatrix4(const float* m, float* out);
// The matrix applied to a point.
void TransformPoint4(const float* m, const float* in, float* out);
