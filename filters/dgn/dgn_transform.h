// The placements the design-file converters build: a 3x3 turn (row
// vectors) followed by a translation, as the geometry library's matrix, its
// inverse, and a point through it.
#pragma once

#include "dgn_element.h"
#include "oc_matrice.h"

// rows in the upper-left 3x3, then Translate(origin).
OCMatrice DgnPlacement(const double rows[3][3], const DgnPoint& origin);
// The point p (a row vector) times m.
DgnPoint DgnTransformed(const OCMatrice& m, const DgnPoint& p);
// The inverse of an affine m (last column 0, 0, 0, 1); false when its 3x3
// part is singular, relative to the size of its entries.
bool DgnInverted(const OCMatrice& m, OCMatrice* inverse);
