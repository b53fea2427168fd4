// The identity test and setter of the 4 x 4 model matrices (float[16])
// that the layer list, slides and animations keep.
#pragma once

void SetIdentityMatrix(float matrix[16]);
// The diagonal exactly 1.0 and every other element equal to 0.0 as a float
// (so -0.0 counts as 0).
bool IsIdentityMatrix(const float matrix[16]);
