// Geometry out: vertices, edges and triangles handed to the host, the
// walls that a DXF thickness raises, and the segment clipping of a
// paper-space viewport. Vertex indices count on from the layer's vertex
// count, which the host raises by one for every vertex it is sent.
#include <algorithm>
#include <string>

#include "dxf_entity.h"
#include "dxf_importer.h"
#include "filter_memory_budget.h"
#include "layer.h"
#include "layer_text.h"
#include "mesh_records.h"

namespace {

// What a record handed to the host adds to the scene once the viewer shows
// it; 0 for a call that adds no geometry.
uint64_t ShownBytesOf(int32_t code, const void* record) {
    auto times = [](int32_t count, uint64_t bytes) { return count > 0 ? uint64_t(count) * bytes : 0; };
    switch (code) {
    case HostCbAddVertex: return ShownVertexBytes;
    case HostCbAddEdge: return ShownEdgeBytes;
    case HostCbAddTriangle: return ShownTriangleBytes;
    case HostCbAddVertices: return times(static_cast<const VertexArrayArgs*>(record)->count, ShownVertexBytes);
    case HostCbAddEdges: return times(static_cast<const EdgeArrayArgs*>(record)->count, ShownEdgeBytes);
    case HostCbAddTriangles: return times(static_cast<const TriangleArrayArgs*>(record)->count, ShownTriangleBytes);
    case HostCbAddText: return LayerTextBytes(static_cast<const AddTextArgs*>(record)->text);
    default: return 0;
    }
}

}  // namespace

// A record is handed over whatever the budget says, so that the entity
// being converted stays whole (its indices count on from the layer's
// vertices); the spent budget stops the entities after it.
intptr_t DxfImporter::Send(int32_t code, void* record) {
    if (const uint64_t bytes = ShownBytesOf(code, record)) Charge(bytes);
    return host(code, record, 0);
}

bool DxfImporter::Charge(uint64_t bytes) {
    if (bytes <= budgetLeft) {
        budgetLeft -= bytes;
        return true;
    }
    budgetLeft = 0;
    CutImport("what it expands to takes more than the " + std::to_string(BudgetMegabytes(budget)) +
                  " MB of memory an import may use; the scene holds what was converted before",
              true);
    return false;
}

bool DxfImporter::Afford(const char* kind, const Output& out) {
    const uint64_t bytes =
        out.vertices * ShownVertexBytes + out.edges * ShownEdgeBytes + out.triangles * ShownTriangleBytes + out.scratch;
    if (bytes <= budgetLeft) return true;
    CutImport(std::string(kind) + " of " + std::to_string(out.vertices) + " vertices would take more than the " +
                  std::to_string(BudgetMegabytes(budgetLeft)) + " MB left of the " +
                  std::to_string(BudgetMegabytes(budget)) + " MB of memory an import may use, and is left out",
              false);
    return false;
}

DxfImporter::Output DxfImporter::ChainOutput(uint64_t points, uint64_t edges, bool thickness) const {
    Output out{viewportActive ? 2 * edges : points, edges, 0, points * (sizeof(DxfVec) + sizeof(float))};
    // The wall: a raised copy of each vertex, an edge up from each and one
    // along the copies, and two side triangles a step.
    if (thickness) {
        out.edges += 2 * out.vertices;
        out.triangles += 2 * out.vertices;
        out.vertices *= 2;
    }
    return out;
}

DxfImporter::Output DxfImporter::FaceOutput(uint64_t corners, uint64_t edges, uint64_t triangles) const {
    // In a viewport a corner outside sends each edge and triangle with
    // vertices of its own.
    const uint64_t held = corners * sizeof(DxfVec) + edges * (2 * sizeof(int32_t) + sizeof(MeshEdge)) +
                          triangles * (3 * sizeof(int32_t) + sizeof(MeshTriangle));
    return {viewportActive ? 2 * edges + 3 * triangles : corners, edges, triangles, held};
}

void DxfImporter::CutImport(const std::string& why, bool stop) {
    cuts.CutByBudget(why);
    stopped = stopped || stop;
}

int32_t DxfImporter::SendVertex(Layer* layer, const DxfVec& p, uint8_t isPoint) {
    const int32_t index = layer->vertexCount;
    AddVertexArgs args{layer, float(p.x), float(p.y), float(p.z), isPoint};
    Send(HostCbAddVertex, &args);
    return index;
}

void DxfImporter::SendVertices(Layer* layer, const std::vector<DxfVec>& points) {
    // The scratch records' other fields are zero from their making and
    // never written.
    for (size_t start = 0; start < points.size(); start += DxfSendSlice) {
        const size_t n = std::min(points.size() - start, DxfSendSlice);
        sentVertices.resize(n);
        MeshVertex* out = sentVertices.data();
        for (size_t i = 0; i < n; ++i) {
            const DxfVec& p = points[start + i];
            out[i].x = float(p.x);
            out[i].y = float(p.y);
            out[i].z = float(p.z);
        }
        VertexArrayArgs args{layer, int32_t(n), out};
        Send(HostCbAddVertices, &args);
    }
}

void DxfImporter::SendEdge(Layer* layer, int32_t a, int32_t b, uint32_t colour, int32_t style) {
    AddEdgeArgs args{layer, a, b, int32_t(colour), style, 0, 0.0, 0.0};
    Send(HostCbAddEdge, &args);
}

void DxfImporter::SendChainEdges(Layer* layer, int32_t first, int32_t n, bool closed, uint32_t colour, int32_t style,
                                 const float* widths) {
    const int32_t edgeCount = n - 1 + (closed ? 1 : 0);
    for (int32_t start = 0; start < edgeCount; start += int32_t(DxfSendSlice)) {
        const int32_t count = std::min(edgeCount - start, int32_t(DxfSendSlice));
        sentEdges.resize(size_t(count));
        MeshEdge* out = sentEdges.data();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t k = start + i;
            out[i].vertexA = uint32_t(first + k);
            out[i].vertexB = uint32_t(k + 1 < n ? first + k + 1 : first);
            out[i].colour = colour;
            out[i].lineStyle = uint16_t(style);
            out[i].width = widths ? widths[k] : 0.0f;
        }
        EdgeArrayArgs args{layer, count, out};
        Send(HostCbAddEdges, &args);
    }
}

void DxfImporter::SendTriangle(Layer* layer, int32_t a, int32_t b, int32_t c, uint32_t colour, uint8_t flag) {
    AddTriangleArgs args{layer, a, b, c, int32_t(colour), flag};
    Send(HostCbAddTriangle, &args);
}

bool DxfImporter::EmitClippedSegment(Layer* layer, int32_t& counter, DxfVec p1, DxfVec p2, uint32_t colour,
                                     int32_t style) {
    if (viewportActive && !viewport.rect.Clip(p1, p2)) return false;
    SendVertices(layer, {p1, p2});
    SendEdge(layer, counter, counter + 1, colour, style);
    counter += 2;
    return true;
}

int32_t DxfImporter::EmitPolyline(Layer* layer, const std::vector<DxfVec>& points, bool closed, uint32_t colour,
                                  int32_t style) {
    const int32_t first = layer->vertexCount;
    const int32_t n = int32_t(points.size());
    if (n == 0) return 0;
    bool clip = false;
    if (viewportActive)
        for (const DxfVec& p : points) clip = clip || !viewport.rect.Holds(p);
    if (clip) {
        int32_t counter = first;
        for (int32_t k = 0; k + 1 < n; ++k)
            EmitClippedSegment(layer, counter, points[size_t(k)], points[size_t(k + 1)], colour, style);
        if (closed && n > 2) EmitClippedSegment(layer, counter, points.back(), points.front(), colour, style);
        return counter - first;
    }
    SendVertices(layer, points);
    SendChainEdges(layer, first, n, closed && n > 2, colour, style);
    return n;
}

void DxfImporter::EmitThicknessWall(Layer* layer, int32_t first, int32_t n, const Wall& wall, uint32_t colour,
                                    const DxfVec& offset, int32_t style) {
    if (n <= 0 || first < 0 || first + n > layer->vertexCount) return;
    // The source corners are copied first: every vertex sent may move the
    // host's vertex array.
    std::vector<DxfVec> source(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const MeshVertex& v = layer->vertices[first + k];
        source[size_t(k)] = {double(v.x) + offset.x, double(v.y) + offset.y, double(v.z) + offset.z};
    }
    const int32_t h0 = layer->vertexCount;
    for (int32_t k = 0; k < n; ++k) {
        SendVertex(layer, source[size_t(k)], 0);
        if (wall.edges) SendEdge(layer, h0 + k, first + k, colour, style);
        if (k == 0) continue;
        if (wall.edges) SendEdge(layer, h0 + k - 1, h0 + k, colour, style);
        if (wall.faces) {
            SendTriangle(layer, first + k - 1, h0 + k - 1, h0 + k, colour, wall.flag);
            SendTriangle(layer, first + k - 1, h0 + k, first + k, colour, wall.flag);
        }
    }
    if (!wall.closed) return;
    if (wall.edges) SendEdge(layer, h0 + n - 1, h0, colour, style);
    if (wall.faces) {
        SendTriangle(layer, first + n - 1, h0 + n - 1, h0, colour, wall.flag);
        SendTriangle(layer, first + n - 1, h0, first, colour, wall.flag);
    }
    // The top cap as a fan over the whole raised ring, so that a circle's
    // top is closed as well as a quadrilateral's.
    if (wall.topCap)
        for (int32_t k = 1; k + 1 < n; ++k) SendTriangle(layer, h0 + k + 1, h0 + k, h0, colour, wall.flag);
}

DxfVec DxfImporter::ThicknessOffset(const DxfEntity& e) const {
    // The extrusion direction through the insertions' rotations and
    // scales (not their moves): the difference of two transformed points.
    DxfVec base{}, tip{e.extrusion.x * e.thickness, e.extrusion.y * e.thickness, e.extrusion.z * e.thickness};
    if (!TransformPoint(base) || !TransformPoint(tip)) return {};
    return {tip.x - base.x, tip.y - base.y, tip.z - base.z};
}
