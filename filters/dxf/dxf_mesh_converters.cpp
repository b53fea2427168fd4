// The converters of POLYLINEs that are surfaces: the polygon mesh (a grid
// of M x N vertices, or its smoothed grid of fit vertices) and the
// polyface mesh (vertex records, then face records that index them).
#include <cmath>
#include <cstdlib>

#include "dxf_entity_polyline.h"
#include "dxf_importer.h"
#include "layer.h"
#include "mesh_records.h"

namespace {

const DxfEntityVertex* VertexAt(const DxfEntityPolyline& e, int32_t i) {
    return static_cast<const DxfEntityVertex*>(const_cast<OCObjectList&>(e.vertices).GetAt(i));
}

// A face record of a polyface mesh: it names mesh points from 1, 0 only as
// its fourth index (a triangle); a negative index hides the edge from that
// corner. A face naming no such point is passed over.
struct PolyfaceFace {
    int32_t corner[4] = {};
    bool visible[4] = {};
    int corners = 0, visibleEdges = 0;
    bool Read(const DxfEntityVertex& f, int32_t count) {
        const int32_t index[4] = {f.faceIndex1, f.faceIndex2, f.faceIndex3, f.faceIndex4};
        corners = index[3] != 0 ? 4 : 3;
        for (int k = 0; k < corners; ++k) {
            const int64_t i = std::llabs(int64_t(index[k]));
            if (i < 1 || i > count) return false;
            corner[k] = int32_t(i - 1);
            visible[k] = index[k] > 0;
            visibleEdges += visible[k];
        }
        return true;
    }
};

}  // namespace

void DxfImporter::ConvertPolygonMesh(const DxfEntityPolyline& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    // Negative or empty counts make no grid; the products are taken in 64
    // bits, so that counts a file made up cannot overflow them.
    const int64_t w = e.vertices.count, m = e.meshM, n = e.meshN, md = e.smoothM, nd = e.smoothN;
    if (m <= 0 || n <= 0 || w < m * n) return;
    // The grid: the fit vertices in a row of their own (contiguous), or the
    // control vertices, thinned to the densities where they divide them.
    int64_t rows = m, columns = n, start = 0, rowStep = 1, columnStep = 1;
    bool contiguous = false;
    if (e.curveType == 5 || e.curveType == 6 || e.curveType == 8) {
        if (md <= 0 || nd <= 0 || w < md * nd) return;
        if (w == md * nd || w == m * n + md * nd) {
            rows = md, columns = nd, contiguous = true;
            start = w == md * nd ? 0 : m * n;
        } else {
            if (m % md == 0) rows = md, rowStep = m / md;
            if (n % nd == 0) columns = nd, columnStep = n / nd;
        }
    } else if (e.curveType != 0) {
        return;
    }
    // What EmitGrid sends: each row and column joined (closed ones round),
    // two triangles a cell.
    const bool closedM = (e.flags & 1) != 0, closedN = (e.flags & 32) != 0;
    const uint64_t rowEdges = uint64_t(columns - 1 + (closedN && columns > 1));
    const uint64_t columnEdges = uint64_t(rows - 1 + (closedM && rows > 1));
    if (!Afford("a polygon mesh",
                FaceOutput(uint64_t(rows * columns), uint64_t(rows) * rowEdges + uint64_t(columns) * columnEdges,
                           2 * rowEdges * columnEdges)))
        return;
    std::vector<DxfVec> grid;
    grid.reserve(size_t(rows * columns));
    for (int64_t r = 0; r < rows; ++r)
        for (int64_t c = 0; c < columns; ++c) {
            const int64_t i = contiguous ? start + r * columns + c : r * rowStep * n + c * columnStep;
            const DxfEntityVertex* v = i < w ? VertexAt(e, int32_t(i)) : nullptr;
            if (!v) return;
            DxfVec p{v->location.x, v->location.y, v->location.z + e.elevation};
            if (!TransformPoint(p)) return;
            grid.push_back(p);
        }
    EmitGrid(pre, grid, int32_t(rows), int32_t(columns), closedM, closedN);
}

void DxfImporter::EmitGrid(const Preamble& pre, const std::vector<DxfVec>& grid, int32_t rows, int32_t columns,
                           bool closedM, bool closedN) {
    auto at = [&](int32_t r, int32_t c) { return r * columns + c; };
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c + 1 < columns; ++c) edges.push_back({at(r, c), at(r, c + 1)});
        if (closedN && columns > 1) edges.push_back({at(r, columns - 1), at(r, 0)});
    }
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r + 1 < rows; ++r) edges.push_back({at(r, c), at(r + 1, c)});
        if (closedM && rows > 1) edges.push_back({at(rows - 1, c), at(0, c)});
    }
    std::vector<int32_t> triangles;
    const int32_t cellRows = rows - 1 + (closedM && rows > 1 ? 1 : 0);
    const int32_t cellColumns = columns - 1 + (closedN && columns > 1 ? 1 : 0);
    for (int32_t r = 0; r < cellRows; ++r)
        for (int32_t c = 0; c < cellColumns; ++c) {
            const int32_t a = at(r, c), b = at(r, (c + 1) % columns), d = at((r + 1) % rows, c),
                          f = at((r + 1) % rows, (c + 1) % columns);
            triangles.insert(triangles.end(), {a, b, f, a, f, d});
        }
    // In a viewport EmitFace clips the grid edge by edge, cell by cell.
    EmitFace(pre, grid, edges, triangles, 0);
}

void DxfImporter::ConvertPolyfaceMesh(const DxfEntityPolyline& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    // Counted first: its mesh points, then the edges and triangles of the
    // faces that name them.
    int32_t count = 0;
    for (int32_t i = 0; i < e.vertices.count; ++i)
        if (const DxfEntityVertex* v = VertexAt(e, i); v && (v->flags & 64)) ++count;
    uint64_t edgeCount = 0, triangleCount = 0;
    for (int32_t i = 0; i < e.vertices.count; ++i) {
        const DxfEntityVertex* v = VertexAt(e, i);
        PolyfaceFace face;
        if (!v || (v->flags & 64) || !face.Read(*v, count)) continue;
        edgeCount += uint64_t(face.visibleEdges);
        triangleCount += uint64_t(face.corners - 2);
    }
    if (!Afford("a polyface mesh", FaceOutput(uint64_t(count), edgeCount, triangleCount))) return;
    std::vector<DxfVec> points;
    std::vector<std::pair<int32_t, int32_t>> edges;
    std::vector<int32_t> triangles;
    points.reserve(size_t(count));
    edges.reserve(size_t(edgeCount));
    triangles.reserve(size_t(3 * triangleCount));
    for (int32_t i = 0; i < e.vertices.count; ++i) {
        const DxfEntityVertex* v = VertexAt(e, i);
        if (!v || !(v->flags & 64)) continue;
        DxfVec p{v->location.x, v->location.y, v->location.z + e.elevation};
        if (!TransformPoint(p)) return;
        points.push_back(p);
    }
    for (int32_t i = 0; i < e.vertices.count; ++i) {
        const DxfEntityVertex* v = VertexAt(e, i);
        PolyfaceFace face;
        if (!v || (v->flags & 64) || !face.Read(*v, count)) continue;
        const int32_t* c = face.corner;
        for (int k = 0; k < face.corners; ++k)
            if (face.visible[k]) edges.push_back({c[k], c[(k + 1) % face.corners]});
        triangles.insert(triangles.end(), {c[0], c[1], c[2]});
        if (face.corners == 4) triangles.insert(triangles.end(), {c[0], c[2], c[3]});
    }
    EmitFace(pre, points, edges, triangles, 0);
}
