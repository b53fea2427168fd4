// The converters of multilines (parallel polylines along one path, each
// element moved along the path's miter directions) and leaders (a
// polyline with an arrowhead at its first vertex: a filled triangle, or
// the block its dimension style names, placed as a small insertion).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dxf_entity_block.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_polyline.h"
#include "dxf_importer.h"
#include "dxf_table_dimstyle.h"
#include "layer.h"
#include "mesh_records.h"

namespace {

bool Finite(double v) { return std::isfinite(v); }

// The text of the first override of the variable, or null.
const char* OverrideOf(const DxfEntityLeader& e, int32_t code) {
    for (int32_t i = 0; i < e.overrides.count; ++i) {
        const auto* o = static_cast<const DxfStyleOverride*>(const_cast<OCObjectList&>(e.overrides).GetAt(i));
        // An override without text yields an empty string, not null, so it still counts as
        // present: the leader reads it as 0 instead of falling back to its style.
        if (o && o->variableCode == code) return o->value.buffer ? o->value.buffer : "";
    }
    return nullptr;
}

// The most points a multiline's elements may make together: the library
// holds its grid of parameters within its own bounds, and this keeps the
// product of the two counts within reason as well.
constexpr int64_t MaxMlinePoints = int64_t(1) << 24;

}  // namespace

void DxfImporter::ConvertMline(const DxfEntityMline& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const int64_t elements = e.styleElementCount, vertices = e.vertexCount;
    // Counts without the arrays they announce, or beyond them, draw nothing.
    if (elements <= 0 || vertices <= 0 || elements * vertices > MaxMlinePoints || !e.vertices || !e.miterDirections ||
        !e.elementParameters)
        return;
    // Each element a chain of the vertices, held and then sent.
    const bool closed = (e.flags & 2) != 0;
    const uint64_t pointCount = uint64_t(elements * vertices);
    // Three elements over four vertices make 12 points, with 9 edges when open and 12 when closed.
    // A single vertex gets no closing edge, which would join it to itself.
    const uint64_t edgeCount = uint64_t(elements) * uint64_t(vertices - 1 + (closed && vertices > 1));
    Output out = ChainOutput(pointCount, edgeCount, false);
    // The edges of all elements are gathered in one array before they go out, so its size joins
    // the estimate. The check comes before the point vector is allocated, so a refused multiline
    // takes no memory for it.
    out.scratch += edgeCount * sizeof(MeshEdge);
    if (!Afford("an MLINE", out)) return;
    std::vector<DxfVec> points(size_t(elements * vertices));
    // One point outside the viewport's rectangle sends every element through the clipping;
    // otherwise neighbouring edges share their vertices.
    bool leaves = false;
    for (int64_t i = 0; i < elements; ++i)
        for (int64_t j = 0; j < vertices; ++j) {
            const OCPoint3D& v = e.vertices[j];
            DxfVec p{v.x, v.y, v.z + e.elevation};
            // The parameters are laid out vertex by vertex, the points element by element. With 3
            // elements and 4 vertices, element 2 at vertex 1 reads entry 1 * 3 + 2 = 5 and fills
            // point 2 * 4 + 1 = 9.
            const DxfMlineElement& element = e.elementParameters[j * elements + i];
            if (element.parameterCount >= 1 && element.parameters && Finite(element.parameters[0])) {
                const double d = element.parameters[0];
                p.x += e.miterDirections[j].x * d, p.y += e.miterDirections[j].y * d, p.z += e.miterDirections[j].z * d;
            }
            // Nothing has been sent yet, so a failed transform leaves no partial multiline in the
            // layer.
            if (!TransformPoint(p)) return;
            leaves = leaves || (viewportActive && !viewport.rect.Holds(p));
            points[size_t(i * vertices + j)] = p;
        }
    Layer* layer = pre.layer;
    const int32_t first = layer->vertexCount;
    int32_t counter = first;
    if (!leaves) {
        SendVertices(layer, points);
        counter += int32_t(points.size());
        std::vector<MeshEdge> edges;
        for (int64_t i = 0; i < elements; ++i) {
            // With first at 100 and 4 vertices, element 2 starts at 108: its edges run 108-109,
            // 109-110 and 110-111, and 111-108 closes it.
            const int32_t row = first + int32_t(i * vertices);
            for (int32_t j = 0; j + 1 < vertices; ++j)
                edges.push_back(
                    {uint32_t(row + j), uint32_t(row + j + 1), pre.colour, uint16_t(pre.lineStyle), 0, 0, 0, 0, {}});
            if (closed && vertices > 1)
                edges.push_back(
                    {uint32_t(row + vertices - 1), uint32_t(row), pre.colour, uint16_t(pre.lineStyle), 0, 0, 0, 0, {}});
        }
        EdgeArrayArgs args{layer, int32_t(edges.size()), edges.data()};
        if (!edges.empty()) Send(HostCbAddEdges, &args);
    } else {
        for (int64_t i = 0; i < elements; ++i) {
            const size_t row = size_t(i * vertices);
            for (size_t j = 0; j + 1 < size_t(vertices); ++j)
                EmitClippedSegment(layer, counter, points[row + j], points[row + j + 1], pre.colour, pre.lineStyle);
            if (closed && vertices > 1)
                EmitClippedSegment(layer, counter, points[row + size_t(vertices) - 1], points[row], pre.colour,
                                   pre.lineStyle);
        }
    }
    if (e.thickness != 0 && Finite(e.thickness)) {
        Wall wall;
        wall.closed = closed;
        wall.faces = false;
        wall.edges = true;
        EmitThicknessWall(layer, first, counter - first, wall, pre.colour, ThicknessOffset(e), pre.lineStyle);
    }
}

// Sends the line before it looks at the arrowhead, so a missing size, direction or block costs
// only the arrowhead. The line uses the transformed points, while the arrowhead is built from the
// entity's own coordinates and transformed afterwards.
void DxfImporter::ConvertLeader(const DxfEntityLeader& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const int32_t n = e.vertices ? e.vertexCount : 0;
    if (n <= 0) return;
    std::vector<DxfVec> points(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        points[size_t(k)] = {e.vertices[k].x, e.vertices[k].y, e.vertices[k].z + e.elevation};
        if (!TransformPoint(points[size_t(k)])) return;
    }
    Layer* layer = pre.layer;
    // The leader's lines are continuous whatever its linetype, outside a
    // viewport (as the drawing program draws them).
    if (viewportActive) {
        int32_t counter = layer->vertexCount;
        for (int32_t k = 1; k < n; ++k)
            EmitClippedSegment(layer, counter, points[size_t(k - 1)], points[size_t(k)], pre.colour, pre.lineStyle);
    } else {
        EmitPolyline(layer, points, false, pre.colour, LineStyleContinuous);
    }
    if (e.arrowhead != 1 || n < 2) return;
    // The dimension variables: the leader's own override, else its style.
    const DxfTableDimstyle* style = e.styleRecord;
    auto integer = [&](int32_t code, int32_t fallback) {
        const char* o = OverrideOf(e, code);
        return o ? std::atoi(o) : fallback;
    };
    auto real = [&](int32_t code, double fallback) {
        const char* o = OverrideOf(e, code);
        return o ? std::atof(o) : fallback;
    };
    const int32_t sah = integer(173, style ? style->dimsah : 0);
    // An override of 41 reading 2.5 with a style's dimscale of 2 gives 5. With neither a style nor
    // an override of 41 the size is 0 and no arrowhead follows.
    const double size = real(41, style ? style->dimasz : 0) * real(40, style ? style->dimscale : 1);
    if (!Finite(size) || size == 0) return;
    const OCPoint3D& v0 = e.vertices[0];
    const double angle = AngleOf(e.vertices[1].x, e.vertices[1].y, v0.x, v0.y);
    if (!Finite(angle) || !Finite(v0.x) || !Finite(v0.y) || !Finite(v0.z)) return;
    if (sah == 1) {
        DxfEntityBlock* block = style ? style->dimblk1 : nullptr;
        // A handle override replaces the style's block even when its lookup gives null; the name
        // is tried when these leave no block. The handle is read as hexadecimal, so "1F" looks up
        // 31.
        if (const char* handle = OverrideOf(e, 343))
            block = document.FindBlock(unsigned(std::strtoul(handle, nullptr, 16)));
        if (!block)
            if (const char* name = OverrideOf(e, 6)) block = document.FindBlock(name);
        // A block that is missing or cannot be entered means no arrowhead at all, not the default
        // triangle. A successful entry is paired with activeBlocks.pop_back() below, so no return
        // may come between them.
        if (!block || !EnterBlock(block)) return;
        DxfInsertContext context;
        context.layer = layer;
        context.colour = pre.colour;
        context.layerColour = ColourForAci(256, e.layerRecord);
        context.rotation = angle;
        context.extrusion = ExtrusionMatrix(ToVec(e.extrusion));
        // The order matters: the base point goes to the origin first, so that scaling and turning
        // leave it in place, and then to the leader's tip. With base point (1, 0, 0), size 2,
        // angle 0 and tip (5, 5, 0), the block's origin moves to (-1, 0, 0), (-2, 0, 0) and at
        // last (3, 5, 0).
        context.matrix.Translate(-block->basePoint.x, -block->basePoint.y, -block->basePoint.z);
        context.matrix.Scale(size, size, size);
        context.matrix.Rotate(0, 0, angle);
        context.matrix.Translate(v0.x, v0.y, v0.z);
        insertStack.push_back(context);
        ConvertBlock(block, false);
        insertStack.pop_back();
        activeBlocks.pop_back();
        return;
    }
    // The default arrowhead: barb, tip, barb, in arrow units along +x.
    const double arrow[3][2] = {{-1, 0.166667}, {0, 0}, {-1, -0.166667}};
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<DxfVec> corners(3);
    for (int k = 0; k < 3; ++k) {
        const double x = size * arrow[k][0], y = size * arrow[k][1];
        // Scaled, turned about the tip, then moved to it. With size 2, an angle of pi and the tip
        // at the origin, the first barb (-2, 0.333) lands at (2, -0.333).
        corners[size_t(k)] = {x * c - y * s + v0.x, x * s + y * c + v0.y, v0.z + e.elevation};
        if (!TransformPoint(corners[size_t(k)])) return;
    }
    if (viewportActive) {
        int32_t counter = layer->vertexCount;
        for (int k = 0; k < 3; ++k)
            EmitClippedSegment(layer, counter, corners[size_t(k)], corners[size_t((k + 1) % 3)], pre.colour,
                               pre.lineStyle);
        EmitClippedTriangle(layer, counter, corners[1], corners[2], corners[0], pre.colour, 1);
        return;
    }
    // Read before the outline is sent: its three corners then take the numbers base to base + 2,
    // and the filled triangle reuses them.
    const int32_t base = layer->vertexCount;
    EmitPolyline(layer, corners, true, pre.colour, LineStyleContinuous);
    SendTriangle(layer, base, base + 1, base + 2, pre.colour, 1);
}
