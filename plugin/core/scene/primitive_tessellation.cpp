// Cones, arcs and boxes turned into a layer's mesh records.
#include <cmath>

#include "angles.h"
#include "entity.h"
#include "layer.h"
#include "mesh_builder.h"

namespace {

// Point of a cone's ring at the given angle: the ring is placed by the
// entity's matrix and its centre added afterwards. A radius of 0 gives the
// apex, so that apexes and rings are placed alike.
OCPoint3D RingPoint(const OCMatrice& m, double radius, double angle, const float centre[3]) {
    OCPoint3D p(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    p.Transform(m);
    p += OCPoint3D(centre[0], centre[1], centre[2]);
    return p;
}

// Adds n points at consecutive indices, so that callers reach point i as first + i. The angle
// starts at 0 for both rings of a cone, which lines up their points. With n = 12 the step is 30
// degrees and the last point sits at 330, leaving the closing to the caller.
uint32_t AddRing(MeshBuilder& mesh, const OCMatrice& m, double radius, const float centre[3], int n) {
    uint32_t first = mesh.NextIndex();
    double step = TwoPiDouble / n, angle = 0.0;
    for (int i = 0; i < n; ++i, angle += step) mesh.AddPoint(RingPoint(m, radius, angle, centre));
    return first;
}

}  // namespace

// Builds a line, a cone with its apex at either end, or a frustum, chosen by which radii are
// exactly 0. One segment count, taken from the larger radius, serves both rings, since the sides
// pair point i of one with point i of the other.
void Layer::TessellateCone(const EntityCone* cone) {
    double r1 = cone->radius1, r2 = cone->radius2;
    int32_t n, minor;
    ChooseSegments(r1 > r2 ? 2.0 * r1 : 2.0 * r2, &n, &minor);
    // Room for the largest case, the capped frustum: 2n vertices, 3n edges and 2n + 2(n - 2)
    // triangles. For n = 12 that is 24, 36 and 44.
    MeshBuilder mesh(this, size_t(2 * n + 2), size_t(3 * n), size_t(4 * n));
    if (!mesh.Ready()) return;
    OCMatrice m = EntityMatrix(*cone);
    EdgeStyle style = EntityEdgeStyle(cone->colour, cone->lineStyle, cone->lineWeight);
    int32_t colour = cone->colour;
    uint32_t apexA = 0, apexB = 0, ring1 = 0, ring2 = 0;
    if (r1 == 0.0) apexA = mesh.AddPoint(RingPoint(m, 0.0, 0.0, cone->centre1));
    if (r2 == 0.0) apexB = mesh.AddPoint(RingPoint(m, 0.0, 0.0, cone->centre2));
    if (r1 != 0.0) ring1 = AddRing(mesh, m, r1, cone->centre1, n);
    if (r2 != 0.0) ring2 = AddRing(mesh, m, r2, cone->centre2, n);

    bool filled = cone->filled && !(r1 == 0.0 && r2 == 0.0);
    if (r1 == 0.0 && r2 == 0.0) {
        mesh.AddEdge(apexA, apexB, style);
    } else if (r1 == 0.0) {
        for (int i = 0; i < n; ++i) mesh.AddEdge(apexA, ring2 + i, style);
        mesh.AddPolylineEdges(ring2, n, true, style);
        if (filled) {
            // Ring order is reversed against the r2 == 0 case, because the apex lies on the other
            // side of the ring; the sides of both cones then wind alike.
            for (int i = 0; i + 1 < n; ++i) mesh.AddTriangle(apexA, ring2 + i + 1, ring2 + i, colour);
            mesh.AddTriangle(apexA, ring2, ring2 + n - 1, colour);
            if (cone->capped) mesh.AddCap(ring2, n, colour);
        }
    } else if (r2 == 0.0) {
        mesh.AddPolylineEdges(ring1, n, true, style);
        for (int i = 0; i < n; ++i) mesh.AddEdge(ring1 + i, apexB, style);
        if (filled) {
            if (cone->capped) mesh.AddCap(ring1, n, colour);
            for (int i = 0; i + 1 < n; ++i) mesh.AddTriangle(ring1 + i, ring1 + i + 1, apexB, colour);
            mesh.AddTriangle(ring1 + n - 1, ring1, apexB, colour);
        }
    } else {
        mesh.AddPolylineEdges(ring1, n, true, style);
        for (int i = 0; i < n; ++i) mesh.AddEdge(ring1 + i, ring2 + i, style);
        mesh.AddPolylineEdges(ring2, n, true, style);
        if (filled) {
            if (cone->capped) mesh.AddCap(ring1, n, colour);
            for (int i = 0; i + 1 < n; ++i) {
                // Each side quad is split along the diagonal from ring1 + i to ring2 + i + 1; the
                // pair after the loop does the same for the wrap from n - 1 to 0.
                mesh.AddTriangle(ring1 + i, ring1 + i + 1, ring2 + i + 1, colour);
                mesh.AddTriangle(ring1 + i, ring2 + i + 1, ring2 + i, colour);
            }
            mesh.AddTriangle(ring1 + n - 1, ring1, ring2, colour);
            mesh.AddTriangle(ring1 + n - 1, ring2, ring2 + n - 1, colour);
            if (cone->capped) mesh.AddCap(ring2, n, colour);
        }
    }
    mesh.Flush();
}

void Layer::TessellateArc(const EntityArc* arc) {
    ArcSampling sampling = SampleArc(*this, *arc);
    int n = sampling.count;
    // n is enough for each kind: n edges when closed, n - 2 triangles for the cap. A count of 0
    // runs through and adds nothing.
    MeshBuilder mesh(this, size_t(n), size_t(n), size_t(n));
    if (!mesh.Ready()) return;
    OCMatrice m = EntityMatrix(*arc);
    uint32_t first = mesh.NextIndex();
    double angle = sampling.start;
    for (int i = 0; i < n; ++i, angle += sampling.step) {
        OCPoint3D p = ArcPoint(*arc, angle);
        p.Transform(m);
        mesh.AddPoint(p);
    }
    mesh.AddPolylineEdges(first, n, sampling.full, EntityEdgeStyle(arc->colour, arc->lineStyle, arc->lineWeight));
    // Only a sweep of exactly 0 is closed and can be filled; a sweep held to one turn stays an
    // open polyline.
    if (sampling.full && arc->filled) mesh.AddCap(first, n, arc->colour);
    mesh.Flush();
}

void Layer::TessellateCube(const EntityCube* cube) {
    // The unit cube; size and place come only from the entity's matrix. Corner i + 4 lies directly
    // above corner i.
    static const double Corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    static const int Edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    static const int StartCap[2][3] = {{0, 1, 2}, {0, 2, 3}};
    static const int EndCap[2][3] = {{4, 7, 6}, {4, 5, 6}};
    static const int Sides[8][3] = {{0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2},
                                    {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
    MeshBuilder mesh(this, 8, 12, 12);
    if (!mesh.Ready()) return;
    OCMatrice m = EntityMatrix(*cube);
    uint32_t v = mesh.NextIndex();
    for (const auto& corner : Corners) {
        OCPoint3D p(corner[0], corner[1], corner[2]);
        p.Transform(m);
        mesh.AddPoint(p);
    }
    EdgeStyle style = PlainEdgeStyle(cube->colour);
    for (const auto& e : Edges) mesh.AddEdge(v + e[0], v + e[1], style);
    auto addFaces = [&](const int(*faces)[3], int count) {
        for (int i = 0; i < count; ++i)
            mesh.AddTriangle(v + faces[i][0], v + faces[i][1], v + faces[i][2], cube->colour);
    };
    if (cube->filled) {
        // The cap flags count only on a filled cube; unfilled, it keeps just its 12 edges.
        if (cube->startCap) addFaces(StartCap, 2);
        if (cube->endCap) addFaces(EndCap, 2);
        addFaces(Sides, 8);
    }
    mesh.Flush();
}
