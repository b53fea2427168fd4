/*
 * Resolves the attributes and transforms in force at a point of the traversal, and turns them into
 * matrices, point positions and packed colours. Attribute lookups walk the scopes from the
 * innermost outwards and take the first node set, while TransformPoint runs through all the scopes
 * and accumulates their matrices. VrmlNodeMatrix builds a node's matrix, which ApplyTransform can
 * fold into the top scope, so a scope must have been pushed before that call. The colour methods
 * go through CurrentMaterial, and the file version decides which of the material's lists wins.
 */
#include "vrml_state.h"

#include <cmath>

#include "oc_point.h"

uint32_t PackVrmlColour(double r, double g, double b) {
    auto channel = [](double c) -> uint32_t {
        double v = c * 255.0;
        // Written as a negated comparison because a NaN fails every comparison and so lands here
        // too. Both ends are cut off before the cast, since converting an out-of-range double to
        // an integer is undefined. A component of 0.5 gives 127.5 and is stored as 127.
        if (!(v > 0)) return 0;  // negative or not a number
        return v >= 255.0 ? 255u : uint32_t(v);
    };
    return channel(r) | channel(g) << 8 | channel(b) << 16;
}

OCMatrice VrmlTransformMatrix(const VrmlTransform& t) {
    OCMatrice m;
    const OCVector& c = t.center.value;
    OCVector orientationAxis(t.scaleOrientation.axis.value.x, t.scaleOrientation.axis.value.y,
                             t.scaleOrientation.axis.value.z);
    OCVector rotationAxis(t.rotation.axis.value.x, t.rotation.axis.value.y, t.rotation.axis.value.z);
    // The calls run in the order a point meets them, so they read backwards from the usual
    // product. With centre (1,0,0), a scale of 2 and nothing else set, the point (2,0,0) moves to
    // 1, scales to 2 and returns to 3, while the centre itself stays put.
    m.Translate(-c.x, -c.y, -c.z);
    m.RotateAroundAxis(orientationAxis, -t.scaleOrientation.angle.value);
    m.Scale(t.scale.value.x, t.scale.value.y, t.scale.value.z);
    m.RotateAroundAxis(orientationAxis, t.scaleOrientation.angle.value);
    m.RotateAroundAxis(rotationAxis, t.rotation.angle.value);
    m.Translate(c.x, c.y, c.z);
    m.Translate(t.translation.value.x, t.translation.value.y, t.translation.value.z);
    return m;
}

const VrmlCoordinate3* VrmlStateStack::CurrentCoordinate3() const {
    for (auto s = states.rbegin(); s != states.rend(); ++s)
        if (s->coordinate3) return s->coordinate3;
    return nullptr;
}

const VrmlFontStyle* VrmlStateStack::CurrentFontStyle() const {
    for (auto s = states.rbegin(); s != states.rend(); ++s)
        if (s->fontStyle) return s->fontStyle;
    return nullptr;
}

const VrmlMaterial* VrmlStateStack::CurrentMaterial() const {
    for (auto s = states.rbegin(); s != states.rend(); ++s) {
        if (s->material) return s->material;
        // Tested after the material, so a Shape's own material is still found; without one the
        // search ends here with null instead of reaching an outer scope.
        if (s->ownMaterial) break;
    }
    return nullptr;
}

const VrmlMaterialBinding* VrmlStateStack::CurrentMaterialBinding() const {
    for (auto s = states.rbegin(); s != states.rend(); ++s)
        if (s->materialBinding) return s->materialBinding;
    return nullptr;
}

void VrmlStateStack::ApplyTransform(const OCMatrice& m) {
    VrmlState& top = states.back();
    // The new matrix goes on the left because points are row vectors: it then acts on a point
    // before what the scope already holds.
    top.matrix = m * top.matrix;
    top.transformed = true;
}

void VrmlStateStack::TransformPoint(VrmlPoint& p) const {
    for (auto s = states.rbegin(); s != states.rend(); ++s) {
        // A scope's matrix counts only if its flag is set, so code that writes the matrix directly
        // must set the flag as well.
        if (!s->transformed) continue;
        OCPoint3D q(p.x, p.y, p.z);
        q.Transform(s->matrix);
        p = {q.x, q.y, q.z};
    }
}

bool VrmlNodeMatrix(const VrmlNode& node, OCMatrice* m) {
    // Starts from a clean matrix, as the Translate, RotateAroundAxis and Scale calls below build
    // on what is there. The casts rely on typeId matching the node's real class.
    m->Reset();
    switch (node.typeId) {
    case VrmlTypeTransform: *m = VrmlTransformMatrix(static_cast<const VrmlTransform&>(node)); return true;
    case VrmlTypeTranslation: {
        const OCVector& t = static_cast<const VrmlTranslation&>(node).translation.value;
        m->Translate(t.x, t.y, t.z);
        return true;
    }
    case VrmlTypeRotation: {
        const SFRotation& r = static_cast<const VrmlRotation&>(node).rotation;
        const OCVector& a = r.axis.value;
        // An axis of no length turns nothing.
        if (a.x != 0 || a.y != 0 || a.z != 0) m->RotateAroundAxis(OCVector(a.x, a.y, a.z), r.angle.value);
        return true;
    }
    case VrmlTypeScale: {
        const OCVector& f = static_cast<const VrmlScale&>(node).scaleFactor.value;
        m->Scale(f.x, f.y, f.z);
        return true;
    }
    case VrmlTypeMatrixTransform: *m = static_cast<const VrmlMatrixTransform&>(node).matrix.value; return true;
    default: return false;
    }
}

namespace {

// Null for an index outside the list, which Pack turns into black. The pointer refers into the
// list itself, so it holds only while the list is unchanged.
const VrmlRgb* ColourAt(const MFColor& list, int64_t i) {
    return i >= 0 && i < int64_t(list.items.size()) ? &list.items[size_t(i)] : nullptr;
}

uint32_t Pack(const VrmlRgb* c) { return c ? PackVrmlColour(c->r, c->g, c->b) : 0; }

}  // namespace

uint32_t VrmlStateStack::MaterialColour(int64_t i) const {
    const VrmlMaterial* m = CurrentMaterial();
    if (!m) return 0;
    if (version == 1) {
        if (!m->ambientColor.items.empty() || !m->diffuseColor.items.empty()) {
            const VrmlRgb* a = ColourAt(m->ambientColor, i);
            const VrmlRgb* d = ColourAt(m->diffuseColor, i);
            // In VRML 1.0 the ambient colour replaces the diffuse one only where it differs from
            // 0.2 grey and the diffuse entry is exactly 0.8 grey. Ambient (1,0,0) with diffuse
            // (0.8,0.8,0.8) gives red; with diffuse (0,0,1) it gives blue.
            bool ambientSet = a && !(a->r == 0.2 && a->g == 0.2 && a->b == 0.2);
            bool diffuseDefault = d && d->r == 0.8 && d->g == 0.8 && d->b == 0.8;
            return ambientSet && diffuseDefault ? Pack(a) : Pack(d);
        }
        return Pack(ColourAt(m->emissiveColor, i));
    }
    // VRML 2.0: the diffuse colour is the surface's own; the emissive one
    // stands in only for a material that gives no diffuse colour (the
    // default emissive black would otherwise make every model black).
    if (const VrmlRgb* d = ColourAt(m->diffuseColor, i)) return Pack(d);
    return Pack(ColourAt(m->emissiveColor, i));
}

uint32_t VrmlStateStack::LineColour() const {
    // Also reached inside a Shape without a material, even when a scope around it has one, because
    // CurrentMaterial stops at the Shape.
    if (version == 2 && !CurrentMaterial()) return PackVrmlColour(1, 1, 1);
    return MaterialColour(0);
}

double VrmlStateStack::MaterialTransparency(int64_t i) const {
    const VrmlMaterial* m = CurrentMaterial();
    if (!m || i < 0 || i >= int64_t(m->transparency.items.size())) return 0.0;
    double t = m->transparency.items[size_t(i)];
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
