// The two conversions of double-precision points the 3D paths share: a
// point or vector taken to single precision, and the difference of two
// points kept in double precision (so that nearby points far from the
// origin keep their distance before it is narrowed).
#pragma once

// Each coordinate to the nearest 32-bit float; answers the destination.
inline float* PointToSingle(float* out, const double* in) {
    out[0] = static_cast<float>(in[0]);
    out[1] = static_cast<float>(in[1]);
    out[2] = static_cast<float>(in[2]);
    return out;
}

// result = a - b, coordinate by coordinate; answers the result.
inline double* PointDifference_D(const double* a, double* result, const double* b) {
    result[0] = a[0] - b[0];
    result[1] = a[1] - b[1];
    result[2] = a[2] - b[2];
    return result;
}
