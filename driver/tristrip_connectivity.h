// The connectivity of a triangle strip primitive: the framework's natural
// list made on data the driver may change, and the check that a list
// holds together before anything walks it.
//
// Tristrip list: per strip two vertices, then (vertex, face) pairs, the
// face being the triangle the vertex completes with the two before it; a
// strip's last vertex is complemented, and so is the face entry after it
// in the list's last strip.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_primitives.h"

// Makes the handle's data the caller's own (data held once takes a new id,
// shared data is replaced by its copy, the shared one left whole to its
// other holders) and gives it the natural list: one strip of all points.
// False when a needed copy cannot be made; the handle then keeps its data.
bool MakeNaturalConnectivity(HT_Tristrip* tristrip);

// The faces a tristrip list names (one more than the highest face
// entry), or -1 when the list does not hold together: a vertex outside
// the points, a face entry inside a strip that is negative, or a list
// that runs out before its complemented final face entry. Entries after
// that one are not looked at.
int32_t TristripFaceCount(const std::vector<int32_t>& list, int32_t point_count);
