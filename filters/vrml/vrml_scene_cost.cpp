/*
 * Adds up, with saturating sums, the bytes that converting a VRML tree would take. Of prepares the
 * state that the walk reads (the map of shared sums and the largest Coordinate3), then Node
 * descends from the root through Children and Field, one depth step per level. A node's own object
 * is charged first, then either the nodes below it or, for a kind the switch does not name, what
 * Geometry gives. Geometry turns field sizes into record counts, and Mesh and Texts turn those
 * into bytes. The cases in Node must keep to the nodes ConvertNode enters, or the estimate no
 * longer matches what is built.
 */
#include "vrml_scene_cost.h"

#include "layer.h"
#include "layer_text.h"
#include "mesh_records.h"
#include "vrml_environment_nodes.h"
#include "vrml_geometry_nodes.h"
#include "vrml_tree.h"

namespace {

// Tests before adding, since an unsigned sum would wrap to a small number: a + b passes 64 bits
// exactly when a > UINT64_MAX - b. Once a sum is at UINT64_MAX it stays there through every later
// Add.
uint64_t Add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// The test for zero comes first because it guards the division. The product passes 64 bits exactly
// when a exceeds the whole quotient UINT64_MAX / b.
uint64_t Times(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

uint64_t Count(size_t n) { return uint64_t(n); }

// A layer: its record and its place in the document's list.
constexpr uint64_t LayerBytes = HeapBlockBytes(sizeof(Layer)) + 2 * sizeof(void*);

}  // namespace

VrmlSceneCost::VrmlSceneCost(int32_t version_, int32_t segments_, int32_t maxDepth_)
    : version(version_), segments(segments_), maxDepth(maxDepth_) {}

uint64_t VrmlSceneCost::Of(const VrmlNode& root) {
    // The map is keyed by node address and its sums hold for one tree only, so nothing may carry
    // over from an earlier call.
    shared.clear();
    // Must be set before the walk starts, since Geometry reads it for each VRML 1.0 point set.
    // Other versions find the points through the set's own coord field and need no search.
    largestCoordinate3 = version == 1 ? LargestCoordinate3(root) : 0;
    return Node(root, 0);
}

uint64_t VrmlSceneCost::LargestCoordinate3(const VrmlNode& root) {
    uint64_t largest = 0;
    ForEachVrmlNode(root, [&](const VrmlNode* n) {
        if (n->typeId != VrmlTypeCoordinate3) return;
        const uint64_t points = Count(static_cast<const VrmlCoordinate3*>(n)->point.items.size());
        if (points > largest) largest = points;
    });
    return largest;
}

uint64_t VrmlSceneCost::Children(const MFNode& children, int32_t depth) {
    uint64_t sum = 0;
    // A holder may be empty: the parser leaves a field without a node when that node was left out.
    for (const auto& item : children.items)
        if (item->node) sum = Add(sum, Node(*item->node, depth));
    return sum;
}

uint64_t VrmlSceneCost::Field(const SFNode& field, int32_t depth) { return field.node ? Node(*field.node, depth) : 0; }

uint64_t VrmlSceneCost::Node(const VrmlNode& node, int32_t depth) {
    // The conversion passes over what nests deeper than its bound.
    if (depth >= maxDepth) return 0;
    // The parser marks a node when a USE resolves to it, so unmarked nodes skip the map. With 30
    // levels that each use the level below twice, this turns about a billion visits into one
    // costing per level.
    if (node.namedByUse) {
        auto known = shared.find(&node);
        if (known != shared.end()) return known->second;
    }
    // The object is charged for every kind, also for those that draw nothing, so that repeated
    // uses of an empty node still add up.
    uint64_t sum = HeapBlockBytes(VrmlNodeObjectSize(node.typeId));
    const int32_t inner = depth + 1;
    // The nodes the conversion enters under each kind (ConvertNode).
    switch (node.typeId) {
    case VrmlTypeUse: {
        // The USE node's own object is already in sum; the target is added on top, from the map
        // when it was costed before. The target is null when the name was not defined, and then
        // nothing more is added.
        const VrmlNode* target = static_cast<const VrmlUse&>(node).target;
        if (target) sum = Add(sum, Node(*target, inner));
        break;
    }
    case VrmlTypeSeparator:
        sum = Add(sum, Add(LayerBytes, Children(static_cast<const VrmlSeparator&>(node).children, inner)));
        break;
    case VrmlTypeShape: {
        const auto& shape = static_cast<const VrmlShape&>(node);
        sum = Add(sum, Add(LayerBytes, Add(Field(shape.appearance, inner), Field(shape.geometry, inner))));
        break;
    }
    case VrmlTypeTransform:
        // In VRML 1.0 a Transform is a property node without children, so only its object counts
        // there.
        if (version != 1) sum = Add(sum, Children(static_cast<const VrmlTransform&>(node).children, inner));
        break;
    case VrmlTypeTransformSeparator:
        sum = Add(sum, Children(static_cast<const VrmlTransformSeparator&>(node).children, inner));
        break;
    case VrmlTypeWWWAnchor: sum = Add(sum, Children(static_cast<const VrmlWWWAnchor&>(node).children, inner)); break;
    case VrmlTypeGroup: sum = Add(sum, Children(static_cast<const VrmlGroup&>(node).children, inner)); break;
    case VrmlTypeAnchor: sum = Add(sum, Children(static_cast<const VrmlAnchor&>(node).children, inner)); break;
    case VrmlTypeCollision: sum = Add(sum, Children(static_cast<const VrmlCollision&>(node).children, inner)); break;
    case VrmlTypeBillboard: sum = Add(sum, Children(static_cast<const VrmlBillboard&>(node).children, inner)); break;
    case VrmlTypeSwitch: {
        const auto& s = static_cast<const VrmlSwitch&>(node);
        size_t first, end;
        s.Shown(&first, &end);
        // Shown gives a half-open range, first included and end not, so an equal pair adds no
        // choice.
        for (size_t i = first; i < end; ++i) sum = Add(sum, Field(*s.choice.items[i], inner));
        break;
    }
    case VrmlTypeLOD: {
        const auto& lod = static_cast<const VrmlLOD&>(node);
        // Only the first level is costed, however many the node lists.
        if (!lod.level.items.empty()) sum = Add(sum, Field(*lod.level.items[0], inner));
        break;
    }
    case VrmlTypeProtoInstance:
        // The body is the instance's own copy, made by the parser, so two instances of one
        // prototype are each costed in full.
        sum = Add(sum, Children(static_cast<const VrmlProtoInstance&>(node).body, inner));
        break;
    case VrmlTypeAppearance: {
        const auto& a = static_cast<const VrmlAppearance&>(node);
        for (const SFNode* f : {&a.material, &a.texture, &a.textureTransform}) sum = Add(sum, Field(*f, inner));
        break;
    }
    default: sum = Add(sum, Geometry(node));
    }
    // Stored only once the sum is complete. The walk cannot come back to this node before that,
    // because the parser defines a name after the node's body is read and so a USE never points to
    // a node around it.
    if (node.namedByUse) shared[&node] = sum;
    return sum;
}

// Every mesh brings one layer, even with no records. Each record is charged at two and a half
// times its size: one of 24 bytes counts as 60.
uint64_t VrmlSceneCost::Mesh(uint64_t vertices, uint64_t edges, uint64_t triangles) const {
    return Add(LayerBytes,
               Add(Times(vertices, HeldBytes(sizeof(MeshVertex))),
                   Add(Times(edges, HeldBytes(sizeof(MeshEdge))), Times(triangles, HeldBytes(sizeof(MeshTriangle))))));
}

uint64_t VrmlSceneCost::Texts(const MFString& strings) const {
    uint64_t sum = LayerBytes;
    // One layer holds all the strings; each adds a text object, a pointer to it, its characters
    // and a terminator. The string "abc" adds 4 bytes to the two fixed parts, an empty one adds 1.
    for (const auto& s : strings.items)
        sum = Add(sum, HeapBlockBytes(sizeof(LayerText)) + sizeof(void*) + uint64_t(s->value.GetLength()) + 1);
    return sum;
}

uint64_t VrmlSceneCost::Geometry(const VrmlNode& node) const {
    const uint64_t n = uint64_t(segments);
    switch (node.typeId) {
    case VrmlTypeBox:
    case VrmlTypeCube: return Mesh(8, 12, 12);
    case VrmlTypeCone: return Mesh(n + 2, 2 * n, 2 * n);
    // Two rings of n and two cap centres; n edges on each ring and n along the side; 2n triangles
    // for the side and n for each cap.
    case VrmlTypeCylinder: return Mesh(2 * n + 2, 3 * n, 4 * n);
    case VrmlTypeSphere: {
        // At least 6 segments around keep rings at 2 or more. With n = 8 there are 3 rings between
        // the poles: 2 + 24 = 26 vertices, 7 * 8 = 56 edges (quad diagonals not counted) and 48
        // triangles.
        const uint64_t around = n < 6 ? 6 : n, rings = around / 2 - 1;
        return Mesh(2 + rings * around, (2 * rings + 1) * around, 2 * rings * around);
    }
    case VrmlTypeIndexedFaceSet: {
        // A face of k corners: k vertices at most, k edges, k - 2 triangles.
        const uint64_t entries = Count(static_cast<const VrmlIndexedFaceSet&>(node).coordIndex.items.size());
        // The entries include the -1 that ends a face, which only raises the bound: the quad 0 1 2
        // 3 -1 is charged 5 of each record and needs 4 vertices, 4 edges and 2 triangles.
        return Mesh(entries, entries, entries);
    }
    case VrmlTypeIndexedLineSet: {
        const uint64_t entries = Count(static_cast<const VrmlIndexedLineSet&>(node).coordIndex.items.size());
        return Mesh(entries, entries, 0);
    }
    case VrmlTypePointSet: {
        const auto& set = static_cast<const VrmlPointSet&>(node);
        uint64_t points = largestCoordinate3;
        const VrmlNode* coord = set.coord.node.get();
        // One step is enough, since the parser refuses a DEF on a USE and a target is therefore
        // never a USE itself.
        if (coord && coord->typeId == VrmlTypeUse) coord = static_cast<const VrmlUse*>(coord)->target;
        if (version != 1)
            points = coord && coord->typeId == VrmlTypeCoordinate
                         ? Count(static_cast<const VrmlCoordinate*>(coord)->point.items.size())
                         : 0;
        // A negative numPoints sets no limit, and the sign is tested before the cast to unsigned.
        // With 100 points, -1 gives 100, 20 gives 20 and 500 gives 100.
        if (set.numPoints.value >= 0 && uint64_t(set.numPoints.value) < points) points = uint64_t(set.numPoints.value);
        return Mesh(points, 0, 0);
    }
    case VrmlTypeElevationGrid: {
        const auto& grid = static_cast<const VrmlElevationGrid&>(node);
        const int64_t xs = grid.xDimension.value, zs = grid.zDimension.value;
        // A grid its heights do not cover is passed over (the product is
        // never larger than the list it is checked against).
        if (xs < 2 || zs < 2 || int64_t(grid.height.items.size()) / xs < zs) return LayerBytes;
        const uint64_t x = uint64_t(xs), z = uint64_t(zs);
        // For x = 3 and z = 2: 6 vertices, 3 + 4 = 7 edges and 4 triangles. Six heights pass the
        // test above (6 / 3 = 2), five do not (5 / 3 = 1).
        return Mesh(x * z, x * (z - 1) + z * (x - 1), 2 * (x - 1) * (z - 1));
    }
    case VrmlTypeExtrusion: {
        const auto& e = static_cast<const VrmlExtrusion&>(node);
        const uint64_t spine = Count(e.spine.items.size()), section = Count(e.crossSection.items.size());
        // This also keeps the unsigned spine - 1 and section - 1 below from wrapping. A spine of 3
        // and a section of 5 give 15 vertices, 12 + 10 = 22 edges and 16 + 10 = 26 triangles.
        if (spine < 2 || section < 2) return LayerBytes;
        // A ring of the cross-section at every spine point, two triangles
        // for every pair of neighbours, and the two caps.
        return Mesh(Times(spine, section), Add(Times(spine, section - 1), Times(spine - 1, section)),
                    Add(Times(2 * (spine - 1), section - 1), 2 * section));
    }
    case VrmlTypeAsciiText: return Texts(static_cast<const VrmlAsciiText&>(node).string);
    case VrmlTypeText: return Texts(static_cast<const VrmlText&>(node).string);
    default: return 0;
    }
}
