/*
 * Builds, applies and undoes placements that treat points as row vectors, so the translation sits
 * in row 3 and the rows of the turn are the images of the axes. A point goes through the 3x3 part
 * first and then gets the translation added. The inverse follows the same layout, so its result
 * can be passed straight to the point transform.
 */
#include "dgn_transform.h"

#include <cmath>

OCMatrice DgnPlacement(const double rows[3][3], const DgnPoint& origin) {
    OCMatrice m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = rows[r][c];
    m.m[3][0] = origin.x;
    m.m[3][1] = origin.y;
    m.m[3][2] = origin.z;
    return m;
}

DgnPoint DgnTransformed(const OCMatrice& t, const DgnPoint& p) {
    const auto& m = t.m;
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

bool DgnInverted(const OCMatrice& t, OCMatrice* inverse) {
    const auto& a = t.m;
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    // Expands along the first row, reusing the cofactors that also become the first column of the
    // inverse. The limit is relative: a uniform scale of 0.001 has determinant 1e-9 against 1e-21
    // and passes, while diagonal 1, 1, 1e-13 fails.
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    double scale = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) scale = std::fmax(scale, std::fabs(a[r][c]));
    // A determinant that vanishes beside the cube of the entries' size
    // flattens space: nothing placed through it can be placed back.
    if (!std::isfinite(det) || !(scale > 0) || std::fabs(det) <= 1e-12 * scale * scale * scale) return false;
    double b[3][3];
    b[0][0] = c00 / det;
    b[1][0] = c01 / det;
    b[2][0] = c02 / det;
    b[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    b[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    b[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    b[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    b[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    b[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    OCMatrice out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.m[r][c] = b[r][c];
    // The translation goes back through the inverse turn.
    for (int c = 0; c < 3; ++c) out.m[3][c] = -(a[3][0] * b[0][c] + a[3][1] * b[1][c] + a[3][2] * b[2][c]);
    *inverse = out;
    return true;
}
