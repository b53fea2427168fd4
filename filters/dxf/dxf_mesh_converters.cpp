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
    EmitGrid(pre, grid, int32_t(rows), int32_t(columns), (e.flags & 1) != 0, (e.flags & 32) != 0);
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
    std::vector<DxfVec> points;
    std::vector<std::pair<int32_t, int32_t>> edges;
    std::vector<int32_t> triangles;
    std::vector<const DxfEntityVertex*> faces;
    for (int32_t i = 0; i < e.vertices.count; ++i) {
        const DxfEntityVertex* v = VertexAt(e, i);
        if (!v) continue;
        if (!(v->flags & 64)) {
            faces.push_back(v);
            continue;
        }
        DxfVec p{v->location.x, v->location.y, v->location.z + e.elevation};
        if (!TransformPoint(p)) return;
        points.push_back(p);
    }
    const int32_t count = int32_t(points.size());
    for (const DxfEntityVertex* f : faces) {
        const int32_t index[4] = {f->faceIndex1, f->faceIndex2, f->faceIndex3, f->faceIndex4};
        // A face names mesh points from 1; 0 only as its fourth index (a
        // triangle). A face naming no such point is passed over.
        bool valid = true;
        int32_t corner[4] = {};
        for (int k = 0; k < 4; ++k) {
            const int64_t i = std::llabs(int64_t(index[k]));
            if (k == 3 && i == 0) continue;
            valid = valid && i >= 1 && i <= count;
            corner[k] = int32_t(i - 1);
        }
        if (!valid) continue;
        const bool quad = index[3] != 0;
        const int32_t n = quad ? 4 : 3;
        for (int k = 0; k < n; ++k)
            if (index[k] > 0) edges.push_back({corner[k], corner[(k + 1) % n]});
        triangles.insert(triangles.end(), {corner[0], corner[1], corner[2]});
        if (quad) triangles.insert(triangles.end(), {corner[0], corner[2], corner[3]});
    }
    EmitFace(pre, points, edges, triangles, 0);
}
