// Indexed face sets, line sets, point sets and elevation grids. Every index
// and size the file gives is checked against the lists it points into: a
// face or line with an index outside its coordinates is left out, a node
// without coordinates or with a height list too short is skipped.
#include <array>

#include "layer.h"
#include "mesh_records.h"
#include "vrml_import_context.h"

namespace {

// The point list of a set: the Coordinate3 in force (VRML 1.0) or the
// set's own coord node (VRML 2.0); null when there is none.
const MFVec3f* PointsOf(int32_t version, const VrmlStateStack& states, const VrmlNode* coord) {
    if (version == 1) {
        const VrmlCoordinate3* c = states.CurrentCoordinate3();
        return c ? &c->point : nullptr;
    }
    return coord ? &static_cast<const VrmlCoordinate*>(coord)->point : nullptr;
}

template <class List>
bool Has(const List& list, int64_t i) {
    return i >= 0 && i < int64_t(list.items.size());
}

// The per-channel integer mean of packed colours.
struct ColourMean {
    uint64_t sum[3] = {0, 0, 0};
    uint64_t count = 0;
    void Add(uint32_t c) {
        for (int k = 0; k < 3; ++k) sum[k] += (c >> (8 * k)) & 0xFFu;
        ++count;
    }
    uint32_t Mean(uint32_t fallback) const {
        if (count == 0) return fallback;
        return uint32_t(sum[0] / count) | uint32_t(sum[1] / count) << 8 | uint32_t(sum[2] / count) << 16;
    }
};

}  // namespace

bool VrmlImportContext::ConvertFaceSet(const VrmlIndexedFaceSet& set) {
    const VrmlNode* coord = DataNode(set.coord, VrmlTypeCoordinate);
    const MFVec3f* points = PointsOf(version, states, coord);
    // A face set without coordinates draws nothing; the rest of the scene
    // still imports.
    if (!points) return Skip(set, "has no coordinates");
    Layer* layer = LayerFor(set);
    if (!layer) return false;
    const uint32_t defaultColour = states.MaterialColour(0);
    SetOpacity(layer, states.MaterialTransparency(0));
    const VrmlMaterialBinding* binding = version == 1 ? states.CurrentMaterialBinding() : nullptr;
    const int32_t bind = binding ? binding->value.value : VrmlBindingDefault;
    const auto* colours = version == 2 ? static_cast<const VrmlColor*>(DataNode(set.color, VrmlTypeColor)) : nullptr;
    auto c = [&](int64_t k) -> uint32_t {
        if (!Has(colours->color, k)) return 0;
        const VrmlRgb& e = colours->color.items[size_t(k)];
        return PackVrmlColour(e.r, e.g, e.b);
    };
    auto index = [](const MFInt32& list, int64_t i) -> int64_t { return Has(list, i) ? list.items[size_t(i)] : -1; };

    // Each point the faces use becomes one vertex, sent once.
    const auto& entries = set.coordIndex.items;
    const int64_t pointCount = int64_t(points->items.size());
    std::vector<int32_t> vertexOf(size_t(pointCount), -1);
    Mesh& mesh = EmptyMesh();
    // Room for the most the entries can make (a face of n corners makes n
    // edges and n - 2 triangles), so that the arrays never move while they
    // fill; the part of a block never written costs no memory.
    const size_t most = entries.size();
    mesh.vertices.reserve(size_t(pointCount) < most ? size_t(pointCount) : most);
    mesh.edges.reserve(most);
    mesh.triangles.reserve(most);
    std::vector<uint32_t> corners;
    int64_t face = 0;
    size_t start = 0;
    for (size_t pos = 0; pos <= entries.size(); ++pos) {
        bool end = pos == entries.size() || entries[pos] < 0;
        if (!end) continue;
        // The face's entries run from start to pos.
        bool inside = pos > start;
        for (size_t q = start; q < pos && inside; ++q) inside = entries[q] < pointCount;
        if (inside) {
            corners.clear();
            for (size_t q = start; q < pos; ++q) {
                int32_t p = entries[q];
                if (vertexOf[size_t(p)] < 0) {
                    const VrmlVec3& v = points->items[size_t(p)];
                    vertexOf[size_t(p)] = int32_t(AddPoint(mesh, v.x, v.y, v.z));
                }
                corners.push_back(uint32_t(vertexOf[size_t(p)]));
            }
            uint32_t colour = defaultColour;
            ColourMean mean;
            if (version == 1) {
                switch (bind) {
                case VrmlBindingPerPart:
                case VrmlBindingPerFace:
                    colour = states.MaterialColour(face);
                    SetOpacity(layer, states.MaterialTransparency(face));
                    break;
                case VrmlBindingPerPartIndexed:
                case VrmlBindingPerFaceIndexed: {
                    int64_t k = index(set.materialIndex, face);
                    colour = states.MaterialColour(k);
                    SetOpacity(layer, states.MaterialTransparency(k));
                    break;
                }
                case VrmlBindingPerVertex:
                    for (size_t q = start; q < pos; ++q) mean.Add(states.MaterialColour(int64_t(q)));
                    colour = mean.Mean(defaultColour);
                    break;
                case VrmlBindingPerVertexIndexed:
                    for (size_t q = start; q < pos; ++q)
                        mean.Add(states.MaterialColour(index(set.materialIndex, int64_t(q))));
                    colour = mean.Mean(defaultColour);
                    break;
                default: break;
                }
            } else if (colours) {
                const bool indexed = !set.colorIndex.items.empty();
                if (!set.colorPerVertex.value) {
                    colour = c(indexed ? index(set.colorIndex, face) : face);
                } else {
                    // Without colorIndex a corner takes the colour of its
                    // point, as coordIndex names it.
                    for (size_t q = start; q < pos; ++q)
                        mean.Add(c(indexed ? index(set.colorIndex, int64_t(q)) : entries[q]));
                    colour = mean.Mean(defaultColour);
                }
            }
            const size_t n = corners.size();
            if (n == 2) AddEdge(mesh, corners[0], corners[1], colour);
            for (size_t i = 0; n >= 3 && i < n; ++i) AddEdge(mesh, corners[i], corners[(i + 1) % n], colour);
            AddPolygon(mesh, corners, colour);
        }
        ++face;
        start = pos + 1;
    }
    ReleaseFaceSet(set);
    return SendMesh(layer, mesh);
}

void VrmlImportContext::ReleaseFaceSet(const VrmlIndexedFaceSet& set) {
    if (sharedDepth > 0) return;
    // The tree is this import's own (Run took it from the parser), and no
    // other part of the walk reads these lists: a face set's indices are
    // its own, and a Coordinate held directly in its coord field (not
    // through a USE, and named by none) is reached only through it.
    auto& own = const_cast<VrmlIndexedFaceSet&>(set);
    std::vector<int32_t>().swap(own.coordIndex.items);
    std::vector<int32_t>().swap(own.colorIndex.items);
    std::vector<int32_t>().swap(own.materialIndex.items);
    std::vector<int32_t>().swap(own.normalIndex.items);
    std::vector<int32_t>().swap(own.textureCoordIndex.items);
    VrmlNode* coord = own.coord.node.get();
    if (coord && coord->typeId == VrmlTypeCoordinate && !coord->namedByUse)
        std::vector<VrmlVec3>().swap(static_cast<VrmlCoordinate*>(coord)->point.items);
}

bool VrmlImportContext::ConvertLineSet(const VrmlIndexedLineSet& set) {
    const MFVec3f* points = PointsOf(version, states, DataNode(set.coord, VrmlTypeCoordinate));
    if (!points) return Skip(set, "has no coordinates");
    Layer* layer = LayerFor(set);
    if (!layer) return false;
    const uint32_t colour = states.LineColour();
    const int64_t pointCount = int64_t(points->items.size());
    Mesh& mesh = EmptyMesh();
    bool joined = false;  // the last vertex continues the polyline
    for (const auto& entry : set.coordIndex.items) {
        int32_t p = entry;
        // A polyline ends at -1; an index outside the points breaks it.
        if (p < 0 || p >= pointCount) {
            joined = false;
            continue;
        }
        const VrmlVec3& v = points->items[size_t(p)];
        uint32_t at = AddPoint(mesh, v.x, v.y, v.z);
        if (joined) AddEdge(mesh, at - 1, at, colour);
        joined = true;
    }
    return SendMesh(layer, mesh);
}

bool VrmlImportContext::ConvertPointSet(const VrmlPointSet& set) {
    const MFVec3f* points = PointsOf(version, states, DataNode(set.coord, VrmlTypeCoordinate));
    if (!points) return Skip(set, "has no coordinates");
    Layer* layer = LayerFor(set);
    if (!layer) return false;
    const int64_t total = int64_t(points->items.size());
    int64_t start = set.startIndex.value < 0 ? 0 : set.startIndex.value;
    int64_t end = set.numPoints.value < 0 ? total : start + set.numPoints.value;
    if (end > total) end = total;
    Mesh& mesh = EmptyMesh();
    for (int64_t i = start; i < end; ++i) {
        const VrmlVec3& v = points->items[size_t(i)];
        uint32_t at = AddPoint(mesh, v.x, v.y, v.z);
        mesh.vertices[at].flags = VertexPoint;
    }
    return SendMesh(layer, mesh);
}

bool VrmlImportContext::ConvertElevationGrid(const VrmlElevationGrid& grid) {
    Layer* layer = MakeLayer(grid.name.value);
    if (!layer) return false;
    const int64_t xs = grid.xDimension.value, zs = grid.zDimension.value;
    if (xs < 2 || zs < 2) return true;
    // The heights must cover the grid: a shorter list is a broken node.
    if (int64_t(grid.height.items.size()) / xs < zs) return Skip(grid, "has fewer heights than its grid");
    const auto* colours = static_cast<const VrmlColor*>(DataNode(grid.color, VrmlTypeColor));
    const uint32_t material = states.MaterialColour(0);
    auto component = [&](int64_t k) -> std::array<double, 3> {
        if (!colours || !Has(colours->color, k)) return {0, 0, 0};
        const VrmlRgb& e = colours->color.items[size_t(k)];
        return {e.r, e.g, e.b};
    };
    auto packed = [&](int64_t k) {
        auto e = component(k);
        return PackVrmlColour(e[0], e[1], e[2]);
    };
    auto mean = [&](int64_t a, int64_t b) {
        auto p = component(a), q = component(b);
        uint32_t out = 0;
        for (int k = 0; k < 3; ++k) out |= (uint32_t(int64_t((p[k] + q[k]) * 127.5)) & 0xFFu) << (8 * k);
        return out;
    };
    Mesh& mesh = EmptyMesh();
    for (int64_t j = 0; j < zs; ++j)
        for (int64_t i = 0; i < xs; ++i)
            AddPoint(mesh, double(i) * grid.xSpacing.value, grid.height.items[size_t(i + j * xs)],
                     double(j) * grid.zSpacing.value);
    auto v = [xs](int64_t i, int64_t j) { return uint32_t(i + j * xs); };
    auto edgeColour = [&](int64_t i0, int64_t j0, int64_t i1, int64_t j1) {
        if (!colours) return material;
        if (!grid.colorPerVertex.value) return packed(i0 + j0 * (xs - 1));
        return mean(i0 + j0 * xs, i1 + j1 * xs);
    };
    for (int64_t i = 0; i < xs; ++i)
        for (int64_t j = 0; j + 1 < zs; ++j) AddEdge(mesh, v(i, j), v(i, j + 1), edgeColour(i, j, i, j + 1));
    for (int64_t j = 0; j < zs; ++j)
        for (int64_t i = 0; i + 1 < xs; ++i) AddEdge(mesh, v(i, j), v(i + 1, j), edgeColour(i, j, i + 1, j));
    for (int64_t i = 0; i + 1 < xs; ++i)
        for (int64_t j = 0; j + 1 < zs; ++j) {
            uint32_t colour = !colours                     ? material
                              : !grid.colorPerVertex.value ? packed(i + j * (xs - 1))
                                                           : mean(i + j * xs, i + (j + 1) * xs);
            AddTriangle(mesh, v(i, j), v(i, j + 1), v(i + 1, j + 1), colour);
            AddTriangle(mesh, v(i, j), v(i + 1, j + 1), v(i + 1, j), colour);
        }
    return SendMesh(layer, mesh);
}
