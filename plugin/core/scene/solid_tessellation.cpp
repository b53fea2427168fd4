// Solids of revolution and of projection turned into a layer's mesh records.
#include <cmath>
#include <cstdint>
#include <vector>

#include "angles.h"
#include "entity.h"
#include "layer.h"
#include "mesh_builder.h"

namespace {

// The items of a solid's list that are of the given kind, in list order.
template <typename T>
std::vector<const T*> ItemsOfType(const OCObjectList& list, EntityType type) {
    std::vector<const T*> items;
    for (int i = 0; i < list.GetCount(); ++i) {
        const Entity* e = static_cast<const Entity*>(list.GetAt(i));
        if (e && e->type == type) items.push_back(static_cast<const T*>(e));
    }
    return items;
}

const EntityProfil* FirstProfile(const OCObjectList& list) {
    const Entity* first = list.GetCount() > 0 ? static_cast<const Entity*>(list.GetAt(0)) : nullptr;
    return first && first->type == EntityTypeProfil ? static_cast<const EntityProfil*>(first) : nullptr;
}

int PointCount(const EntityProfil* profile) {
    return profile && profile->points && profile->nPoints > 0 ? profile->nPoints : 0;
}

// Appends the profile's points placed by the matrix; returns the first index.
uint32_t AddProfilePoints(MeshBuilder& mesh, const EntityProfil* profile, const OCMatrice& m) {
    uint32_t first = mesh.NextIndex();
    for (int k = 0; k < PointCount(profile); ++k) {
        OCPoint3D p(profile->points[k][0], profile->points[k][1], profile->points[k][2]);
        p.Transform(m);
        mesh.AddPoint(p);
    }
    return first;
}

// Appends an arc's points placed by its own matrix and then by the others.
uint32_t AddArcRing(MeshBuilder& mesh, const EntityArc& arc, const ArcSampling& sampling, const OCMatrice* after[],
                    int afterCount) {
    OCMatrice own = EntityMatrix(arc);
    uint32_t first = mesh.NextIndex();
    double angle = sampling.start;
    for (int i = 0; i < sampling.count; ++i, angle += sampling.step) {
        OCPoint3D p = ArcPoint(arc, angle);
        p.Transform(own);
        for (int k = 0; k < afterCount; ++k) p.Transform(*after[k]);
        mesh.AddPoint(p);
    }
    return first;
}

// Number of turn steps and the angle between them for the sweep arc; a
// sweep of more than a turn turns once.
void SweepSteps(const Layer& layer, const EntityArc& sweep, int* steps, double* step) {
    int32_t segmentCount, minorCount;
    double p = sweep.primaryRadius, q = sweep.secondaryRadius;
    layer.ChooseSegments(p > q ? 2.0 * p : 2.0 * q, &segmentCount, &minorCount);
    if (sweep.sweepAngle == 0.0f) {
        *steps = segmentCount;
        *step = TwoPiDouble / *steps;
        return;
    }
    const float angle = OneTurnAtMost(sweep.sweepAngle);
    int n = SweepPointCount(double(angle) * segmentCount * 0.15915494309189535);
    if (n == 0) {
        *steps = 0;
        *step = 0.0;
        return;
    }
    if (n <= minorCount) n = minorCount;
    *steps = n;
    *step = double(angle) / (n - 1);
}

}  // namespace

void Layer::TessellateSolid(const EntitySolid* solid) {
    if (solid->solidKind == 0) TessellateRevolution(solid);
    else if (solid->solidKind == 1) TessellateProjection(solid);
}

void Layer::TessellateRevolution(const EntitySolid* solid) {
    const EntityArc* sweep = solid->sweep;
    if (!sweep) return;
    int steps;
    double step;
    SweepSteps(*this, *sweep, &steps, &step);
    // The axis runs through axisPoint along the sweep's z direction. Taken as
    // the difference of two transformed points, so that the sweep's own
    // translation does not tilt it.
    OCMatrice sweepMatrix = EntityMatrix(*sweep);
    OCPoint3D tip(0, 0, 1), origin(0, 0, 0);
    tip.Transform(sweepMatrix);
    origin.Transform(sweepMatrix);
    OCVector axis(tip.x - origin.x, tip.y - origin.y, tip.z - origin.z);
    const float* a = solid->axisPoint;

    std::vector<const EntityArc*> rings = ItemsOfType<EntityArc>(solid->boundaryA, EntityTypeArc);
    std::vector<const EntityArc*> curves = ItemsOfType<EntityArc>(solid->boundaryC, EntityTypeArc);
    std::vector<ArcSampling> ringSampling, curveSampling;
    uint64_t perStep = 0, curvePoints = 0;
    for (const EntityArc* arc : rings) {
        ringSampling.push_back(SampleArc(*this, *arc));
        perStep += uint64_t(ringSampling.back().count);
    }
    for (const EntityArc* arc : curves) {
        curveSampling.push_back(SampleArc(*this, *arc));
        curvePoints += uint64_t(curveSampling.back().count);
    }
    uint64_t turns = uint64_t(steps);
    // The layer counts its records in int32: a revolution that would hold
    // more (many rings of many points turned many times) produces nothing,
    // as does a sweep without a sampling. Counted in 64 bits, which no
    // product of these counts overflows.
    uint64_t mostVertices = perStep * turns + curvePoints;
    uint64_t mostTriangles = 2 * perStep * (turns + 1);
    if (turns == 0 || mostVertices > uint64_t(INT32_MAX) || mostTriangles > uint64_t(INT32_MAX)) return;
    MeshBuilder mesh(this, size_t(mostVertices), size_t(2 * perStep + curvePoints), size_t(mostTriangles));
    if (!mesh.Ready()) return;
    OCMatrice solidMatrix = EntityMatrix(*solid);
    double theta = sweep->startAngle;
    for (int i = 0; i < steps; ++i, theta += step) {
        OCMatrice turn;
        turn.Translate(-a[0], -a[1], -a[2]);
        turn.RotateAroundAxis(axis, theta);
        turn.Translate(a[0], a[1], a[2]);
        const OCMatrice* after[2] = {&turn, &solidMatrix};
        bool firstStep = i == 0, lastStep = i == steps - 1;
        for (size_t j = 0; j < rings.size(); ++j) {
            const EntityArc& arc = *rings[j];
            const ArcSampling& sampling = ringSampling[j];
            int n = sampling.count;
            uint32_t r = AddArcRing(mesh, arc, sampling, after, 2);
            if (firstStep || lastStep) {
                mesh.AddPolylineEdges(r, n, sampling.full, EntityEdgeStyle(arc.colour, arc.lineStyle, arc.lineWeight));
            }
            if (!solid->filled) continue;
            if (sampling.full && ((firstStep && solid->startCap) || (lastStep && solid->endCap))) {
                mesh.AddCap(r, n, arc.colour);
            }
            if (firstStep) continue;
            // Joined to the same arc's ring of the previous step.
            uint32_t p = r - uint32_t(perStep);
            for (int k = 0; k + 1 < n; ++k) {
                mesh.AddTriangle(p + k, p + k + 1, r + k + 1, solid->colour);
                mesh.AddTriangle(p + k, r + k + 1, r + k, solid->colour);
            }
            if (sampling.full) {
                mesh.AddTriangle(p + n - 1, p, r, solid->colour);
                mesh.AddTriangle(p + n - 1, r, r + n - 1, solid->colour);
            }
        }
    }
    const OCMatrice* placement[1] = {&solidMatrix};
    for (size_t j = 0; j < curves.size(); ++j) {
        const EntityArc& arc = *curves[j];
        uint32_t r = AddArcRing(mesh, arc, curveSampling[j], placement, 1);
        mesh.AddPolylineEdges(r, curveSampling[j].count, curveSampling[j].full,
                              EntityEdgeStyle(arc.colour, arc.lineStyle, arc.lineWeight));
    }
    mesh.Flush();
}

void Layer::TessellateProjection(const EntitySolid* solid) {
    const EntityProfil* a = FirstProfile(solid->boundaryA);
    const EntityProfil* b = FirstProfile(solid->boundaryB);
    std::vector<const EntityProfil*> extra = ItemsOfType<EntityProfil>(solid->boundaryC, EntityTypeProfil);
    int nA = PointCount(a), nB = PointCount(b);
    size_t extraPoints = 0;
    for (const EntityProfil* profile : extra) extraPoints += size_t(PointCount(profile));
    size_t points = size_t(nA) + size_t(nB) + extraPoints;
    MeshBuilder mesh(this, points, points, 2 * size_t(nA));
    if (!mesh.Ready()) return;
    OCMatrice m = EntityMatrix(*solid);
    uint32_t firstA = AddProfilePoints(mesh, a, m);
    uint32_t firstB = AddProfilePoints(mesh, b, m);
    if (nA > 0 && nB > 0) {
        EdgeStyle plain = PlainEdgeStyle(solid->colour);
        mesh.AddPolylineEdges(firstA, nA, false, plain);
        mesh.AddPolylineEdges(firstB, nB, false, plain);
    }
    if (nA == nB) {
        // The wall between the two profiles, whatever the fill and caps.
        for (int k = 0; k + 1 < nA; ++k) {
            mesh.AddTriangle(firstA + k, firstB + k, firstB + k + 1, solid->colour);
            mesh.AddTriangle(firstA + k, firstB + k + 1, firstA + k + 1, solid->colour);
        }
    }
    for (const EntityProfil* profile : extra) {
        uint32_t first = AddProfilePoints(mesh, profile, m);
        mesh.AddPolylineEdges(first, PointCount(profile), false,
                              EntityEdgeStyle(solid->colour, profile->lineStyle, profile->lineWeight));
    }
    mesh.Flush();
}
