// MeshBuilder: gathers the vertices, edges and triangles of one primitive
// shape and appends them to a layer with one bulk call per kind, so that a
// layer's arrays grow at most once per kind and shape. Indices are absolute:
// the first vertex gets the layer's vertex count at the start.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh_records.h"
#include "oc_matrice.h"
#include "oc_point.h"

class Entity;
class EntityArc;
class Layer;

// Colour, line style, value and width given to generated edges.
struct EdgeStyle {
    uint32_t colour;
    uint16_t lineStyle;
    uint32_t edgeValue;
    float width;
};

// The usual style of an entity's edges: its colour, the low 16 bits of its
// line style, and its line-weight word unchanged as both value and width.
EdgeStyle EntityEdgeStyle(int32_t colour, int32_t lineStyle, int32_t lineWeight);
// Plain continuous edges of the given colour, value and width 0.
EdgeStyle PlainEdgeStyle(int32_t colour);

// The entity's 16 placement floats widened into a matrix.
OCMatrice EntityMatrix(const Entity& entity);

// trunc(|segments|) + 1, the point count of a sweep worth the given number
// of segments, or 0 when that is no number or above MaxSweepPoints: a sweep
// from a file or a filter may be NaN or infinite, and such a sweep produces
// nothing rather than an unbounded mesh.
constexpr int MaxSweepPoints = 1 << 16;
int SweepPointCount(double segments);

// A sweep of more than one turn either way draws that turn once: the
// sweep held to the single-precision full turn, its sign kept. A sweep
// that is not finite stays as it is (and samples nothing).
float OneTurnAtMost(float sweep);

// How an arc is sampled: point count, first angle and angle step. A sweep
// of exactly 0 is the full ellipse, one of more than a turn samples one
// turn (OneTurnAtMost); a count of 0 samples nothing.
struct ArcSampling {
    int count;
    double start;
    double step;
    bool full;
};
ArcSampling SampleArc(const Layer& layer, const EntityArc& arc);
// Point i of the arc in its own plane: (p cos a, q sin a, 0).
OCPoint3D ArcPoint(const EntityArc& arc, double angle);

class MeshBuilder {
public:
    // Makes room for at most the given numbers of records, charged to the
    // load budget (load_budget.h) twice over: once here, given back when
    // the builder goes, and once for the layer's arrays. When the budget
    // refuses them or the memory cannot be had the builder is not Ready,
    // and the shape adds nothing; a load under way is then refused.
    MeshBuilder(Layer* layer, size_t maxVertices, size_t maxEdges, size_t maxTriangles);
    ~MeshBuilder();
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;

    bool Ready() const { return ready; }

    // Index the next vertex will get.
    uint32_t NextIndex() const;
    uint32_t AddPoint(const OCPoint3D& p);
    void AddEdge(uint32_t a, uint32_t b, const EdgeStyle& style);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c, int32_t colour);
    // Edges (first + i, first + i + 1) along n points, and (last, first)
    // when closed.
    void AddPolylineEdges(uint32_t first, int n, bool closed, const EdgeStyle& style);
    // Closes the ring of m vertices first .. first + m - 1 by a zig-zag strip.
    void AddCap(uint32_t first, int m, int32_t colour);
    // Appends what was gathered to the layer (nothing when not Ready).
    void Flush();

private:
    bool Reserve(size_t maxVertices, size_t maxEdges, size_t maxTriangles) noexcept;

    Layer* layer;
    uint32_t base;
    bool ready;
    uint64_t scratchBytes = 0;  // charged for the builder's own records
    std::vector<MeshVertex> vertices;
    std::vector<MeshEdge> edges;
    std::vector<MeshTriangle> triangles;
};
