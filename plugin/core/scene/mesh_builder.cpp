/*
 * Turns a shape's parameters into mesh records held in scratch arrays and hands them to a layer in
 * one go. Sampling helpers first settle how many points an arc gets; the builder then charges and
 * reserves memory for the announced counts, collects points, edges and triangles, and passes them
 * on in Flush. Indices count from the layer's vertex total read at construction, so the layer must
 * gain no other vertices until Flush.
 */
#include "mesh_builder.h"

#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "angles.h"
#include "entity.h"
#include "layer.h"
#include "load_budget.h"

EdgeStyle EntityEdgeStyle(int32_t colour, int32_t lineStyle, int32_t lineWeight) {
    // The weight word travels unchanged, bit for bit, into the float width.
    float width;
    std::memcpy(&width, &lineWeight, sizeof(width));
    return {uint32_t(colour), uint16_t(uint32_t(lineStyle) & 0xFFFF), uint32_t(lineWeight), width};
}

EdgeStyle PlainEdgeStyle(int32_t colour) { return {uint32_t(colour), 0xFFFF, 0, 0.0f}; }

OCMatrice EntityMatrix(const Entity& entity) {
    OCMatrice m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = entity.matrix[i];
    return m;
}

int SweepPointCount(double segments) {
    double whole = std::trunc(std::fabs(segments));
    // The comparison is false for NaN as well.
    if (!(whole < double(MaxSweepPoints))) return 0;
    // The cast is defined only because the value is bounded by now; 12.9 and -12.9 segments both
    // give 13.
    return int(whole) + 1;
}

float OneTurnAtMost(float sweep) {
    constexpr float OneTurn = 2 * Pi;
    // Clamping an infinite sweep would draw a full turn; passed through, it makes SweepPointCount
    // return 0.
    if (!std::isfinite(sweep)) return sweep;
    if (sweep > OneTurn) return OneTurn;
    if (sweep < -OneTurn) return -OneTurn;
    return sweep;
}

ArcSampling SampleArc(const Layer& layer, const EntityArc& arc) {
    int32_t segmentCount, minorCount;
    double p = arc.primaryRadius, q = arc.secondaryRadius;
    layer.ChooseSegments(p > q ? 2.0 * p : 2.0 * q, &segmentCount, &minorCount);
    if (arc.sweepAngle == 0.0f) {
        // The last point stops one step short of the first, and the closing edge covers the gap.
        return {segmentCount, arc.startAngle, TwoPiDouble / segmentCount, true};
    }
    // 1/(2 pi) taken in single precision: a sweep of exactly a quarter
    // circle then gives just below a quarter of the segments.
    const float sweep = OneTurnAtMost(arc.sweepAngle);
    // With 64 segments a quarter circle gives just under 16, so 15 whole segments and 16 points.
    int n = SweepPointCount(double(segmentCount) * sweep * double(0.15915494f));
    if (n == 0) return {0, arc.startAngle, 0.0, false};
    if (n <= minorCount) n = minorCount;
    // n points span n - 1 steps, which puts the last one on the end angle; a negative sweep gives
    // a negative step.
    return {n, arc.startAngle, double(sweep) / (n - 1), false};
}

OCPoint3D ArcPoint(const EntityArc& arc, double angle) {
    return OCPoint3D(arc.primaryRadius * std::cos(angle), arc.secondaryRadius * std::sin(angle), 0.0);
}

namespace {

// count records of size bytes, held at UINT64_MAX rather than wrapping.
uint64_t RecordBytes(size_t count, size_t size) {
    return uint64_t(count) > UINT64_MAX / size ? UINT64_MAX : uint64_t(count) * size;
}

}  // namespace

MeshBuilder::MeshBuilder(Layer* layer_, size_t maxVertices, size_t maxEdges, size_t maxTriangles)
    : layer(layer_), base(uint32_t(layer_->vertexCount)) {
    // Called from the body, not the initialiser list, because Reserve writes scratchBytes and the
    // vectors, which are initialised after ready.
    ready = Reserve(maxVertices, maxEdges, maxTriangles);
}

bool MeshBuilder::Reserve(size_t maxVertices, size_t maxEdges, size_t maxTriangles) noexcept {
    const uint64_t sizes[3] = {RecordBytes(maxVertices, sizeof(MeshVertex)), RecordBytes(maxEdges, sizeof(MeshEdge)),
                               RecordBytes(maxTriangles, sizeof(MeshTriangle))};
    for (uint64_t size : sizes) {
        if (!ChargeLoad(size > UINT64_MAX / 2 ? UINT64_MAX : 2 * size)) return false;
        // Only accepted sizes are added, and once although twice was charged: the destructor
        // returns this half and the layer's half stays charged.
        scratchBytes += size;
    }
    // A count from a file can ask for more than the machine has: the
    // refusal becomes the load's failure rather than an exception.
    try {
        vertices.reserve(maxVertices);
        edges.reserve(maxEdges);
        triangles.reserve(maxTriangles);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {}
    // Swapping with an empty vector frees storage already reserved; clear would keep it.
    std::vector<MeshVertex>().swap(vertices);
    std::vector<MeshEdge>().swap(edges);
    std::vector<MeshTriangle>().swap(triangles);
    RefuseLoad();
    return false;
}

MeshBuilder::~MeshBuilder() { ReleaseLoad(scratchBytes); }

uint32_t MeshBuilder::NextIndex() const { return base + uint32_t(vertices.size()); }

uint32_t MeshBuilder::AddPoint(const OCPoint3D& p) {
    MeshVertex v = {};
    v.x = float(p.x);
    v.y = float(p.y);
    v.z = float(p.z);
    vertices.push_back(v);
    return NextIndex() - 1;
}

void MeshBuilder::AddEdge(uint32_t a, uint32_t b, const EdgeStyle& style) {
    MeshEdge e = {};
    e.vertexA = a;
    e.vertexB = b;
    e.colour = style.colour;
    e.lineStyle = style.lineStyle;
    e.edgeValue = style.edgeValue;
    e.width = style.width;
    edges.push_back(e);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c, int32_t colour) {
    MeshTriangle t = {};
    t.corner0 = a;
    t.corner1 = b;
    t.corner2 = c;
    t.colour = uint32_t(colour);
    triangles.push_back(t);
}

void MeshBuilder::AddPolylineEdges(uint32_t first, int n, bool closed, const EdgeStyle& style) {
    for (int i = 0; i + 1 < n; ++i) AddEdge(first + i, first + i + 1, style);
    if (closed && n > 1) AddEdge(first + n - 1, first, style);
}

// Works from both ends of the ring inwards, giving m - 2 triangles in ring order. For m = 6 and
// first = 0: (0,1,5), (1,4,5), (1,2,4), (2,3,4). Fewer than three vertices give none.
void MeshBuilder::AddCap(uint32_t first, int m, int32_t colour) {
    uint32_t lo = first + 1, hi = first + m - 1;
    while (m > 2 && lo < hi) {
        AddTriangle(lo - 1, lo, hi, colour);
        if (lo >= hi - 1) break;
        AddTriangle(lo, hi - 1, hi, colour);
        ++lo;
        --hi;
    }
}

void MeshBuilder::Flush() {
    if (!ready) return;
    // Vertices go first, as the edges and triangles name them by index. base is not moved on
    // afterwards, so one builder serves one Flush.
    layer->AddVertices(int(vertices.size()), vertices.data());
    layer->AddEdges(int(edges.size()), edges.data());
    layer->AddTriangles(int(triangles.size()), triangles.data());
    vertices.clear();
    edges.clear();
    triangles.clear();
}
