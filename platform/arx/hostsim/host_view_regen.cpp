/*
 * Redraws a drawing's model space through the graphics framework and counts what it handed over.
 * RegenerateHostView walks the entities; each sets its layer and colour on the shared HostTraits,
 * then draws itself through HostWorldDraw into HostGeometry, which turns arcs, meshes, shells and
 * texts into framework primitives. Points pass through the top of a transform stack, and the
 * resolved colour is put into the rendition just before a primitive goes to its action. Entities
 * inside blocks come back in through HostGeometry::draw, which keeps the reference's traits around
 * them. The geometry and the draw object refer to each other, so SetDraw has to run before the
 * first entity is drawn. Once the memory budget refuses a primitive, counts.cut is filled, later
 * primitives are dropped and the walk stops.
 */
#include "host_view_regen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "acdb.h"
#include "acdb_entities.h"
#include "acgi.h"
#include "capture_sink.h"
#include "hd_standard_draw.h"
#include "hd_standard_text.h"
#include "ht_primitives.h"
#include "ht_renderer.h"
#include "ht_rendition.h"
#include "layer.h"
#include "load_budget.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The host's colour resolution for one entity: by layer (256) the layer's
// colour, by block (0) the colour of the block reference drawing it.
class HostTraits : public AcGiDrawableTraits {
public:
    // Leaves the entity's own colour index alone, so the order of setLayer and setColor does not
    // matter. An id that leads to no layer record counts as a visible layer of colour 7.
    void setLayer(const AcDbObjectId& id) override {
        layer_ = id;
        auto* record = dynamic_cast<AcDbLayerTableRecord*>(id.object());
        layerColour_ = record ? record->color().colorIndex() : 7;
        visible_ = !record || (!record->isOff() && !record->isFrozen());
    }
    void setColor(uint16_t index) override { index_ = index; }
    uint16_t color() const override { return index_; }
    AcDbObjectId layerId() const override { return layer_; }
    AcGiFillType fillType() const override { return kAcGiFillAlways; }

    bool visible() const { return visible_; }
    // The palette index the entity is drawn in.
    uint16_t Resolved() const {
        // With index 256 on a layer of colour 3 this gives 3; with index 0 inside a reference
        // drawn in 5 it gives 5. Whatever is still outside 1 to 255 after that one step, such as a
        // layer colour of 0, becomes 7, so the result can index the palette.
        uint16_t index = index_ == 256 ? layerColour_ : index_ == 0 ? blockColour : index_;
        return index >= 1 && index <= 255 ? index : 7;
    }

    // What a by-block entity is drawn in: 7 directly in model space, the resolved colour of the
    // reference inside a block. HostGeometry::draw and the model-space walk set it.
    uint16_t blockColour = 7;

private:
    AcDbObjectId layer_;
    uint16_t index_ = 256, layerColour_ = 7;
    bool visible_ = true;
};

// Declared ahead because HostWorldDraw keeps a reference to it; the members of HostWorldDraw that
// need the whole type are defined after HostGeometry.
class HostGeometry;

// What an entity's worldDraw receives. It holds only references to the traits and the geometry, so
// both must outlive it.
class HostWorldDraw : public AcGiWorldDraw {
public:
    HostWorldDraw(HostTraits& traits, HostGeometry& geometry, double deviation)
        : traits_(traits), geometry_(geometry), deviation_(deviation) {}
    AcGiRegenType regenType() const override { return kAcGiRenderCommand; }
    bool regenAbort() const override;
    AcGiSubEntityTraits& subEntityTraits() const override { return traits_; }
    AcGiGeometry* rawGeometry() const override;
    AcGiWorldGeometry& geometry() const override;
    // One tolerance in drawing units for any type and point, the same value that
    // HostGeometry::Segments uses, so curves an entity splits up itself can match those split
    // here.
    double deviation(AcGiDeviationType, const AcGePoint3d&) const override { return deviation_; }
    AcGiContext* context() override { return &context_; }

private:
    HostTraits& traits_;
    HostGeometry& geometry_;
    double deviation_;
    AcGiContext context_;
};

// The geometry the host's entities draw through. Its operations are const
// as the drawing interface has them; what they change is the view's.
class HostGeometry : public AcGiWorldGeometry {
public:
    HostGeometry(const HT_Renderer_Data& renderer, HT_Rendition& rendition, HostTraits& traits, double deviation)
        : renderer_(renderer), rendition_(rendition), traits_(traits), deviation_(deviation) {
        // The identity at the bottom is never popped, so transforms_.back() is valid at any time,
        // even after more pops than pushes.
        transforms_.push_back(AcGeMatrix3d::kIdentity);
    }

    // Closes the circle between the two objects: the draw object needs the geometry to be built,
    // and the geometry passes the draw object to worldDraw.
    void SetDraw(HostWorldDraw* draw) { draw_ = draw; }
    mutable HostViewCounts counts;

    // Charges what a primitive brings, at what a capture holds for it
    // (points as vertices, segments as edges, faces as triangles); false,
    // and the view cut, once the budget refuses.
    bool Charge(uint64_t points, uint64_t segments, uint64_t triangles) const {
        // A refusal is final: a small primitive after a refused large one is dropped too, so the
        // picture ends at one point of the walk instead of having gaps.
        if (!counts.cut.empty()) return false;
        if (ChargeLoad(points * ShownVertexBytes + segments * ShownEdgeBytes + triangles * ShownTriangleBytes))
            return true;
        // counts.entities holds the finished entities, and the one being drawn is the + 1: a
        // refusal during the 13th finds 12 and reports 13. The shift by 20 turns bytes into
        // megabytes, 536870912 into 512.
        counts.cut = "the host's view shows the first " + std::to_string(counts.entities + 1) +
                     " entities of model space; the rest would take more than the " +
                     std::to_string(MachineLoadBudget() >> 20) + " MB of memory a capture may use";
        return false;
    }

    void getModelToWorldTransform(AcGeMatrix3d& m) const override { m = transforms_.back(); }
    void getWorldToModelTransform(AcGeMatrix3d& m) const override { m = transforms_.back().inverse(); }
    bool pushModelTransform(const AcGeVector3d& normal) override {
        return pushModelTransform(AcGeMatrix3d::planeToWorld(normal));
    }
    bool pushModelTransform(const AcGeMatrix3d& m) override {
        // The new matrix goes on the right, so it acts first and the enclosing ones after it. With
        // a move by (10,0,0) on the stack and a scale by 2 pushed, (1,0,0) becomes (2,0,0) and
        // then (12,0,0).
        transforms_.push_back(transforms_.back() * m);
        return true;
    }
    bool popModelTransform() override {
        if (transforms_.size() > 1) transforms_.pop_back();
        return true;
    }

    bool polyline(uint32_t count, const AcGePoint3d* points, const AcGeVector3d* = nullptr,
                  int32_t = -1) const override {
        Line(std::vector<AcGePoint3d>(points, points + count), false);
        return true;
    }
    bool polygon(uint32_t count, const AcGePoint3d* points) const override {
        Line(std::vector<AcGePoint3d>(points, points + count), true);
        return true;
    }
    bool circle(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal) const override {
        Line(ArcPoints(AcGeCircArc3d(centre, normal, radius)), false);
        return true;
    }
    bool circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const override {
        const AcGeCircArc3d through(p1, p2, p3);
        // The arc through three points runs only from the first to the last, so the circle is
        // built anew from its centre, normal and radius to get the full turn.
        Line(ArcPoints(AcGeCircArc3d(through.center(), through.normal(), through.radius())), false);
        return true;
    }
    bool circularArc(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType type) const override {
        // u points to the start and v a quarter turn on, counter-clockwise about the normal. With
        // normal z, start vector x, radius 2 and a sweep of pi/2, the last point is centre +
        // (0,2,0). A negative sweep runs clockwise; only the segment count takes its size without
        // the sign.
        const AcGeVector3d u = startVector.normal(), v = normal.normal().crossProduct(u);
        std::vector<AcGePoint3d> points;
        const uint32_t n = Segments(radius, std::fabs(sweep));
        for (uint32_t i = 0; i <= n; ++i) {
            const double t = sweep * i / n;
            points.push_back(centre + (u * std::cos(t) + v * std::sin(t)) * radius);
        }
        Close(points, centre, type);
        Line(points, false);
        return true;
    }
    bool circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                     AcGiArcType type) const override {
        const AcGeCircArc3d arc(start, point, end);
        std::vector<AcGePoint3d> points = ArcPoints(arc);
        Close(points, arc.center(), type);
        Line(points, false);
        return true;
    }
    bool pline(const AcDbPolyline& pl, uint32_t from, uint32_t segments) const override {
        const uint32_t n = pl.numVerts();
        // A closed polyline has as many segments as vertices, an open one has one fewer: 4
        // vertices give 4 or 3. A segments value of 0 means all from the given one on, and last
        // never passes the real count. The modulo below leads the closing segment back to vertex
        // 0.
        const uint32_t all = n == 0 ? 0 : pl.isClosed() ? n : n - 1;
        const uint32_t last = segments == 0 ? all : std::min(all, from + segments);
        std::vector<AcGePoint3d> points;
        for (uint32_t i = from; i < last; ++i) {
            const AcGePoint3d a = pl.pointAt(i), b = pl.pointAt((i + 1) % n);
            AcGeCircArc3d arc;
            if (pl.segType(i) == AcDbPolyline::kArc && pl.getArcSegAt(i, arc) == Acad::eOk) {
                // The arc may be stored running from b to a. If its first point lies further from
                // a than its last, the points are turned round; otherwise the strip would jump
                // across the arc and back. An arc segment that yields no arc is drawn as its
                // straight chord.
                std::vector<AcGePoint3d> curve = ArcPoints(arc);
                // The arc as it runs from this vertex to the next.
                if (!curve.empty() && curve.front().distanceTo(a) > curve.back().distanceTo(a))
                    std::reverse(curve.begin(), curve.end());
                points.insert(points.end(), curve.begin(), curve.end());
            } else {
                points.push_back(a);
                points.push_back(b);
            }
        }
        Line(points, false);
        return true;
    }
    bool mesh(uint32_t rows, uint32_t columns, const AcGePoint3d* points) const override;
    bool shell(uint32_t count, const AcGePoint3d* points, uint32_t size, const int32_t* list) const override;
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double width, double, const char* text) const override {
        Text(position, normal, direction, height, width, text ? text : "");
        return true;
    }
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, const char* text,
              int32_t length, bool, const AcGiTextStyle& style) const override {
        // A negative length means the text runs to its terminator. Otherwise length is an upper
        // limit, and strnlen stops earlier at a terminator: "AB" with length 3 stays "AB". The
        // copy gives Text the terminated string it needs.
        const std::string s = !text ? "" : length < 0 ? text : std::string(text, strnlen(text, size_t(length)));
        Text(position, normal, direction, style.textSize(), style.xScale(), s.c_str());
        return true;
    }
    // Infinite lines and rays are accepted but add nothing to the picture or the counts.
    bool xline(const AcGePoint3d&, const AcGePoint3d&) const override { return true; }
    bool ray(const AcGePoint3d&, const AcGePoint3d&) const override { return true; }
    bool draw(AcGiDrawable* drawable) const override;

    // One model-space entity, in its own colour.
    void DrawEntity(AcDbEntity* entity) const;

private:
    // Segments for a sweep of that radius whose chords stray no further
    // than the deviation: 8 to 512.
    uint32_t Segments(double radius, double sweep) const {
        // A chord over the angle s strays radius * (1 - cos(s / 2)) from its arc, solved here for
        // s. Radius 100 and deviation 0.5 give a step of about 0.2, so a full circle takes 32
        // segments. A radius within the deviation uses eighths of a turn.
        double step = radius > deviation_ ? 2 * std::acos(1 - deviation_ / radius) : kPi / 4;
        // Written as a negation so that it catches NaN as well as 0, which comes out when the
        // deviation is too small beside the radius to change 1.
        if (!(step > 0)) step = kPi / 4;
        const double n = std::ceil(sweep / step);
        // The finiteness test and the clamp come before the cast, since converting an infinite or
        // NaN double to an integer is undefined.
        return uint32_t(std::clamp(std::isfinite(n) ? n : 512.0, 8.0, 512.0));
    }
    std::vector<AcGePoint3d> ArcPoints(const AcGeCircArc3d& arc) const {
        // An arc that passes the zero angle has its end below its start: from 350 to 10 degrees
        // gives -340, corrected to 20. Equal angles become a full turn. Both ends are among the
        // points, so a full circle repeats its first point and needs no closing.
        double sweep = arc.endAng() - arc.startAng();
        if (sweep <= 0) sweep += 2 * kPi;
        const uint32_t n = Segments(arc.radius(), sweep);
        std::vector<AcGePoint3d> points;
        for (uint32_t i = 0; i <= n; ++i) points.push_back(arc.pointAt(arc.startAng() + sweep * i / n));
        return points;
    }
    // A sector goes from the arc's end to the centre and back to the start; any other type but the
    // simple one goes straight back to the start. The centre has to be added first, or the outline
    // would close before reaching it.
    static void Close(std::vector<AcGePoint3d>& points, const AcGePoint3d& centre, AcGiArcType type) {
        if (type == kAcGiArcSector) points.push_back(centre);
        if (type != kAcGiArcSimple && !points.empty()) points.push_back(points.front());
    }

    // Model points to the world, as floats.
    std::vector<HT_Point> World(const AcGePoint3d* points, size_t count) const {
        std::vector<HT_Point> out;
        out.reserve(count);
        // The transform is done in doubles and only its result is narrowed to float, so large
        // model coordinates lose precision once, at the end.
        const AcGeMatrix3d& m = transforms_.back();
        for (size_t i = 0; i < count; ++i) {
            AcGePoint3d p = points[i];
            p.transformBy(m);
            out.push_back({float(p.x), float(p.y), float(p.z)});
        }
        return out;
    }

    void UseEntityColour() const {
        const uint32_t bgr = CapturePalette[traits_.Resolved()];
        const HT_RGB32 colour = {uint8_t(bgr >> 16), uint8_t(bgr >> 8), uint8_t(bgr), 255};
        const HT_RGB32& now = rendition_.data->color->drawing;
        // Runs of primitives in one colour leave the rendition as it is and ask for no writable
        // copy. Past this line the rendition's data is made writable before the colour record
        // inside it, and the reference now is not read again, as it may point to the record left
        // behind.
        if (now.r == colour.r && now.g == colour.g && now.b == colour.b) return;
        HT_Rendition_Data* data = HT_Make_Writable(rendition_.data);
        if (data && HT_Make_Writable(data->color)) data->color->drawing = colour;
    }

    // Hands a primitive of one reference to its action, and lets it go
    // (the action may have put its own copy in the handle).
    template <typename Action, typename Data>
    void Hand(int32_t slot, Data* data) const {
        // The action is passed the rendition, so the colour must be in it before the call.
        UseEntityColour();
        HT_Primitive_Handle<Data> handle = {data};
        HT_Call_Action<Action>(renderer_, slot, &rendition_, &handle);
        handle.data->release();
    }

    void Line(const std::vector<AcGePoint3d>& points, bool closed) const {
        // Four points make 3 segments open and 4 closed. The charge is made before the points are
        // copied, so a refused line takes no memory for them.
        if (points.size() < 2 || !Charge(points.size(), points.size() - (closed ? 0 : 1), 0)) return;
        auto* data = new HT_Segment_Set_Data();
        if (!data) return;
        data->points = World(points.data(), points.size());
        if (closed) data->points.push_back(data->points.front());
        ++counts.linestrips;
        Hand<HD_3D_Linestrip_Action>(HD_Standard_Slot(HD_KIND_3D_Linestrip), data);
    }

    void Text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double width, const char* text) const {
        // A text is charged as a point.
        if (!*text || !(height > 0) || !Charge(1, 0, 0)) return;
        const AcGeMatrix3d& m = transforms_.back();
        // across is one text height times the width factor along the text, up one height at right
        // angles to it. Height 2, factor 0.8, direction x and normal z give (1.6,0,0) and (0,2,0).
        // A factor of 0 or less counts as 1.
        AcGeVector3d across = direction.normal() * (height * (width > 0 ? width : 1.0));
        AcGeVector3d up = normal.normal().crossProduct(direction).normal() * height;
        AcGePoint3d at = position;
        at.transformBy(m);
        // Transforming the two vectors as well as the position carries a block's scale, turn or
        // mirroring into the letters; a vector takes no part in the matrix's translation.
        across.transformBy(m);
        up.transformBy(m);
        // Text does not go through Hand, so it has to set the colour itself.
        UseEntityColour();
        ++counts.texts;
        HD_Standard_Draw_Text(&renderer_, &rendition_, {float(at.x), float(at.y), float(at.z)},
                              {float(across.x), float(across.y), float(across.z)},
                              {float(up.x), float(up.y), float(up.z)}, text);
    }

    const HT_Renderer_Data& renderer_;
    HT_Rendition& rendition_;
    HostTraits& traits_;
    double deviation_;
    // Not owned; null until SetDraw is called.
    HostWorldDraw* draw_ = nullptr;
    mutable std::vector<AcGeMatrix3d> transforms_;

    friend class HostWorldDraw;
};

bool HostWorldDraw::regenAbort() const { return !geometry_.counts.cut.empty(); }
AcGiGeometry* HostWorldDraw::rawGeometry() const { return &geometry_; }
AcGiWorldGeometry& HostWorldDraw::geometry() const { return geometry_; }

bool HostGeometry::mesh(uint32_t rows, uint32_t columns, const AcGePoint3d* points) const {
    if (rows < 2 || columns < 2) return true;
    // Widened to 64 bits before multiplying, so a huge grid is charged at its true size and not at
    // a wrapped one.
    const uint64_t cells = uint64_t(rows - 1) * (columns - 1);
    if (!Charge(uint64_t(rows) * columns, 0, 2 * cells)) return true;
    auto* data = new HT_Tristrip_Data();
    if (!data) return true;
    data->points = World(points, size_t(rows) * columns);
    // A strip over each pair of rows, zigzagging from one to the other;
    // the faces numbered on from strip to strip.
    int32_t face = 0;
    // Two rows of three points give 0, 3, then 1, 0, 4, 1, then 2, 2, ~5, ~3: two starting points,
    // then each further point followed by the number of the triangle it completes. The last point
    // of each strip is complemented as its end mark, and so is the last face number of the last
    // strip.
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        const int32_t top = int32_t(r * columns), bottom = int32_t((r + 1) * columns);
        data->connectivity.insert(data->connectivity.end(), {top, bottom});
        for (uint32_t c = 1; c < columns; ++c) {
            const bool lastPoint = c + 1 == columns;
            const bool lastStrip = r + 2 == rows;
            const int32_t a = top + int32_t(c), b = bottom + int32_t(c);
            data->connectivity.insert(data->connectivity.end(), {a, face++});
            data->connectivity.insert(data->connectivity.end(),
                                      {lastPoint ? ~b : b, lastPoint && lastStrip ? ~face : face});
            ++face;
        }
    }
    ++counts.tristrips;
    Hand<HD_3D_Tristrip_Action>(HD_Standard_Slot(HD_KIND_3D_Tristrip), data);
    return true;
}

// A face normal for each face of a shell (holes not counted), the way its
// points wind (Newell's sum, which a face that is not quite flat does not
// upset), so that a shaded view lights the faces; a face with a point out
// of range or of no area gets a zero normal, which lights it by the
// ambient light alone.
std::vector<HT_Vector> FaceNormals(const HT_Shell_Data& shell) {
    std::vector<HT_Vector> normals;
    // The list is a run of faces, each a point count followed by that many indices; a negative
    // count marks a hole, which is stepped over without a normal. 4,0,1,2,3,-3,4,5,6 thus gives
    // one normal.
    const std::vector<int32_t>& list = shell.face_list;
    const int64_t points = static_cast<int64_t>(shell.points.size());
    for (size_t i = 0; i < list.size();) {
        const int32_t n = list[i];
        // Negated in 64 bits because the smallest 32-bit integer has no positive counterpart.
        const int64_t length = n < 0 ? -static_cast<int64_t>(n) : n;
        // A zero count or a face running past the end of the list stops the scan; the normals
        // found so far are kept.
        if (n == 0 || static_cast<int64_t>(list.size() - i - 1) < length) break;
        if (n > 0) {
            double sum[3] = {0, 0, 0};
            bool inRange = true;
            for (int64_t k = 0; k < length && inRange; ++k) {
                const int32_t a = list[i + 1 + static_cast<size_t>(k)];
                const int32_t b = list[i + 1 + static_cast<size_t>((k + 1) % length)];
                inRange = a >= 0 && a < points && b >= 0 && b < points;
                if (!inRange) break;
                const HT_Point& p = shell.points[static_cast<size_t>(a)];
                const HT_Point& q = shell.points[static_cast<size_t>(b)];
                // Summed over the edges, the last one leading back to the first point. The square
                // (0,0), (1,0), (1,1), (0,1) at z = 0 sums to (0,0,2), twice its area, and
                // normalizes to (0,0,1).
                sum[0] += (double(p.y) - q.y) * (double(p.z) + q.z);
                sum[1] += (double(p.z) - q.z) * (double(p.x) + q.x);
                sum[2] += (double(p.x) - q.x) * (double(p.y) + q.y);
            }
            HT_Vector normal = {0, 0, 0};
            if (inRange) {
                normal = {float(sum[0]), float(sum[1]), float(sum[2])};
                normal.normalize();
            }
            normals.push_back(normal);
        }
        i += static_cast<size_t>(length) + 1;
    }
    return normals;
}

bool HostGeometry::shell(uint32_t count, const AcGePoint3d* points, uint32_t size, const int32_t* list) const {
    // The list's length stands in for the triangle count and errs on the high side for plain
    // faces: one of k points takes k + 1 entries but splits into k - 2 triangles, so a cube of six
    // quads is charged 30 for its 12.
    if (count < 3 || size == 0 || !Charge(count, 0, size)) return true;
    auto* data = new HT_Shell_Data();
    if (!data) return true;
    data->points = World(points, count);
    data->face_list.assign(list, list + size);
    // Needs the points and the face list in place. The points are already in the world, so the
    // normals are too, and need no transform of their own.
    data->face_normals = FaceNormals(*data);
    ++counts.shells;
    Hand<HD_3D_Shell_Action>(HD_Standard_Slot(HD_KIND_3D_Shell), data);
    return true;
}

bool HostGeometry::draw(AcGiDrawable* drawable) const {
    auto* entity = dynamic_cast<AcDbEntity*>(drawable);
    if (!entity) return false;
    // The entity inside a block takes the reference's colour where it is
    // by block; the reference's own traits come back afterwards.
    const HostTraits outer = traits_;
    // Taking the resolved colour lets it pass down through nesting: a by-block reference inside a
    // reference of colour 1 resolves to 1 and hands 1 on to its own by-block entities.
    traits_.blockColour = outer.Resolved();
    DrawEntity(entity);
    // The whole state comes back, layer and visibility included, so an entity on a hidden layer
    // does not affect what the block draws after it.
    traits_ = outer;
    return true;
}

void HostGeometry::DrawEntity(AcDbEntity* entity) const {
    // Must come before the visibility test, which reads the layer set here. A block reference on a
    // layer that is off or frozen never gets to draw its contents.
    entity->setAttributes(&traits_);
    if (traits_.visible()) entity->worldDraw(draw_);
}

}  // namespace

HostViewCounts RegenerateHostView(AcDbDatabase& db, const HT_Renderer_Data& renderer, HT_Rendition& rendition,
                                  double deviation) {
    HostTraits traits;
    HostGeometry geometry(renderer, rendition, traits, deviation);
    HostWorldDraw draw(traits, geometry, deviation);
    geometry.SetDraw(&draw);
    // Set up before the walk and kept until the return, so that it stands during the ChargeLoad
    // calls made by Charge.
    LoadBudget budget(MachineLoadBudget());
    AcDbBlockTable* table = nullptr;
    // Without a block table or a model space the counts go back as zeros with cut empty, the same
    // as for an empty drawing.
    if (db.getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return geometry.counts;
    AcDbObjectCloser closeTable(table);
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (table->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForRead) != Acad::eOk) return geometry.counts;
    // Closing the model space ends the walk (its blocks' measured extents).
    AcDbObjectCloser closeModelSpace(modelSpace);
    for (AcDbEntity* stored : modelSpace->entities()) {
        // Tested before each entity, so the one during which the budget ran out is still counted
        // before the walk ends.
        if (draw.regenAbort()) break;
        AcDbEntity* entity = nullptr;
        // An entity that cannot be opened is skipped and not counted.
        if (acdbOpenObject(entity, stored->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        AcDbObjectCloser closeEntity(entity);
        traits.blockColour = 7;
        geometry.DrawEntity(entity);
        // Raised only after the drawing, as the message in Charge relies on; entities on hidden
        // layers are counted too.
        ++geometry.counts.entities;
    }
    return geometry.counts;
}
