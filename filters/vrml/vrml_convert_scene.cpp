// The walk over the node tree: every node dispatched by its type, grouping
// nodes recursing into their children with a traversal state of their
// own, attribute nodes filling the top state, geometry nodes emitting into
// layers named by their DEF names or "LAYER_%i".
#include <cstdio>

#include "layer.h"
#include "layer_list.h"
#include "view_document.h"
#include "vrml_environment_nodes.h"
#include "vrml_import_context.h"

bool VrmlImportContext::Skip(const VrmlNode& node, const char* why) {
    std::string what = node.Keyword();
    if (node.name.value.GetLength() != 0) what += std::string(" '") + node.name.value.buffer + "'";
    drops.Add(what + " " + why);
    return true;
}

Layer* VrmlImportContext::MakeLayer(const OCString& name) {
    char generated[32];
    const char* text = name.buffer;
    if (!text || !*text) {
        std::snprintf(generated, sizeof generated, "LAYER_%d", int(layerNameCounter++));
        text = generated;
    }
    AddLayerArgs args{document->layers, text};
    auto* layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &args));
    if (!layer) reason = std::string("the host made no layer for ") + text;
    return layer;
}

Layer* VrmlImportContext::LayerFor(const VrmlNode& node) {
    return currentLayer ? currentLayer : MakeLayer(node.name.value);
}

const VrmlNode* VrmlImportContext::DataNode(const SFNode& field, int32_t type) {
    const VrmlNode* n = field.node.get();
    // A USE stands for the node it names, which was read to its end before
    // it: following it cannot come back here.
    if (n && n->typeId == VrmlTypeUse) n = static_cast<const VrmlUse*>(n)->target;
    return n && n->typeId == type ? n : nullptr;
}

bool VrmlImportContext::ConvertChildren(const MFNode& children) {
    for (const auto& item : children.items)
        if (item->node && !ConvertNode(*item->node)) return false;
    return true;
}

bool VrmlImportContext::ConvertNode(const VrmlNode& node) {
    // The scene's cost (VrmlSceneCost) passes over the same nodes.
    if (depth >= MaxConversionDepth) return Skip(node, "is nested too deeply in nodes and uses");
    ++depth;
    if (node.namedByUse) ++sharedDepth;
    bool ok = true;
    switch (node.typeId) {
    case VrmlTypeBox: {
        const OCVector& s = static_cast<const VrmlBox&>(node).size.value;
        ok = ConvertBox(s.x, s.y, s.z, node);
        break;
    }
    case VrmlTypeCube: {
        const auto& c = static_cast<const VrmlCube&>(node);
        ok = ConvertBox(c.width.value, c.height.value, c.depth.value, node);
        break;
    }
    case VrmlTypeCone: ok = ConvertCone(static_cast<const VrmlCone&>(node)); break;
    case VrmlTypeCylinder: ok = ConvertCylinder(static_cast<const VrmlCylinder&>(node)); break;
    case VrmlTypeSphere: ok = ConvertSphere(static_cast<const VrmlSphere&>(node)); break;
    case VrmlTypeIndexedFaceSet: ok = ConvertFaceSet(static_cast<const VrmlIndexedFaceSet&>(node)); break;
    case VrmlTypeIndexedLineSet: ok = ConvertLineSet(static_cast<const VrmlIndexedLineSet&>(node)); break;
    case VrmlTypePointSet: ok = ConvertPointSet(static_cast<const VrmlPointSet&>(node)); break;
    case VrmlTypeElevationGrid: ok = ConvertElevationGrid(static_cast<const VrmlElevationGrid&>(node)); break;
    case VrmlTypeExtrusion: ok = ConvertExtrusion(static_cast<const VrmlExtrusion&>(node)); break;
    case VrmlTypeAsciiText: ok = ConvertAsciiText(static_cast<const VrmlAsciiText&>(node)); break;
    case VrmlTypeText: ok = ConvertText(static_cast<const VrmlText&>(node)); break;
    case VrmlTypeUse: {
        const VrmlNode* target = static_cast<const VrmlUse&>(node).target;
        ok = !target || ConvertNode(*target);
        break;
    }
    default: ok = ConvertGrouping(node) && ConvertAttribute(node);
    }
    --depth;
    if (node.namedByUse) --sharedDepth;
    if (!ok) return false;
    if (convertedCount++ % progressStep == 0) {
        // Held within 50 to 95: a USE converts its node again, so the count
        // can pass the number of nodes the parse made.
        int64_t done = convertedCount < nodeCount ? convertedCount : nodeCount;
        Progress(int32_t(50 + (nodeCount > 0 ? done * 45 / nodeCount : 45)));
    }
    return true;
}

bool VrmlImportContext::ConvertGrouping(const VrmlNode& node) {
    switch (node.typeId) {
    case VrmlTypeSeparator: {
        // A Separator is a layer and a scope; the layer around it comes
        // back when it ends, so that what follows it in its parent goes
        // where the parent's own geometry goes.
        Layer* layer = MakeLayer(node.name.value);
        if (!layer) return false;
        Layer* outer = currentLayer;
        currentLayer = layer;
        states.Push();
        bool ok = ConvertChildren(static_cast<const VrmlSeparator&>(node).children);
        states.Pop();
        currentLayer = outer;
        return ok;
    }
    case VrmlTypeShape: {
        // A Shape is a layer, drawn with its own appearance's material
        // alone: neither an earlier Shape's nor its own reach the Shapes
        // after it.
        const auto& shape = static_cast<const VrmlShape&>(node);
        Layer* layer = MakeLayer(node.name.value);
        if (!layer) return false;
        currentLayer = layer;
        states.PushOwnMaterial();
        bool ok = (!shape.appearance.node || ConvertNode(*shape.appearance.node)) &&
                  (!shape.geometry.node || ConvertNode(*shape.geometry.node));
        states.Pop();
        currentLayer = nullptr;
        return ok;
    }
    case VrmlTypeTransform: {
        const auto& transform = static_cast<const VrmlTransform&>(node);
        if (version == 1) return true;  // a transforming attribute there (ConvertAttribute)
        states.Push();
        states.ApplyTransform(VrmlTransformMatrix(transform));
        bool ok = ConvertChildren(transform.children);
        states.Pop();
        return ok;
    }
    case VrmlTypeTransformSeparator:
    case VrmlTypeWWWAnchor: {
        states.Push();
        bool ok = ConvertChildren(node.typeId == VrmlTypeWWWAnchor
                                      ? static_cast<const VrmlWWWAnchor&>(node).children
                                      : static_cast<const VrmlTransformSeparator&>(node).children);
        states.Pop();
        return ok;
    }
    case VrmlTypeGroup: return ConvertChildren(static_cast<const VrmlGroup&>(node).children);
    case VrmlTypeAnchor: return ConvertChildren(static_cast<const VrmlAnchor&>(node).children);
    case VrmlTypeCollision: return ConvertChildren(static_cast<const VrmlCollision&>(node).children);
    case VrmlTypeBillboard: return ConvertChildren(static_cast<const VrmlBillboard&>(node).children);
    case VrmlTypeSwitch: {
        // The children shown, with no state of their own, as a group's.
        const auto& s = static_cast<const VrmlSwitch&>(node);
        size_t first, end;
        s.Shown(&first, &end);
        for (size_t i = first; i < end; ++i)
            if (s.choice.items[i]->node && !ConvertNode(*s.choice.items[i]->node)) return false;
        return true;
    }
    case VrmlTypeLOD: {
        const auto& lod = static_cast<const VrmlLOD&>(node);
        return lod.level.items.empty() || !lod.level.items[0]->node || ConvertNode(*lod.level.items[0]->node);
    }
    case VrmlTypeProtoInstance: return ConvertChildren(static_cast<const VrmlProtoInstance&>(node).body);
    // An inline's file is not opened (the import reads one file); the
    // import names it among what it left out.
    case VrmlTypeInline:
        for (const auto& url : static_cast<const VrmlInline&>(node).url.items) drops.NotOpened(url->value.buffer);
        return true;
    case VrmlTypeWWWInline:
        drops.NotOpened(static_cast<const VrmlWWWInline&>(node).inlineName.value.buffer);
        return true;
    case VrmlTypeAppearance: {
        const auto& a = static_cast<const VrmlAppearance&>(node);
        for (const SFNode* f : {&a.material, &a.texture, &a.textureTransform})
            if (f->node && !ConvertNode(*f->node)) return false;
        return true;
    }
    default: return true;
    }
}

bool VrmlImportContext::ConvertAttribute(const VrmlNode& node) {
    if (states.Empty()) return true;
    VrmlState& top = states.Top();
    switch (node.typeId) {
    case VrmlTypeCoordinate3: top.coordinate3 = static_cast<const VrmlCoordinate3*>(&node); break;
    case VrmlTypeFontStyle: top.fontStyle = static_cast<const VrmlFontStyle*>(&node); break;
    case VrmlTypeMaterial: top.material = static_cast<const VrmlMaterial*>(&node); break;
    case VrmlTypeMaterialBinding: top.materialBinding = static_cast<const VrmlMaterialBinding*>(&node); break;
    default: {
        // A VRML 2.0 Transform is a group with a scope of its own instead.
        OCMatrice m;
        if ((node.typeId != VrmlTypeTransform || version == 1) && VrmlNodeMatrix(node, &m)) states.ApplyTransform(m);
    }
    }
    return true;
}
