// Face normals, smoothed corner normals, the three outline styles and the
// highlight colours of the orientation widget.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "checked_alloc.h"
#include "command_ids.h"
#include "layer.h"
#include "resize_or_fail.h"
#include "vector_math.h"

namespace {

// The lists' memory, kept on the thread between the layers of a smoothing
// pass: each layer reuses what the one before it touched instead of
// faulting in fresh pages (LayerList::ComputeSmoothing lets it go).
struct ListStorage {
    std::vector<int32_t> first, triangles, next;
};
thread_local ListStorage listStorage;

// Empties v and sizes it to n zeros, keeping its memory.
void ZeroedOrEnd(std::vector<int32_t>& v, size_t n) {
    v.clear();
    if (!ResizeOrFail(v, n)) OutOfMemory();
}

// For every vertex, the triangles that use it, in triangle order (one entry
// per corner). The triangles of vertex v are entries first[v] .. first[v+1].
// Lists that cannot be had end the viewer, as its scene arrays do.
struct VertexTriangles {
    std::vector<int32_t>& first;
    std::vector<int32_t>& triangles;

    explicit VertexTriangles(const Layer& layer) : first(listStorage.first), triangles(listStorage.triangles) {
        ZeroedOrEnd(first, size_t(layer.vertexCount) + 1);
        for (int t = 0; t < layer.triangleCount; ++t) {
            for (int c = 0; c < 3; ++c) ++first[layer.triangles[t].VertexOf(c) + 1];
        }
        for (size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
        std::vector<int32_t>& next = listStorage.next;
        ZeroedOrEnd(triangles, size_t(first.back()));
        ZeroedOrEnd(next, first.size() - 1);
        std::copy(first.begin(), first.end() - 1, next.begin());
        for (int t = 0; t < layer.triangleCount; ++t) {
            for (int c = 0; c < 3; ++c) triangles[size_t(next[layer.triangles[t].VertexOf(c)]++)] = t;
        }
    }
    VertexTriangles(const VertexTriangles&) = delete;
    VertexTriangles& operator=(const VertexTriangles&) = delete;
};

void Normal(const MeshTriangle& t, float n[3]) {
    n[0] = t.nx;
    n[1] = t.ny;
    n[2] = t.nz;
}

// The triangles around one vertex gathered by their face normal: a fan of
// many triangles in one plane is one group, so that smoothing compares
// the distinct normals around a vertex with each other rather than every
// pair of triangles.
struct NormalGroup {
    float n[3];
    int32_t count;      // triangle corners at the vertex with this normal
    float accepted[3];  // sum of the other groups' normals within the crease angle, each counted
    int32_t acceptedCount;
    bool acceptsItself;  // this normal within the crease angle of itself
};

// Normals ordered and compared by their bits: a total order whatever the
// values (a normal that is not a number included).
std::array<uint32_t, 3> NormalBits(const float n[3]) {
    std::array<uint32_t, 3> bits;
    std::memcpy(bits.data(), n, sizeof(bits));
    return bits;
}

bool NormalBefore(const float a[3], const float b[3]) { return NormalBits(a) < NormalBits(b); }

bool SameNormal(const float a[3], const float b[3]) { return NormalBits(a) == NormalBits(b); }

// around: the triangles at the vertex, from begin to end; normals is the
// caller's scratch buffer, kept from vertex to vertex.
void GroupByNormal(const Layer& layer, const int32_t* begin, const int32_t* end,
                   std::vector<std::array<float, 3>>& normals, std::vector<NormalGroup>& groups) {
    normals.resize(size_t(end - begin));
    for (size_t k = 0; k < normals.size(); ++k) Normal(layer.triangles[begin[k]], normals[k].data());
    std::sort(normals.begin(), normals.end(),
              [](const auto& a, const auto& b) { return NormalBefore(a.data(), b.data()); });
    groups.clear();
    for (const auto& n : normals) {
        if (!groups.empty() && SameNormal(groups.back().n, n.data())) {
            ++groups.back().count;
        } else {
            groups.push_back(NormalGroup{{n[0], n[1], n[2]}, 1, {0, 0, 0}, 0, false});
        }
    }
}

void AcceptNeighbourGroups(std::vector<NormalGroup>& groups, float c) {
    for (NormalGroup& g : groups) {
        g.acceptsItself = !(Dot3(g.n, g.n) < c);
        for (const NormalGroup& other : groups) {
            if (&other == &g || Dot3(g.n, other.n) < c) continue;
            for (int axis = 0; axis < 3; ++axis) g.accepted[axis] += float(other.count) * other.n[axis];
            g.acceptedCount += other.count;
        }
    }
}

// The normal of triangle t at the vertex: its own, plus every other
// triangle around the vertex whose normal lies within the crease angle of
// it, normalised when any was added. uses: the corners of t at the vertex.
void SmoothedNormal(const MeshTriangle& t, const std::vector<NormalGroup>& groups, int32_t uses, float sum[3]) {
    Normal(t, sum);
    auto g = std::lower_bound(groups.begin(), groups.end(), sum,
                              [](const NormalGroup& group, const float* n) { return NormalBefore(group.n, n); });
    int32_t summed = 1 + g->acceptedCount;
    const int32_t same = g->acceptsItself ? g->count - uses : 0;
    summed += same;
    for (int axis = 0; axis < 3; ++axis) sum[axis] += g->accepted[axis] + float(same) * g->n[axis];
    if (summed > 1) Normalize3(sum);
}

// At a vertex of a few corners (the usual case: a grid vertex has six)
// the normals are compared pair by pair on the stack, which costs less
// than gathering them by normal; past that the groups keep a fan of many
// coplanar triangles linear.
constexpr int32_t FewCorners = 16;

// Dot3 and Normalize3 as the smoothing needs them, inlined: the same
// sums in double precision, the length divided once.
inline float DotOf(const float a[3], const float b[3]) {
    return float(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]);
}

inline void NormaliseOf(float v[3]) {
    const double length = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (length == 0.0) {
        v[0] = v[1] = v[2] = 0.0f;
        return;
    }
    const double inverse = 1.0 / length;
    for (int axis = 0; axis < 3; ++axis) v[axis] = float(v[axis] * inverse);
}

// The smoothed normal of each triangle at vertex v, from the k (at most
// FewCorners) corners around it, written to its corners at v.
void SmoothFewCorners(const MeshTriangle* triangles, const int32_t* around, int32_t k, uint32_t v, float c,
                      float* cornerNormals) {
    float n[FewCorners][3];
    for (int32_t i = 0; i < k; ++i) Normal(triangles[around[i]], n[i]);
    // The dot product is the same either way round: each pair once.
    bool within[FewCorners][FewCorners];
    for (int32_t i = 0; i < k; ++i) {
        for (int32_t j = i + 1; j < k; ++j) within[i][j] = within[j][i] = DotOf(n[i], n[j]) >= c;
    }
    for (int32_t i = 0; i < k; ++i) {
        const int32_t t = around[i];
        if (i > 0 && around[i - 1] == t) continue;  // a second corner of the same triangle
        float sum[3] = {n[i][0], n[i][1], n[i][2]};
        int32_t summed = 1;
        for (int32_t j = 0; j < k; ++j) {
            if (around[j] == t || !within[i][j]) continue;
            sum[0] += n[j][0];
            sum[1] += n[j][1];
            sum[2] += n[j][2];
            ++summed;
        }
        if (summed > 1) NormaliseOf(sum);
        for (int corner = 0; corner < 3; ++corner) {
            if (triangles[t].VertexOf(corner) != v) continue;
            float* out = &cornerNormals[size_t(t) * 9 + size_t(corner) * 3];
            out[0] = sum[0];
            out[1] = sum[1];
            out[2] = sum[2];
        }
    }
}

bool UsesVertex(const MeshTriangle& t, uint32_t vertex) {
    return t.VertexOf(0) == vertex || t.VertexOf(1) == vertex || t.VertexOf(2) == vertex;
}

}  // namespace

void Layer::ReleaseSmoothingLists() { listStorage = ListStorage(); }

void Layer::ComputeNormals(bool inverse) {
    if (!hasGeometry) return;
    for (int i = 0; i < triangleCount; ++i) ComputeTriangleNormal(&triangles[i], this, inverse, false);
}

void Layer::ComputeSmoothing(bool flat) {
    if (!hasGeometry) return;
    std::free(cornerNormals);
    cornerNormals = nullptr;
    if (triangleCount == 0) return;
    cornerNormals = static_cast<float*>(CheckedCalloc(size_t(triangleCount) * 9, sizeof(float)));
    if (flat) {
        for (int t = 0; t < triangleCount; ++t) {
            for (int corner = 0; corner < 3; ++corner) Normal(triangles[t], &cornerNormals[t * 9 + corner * 3]);
        }
        return;
    }
    VertexTriangles lists(*this);
    const float c = std::cos(creaseAngle);
    std::vector<std::array<float, 3>> normals;
    std::vector<NormalGroup> groups;
    for (int32_t v = 0; v < vertexCount; ++v) {
        const int32_t begin = lists.first[size_t(v)], end = lists.first[size_t(v) + 1];
        if (begin == end) continue;
        if (end - begin <= FewCorners) {
            SmoothFewCorners(triangles, &lists.triangles[size_t(begin)], end - begin, uint32_t(v), c, cornerNormals);
            continue;
        }
        GroupByNormal(*this, &lists.triangles[size_t(begin)], &lists.triangles[size_t(begin)] + (end - begin), normals,
                      groups);
        AcceptNeighbourGroups(groups, c);
        // Each triangle once (a degenerate one may use v at two corners):
        // its smoothed normal at v goes to each of its corners at v.
        for (int32_t k = begin; k < end; ++k) {
            const int32_t t = lists.triangles[size_t(k)];
            if (k > begin && lists.triangles[size_t(k) - 1] == t) continue;
            int32_t uses = 1;
            while (k + uses < end && lists.triangles[size_t(k + uses)] == t) ++uses;
            float sum[3];
            SmoothedNormal(triangles[t], groups, uses, sum);
            for (int corner = 0; corner < 3; ++corner) {
                if (triangles[t].VertexOf(corner) != uint32_t(v)) continue;
                float* out = &cornerNormals[t * 9 + corner * 3];
                out[0] = sum[0];
                out[1] = sum[1];
                out[2] = sum[2];
            }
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
