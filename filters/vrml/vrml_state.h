// The traversal state of the conversion: a stack of scopes, each holding
// the attribute nodes in force in it (coordinates, font style, material,
// material binding) and the transform of its scope: the matrix of a VRML
// 2.0 Transform, or the VRML 1.0 transforming nodes met so far composed in
// file order (a later node applies to points first). Geometry asks the
// stack for the innermost attribute of a kind, pushes every point it emits
// through TransformPoint (the transforms of all scopes, innermost first)
// and takes its colours from MaterialColour.
#pragma once

#include <cstdint>
#include <vector>

#include "oc_matrice.h"
#include "vrml_geometry_nodes.h"
#include "vrml_grouping_nodes.h"

struct VrmlState {
    const VrmlCoordinate3* coordinate3 = nullptr;
    const VrmlFontStyle* fontStyle = nullptr;
    const VrmlMaterial* material = nullptr;
    const VrmlMaterialBinding* materialBinding = nullptr;
    // A Shape's scope: the material of its own appearance is the only one
    // in force in it; the materials of the scopes around do not reach in.
    bool ownMaterial = false;
    bool transformed = false;  // matrix is not the identity
    OCMatrice matrix;
};

// A point in double precision.
struct VrmlPoint {
    double x = 0, y = 0, z = 0;
};

// Packs a colour of components 0 to 1 as 0x00BBGGRR, each channel the
// component times 255, truncated and held within 0 to 255.
uint32_t PackVrmlColour(double r, double g, double b);

// The matrix of a Transform node: the VRML order, translation x centre x
// rotation x scale orientation x scale x inverse scale orientation x
// inverse centre, for row-vector points.
OCMatrice VrmlTransformMatrix(const VrmlTransform& transform);
// The matrix of a VRML 1.0 transforming node (Transform, Translation,
// Rotation, Scale, MatrixTransform); false for another node.
bool VrmlNodeMatrix(const VrmlNode& node, OCMatrice* matrix);

class VrmlStateStack {
public:
    explicit VrmlStateStack(int32_t version) : version(version) {}

    void Push() { states.emplace_back(); }
    // A scope whose material is its own (a Shape's).
    void PushOwnMaterial() {
        Push();
        states.back().ownMaterial = true;
    }
    void Pop() {
        if (!states.empty()) states.pop_back();
    }
    bool Empty() const { return states.empty(); }
    // The top state; the stack must not be empty.
    VrmlState& Top() { return states.back(); }
    // Composes a transform into the top state: it applies to points before
    // the transforms already there.
    void ApplyTransform(const OCMatrice& m);

    const VrmlCoordinate3* CurrentCoordinate3() const;
    const VrmlFontStyle* CurrentFontStyle() const;
    const VrmlMaterial* CurrentMaterial() const;
    const VrmlMaterialBinding* CurrentMaterialBinding() const;

    // Every transform of every scope, innermost first.
    void TransformPoint(VrmlPoint& p) const;
    // The colour of element i of the current material: black without one.
    uint32_t MaterialColour(int64_t i) const;
    // The colour of a line set: MaterialColour(0), but white without a
    // material in a VRML 2.0 file, where a line with none is drawn unlit.
    uint32_t LineColour() const;
    // Element i of the current material's transparency, 0 without one.
    double MaterialTransparency(int64_t i) const;

private:
    int32_t version;
    std::vector<VrmlState> states;
};
