// Face normals, smoothed corner normals, the three outline styles and the
// highlight colours of the orientation widget.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "checked_alloc.h"
#include "command_ids.h"
#include "layer.h"
#include "resize_or_fail.h"
#include "vector_math.h"

namespace {

// For every vertex, the triangles that use it, in triangle order (one entry
// per corner). The triangles of vertex v are entries first[v] .. first[v+1].
// Lists that cannot be had end the viewer, as its scene arrays do.
struct VertexTriangles {
    std::vector<int32_t> first;
    std::vector<int32_t> triangles;

    explicit VertexTriangles(const Layer& layer) {
        if (!ResizeOrFail(first, size_t(layer.vertexCount) + 1)) OutOfMemory();
        for (int t = 0; t < layer.triangleCount; ++t) {
            for (int c = 0; c < 3; ++c) ++first[layer.triangles[t].VertexOf(c) + 1];
        }
        for (size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
        std::vector<int32_t> next;
        if (!ResizeOrFail(triangles, size_t(first.back())) || !ResizeOrFail(next, first.size() - 1)) OutOfMemory();
        std::copy(first.begin(), first.end() - 1, next.begin());
        for (int t = 0; t < layer.triangleCount; ++t) {
            for (int c = 0; c < 3; ++c) triangles[size_t(next[layer.triangles[t].VertexOf(c)]++)] = t;
        }
    }
};

void Normal(const MeshTriangle& t, float n[3]) {
    n[0] = t.nx;
    n[1] = t.ny;
    n[2] = t.nz;
}

bool UsesVertex(const MeshTriangle& t, uint32_t vertex) {
    return t.VertexOf(0) == vertex || t.VertexOf(1) == vertex || t.VertexOf(2) == vertex;
}

}  // namespace

void Layer::ComputeNormals(bool inverse) {
    if (!hasGeometry) return;
    for (int i = 0; i < triangleCount; ++i) ComputeTriangleNormal(&triangles[i], this, inverse, false);
}

void Layer::ComputeSmoothing(bool flat) {
    if (!hasGeometry) return;
    std::free(cornerNormals);
    cornerNormals = nullptr;
    if (triangleCount == 0) return;
    VertexTriangles lists(*this);
    float c = std::cos(creaseAngle);
    cornerNormals = static_cast<float*>(CheckedCalloc(size_t(triangleCount) * 9, sizeof(float)));
    for (int t = 0; t < triangleCount; ++t) {
        float own[3];
        Normal(triangles[t], own);
        for (int corner = 0; corner < 3; ++corner) {
            uint32_t v = triangles[t].VertexOf(corner);
            float sum[3] = {own[0], own[1], own[2]};
            int summed = 1;
            for (int k = lists.first[v]; !flat && k < lists.first[v + 1]; ++k) {
                int u = lists.triangles[size_t(k)];
                if (u == t) continue;
                float other[3];
                Normal(triangles[u], other);
                if (Dot3(own, other) < c) continue;
                AddVector3(sum, other);
                ++summed;
            }
            if (summed > 1) Normalize3(sum);
            float* out = &cornerNormals[t * 9 + corner * 3];
            out[0] = sum[0];
            out[1] = sum[1];
            out[2] = sum[2];
        }
    }
}

void Layer::SetOutlineStyle(uint32_t style) {
    if (!hasGeometry || triangleCount == 0) return;
    if (style == CmdOutlineStandard) {
        for (int t = 0; t < triangleCount; ++t) {
            for (int i = 0; i < 3; ++i) triangles[t].Corner(i) &= ~CornerEdgeHidden;
        }
    } else if (style == CmdOutlineOptimised) {
        // An edge of a triangle is shown when the layer has it stored as
        // (low, high) vertex indices.
        std::vector<std::vector<uint32_t>> ends(static_cast<size_t>(vertexCount));
        for (int e = 0; e < edgeCount; ++e) {
            if (edges[e].vertexA < uint32_t(vertexCount)) ends[edges[e].vertexA].push_back(edges[e].vertexB);
        }
        for (int t = 0; t < triangleCount; ++t) {
            MeshTriangle& tri = triangles[t];
            for (int i = 0; i < 3; ++i) {
                uint32_t a = tri.VertexOf(i), b = tri.VertexOf((i + 1) % 3);
                uint32_t low = a < b ? a : b, high = a < b ? b : a;
                bool stored = false;
                for (uint32_t end : ends[low]) stored = stored || end == high;
                tri.Corner(i) = stored ? (tri.Corner(i) & ~CornerEdgeHidden) : (tri.Corner(i) | CornerEdgeHidden);
            }
        }
    } else if (style == CmdOutlineRealistic) {
        // An edge between two nearly coplanar faces is hidden.
        VertexTriangles lists(*this);
        float c = std::cos(creaseAngle);
        for (int t = 0; t < triangleCount; ++t) {
            MeshTriangle& tri = triangles[t];
            float own[3];
            Normal(tri, own);
            for (int i = 0; i < 3; ++i) {
                tri.Corner(i) &= ~CornerEdgeHidden;
                uint32_t a = tri.VertexOf(i), b = tri.VertexOf((i + 1) % 3);
                for (int k = lists.first[a]; k < lists.first[a + 1]; ++k) {
                    int u = lists.triangles[size_t(k)];
                    if (u == t || !UsesVertex(triangles[u], b)) continue;
                    float other[3];
                    Normal(triangles[u], other);
                    if (Dot3(own, other) >= c) tri.Corner(i) |= CornerEdgeHidden;
                    break;
                }
            }
        }
    }
}

namespace {

struct HighlightRow {
    int parts[4];  // part numbers that select the row, -1 for none
    int triangles[3];
    uint32_t onColour, offColour;
};

const HighlightRow HouseRows[] = {
    {{0, 9, -1, -1}, {0, 9, -1}, 0x757BFF, 0x0300E4},   {{1, 8, 10, -1}, {1, 8, 10}, 0xFF494F, 0x883B2D},
    {{2, 11, -1, -1}, {2, 11, -1}, 0x0300E4, 0x232380}, {{3, 7, 12, -1}, {3, 7, 12}, 0xFF8478, 0xFF494F},
    {{5, 6, 14, 15}, {6, 15, -1}, 0xB1FFA0, 0x26D900},  {{5, 6, 14, 15}, {5, 14, -1}, 0x26D900, 0x2C7616},
    {{4, 13, -1, -1}, {4, 13, -1}, 0x26D900, 0x2C7616},
};

bool RowSelected(const HighlightRow& row, int part) {
    if (part == -1) return true;
    for (int p : row.parts) {
        if (p == part) return true;
    }
    return false;
}

}  // namespace

void Layer::SetHighlight(int part, bool on) {
    if (!hasGeometry) return;
    for (const HighlightRow& row : HouseRows) {
        if (!RowSelected(row, part)) continue;
        for (int t : row.triangles) {
            // The house has 16 triangles; a layer with fewer keeps its colours.
            if (t >= 0 && t < triangleCount) triangles[t].colour = on ? row.onColour : row.offColour;
        }
    }
}
