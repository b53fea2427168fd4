/*
 * Turns the host's drawing calls into points, faces, arcs, polylines and texts in the sink.
 * DrawBlock walks a block and gives each entity to DrawEntity, which classifies it and draws it in
 * a wire pass and then a render pass. The host calls back into the primitives, which take only
 * what belongs to the pass under way, and into draw for the entities of a block, so DrawEntity can
 * run inside itself. SetDraws must come before any drawing, since the draws are used without a
 * null check.
 */
#include "capture_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "acdb_entities.h"
#include "capture_draws.h"
#include "capture_sink.h"
#include "load_budget.h"
#include "progress_bar.h"

namespace {
// A diagonal of 1000 units gives a deviation of 3.
constexpr double DeviationShare = 0.003;  // of an entity's diagonal
}  // namespace

CaptureGeometry::CaptureGeometry(CaptureSink* sink) : sink(sink), copyCost(sink) { FillClassTable(); }

void CaptureGeometry::FillClassTable() {
    const struct {
        CaptureKind kind;
        const char* name;
    } rows[] = {{CaptureSolid, "AcDb3dSolid"},
                {CaptureSkipped, "AcDbBlockBegin"},
                {CaptureSkipped, "AcDbBlockEnd"},
                {CaptureSkipped, "AcDbSequenceEnd"},
                {CaptureBlockReference, "AcDbBlockReference"},
                {CaptureMText, "AcDbMText"},
                {CaptureText, "AcDbText"},
                {CaptureText, "AcDbAttribute"},
                {CaptureAttributeDefinition, "AcDbAttributeDefinition"}};
    for (const auto& r : rows) classTable[r.name] = r.kind;
    // KindOf gives the same kind to a class that is in neither list.
    static const char* const byHost[] = {"AcDbMInsertBlock",
                                         "AcDbBody",
                                         "AcDbCurve",
                                         "AcDb2dPolyline",
                                         "AcDb3dPolyline",
                                         "AcDbArc",
                                         "AcDbCircle",
                                         "AcDbEllipse",
                                         "AcDbLeader",
                                         "AcDbLine",
                                         "AcDbPolyline",
                                         "AcDbRay",
                                         "AcDbSpline",
                                         "AcDbXline",
                                         "AcDbDimension",
                                         "AcDb2LineAngularDimension",
                                         "AcDb3PointAngularDimension",
                                         "AcDbAlignedDimension",
                                         "AcDbDiametricDimension",
                                         "AcDbOrdinateDimension",
                                         "AcDbRadialDimension",
                                         "AcDbRotatedDimension",
                                         "AcDbFace",
                                         "AcDbFcf",
                                         "AcDbFrame",
                                         "AcDbOleFrame",
                                         "AcDbOle2Frame",
                                         "AcDbHatch",
                                         "AcDbRasterImage",
                                         "AcDbMline",
                                         "AcDbPoint",
                                         "AcDbPolyFaceMesh",
                                         "AcDbPolygonMesh",
                                         "AcDbZombieEntity",
                                         "AcDbRegion",
                                         "AcDbShape",
                                         "AcDbSolid",
                                         "AcDbTrace",
                                         "AcDbVertex",
                                         "AcDb2dVertex",
                                         "AcDb3dPolylineVertex",
                                         "AcDbFaceRecord",
                                         "AcDbPolyFaceMeshVertex",
                                         "AcDbPolygonMeshVertex",
                                         "AcDbViewport"};
    for (const char* name : byHost) classTable[name] = CaptureByHost;
}

CaptureKind CaptureGeometry::KindOf(const char* className) const {
    auto found = classTable.find(className ? className : "");
    return found == classTable.end() ? CaptureByHost : found->second;
}

CaptureKind CaptureGeometry::Classify(AcGiDrawable* drawable, AcDbEntity*& entity) {
    const AcRxClass* hostClass = drawable->isA();
    // The map is searched only when the class differs from the last one. A miss leaves lastClass
    // as it was, so the test below fails and the drawable takes the slow path.
    if (hostClass && hostClass != lastClass) {
        auto found = factsByClass.find(hostClass);
        if (found != factsByClass.end()) {
            lastClass = hostClass;
            lastFacts = found->second;
        }
    }
    if (hostClass && hostClass == lastClass) {
        // The static cast rests on the dynamic cast made for the first drawable of this class,
        // whose outcome is kept in the entity flag.
        entity = lastFacts.entity ? static_cast<AcDbEntity*>(drawable) : nullptr;
        return lastFacts.kind;
    }
    entity = dynamic_cast<AcDbEntity*>(drawable);
    CaptureKind kind = KindOf(hostClass ? hostClass->name() : "");
    // The class is stored but not made the last one; its next drawable finds it in the map. A
    // drawable without a class descriptor is worked out afresh each time.
    if (hostClass) factsByClass.emplace(hostClass, ClassFacts{kind, entity != nullptr});
    return kind;
}

void CaptureGeometry::SetDraws(CaptureWorldDraw* world, CaptureViewportDraw* viewport) {
    worldDraw = world;
    viewportDraw = viewport;
}

void CaptureGeometry::SetRegenType(AcGiRegenType type) {
    worldDraw->SetRegenType(type);
    viewportDraw->SetRegenType(type);
}

// Asking the world draw is enough, as SetRegenType gives both draws the same type.
bool CaptureGeometry::WirePass() const { return worldDraw->regenType() == kAcGiStandardDisplay; }

bool CaptureGeometry::pushModelTransform(const AcGeVector3d& normal) {
    sink->PushTransform(AcGeMatrix3d::planeToWorld(normal));
    return true;
}

bool CaptureGeometry::pushModelTransform(const AcGeMatrix3d& m) {
    sink->PushTransform(m);
    return true;
}

bool CaptureGeometry::popModelTransform() {
    sink->PopTransform();
    return true;
}

bool CaptureGeometry::circle(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal) const {
    // The primitives return false so that the host goes on drawing.
    if (WirePass()) sink->AddArc(AcGeCircArc3d(centre, normal, radius), kAcGiArcSimple);
    return false;
}

bool CaptureGeometry::circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const {
    if (!WirePass()) return false;
    AcGeCircArc3d through(p1, p2, p3);
    // Built anew from centre, normal and radius to get the full circle: the arc through the three
    // points would run only from p1 to p3.
    sink->AddArc(AcGeCircArc3d(through.center(), through.normal(), through.radius()), kAcGiArcSimple);
    return false;
}

bool CaptureGeometry::circularArc(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal,
                                  const AcGeVector3d& startVector, double sweepAngle, AcGiArcType arcType) const {
    // Angles are measured from startVector, so the arc begins on it and runs through sweepAngle.
    if (WirePass()) sink->AddArc(AcGeCircArc3d(centre, normal, startVector, radius, 0.0, sweepAngle), arcType);
    return false;
}

bool CaptureGeometry::circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                                  AcGiArcType arcType) const {
    if (WirePass()) sink->AddArc(AcGeCircArc3d(start, point, end), arcType);
    return false;
}

bool CaptureGeometry::polyline(uint32_t count, const AcGePoint3d* points, const AcGeVector3d*, int32_t) const {
    if (WirePass()) sink->AddPolyline(count, points, 0);
    return false;
}

bool CaptureGeometry::polygon(uint32_t count, const AcGePoint3d* points) const {
    // The last argument is all that sets a polygon apart from a polyline of the same points.
    if (WirePass()) sink->AddPolyline(count, points, 1);
    return false;
}

bool CaptureGeometry::mesh(uint32_t rows, uint32_t columns, const AcGePoint3d* points) const {
    // Zero rows or columns must be turned away here, or the subtractions in the reserve below
    // would wrap round.
    if (WirePass() || rows == 0 || columns == 0 || !points) return false;
    std::vector<int32_t> faces;
    // Each cell takes five entries: the corner count 4 and its four corners.
    faces.reserve(size_t(rows - 1) * size_t(columns - 1) * 5);
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        for (uint32_t c = 0; c + 1 < columns; ++c) {
            // Vertices are numbered row by row. With 4 columns, the cell at r = 1, c = 2 has i = 6
            // and the corners 6, 7, 11, 10, which go round the cell in order.
            int32_t i = int32_t(r * columns + c);
            faces.insert(faces.end(), {4, i, i + 1, i + 1 + int32_t(columns), i + int32_t(columns)});
        }
    }
    // A single row or column gives an empty face list, but its points are still added.
    return shell(rows * columns, points, uint32_t(faces.size()), faces.data());
}

// The vertices in order, then each face of three or more corners as a fan
// from its first corner. Hole loops (negative counts) and faces naming
// vertices the shell does not have make no triangle.
bool CaptureGeometry::shell(uint32_t vertexCount, const AcGePoint3d* points, uint32_t faceListSize,
                            const int32_t* faceList) const {
    if (WirePass() || vertexCount == 0 || !points) return false;
    // Face corners are offsets from this first index, which relies on the sink numbering the
    // points added here one after another.
    uint32_t base = sink->AddPoint(points[0]);
    for (uint32_t i = 1; i < vertexCount; ++i) sink->AddPoint(points[i]);
    size_t k = 0;
    while (k < faceListSize) {
        // Widened to 64 bits so that even the lowest 32-bit value can be negated.
        int64_t count = faceList[k];
        size_t size = size_t(count < 0 ? -count : count);
        // With 5 entries and k = 0, a count of 6 exceeds the 4 entries that follow it. Faces
        // already added stay. The loop condition keeps k below faceListSize, so the subtraction
        // cannot wrap.
        if (size > faceListSize - k - 1) break;  // the list ends inside this face
        bool inside = true;
        // The sign is tested before the conversion to unsigned, and one bad corner rules out the
        // whole face.
        for (size_t j = 1; j <= size; ++j)
            inside = inside && faceList[k + j] >= 0 && uint32_t(faceList[k + j]) < vertexCount;
        if (count >= 3 && inside) {
            auto corner = [&](size_t j) { return base + uint32_t(faceList[k + j]); };
            sink->AddFace(corner(1), corner(2), corner(3));
            // Corners a, b, c, d, e give the triangles abc, acd and ade.
            for (size_t j = 4; j <= size; ++j) sink->AddFace(corner(1), corner(j - 1), corner(j));
        }
        // Faces that made no triangle are stepped over too. A count of zero still moves on by one
        // entry, so the loop always ends.
        k += size + 1;
    }
    return false;
}

bool CaptureGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                           double height, double, double oblique, const char* text) const {
    if (!WirePass()) return false;
    // This form carries no style of its own, so one is made here from the height and the oblique
    // angle.
    AcGiTextStyle style;
    style.setTextSize(height);
    style.setXScale(1.0);
    style.setObliquingAngle(oblique);
    style.setFont("Arial", false, false, 0, 400);
    sink->AddStyledText(position, normal, direction, text, style);
    return false;
}

bool CaptureGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                           const char* text, int32_t, bool, const AcGiTextStyle& style) const {
    if (WirePass()) sink->AddStyledText(position, normal, direction, text, style);
    return false;
}

bool CaptureGeometry::pline(const AcDbPolyline& polyline, uint32_t fromIndex, uint32_t segmentCount) const {
    if (!WirePass()) return false;
    uint32_t n = polyline.numVerts();
    if (n == 0) return false;
    // A count of 0 stands for the whole polyline: 4 vertices make 4 segments when closed and 3
    // when open. A single open vertex makes none.
    if (segmentCount == 0) segmentCount = polyline.isClosed() ? n : n - 1;
    for (uint32_t k = 0; k < segmentCount; ++k) {
        uint32_t index = fromIndex + k;
        // Stops when fromIndex + k has wrapped past the largest 32-bit value, rather than starting
        // over at the first segments.
        if (index < fromIndex) break;
        // Segments that are neither line nor arc add nothing, and one that cannot be read is
        // passed over without ending the walk.
        if (polyline.segType(index) == AcDbPolyline::kLine) {
            AcGeLineSeg3d segment;
            if (polyline.getLineSegAt(index, segment) != Acad::eOk) continue;
            const AcGePoint3d points[2] = {segment.startPoint(), segment.endPoint()};
            sink->AddPolyline(2, points, 0);
        } else if (polyline.segType(index) == AcDbPolyline::kArc) {
            AcGeCircArc3d arc;
            if (polyline.getArcSegAt(index, arc) == Acad::eOk) sink->AddArc(arc, kAcGiArcSimple);
        }
    }
    return false;
}

bool CaptureGeometry::draw(AcGiDrawable* drawable) const {
    // The host's interface declares draw const, while DrawEntity changes the pass, the progress
    // and the sink; hence the cast.
    const_cast<CaptureGeometry*>(this)->DrawEntity(drawable);
    return true;
}

bool CaptureGeometry::worldLine(const AcGePoint3d points[2]) {
    AcGeMatrix3d toModel;
    getWorldToModelTransform(toModel);
    // Copied because transformBy changes a point in place and the caller's points are const.
    AcGePoint3d p[2] = {points[0], points[1]};
    p[0].transformBy(toModel);
    p[1].transformBy(toModel);
    // Going through polyline means that the line is taken in the wire pass only.
    return polyline(2, p, nullptr, -1);
}

void CaptureGeometry::DrawBlock(AcDbBlockTableRecord* record) {
    // Whatever ends the walk, the record and the entity being drawn are
    // closed and the transform taken off again.
    AcDbObjectCloser closeRecord(record);
    // A block with its origin at (10, 5, 0) is moved by (-10, -5, 0), which puts its base point at
    // zero.
    sink->PushTransform(AcGeMatrix3d::translation(-record->origin().asVector()));
    struct Pop {
        CaptureSink* sink;
        ~Pop() { sink->PopTransform(); }
    } pop{sink};
    AcDbBlockTableRecordIterator* iterator = nullptr;
    record->newIterator(iterator);
    std::unique_ptr<AcDbBlockTableRecordIterator> owned(iterator);
    // The sink is asked before each entity, so a stopped capture leaves the rest of the block
    // unopened.
    for (; iterator && !iterator->done() && !sink->Stopped(); iterator->step()) {
        AcDbEntity* entity = nullptr;
        if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        AcDbObjectCloser closeEntity(entity);
        draw(entity);
    }
}

void CaptureGeometry::DrawViaHost(AcDbEntity* entity) {
    // A false return from worldDraw means that the entity's graphics depend on the viewport, so it
    // is then asked for them through viewportDraw.
    if (!entity->worldDraw(worldDraw)) entity->viewportDraw(viewportDraw);
}

void CaptureGeometry::DrawBlockReference(AcDbEntity* entity) {
    sink->EnterBlock();
    // The host expands the reference here and comes back through draw for the block's entities, so
    // their DrawEntity calls run between EnterBlock and LeaveBlock.
    DrawViaHost(entity);
    sink->LeaveBlock();
}

namespace {

int AddFragment(AcDbMTextFragment* fragment, void* param) {
    // Returning 1 asks for the next fragment, so a null one is skipped without ending the text.
    if (!fragment) return 1;
    AcGiTextStyle style;
    style.setTextSize(fragment->capsHeight);
    style.setObliquingAngle(fragment->obliqueAngle);
    style.setTrackingPercent(fragment->trackingFactor);
    style.setUnderlined(fragment->underlined);
    style.setOverlined(fragment->overlined);
    style.setFileName(fragment->font);
    style.setBigFontFileName(fragment->bigfont);
    style.setFont(fragment->fontname, fragment->bold, fragment->italic, 0, 0);
    static_cast<CaptureSink*>(param)->AddStyledText(fragment->location, fragment->normal, fragment->direction,
                                                    fragment->text, style);
    return 1;
}

}  // namespace

void CaptureGeometry::DrawMText(AcDbEntity* entity) {
    // The sink travels as an untyped pointer that AddFragment casts back to CaptureSink, so
    // exactly that type must be passed.
    if (auto* mtext = dynamic_cast<AcDbMText*>(entity)) mtext->explodeFragments(AddFragment, sink, worldDraw);
}

bool CaptureGeometry::LeftOut(const AcDbBlockReference& reference) {
    // The filling walk reckons nothing afresh: it follows the sink's answer, even if the budget
    // left is different by then.
    if (!sink->CountingWalk()) return sink->LeavesOut();
    const uint64_t left = LoadBudgetLeft();
    // A reference that needs exactly what is left still goes in.
    if (copyCost.ReferenceBytes(reference) <= left) return false;
    // The shift by 20 turns bytes into whole megabytes, rounded down: 1,572,864 bytes read as 1
    // MB.
    sink->LeaveOut(CaptureCopyCost::Describe(reference) + " would take more than the " + std::to_string(left >> 20) +
                   " MB left of the " + std::to_string(MachineLoadBudget() >> 20) +
                   " MB of memory a capture may use, and is left out");
    return true;
}

int CaptureGeometry::DrawEntity(AcGiDrawable* drawable) {
    // These returns come before begun is raised, so an entity met again in an outer render pass is
    // counted neither as begun nor as processed.
    if (!drawable || nestedDrawn || sink->Stopped()) return 1;
    ++sink->begun;
    AcDbEntity* entity = nullptr;
    CaptureKind kind = Classify(drawable, entity);
    // The cast also finds classes derived from AcDbBlockReference, such as AcDbMInsertBlock, whose
    // kind is CaptureByHost. They are held to the budget as well.
    const auto* reference = dynamic_cast<const AcDbBlockReference*>(entity);
    // A reference left out has been counted as begun, but it changes neither the pass nor the
    // progress.
    if (reference && LeftOut(*reference)) return 1;
    // A block reference's extents set no deviation: it draws nothing of its
    // own, and each entity of its block is measured as it is drawn.
    if (entity && kind != CaptureBlockReference && !reference) {
        // Only extents the entity could give set the deviation.
        AcDbExtents extents;
        if (entity->getGeomExtents(extents) == Acad::eOk) {
            // A box from (0, 0, 0) to (300, 400, 0) has a diagonal of 500 and gives a deviation of
            // 1.5.
            double deviation = DeviationShare * extents.minPoint().distanceTo(extents.maxPoint());
            // Extents so large that the distance overflows leave the earlier deviation in place.
            if (std::isfinite(deviation)) {
                worldDraw->SetDeviation(deviation);
                viewportDraw->SetDeviation(deviation);
            }
        }
    }
    auto* traits = static_cast<CaptureTraits*>(&worldDraw->subEntityTraits());
    // What an entity that draws this one inside its own drawing goes on
    // with afterwards: its pass, its layer, colour and thickness.
    AcGiRegenType regenType = worldDraw->regenType();
    LayerRecord* layer = sink->current;
    uint32_t colour = sink->colour;
    double thickness = sink->thickness;
    // The wire pass has to come first: the render pass refuses nested entities on the ground that
    // the wire pass has already drawn them.
    for (AcGiRegenType pass : {kAcGiStandardDisplay, kAcGiRenderCommand}) {
        SetRegenType(pass);
        nestedDrawn = pass == kAcGiRenderCommand;
        // Set again for each pass, so that the render pass starts from the entity's own traits
        // even if its wire drawing changed them.
        drawable->setAttributes(traits);
        // A drawable that is no entity has its attributes set and draws nothing.
        if (!entity) continue;
        switch (kind) {
        case CaptureSkipped:
        case CaptureAttributeDefinition: break;
        case CaptureSolid: DrawSolid(entity); break;
        case CaptureMText:
            // AddFragment writes to the sink without looking at the pass, so without this test
            // each text would be captured twice.
            if (pass == kAcGiStandardDisplay) DrawMText(entity);
            break;
        case CaptureBlockReference: DrawBlockReference(entity); break;
        // CaptureText ends up here too: the host draws such entities and their text comes back
        // through the text primitives.
        default: DrawViaHost(entity); break;
        }
    }
    // Right for a nested call as well: it gets this far only if the flag was false on entry, so
    // the outer wire pass finds it unchanged.
    nestedDrawn = false;
    SetRegenType(regenType);
    sink->current = layer;
    sink->colour = colour;
    sink->thickness = thickness;
    int32_t percentage = 0;
    // Without a total the percentage stays 0, which also avoids dividing by zero.
    if (sink->total != 0) {
        ++sink->processed;
        // The doubled total gives the counting and the filling walk half the bar each: with a
        // total of 50, 25 processed give 25 and 100 give 100. Entities inside blocks raise
        // processed too, though CountModelSpace does not count them, so the result is capped at
        // 100. The product is taken in 64 bits to keep it from overflowing.
        percentage = int32_t(std::min<uint64_t>(100, uint64_t(sink->processed) * 100 / (2 * uint64_t(sink->total))));
    }
    // The bar is shown when it moves (and once at the start of each walk):
    // showing it again unchanged would repaint the same cells and restart
    // the pace's stopwatch, so that each later step would wait its full
    // pace however long the entities before it took.
    if (percentage != shownPercentage) {
        ShowProgress(percentage);
        shownPercentage = percentage;
    }
    return 1;
}
