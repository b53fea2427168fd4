// The converters of faces and frames: 3DFACE, SOLID and TRACE (filled
// faces of three or four corners), the ACIS bodies 3DSOLID, BODY and
// REGION (handed to a converter plug-in through the host) and the frame
// of an IMAGE.
#include <cmath>
#include <memory>

#include "dxf_entity_embedded.h"
#include "dxf_entity_line.h"
#include "dxf_importer.h"
#include "layer.h"
#include "mesh_records.h"
#include "view_document.h"

namespace {

// False for NaN as well as for infinities. A NaN thickness passes the test for != 0, so the wall
// needs this check too.
bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// The counter must equal the layer's vertex count on entry, because the triangle names its corners
// by it. It moves on by 3 only when the three vertices were really sent; a skipped triangle leaves
// it alone, so the next one still points at its own vertices.
void DxfImporter::EmitClippedTriangle(Layer* layer, int32_t& counter, const DxfVec& p1, const DxfVec& p2,
                                      const DxfVec& p3, uint32_t colour, uint8_t flag) {
    // In a viewport a face is drawn whole or not at all.
    if (viewportActive && !(viewport.rect.Holds(p1) && viewport.rect.Holds(p2) && viewport.rect.Holds(p3))) return;
    SendVertex(layer, p1, 0);
    SendVertex(layer, p2, 0);
    SendVertex(layer, p3, 0);
    SendTriangle(layer, counter, counter + 1, counter + 2, colour, flag);
    counter += 3;
}

// Corners are already in scene coordinates; edges and triangles index into them, triangles as a
// flat run of threes. When all corners are inside the viewport, or none is active, the corners are
// sent once and shared. Otherwise each edge and triangle goes out separately with vertices of its
// own.
void DxfImporter::EmitFace(const Preamble& pre, const std::vector<DxfVec>& corners,
                           const std::vector<std::pair<int32_t, int32_t>>& edges, const std::vector<int32_t>& triangles,
                           uint8_t flag) {
    Layer* layer = pre.layer;
    // Read before any vertex is sent, as it is the base for every index below: with 10 vertices
    // already in the layer, the edge {3, 0} becomes 13 to 10.
    const int32_t first = layer->vertexCount;
    bool inside = true;
    if (viewportActive)
        for (const DxfVec& p : corners) inside = inside && viewport.rect.Holds(p);
    if (!inside) {
        // One counter runs through the segments and then the triangles, so each piece starts where
        // the last one sent ended.
        int32_t counter = first;
        for (const auto& [a, b] : edges)
            EmitClippedSegment(layer, counter, corners[size_t(a)], corners[size_t(b)], pre.colour, pre.lineStyle);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            EmitClippedTriangle(layer, counter, corners[size_t(triangles[t])], corners[size_t(triangles[t + 1])],
                                corners[size_t(triangles[t + 2])], pre.colour, flag ? 1 : 0);
        return;
    }
    SendVertices(layer, corners);
    if (!edges.empty()) {
        std::vector<MeshEdge> records(edges.size());
        for (size_t k = 0; k < edges.size(); ++k) {
            records[k].vertexA = uint32_t(first + edges[k].first);
            records[k].vertexB = uint32_t(first + edges[k].second);
            records[k].colour = pre.colour;
            records[k].lineStyle = uint16_t(pre.lineStyle);
        }
        EdgeArrayArgs args{layer, int32_t(records.size()), records.data()};
        Send(HostCbAddEdges, &args);
    }
    if (triangles.size() < 3) return;
    std::vector<MeshTriangle> records(triangles.size() / 3);
    for (size_t t = 0; t < records.size(); ++t) {
        records[t].corner0 = uint32_t(first + triangles[3 * t]);
        records[t].corner1 = uint32_t(first + triangles[3 * t + 1]);
        records[t].corner2 = uint32_t(first + triangles[3 * t + 2]);
        records[t].colour = pre.colour;
        records[t].flags = flag;
    }
    TriangleArrayArgs args{layer, int32_t(records.size()), records.data()};
    Send(HostCbAddTriangles, &args);
}

void DxfImporter::Convert3dFace(const DxfEntity3Dface& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    // A fourth corner equal to the third means a triangle.
    const bool quad = e.corner4 != e.corner3;
    std::vector<DxfVec> corners = {ToVec(e.corner1), ToVec(e.corner2), ToVec(e.corner3)};
    if (quad) corners.push_back(ToVec(e.corner4));
    // One corner that does not fit the scene drops the whole face, before anything has been sent.
    // The corners take no extrusion matrix, unlike those of a SOLID.
    for (DxfVec& p : corners) {
        p.z += e.elevation;
        if (!TransformPoint(p)) return;
    }
    const int32_t n = int32_t(corners.size());
    std::vector<std::pair<int32_t, int32_t>> edges;
    // A set bit k hides the edge that starts at corner k. On a quad, flags of 5 hide 0-1 and 2-3
    // and leave 1-2 and 3-0; the filled triangles are not affected.
    for (int32_t k = 0; k < n; ++k)
        if (!(e.edgeFlags & (1 << k))) edges.push_back({k, (k + 1) % n});
    std::vector<int32_t> triangles = {0, 1, 2};
    if (quad) triangles.insert(triangles.end(), {0, 2, 3});
    EmitFace(pre, corners, edges, triangles, 0);
}

// All four pointers in c are read, so each must be valid. A trace keeps four corners even when its
// last two coincide.
void DxfImporter::ConvertSolidOrTrace(const DxfEntity& e, const OCPoint3D* const c[4], bool trace) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    // The corners 1, 2, 3, 4 of the record, whose outline runs 1, 2, 4, 3.
    const OCPoint3D& corner3 = *c[2];
    const OCPoint3D& corner4 = *c[3];
    const bool quad = trace || corner4 != corner3;
    const OCMatrice m = ExtrusionMatrix(ToVec(e.extrusion));
    // Swapping the last two corners keeps the outline from crossing itself: (0,0), (1,0), (0,1),
    // (1,1) is drawn as (0,0), (1,0), (1,1), (0,1).
    std::vector<DxfVec> corners = {ToVec(*c[0]), ToVec(*c[1]), quad ? ToVec(corner4) : ToVec(corner3)};
    if (quad) corners.push_back(ToVec(corner3));
    for (DxfVec& p : corners) {
        // Elevation is measured along the entity's own z axis, so it is added before the extrusion
        // matrix turns the point.
        p.z += e.elevation;
        p = Apply(m, p);
        if (!TransformPoint(p)) return;
    }
    const int32_t n = int32_t(corners.size());
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t k = 0; k < n; ++k) edges.push_back({k, (k + 1) % n});
    std::vector<int32_t> triangles = {0, 1, 2};
    if (quad) triangles.insert(triangles.end(), {0, 2, 3});
    // Taken before EmitFace, since the wall is built on the vertices that call sends.
    const int32_t first = pre.layer->vertexCount;
    EmitFace(pre, corners, edges, triangles, TriangleFlag);
    // Without a viewport EmitFace sends the n corners as one run starting at first, which is what
    // the wall is given. The clipped path would not leave such a run.
    if (e.thickness != 0 && Finite(e.thickness) && !viewportActive) {
        Wall wall;
        wall.closed = wall.edges = wall.topCap = true;
        wall.flag = 1;
        EmitThicknessWall(pre.layer, first, n, wall, pre.colour, ThicknessOffset(e), pre.lineStyle);
    }
}

void DxfImporter::ConvertAcis(const DxfEntityAcis& e) {
    // Without a converter for ACIS text the body is passed over (the host
    // knows it was asked and had none).
    FindFilterArgs find{FilterTag("Sat_")};
    if (Send(HostCbFindFilter, &find) == 0) return;
    if (e.visibility == 1) return;
    Layer* layer = LayerFor(e);
    if (!layer || !e.acisData.buffer) return;
    const uint32_t colour = ColourForAci(e.color, e.layerRecord);
    // Marks where the converter's own vertices begin, so that those already in the layer are not
    // transformed a second time.
    const int32_t first = layer->vertexCount;
    SatConvertArgs sat{scene, e.acisData.buffer, e.acisData.length, layer, int32_t(colour)};
    CallFilterArgs call{FilterTag("Sat_"), FilterOpConvertSat, &sat, 0};
    if (Send(HostCbCallFilter, &call) == 0) return;
    // What the converter added is placed as the entity's block places it;
    // the array is read afresh for every vertex, as it is the host's.
    for (int32_t i = first; i < layer->vertexCount; ++i) {
        MeshVertex& v = layer->vertices[i];
        DxfVec p{v.x, v.y, v.z};
        if (!TransformPoint(p)) continue;
        v.x = float(p.x), v.y = float(p.y), v.z = float(p.z);
    }
}

void DxfImporter::ConvertImage(const DxfEntityImage& e) {
    if (e.visibility == 1) return;
    Layer* layer = LayerFor(e);
    if (!layer) return;
    // The length of the U vector is the single scale used for all axes.
    const double height = e.imageSize.y, width = e.imageSize.x, size = e.uVector.Length();
    if (!Finite(height) || !Finite(width) || !Finite(size) || !Finite(e.elevation)) return;
    OCMatrice m;
    m.Translate(0, height, 0);
    m.Rotate(0, 0, Atan2Of(e.uVector.x, e.uVector.y));
    m.Scale(size, size, size);
    m.Translate(e.insertionPoint.x, e.insertionPoint.y, e.insertionPoint.z);
    std::vector<DxfVec> outline;
    const int32_t clipCount = e.clipVertices ? e.clipVertexCount : 0;
    // Two vertices of a type 1 clip are opposite corners: (10,20) and (30,50) give (10,20),
    // (30,20), (30,50), (10,50). Other clips are taken as a polygon, point by point; without a
    // clip the frame is the full image.
    if ((e.displayProperties & 4) && clipCount > 0) {
        const OCPoint2D* c = e.clipVertices;
        if (e.clippingType == 1 && clipCount >= 2)
            outline = {{c[0].x, c[0].y, 0}, {c[1].x, c[0].y, 0}, {c[1].x, c[1].y, 0}, {c[0].x, c[1].y, 0}};
        else
            for (int32_t i = 0; i < clipCount; ++i) outline.push_back({c[i].x, c[i].y, 0});
    } else {
        outline = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    }
    for (DxfVec& p : outline) {
        // Image rows count downwards, so y is negated and the matrix's shift by height lifts it
        // again: with a height of 100, row 0 comes to 100 and row 100 to 0, before rotation and
        // scale.
        p = Apply(m, {p.x, -p.y, e.elevation});
        if (!TransformPoint(p)) return;
    }
    // The frame is black (index 7 on the white background) and continuous.
    const int32_t first = layer->vertexCount;
    SendVertices(layer, outline);
    const int32_t n = int32_t(outline.size());
    // A single point makes no edge. Otherwise there are as many edges as points, the last one
    // closing the frame through the remainder by n. Colour is not assigned, so the black frame
    // rests on what a fresh MeshEdge holds.
    std::vector<MeshEdge> edges(size_t(n > 1 ? n : 0));
    for (int32_t k = 0; k < int32_t(edges.size()); ++k) {
        edges[size_t(k)].vertexA = uint32_t(first + k);
        edges[size_t(k)].vertexB = uint32_t(first + (k + 1) % n);
        edges[size_t(k)].lineStyle = uint16_t(LineStyleContinuous);
    }
    EdgeArrayArgs args{layer, int32_t(edges.size()), edges.data()};
    if (!edges.empty()) Send(HostCbAddEdges, &args);
}
