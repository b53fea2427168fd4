/*
 * Both functions find the diagonal by i % 5 == 0: elements 0, 5, 10 and 15.
 */
#include "identity_matrix.h"

void SetIdentityMatrix(float matrix[16]) {
    for (int i = 0; i < 16; ++i) matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

bool IsIdentityMatrix(const float matrix[16]) {
    for (int i = 0; i < 16; ++i) {
        if (matrix[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
    }
    return true;
}
