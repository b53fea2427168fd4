/*
 * Turns the projected scene into device-space segments or filled polygons, appended to the
 * caller's vectors. The wireframe path goes layer by layer and sends each edge or triangle side
 * through one helper that drops, keeps or shortens it. The solid path gathers camera-space
 * triangles from the shown layers, has the BSP sort split and order them, then projects and shades
 * the pieces in that order. Both paths read screen or camera-space fields stored in the vertices,
 * so the document must be projected first.
 */
#include "print_geometry.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "bsp_sort.h"
#include "layer.h"
#include "layer_list.h"
#include "vector_math.h"
#include "view_document.h"
#include "view_projection.h"

namespace {

PrintPoint Place(const PrintPlacement& place, const MeshVertex& v) {
    return {PlaceX(place, v.screenX), PlaceY(place, v.screenY)};
}

// A null layer entry counts as not shown, so callers may dereference the layer once this returns
// true.
bool IsShownLayer(const ViewDocument& d, int i, const Layer* layer) {
    return layer && layer->IsShown(d.layerMode, i == d.currentLayer);
}

// One segment A -> B as the wireframe pass draws it.
void AddSegment(const ViewDocument& d, const MeshVertex& a, const MeshVertex& b, const PrintPlacement& place,
                uint32_t colour, uint8_t currentPen, std::vector<PrintSegment>& out) {
    // The depth test applies to the perspective view only; elsewhere a negative depth does not
    // drop the segment. One end behind the eye is enough to drop it whole.
    if (d.camera.viewKind == ViewKindPerspective && (a.depth < 0.0f || b.depth < 0.0f)) return;
    bool hiddenA = (a.flags & VertexHidden) != 0, hiddenB = (b.flags & VertexHidden) != 0;
    if (hiddenA && hiddenB) return;
    if (!hiddenA && !hiddenB) {
        out.push_back({Place(place, a), Place(place, b), colour, currentPen});
        return;
    }
    // Exactly one end is hidden here. The cut is found on the model-space line through both ends,
    // so the new end lies on the section plane itself.
    const MeshVertex& shown = hiddenA ? b : a;
    float p[3], q[3], cut[3];
    GetPosition(a, p);
    GetPosition(b, q);
    IntersectLinePlane(cut, d.clipPlane, p, q);
    MeshVertex c = {};
    SetPosition(c, cut);
    // Only the model position of c is set, hence true; CollectSolidFaces passes false because it
    // fills the camera-space fields itself.
    ProjectVertex(c, d.camera, true);
    out.push_back({Place(place, shown), Place(place, c), colour, currentPen});
}

}  // namespace

void CollectLayerWireframe(const ViewDocument& d, const Layer& layer, const PrintPlacement& place,
                           std::vector<PrintSegment>& out) {
    const MeshVertex* v = layer.vertices;
    if (layer.edgeCount > 0) {
        for (int i = 0; i < layer.edgeCount; ++i) {
            const MeshEdge& e = layer.edges[i];
            AddSegment(d, v[e.vertexA], v[e.vertexB], place, e.colour, 0, out);
        }
        return;
    }
    for (int i = 0; i < layer.triangleCount; ++i) {
        const MeshTriangle& t = layer.triangles[i];
        // The sides run 0-1, 1-2, 2-0, and a side shared by two triangles is added twice. The
        // colour 0 is a filler, since currentPen is 1.
        for (int k = 0; k < 3; ++k) AddSegment(d, v[t.VertexOf(k)], v[t.VertexOf((k + 1) % 3)], place, 0, 1, out);
    }
}

void CollectWireframe(const ViewDocument& d, const PrintPlacement& place, std::vector<PrintSegment>& out) {
    if (!d.layers) return;
    for (int i = 0; i < d.layers->layerCount; ++i) {
        const Layer* layer = d.layers->layers[i];
        if (IsShownLayer(d, i, layer)) CollectLayerWireframe(d, *layer, place, out);
    }
}

float FaceBrightness(const float n[3], const float towardsLight[3], float ambiance, float intensity,
                     uint8_t autoOriented) {
    // With s = 0.8, intensity 1 and ambiance 0.2 the result is 0.8 * 1.25 + 0.2 = 1.2. It may
    // exceed 1; ShadedColour clamps afterwards, per byte.
    float s = Dot3(n, towardsLight);
    if (s < 0.0f) s = autoOriented ? -s : 0.0f;
    // As the solid renderer lights a pixel: the diffuse term weighed by the
    // intensity, over the ambient share.
    return s * intensity * 1.25f + ambiance;
}

uint32_t ShadedColour(uint32_t colour, float b) {
    uint32_t result = 0;
    // Each byte is scaled alone and the top byte stays 0: 0x00204080 at 2.5 gives 0x0050A0FF, the
    // lowest byte being held at 255 instead of spilling into the next.
    for (int shift = 0; shift <= 16; shift += 8) {
        float c = float((colour >> shift) & 0xFF) * b;
        result |= uint32_t(std::clamp(int32_t(c), 0, 255)) << shift;
    }
    return result;
}

bool CollectSolidFaces(const ViewDocument& d, const PrintPlacement& place, std::vector<PrintFace>& out,
                       BspProgress* progress) {
    if (!d.layers) return true;
    std::vector<BspPolygon> polygons;
    try {
        for (int i = 0; i < d.layers->layerCount; ++i) {
            const Layer* layer = d.layers->layers[i];
            if (!IsShownLayer(d, i, layer) || layer->alwaysWireframe) continue;
            for (int k = 0; k < layer->triangleCount; ++k) {
                MeshTriangle t = layer->triangles[k];
                const MeshVertex* c[3] = {&layer->vertices[t.VertexOf(0)], &layer->vertices[t.VertexOf(1)],
                                          &layer->vertices[t.VertexOf(2)]};
                if (c[0]->depth < 0.0f || c[1]->depth < 0.0f || c[2]->depth < 0.0f) continue;
                // The camera-space normal on a copy: the scene keeps its own.
                ComputeTriangleNormal(&t, layer, d.inverseFaces != 0, true);
                BspPolygon p;
                for (int j = 0; j < 3; ++j)
                    p.corners.push_back(
                        {{c[j]->viewX, c[j]->viewY, c[j]->depth}, uint8_t((t.Corner(j) & CornerEdgeHidden) ? 1 : 0)});
                p.normal[0] = t.nx, p.normal[1] = t.ny, p.normal[2] = t.nz;
                p.colour = t.colour;
                // The index counts within one layer, so polygons from different layers can carry
                // the same value.
                p.source = k;
                // The extent is measured from the corners, so they must be filled in first.
                p.extent = BspPolygonExtent(p);
                polygons.push_back(std::move(p));
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vector<int32_t> order;
    if (!BspSortBackToFront(polygons, d.camera.parallel != 0, order, progress)) return false;

    // The light in camera space, pointing towards the light.
    MeshVertex lightPoint = d.camera.eye;
    // A direction cannot go through the camera transform as a point, so the eye and the eye moved
    // by the direction are both transformed. Their difference cancels the camera's position, and
    // taking eye minus moved point reverses the light's direction.
    lightPoint.x += d.light.direction[0];
    lightPoint.y += d.light.direction[1];
    lightPoint.z += d.light.direction[2];
    d.camera.ToCameraSpace(lightPoint);
    MeshVertex eye = d.camera.eye;
    d.camera.ToCameraSpace(eye);
    float towards[3] = {eye.viewX - lightPoint.viewX, eye.viewY - lightPoint.viewY, eye.depth - lightPoint.depth};
    Normalize3(towards);
    try {
        out.reserve(out.size() + order.size());
        for (int32_t index : order) {
            // Splitting may have added polygons, so the loop follows order and not the original
            // triangle count.
            const BspPolygon& p = polygons[size_t(index)];
            PrintFace face;
            for (const BspCorner& c : p.corners) {
                MeshVertex v = {};
                v.viewX = c.p[0], v.viewY = c.p[1], v.depth = c.p[2];
                ProjectVertex(v, d.camera, false);
                face.points.push_back(Place(place, v));
                face.outlined.push_back(d.outlines && !c.edgeHidden ? 1 : 0);
            }
            float b = FaceBrightness(p.normal, towards, d.light.ambiance, d.light.intensity, d.autoOrientedFaces);
            face.fill = ShadedColour(p.colour, b);
            out.push_back(std::move(face));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
