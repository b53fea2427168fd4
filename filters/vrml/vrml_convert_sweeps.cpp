// Extrusions, swept along their spines in the spine-aligned frames of
// VRML (the Y axis along the spine, Z across its bend), and texts, which
// become host text records.
#include <cmath>
#include <cstring>
#include <memory>

#include "layer.h"
#include "layer_text.h"
#include "mesh_records.h"
#include "triangulation.h"
#include "vrml_import_context.h"

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec Minus(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Scales v to unit length in place. When the length is 1e-12 or less, or not a number, it returns
// false and leaves v as it was, which is why the test is written as a negated "greater than".
// Callers must supply their own axis in that case.
bool Normalise(Vec& v) {
    double l = std::sqrt(Dot(v, v));
    if (!(l > 1e-12)) return false;
    v = {v.x / l, v.y / l, v.z / l};
    return true;
}

// A point rotated about a unit axis (Rodrigues).
Vec Rotate(const Vec& p, Vec axis, double angle) {
    // The axis is taken by value, so normalising it leaves the caller's copy alone. An axis with
    // no length turns nothing: the point comes back unchanged.
    if (!Normalise(axis) || angle == 0) return p;
    double c = std::cos(angle), s = std::sin(angle);
    Vec k = Cross(axis, p);
    double d = Dot(axis, p) * (1 - c);
    return {p.x * c + k.x * s + axis.x * d, p.y * c + k.y * s + axis.y * d, p.z * c + k.z * s + axis.z * d};
}

}  // namespace

// Works in four passes: an axis frame for each spine point, one ring of cross-section points set
// in each frame, edges and triangles between neighbouring rings, then the two caps. The later
// passes find points by index alone, so the order in which the rings are added must not change.
bool VrmlImportContext::ConvertExtrusion(const VrmlExtrusion& e) {
    Layer* layer = MakeLayer(e.name.value);
    if (!layer) return false;
    const uint32_t colour = states.MaterialColour(0);
    SetOpacity(layer, states.MaterialTransparency(0));
    const size_t spineCount = e.spine.items.size(), sectionCount = e.crossSection.items.size();
    // Two points of each are the least the code below can take: it reads spine[1] and spine[last -
    // 1], and forms strips between neighbouring section points.
    if (spineCount < 2 || sectionCount < 2) return Skip(e, "has fewer than two spine or cross-section points");
    std::vector<Vec> spine(spineCount);
    for (size_t i = 0; i < spineCount; ++i) {
        const VrmlVec3& p = e.spine.items[i];
        spine[i] = {p.x, p.y, p.z};
    }
    const size_t last = spineCount - 1;
    // Closed means that the last point repeats the first exactly; there is no tolerance, so ends
    // that merely lie near each other count as open.
    const bool closed = spine[0].x == spine[last].x && spine[0].y == spine[last].y && spine[0].z == spine[last].z;
    // The frame of each spine point: Y along the spine from the points
    // before and after it, Z across the bend, X completing them.
    std::vector<Vec> ys(spineCount), zs(spineCount);
    bool anyZ = false;
    for (size_t i = 0; i < spineCount; ++i) {
        Vec y, z;
        if (i == 0 || i == last) {
            // On a closed spine both ends look across the seam, past the repeated point, so the
            // first and last ring get the same Y and meet without a kink.
            if (closed && spineCount > 2) {
                y = Minus(spine[1], spine[last - 1]);
                z = Cross(Minus(spine[1], spine[0]), Minus(spine[last - 1], spine[0]));
            } else if (i == 0) {
                y = Minus(spine[1], spine[0]);
                // An open end has no bend of its own and borrows that of the neighbouring point:
                // this is the formula of the inner points, taken at point 1. The other end does
                // the same at last - 1.
                if (spineCount > 2) z = Cross(Minus(spine[2], spine[1]), Minus(spine[0], spine[1]));
            } else {
                y = Minus(spine[last], spine[last - 1]);
                if (spineCount > 2)
                    z = Cross(Minus(spine[last], spine[last - 1]), Minus(spine[last - 2], spine[last - 1]));
            }
        } else {
            // For the spine 0 0 0, 0 1 0, 1 1 0 the middle point gets Y = (1, 1, 0), normalised to
            // about (0.71, 0.71, 0), and Z = (1, 0, 0) x (0, -1, 0) = (0, 0, -1). Three points in
            // line give a zero Z.
            y = Minus(spine[i + 1], spine[i - 1]);
            z = Cross(Minus(spine[i + 1], spine[i]), Minus(spine[i - 1], spine[i]));
        }
        // A spine point that coincides with its neighbours keeps the axis
        // before it (the first one: the Y axis of the file).
        if (!Normalise(y)) y = i > 0 ? ys[i - 1] : Vec{0, 1, 0};
        bool hasZ = Normalise(z);
        // Where the spine starts to bend the other way, the cross product changes sign. Turning it
        // back keeps neighbouring rings from being joined with half a turn of twist between them.
        if (hasZ && i > 0 && Dot(z, zs[i - 1]) < 0) z = {-z.x, -z.y, -z.z};
        // Normalise leaves a too short vector as it was, so it is cleared here: the passes below
        // recognise a missing Z by three exact zeros.
        if (!hasZ) z = {};
        anyZ = anyZ || hasZ;
        ys[i] = y;
        zs[i] = z;
    }
    for (size_t i = 0; i < spineCount; ++i) {
        if (!anyZ) {
            // A straight spine: the frame that turns the file's Y onto the
            // spine's, by the shortest rotation.
            Vec axis = Cross(Vec{0, 1, 0}, ys[i]);
            // Rounding can push the component of a unit vector just past 1, for which acos gives
            // no number; hence the clamp.
            double angle = std::acos(ys[i].y < -1 ? -1 : (ys[i].y > 1 ? 1 : ys[i].y));
            // A spine along X has the axis (0, 0, -1) and a quarter turn, which leaves Z at (0, 0,
            // 1). Along the file's Y, up or down, there is no axis to turn about, so Z is set
            // directly: 1 going up, -1 going down.
            zs[i] = Normalise(axis) ? Rotate(Vec{0, 0, 1}, axis, angle) : Vec{0, 0, ys[i].y < 0 ? -1.0 : 1.0};
        } else if (zs[i].x == 0 && zs[i].y == 0 && zs[i].z == 0) {
            // Points without a bend take the Z before them, already filled in by this upward pass.
            // A straight run at the start has none before it and may still be zero afterwards.
            zs[i] = i > 0 ? zs[i - 1] : zs[i + 1 < spineCount ? i + 1 : i];
        }
    }
    // Fills such a starting run from its far end: the Z list 0, 0, b becomes b, b, b. The test
    // comes before the decrement, so the unsigned i stops at 0 without wrapping.
    for (size_t i = spineCount; i-- > 0;)
        if (zs[i].x == 0 && zs[i].y == 0 && zs[i].z == 0 && i + 1 < spineCount) zs[i] = zs[i + 1];

    Mesh& mesh = EmptyMesh();
    for (size_t i = 0; i < spineCount; ++i) {
        Vec y = ys[i], z = zs[i];
        Vec x = Cross(y, z);
        // A Z borrowed from another point need not be at right angles to this Y, so the cross
        // product can be shorter than 1 and would narrow the section.
        Normalise(x);
        // Scale and orientation: one for every point, or one per point; a
        // list that is empty keeps the defaults, a short one its last.
        double sx = 1, sy = 1;
        if (!e.scale.items.empty()) {
            // With three scales and five spine points, points 3 and 4 use the scale at index 2.
            // The orientations follow the same rule.
            const VrmlVec2& s = e.scale.items[i < e.scale.items.size() ? i : e.scale.items.size() - 1];
            sx = s.x, sy = s.y;
        }
        Vec axis{0, 0, 1};
        double angle = 0;
        if (!e.orientation.items.empty()) {
            const VrmlAxisAngle& o =
                e.orientation.items[i < e.orientation.items.size() ? i : e.orientation.items.size() - 1];
            axis = {o.axis.x, o.axis.y, o.axis.z};
            angle = o.angle;
        }
        for (size_t j = 0; j < sectionCount; ++j) {
            const VrmlVec2& c = e.crossSection.items[j];
            // The section lies in the XZ plane of the frame, its second coordinate running along
            // Z. Scale comes first and orientation second; the other order would stretch the
            // section along tilted axes.
            Vec local = Rotate(Vec{c.x * sx, 0, c.y * sy}, axis, angle);
            Vec p{spine[i].x + x.x * local.x + y.x * local.y + z.x * local.z,
                  spine[i].y + x.y * local.x + y.y * local.y + z.y * local.z,
                  spine[i].z + x.z * local.x + y.z * local.y + z.z * local.z};
            AddPoint(mesh, p.x, p.y, p.z);
        }
    }
    // Mirrors the order of the AddPoint calls: with 4 section points, corner 1 of ring 2 is 2 * 4
    // + 1 = 9. It counts on the mesh having no points before the first ring.
    auto v = [sectionCount](size_t i, size_t j) { return uint32_t(i * sectionCount + j); };
    for (size_t i = 0; i < spineCount; ++i)
        for (size_t j = 0; j + 1 < sectionCount; ++j) AddEdge(mesh, v(i, j), v(i, j + 1), colour);
    for (size_t i = 0; i + 1 < spineCount; ++i)
        for (size_t j = 0; j < sectionCount; ++j) AddEdge(mesh, v(i, j), v(i + 1, j), colour);
    for (size_t i = 0; i + 1 < spineCount; ++i)
        for (size_t j = 0; j + 1 < sectionCount; ++j) {
            // Each four-sided patch is cut along the diagonal from (i, j) to (i + 1, j + 1), and
            // both halves run the same way round.
            AddTriangle(mesh, v(i, j), v(i + 1, j), v(i + 1, j + 1), colour);
            AddTriangle(mesh, v(i, j), v(i + 1, j + 1), v(i, j + 1), colour);
        }
    // The caps, cut from the cross-section's own outline.
    const VrmlVec2& first = e.crossSection.items[0];
    // A closed section repeats its first point at the end. The outline for the caps must not hold
    // it twice, so a square given as 5 points has 4 corners here.
    const VrmlVec2& end = e.crossSection.items[sectionCount - 1];
    const size_t corners = first.x == end.x && first.y == end.y ? sectionCount - 1 : sectionCount;
    for (size_t ring : {size_t(0), last}) {
        if (ring == 0 ? !e.beginCap.value : !e.endCap.value) continue;
        // Both caps share one outline, so if it is too small for the first it is too small for the
        // second as well.
        if (corners < 3) break;
        std::unique_ptr<TriNodePoint[]> nodes(new TriNodePoint[corners]);
        for (size_t j = 0; j < corners; ++j) {
            // The triangles come back as positions in nodes; id leads from there to the point of
            // the ring. The cut is made in the plane of the section, before scale and orientation.
            nodes[j].id = int32_t(v(ring, j));
            nodes[j].x = e.crossSection.items[j].x;
            nodes[j].y = e.crossSection.items[j].y;
        }
        Triangulation cutter;
        int* triangles = nullptr;
        int count = 0;
        // Going over budget does not fail the extrusion: the cap is counted in unfilledFaces and
        // the mesh is still sent.
        if (cutter.Triangulate(int(corners), nodes.get(), &triangles, &count) == TriangulationOverBudget)
            ++unfilledFaces;
        for (int t = 0; t < count; ++t)
            AddTriangle(mesh, uint32_t(nodes[triangles[3 * t]].id), uint32_t(nodes[triangles[3 * t + 1]].id),
                        uint32_t(nodes[triangles[3 * t + 2]].id), colour);
        // The index array comes from the cutter and goes back to it, once the triangles have been
        // copied into the mesh.
        cutter.FreeTripleNodeIndex(triangles);
    }
    return SendMesh(layer, mesh);
}

namespace {

void CopyFace(LayerText* t, const char* face) {
    // strncpy writes no terminator when the name fills the space, so the last byte is set
    // separately; longer names are cut.
    std::strncpy(t->faceName, face, sizeof t->faceName - 1);
    t->faceName[sizeof t->faceName - 1] = '\0';
}

}  // namespace

LayerText* VrmlImportContext::AddTextLine(Layer* layer, const OCString& line, double offset) {
    AddTextArgs args{layer, line.buffer ? line.buffer : ""};
    auto* t = reinterpret_cast<LayerText*>(Send(HostCbAddText, &args));
    if (!t) {
        reason = "the host made no text record";
        return nullptr;
    }
    // Only the insertion point follows the transforms.
    VrmlPoint p{0, offset, 0};
    // The offset goes in before the transform, so the step between lines is turned and scaled
    // along with the scene.
    states.TransformPoint(p);
    t->x = t->alignX = float(p.x);
    t->y = t->alignY = float(p.y);
    t->z = t->alignZ = float(p.z);
    return t;
}

bool VrmlImportContext::ConvertAsciiText(const VrmlAsciiText& text) {
    // Without a font style in force the text takes VRML 1.0's default one.
    const VrmlFontStyle defaults(1);
    const VrmlFontStyle* given = states.CurrentFontStyle();
    const VrmlFontStyle* font = given ? given : &defaults;
    Layer* layer = LayerFor(text);
    if (!layer) return false;
    const uint32_t colour = states.MaterialColour(0);
    double offset = 0;
    // One host record per string. A failure stops at that string, and the lines before it have
    // already been sent.
    for (const auto& line : text.string.items) {
        LayerText* t = AddTextLine(layer, line->value, offset);
        if (!t) return false;
        t->height = float(font->size.value);
        t->horizontalJustify = uint8_t(text.justification.value < 0 ? 0 : text.justification.value);
        // Any other family number leaves the face name as the host's record came.
        if (font->family1.value == 0) CopyFace(t, "TimesNewRoman");
        else if (font->family1.value == 1) CopyFace(t, "Arial");
        else if (font->family1.value == 2) CopyFace(t, "Courier New");
        t->colour = colour;
        // The style is a pair of bits: 1 is bold, 2 is italic, and 3 gives both.
        t->italic = (font->style1.value & 2) ? 1 : 0;
        t->weight = (font->style1.value & 1) ? 700 : 400;
        // With size 10 and spacing 1 the lines sit at 0, -10 and -20.
        offset -= text.spacing.value * font->size.value;
    }
    return true;
}

bool VrmlImportContext::ConvertText(const VrmlText& text) {
    const VrmlFontStyle defaults(2);
    // Here the style hangs on the text node itself, unlike in ConvertAsciiText, which takes the
    // one in force in the state. The cast holds only for a node of the type asked for.
    const auto* given = static_cast<const VrmlFontStyle*>(DataNode(text.fontStyle, VrmlTypeFontStyle));
    const VrmlFontStyle& font = given ? *given : defaults;
    Layer* layer = LayerFor(text);
    if (!layer) return false;
    const uint32_t colour = states.MaterialColour(0);
    SetOpacity(layer, states.MaterialTransparency(0));
    const char* style = font.style.value.buffer ? font.style.value.buffer : "";
    // A style that matches none of these words, an empty one included, gives upright text of
    // normal weight.
    const bool italic = std::strcmp(style, "ITALIC") == 0 || std::strcmp(style, "BOLDITALIC") == 0;
    const bool bold = std::strcmp(style, "BOLD") == 0 || std::strcmp(style, "BOLDITALIC") == 0;
    double offset = 0;
    for (const auto& line : text.string.items) {
        // Further strings sit below the first, a line apart.
        LayerText* t = AddTextLine(layer, line->value, offset);
        if (!t) return false;
        t->height = float(font.size.value);
        t->widthFactor = 1.0f;
        t->rotation = 0.0f;
        t->oblique = italic ? 20.0f : 0.0f;
        t->scale = 1.0f;
        // Just the first justify string is used. A word not listed here leaves the record's own
        // value in place.
        if (!font.justify.items.empty()) {
            const OCString& j = font.justify.items[0]->value;
            if (j == "FIRST" || j == "BEGIN") t->horizontalJustify = 0;
            else if (j == "MIDDLE") t->horizontalJustify = 1;
            else if (j == "END") t->horizontalJustify = 2;
        }
        t->verticalJustify = 3;
        t->justifyFlag = 0;
        if (!font.family.items.empty() && font.family.items[0]->value.buffer)
            CopyFace(t, font.family.items[0]->value.buffer);
        t->colour = colour;
        t->strikeOut = 0;
        t->underline = 0;
        t->weight = bold ? 700 : 400;
        offset -= font.spacing.value * font.size.value;
    }
    return true;
}
