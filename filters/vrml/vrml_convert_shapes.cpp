// The geometry of one node collected as a mesh and sent in three array
// callbacks; the five primitives and the polygon triangulation.
#include <cmath>
#include <memory>

#include "layer.h"
#include "mesh_records.h"
#include "triangulation.h"
#include "vrml_import_context.h"
#include "vrml_scene_cost.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Moves the corners of a polygon that do not repeat the position of the
// corner before them (the last compared with the first) to the front of
// the array, in order; their count. A corner repeated under another index
// (a face that closes its loop by naming its first point's position again)
// adds nothing to the outline, and left in place its edge of no length
// would touch its neighbours' as a crossing does.
size_t KeepDistinctCorners(TriNodePoint* nodes, size_t n) {
    // The test is absolute and per axis, on positions already transformed and narrowed to float:
    // corners 0.0000005 apart in x, with y and z alike, count as one.
    auto same = [](const TriNodePoint& a, const TriNodePoint& b) {
        return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
    };
    // Of a run of equal corners the last one stays: A B B C loses the first B. The array must hold
    // at least one node, since n - 1 is read below.
    for (size_t i = 0; i + 1 < n; ++i)
        if (same(nodes[i], nodes[i + 1])) nodes[i].active = false;
    // This closes the loop: A B C A keeps A B C. When all corners share one position, the loop
    // above leaves only the last active and this line clears it too, so the count is 0.
    if (nodes[n - 1].active && same(nodes[n - 1], nodes[0])) nodes[n - 1].active = false;
    size_t kept = 0;
    // kept never runs ahead of i, so copying within the same array overwrites no node still to be
    // read.
    for (size_t i = 0; i < n; ++i)
        if (nodes[i].active) nodes[kept++] = nodes[i];
    return kept;
}

}  // namespace

// One mesh serves every node in turn. Clearing keeps the capacity already grown, but the reference
// handed out earlier is the same object, so a node must send its mesh before the next one asks for
// it.
VrmlImportContext::Mesh& VrmlImportContext::EmptyMesh() {
    reusedMesh.vertices.clear();
    reusedMesh.edges.clear();
    reusedMesh.triangles.clear();
    return reusedMesh;
}

// Converters pass local coordinates; the state's transform is applied here, once per point. The
// index returned counts within this mesh, and SendMesh later turns it into one within the layer.
uint32_t VrmlImportContext::AddPoint(Mesh& mesh, double x, double y, double z) {
    VrmlPoint p{x, y, z};
    states.TransformPoint(p);
    MeshVertex v{};
    v.x = float(p.x);
    v.y = float(p.y);
    v.z = float(p.z);
    mesh.vertices.push_back(v);
    return uint32_t(mesh.vertices.size() - 1);
}

void VrmlImportContext::AddEdge(Mesh& mesh, uint32_t a, uint32_t b, uint32_t colour) {
    MeshEdge e{};
    e.vertexA = a;
    e.vertexB = b;
    e.colour = colour;
    e.lineStyle = 0xFFFF;
    mesh.edges.push_back(e);
}

void VrmlImportContext::AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t colour) {
    MeshTriangle t{};
    t.corner0 = a;
    t.corner1 = b;
    t.corner2 = c;
    t.colour = colour;
    mesh.triangles.push_back(t);
}

// Fills a face with triangles over vertices already in the mesh, adding none. The outline edges
// are the caller's work, so a face given up here still shows its outline.
void VrmlImportContext::AddPolygon(Mesh& mesh, const std::vector<uint32_t>& corners, uint32_t colour) {
    const size_t n = corners.size();
    if (n < 3) return;
    if (n == 3) {
        AddTriangle(mesh, corners[0], corners[1], corners[2], colour);
        return;
    }
    std::unique_ptr<TriNodePoint[]> nodes(new TriNodePoint[n]);
    for (size_t i = 0; i < n; ++i) {
        const MeshVertex& v = mesh.vertices[corners[i]];
        // The id carries the mesh index through the compaction and the flattening. The cutter's
        // triangles name places in this array, and the id leads back to the original vertex, so
        // flattened coordinates never reach the mesh.
        nodes[i].id = int32_t(corners[i]);
        nodes[i].x = v.x, nodes[i].y = v.y, nodes[i].z = v.z;
    }
    const size_t kept = KeepDistinctCorners(nodes.get(), n);
    if (kept < 3) return;
    // The polygon's mean plane (Newell's normal), into which it is laid
    // flat before it is cut.
    double nx = 0, ny = 0, nz = 0;
    // For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the third edge counts: nz = (1 -
    // 0) * (1 + 1) = 2, twice the area, and the normal becomes (0, 0, 1).
    for (size_t i = 0; i < kept; ++i) {
        const TriNodePoint& a = nodes[i];
        const TriNodePoint& b = nodes[(i + 1) % kept];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Written as a negated comparison so that a NaN length, from coordinates that are not finite,
    // is turned away too.
    if (!(length > 1e-12)) return;  // every corner on one line
    Triangulation::RabatPolyDansXOY(int(kept), nodes.get(), OCVector(nx / length, ny / length, nz / length));
    Triangulation cutter;
    int* triangles = nullptr;
    int count = 0;
    // Going over the budget does not fail the import: the face is counted and whatever triangles
    // the count reports are still added.
    if (cutter.Triangulate(int(kept), nodes.get(), &triangles, &count) == TriangulationOverBudget) ++unfilledFaces;
    for (int t = 0; t < count; ++t)
        AddTriangle(mesh, uint32_t(nodes[triangles[3 * t]].id), uint32_t(nodes[triangles[3 * t + 1]].id),
                    uint32_t(nodes[triangles[3 * t + 2]].id), colour);
    // The loop above reads this array, so it is released only now, through the cutter that handed
    // it out.
    cutter.FreeTripleNodeIndex(triangles);
}

bool VrmlImportContext::SendMesh(Layer* layer, Mesh& mesh) {
    const uint64_t bytes =
        VrmlSceneCost::HeldBytes(mesh.vertices.size() * sizeof(MeshVertex) + mesh.edges.size() * sizeof(MeshEdge) +
                                 mesh.triangles.size() * sizeof(MeshTriangle));
    // The budget is checked before anything is shifted or sent, so a refused mesh leaves the layer
    // as it was, and the subtraction below cannot wrap.
    if (bytes > geometryLeft) return RefuseByBudget("the scene's geometry goes past", UINT64_MAX);
    geometryLeft -= bytes;
    // Several nodes can share a layer, as under a Separator. With 8 vertices already there, edge
    // 0-1 becomes 8-9. The count must be read before this mesh's vertices go out, and the shift is
    // made in place, so a mesh can be sent only once.
    const uint32_t base = uint32_t(layer->vertexCount);
    for (MeshEdge& e : mesh.edges) e.vertexA += base, e.vertexB += base;
    for (MeshTriangle& t : mesh.triangles) t.corner0 += base, t.corner1 += base, t.corner2 += base;
    // Vertices go first because the edges and triangles refer to them. An empty array makes no
    // callback.
    if (!mesh.vertices.empty()) {
        VertexArrayArgs args{layer, int32_t(mesh.vertices.size()), mesh.vertices.data()};
        Send(HostCbAddVertices, &args);
    }
    if (!mesh.edges.empty()) {
        EdgeArrayArgs args{layer, int32_t(mesh.edges.size()), mesh.edges.data()};
        Send(HostCbAddEdges, &args);
    }
    if (!mesh.triangles.empty()) {
        TriangleArrayArgs args{layer, int32_t(mesh.triangles.size()), mesh.triangles.data()};
        Send(HostCbAddTriangles, &args);
    }
    return true;
}

// Opacity belongs to the whole layer, not to a triangle: among nodes or faces sharing a layer, the
// last call decides. A transparency of 0.25 gives 0.75.
void VrmlImportContext::SetOpacity(Layer* layer, double transparency) { layer->opacity = float(1.0 - transparency); }

bool VrmlImportContext::ConvertBox(double sx, double sy, double sz, const VrmlNode& node) {
    Layer* layer = LayerFor(node);
    if (!layer) return false;
    const uint32_t colour = states.MaterialColour(0);
    SetOpacity(layer, states.MaterialTransparency(0));
    const double hx = sx / 2, hy = sy / 2, hz = sz / 2;
    Mesh& mesh = EmptyMesh();
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top, corner i + 4 above corner i.
    // Both tables below depend on this order.
    const double corners[8][3] = {{-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, -hy, hz}, {-hx, -hy, hz},
                                  {-hx, hy, -hz},  {hx, hy, -hz},  {hx, hy, hz},  {-hx, hy, hz}};
    for (const auto& c : corners) AddPoint(mesh, c[0], c[1], c[2]);
    const uint32_t edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) AddEdge(mesh, e[0], e[1], colour);
    // Two triangles a side, wound anticlockwise as seen from outside when the sizes are positive
    // and the transform does not mirror.
    const uint32_t faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 7, 6}, {4, 6, 5}, {0, 4, 5}, {0, 5, 1},
                                   {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
    for (const auto& f : faces) AddTriangle(mesh, f[0], f[1], f[2], colour);
    return SendMesh(layer, mesh);
}

bool VrmlImportContext::ConvertCone(const VrmlCone& cone) {
    Layer* layer = LayerFor(cone);
    if (!layer) return false;
    const uint32_t colour = states.MaterialColour(0);
    SetOpacity(layer, states.MaterialTransparency(0));
    const double r = cone.bottomRadius.value, h = cone.height.value;
    const uint32_t n = uint32_t(segments);
    Mesh& mesh = EmptyMesh();
    const uint32_t apex = AddPoint(mesh, 0, h / 2, 0);
    const uint32_t centre = AddPoint(mesh, 0, -h / 2, 0);
    for (uint32_t i = 0; i < n; ++i) {
        // Multiplying by Pi first keeps the division in floating point; i / n alone would be an
        // integer 0.
        double a = 2 * Pi * i / n;
        AddPoint(mesh, r * std::cos(a), -h / 2, r * std::sin(a));
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The rim starts at 2, after apex and centre. The remainder closes it: with 12 segments
        // the last rim point, 13, is joined to 2.
        uint32_t rim = 2 + i, next = 2 + (i + 1) % n;
        AddEdge(mesh, apex, rim, colour);
        AddEdge(mesh, rim, next, colour);
        AddTriangle(mesh, apex, rim, next, colour);
        AddTriangle(mesh, next, rim, centre, colour);
    }
    return SendMesh(layer, mesh);
}

bool VrmlImportContext::ConvertCylinder(const VrmlCylinder& cylinder) {
    Layer* layer = LayerFor(cylinder);
    if (!layer) return false;
    const uint32_t colour = states.MaterialColour(0);
    SetOpacity(layer, states.MaterialTransparency(0));
    const double r = cylinder.radius.value, h = cylinder.height.value;
    const uint32_t n = uint32_t(segments);
    Mesh& mesh = EmptyMesh();
    const uint32_t top = AddPoint(mesh, 0, h / 2, 0);
    const uint32_t bottom = AddPoint(mesh, 0, -h / 2, 0);
    for (uint32_t i = 0; i < n; ++i) {
        double a = 2 * Pi * i / n;
        AddPoint(mesh, r * std::cos(a), h / 2, r * std::sin(a));
        AddPoint(mesh, r * std::cos(a), -h / 2, r * std::sin(a));
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Rim points alternate top and bottom, so top ones are even and bottom ones odd. With 12
        // segments the last step has t = 24, b = 25 and wraps to tn = 2, bn = 3.
        uint32_t t = 2 + 2 * i, b = t + 1, tn = 2 + 2 * ((i + 1) % n), bn = tn + 1;
        AddEdge(mesh, tn, t, colour);
        AddEdge(mesh, t, b, colour);
        AddEdge(mesh, b, bn, colour);
        AddTriangle(mesh, top, t, tn, colour);
        AddTriangle(mesh, b, t, bn, colour);
        AddTriangle(mesh, t, bn, tn, colour);
        AddTriangle(mesh, bottom, bn, b, colour);
    }
    return SendMesh(layer, mesh);
}

bool VrmlImportContext::ConvertSphere(const VrmlSphere& sphere) {
    Layer* layer = LayerFor(sphere);
    if (!layer) return false;
    const uint32_t colour = states.MaterialColour(0);
    SetOpacity(layer, states.MaterialTransparency(0));
    const double r = sphere.radius.value;
    // At least 6 segments, so that there are rings between the poles; the
    // rings run down to one band above the south pole, every band alike.
    const uint32_t n = uint32_t(segments < 6 ? 6 : segments);
    // From pole to pole there are m bands, parted by m - 1 rings. With n = 12 that is 6 bands, 5
    // rings and 5 * 12 + 2 = 62 vertices.
    const uint32_t m = n / 2;
    const uint32_t rings = m - 1;
    Mesh& mesh = EmptyMesh();
    const uint32_t north = AddPoint(mesh, 0, 0, r);
    // j leaves out 0 and m, where a whole ring would shrink to a pole; each pole is a single
    // vertex instead.
    for (uint32_t j = 1; j <= rings; ++j) {
        double phi = Pi * j / m;
        for (uint32_t i = 0; i < n; ++i) {
            double theta = 2 * Pi * i / n;
            AddPoint(mesh, r * std::cos(theta) * std::sin(phi), r * std::sin(theta) * std::sin(phi), r * std::cos(phi));
        }
    }
    const uint32_t south = AddPoint(mesh, 0, 0, -r);
    // Rings count from 0 here, and the 1 steps over the north pole. With n = 12, at(1, 12) wraps
    // to 13, the first point of the second ring.
    auto at = [n](uint32_t ring, uint32_t i) { return 1 + ring * n + i % n; };
    for (uint32_t i = 0; i < n; ++i) {
        AddEdge(mesh, north, at(0, i), colour);
        AddTriangle(mesh, north, at(0, i), at(0, i + 1), colour);
        AddEdge(mesh, at(rings - 1, i), south, colour);
        AddTriangle(mesh, at(rings - 1, i), south, at(rings - 1, i + 1), colour);
    }
    for (uint32_t k = 0; k < rings; ++k)
        for (uint32_t i = 0; i < n; ++i) {
            AddEdge(mesh, at(k, i), at(k, i + 1), colour);
            // The last ring still gets its own edges, but the band below it is the south fan made
            // above. Going on would take the south pole for a ring point and then index past the
            // vertices.
            if (k + 1 == rings) continue;
            AddEdge(mesh, at(k, i), at(k + 1, i), colour);
            AddTriangle(mesh, at(k, i), at(k + 1, i), at(k + 1, i + 1), colour);
            AddTriangle(mesh, at(k, i), at(k + 1, i + 1), at(k, i + 1), colour);
        }
    return SendMesh(layer, mesh);
}
