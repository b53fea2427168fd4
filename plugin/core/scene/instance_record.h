// InstanceRecord: what makes a layer an instance layer, a copy of another
// layer of the same list placed by a 4 x 4 matrix.
//
// The matrix multiplies column vectors, translation in m3, m7 and m11:
// x' = m0 x + m1 y + m2 z + m3, ..., w = m12 x + m13 y + m14 z + m15,
// unlike the row-vector model matrices. The layer owns the record through
// its `instance` field; its geometry is built once (Layer::
// BuildInstanceGeometry), so later changes of the source do not reach it.
#pragma once

#include <cstdint>

class LayerList;

constexpr int InstanceNameSize = 40;

class InstanceRecord {
public:
    LayerList* owner = nullptr;        // holds both the instance and its source
    char name[InstanceNameSize] = {};  // the instance's own name in the scene file
    int32_t sourceLayer = -1;          // index of the source in owner's layers
    float matrix[16] = {};

    // (x', y', z') from p by the matrix, divided by w when w is not 0.
    void Apply(const float p[3], float result[3]) const;
};
