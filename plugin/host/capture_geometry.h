// CaptureGeometry: the geometry both draws lead to. Curves, polylines,
// polygons and texts are taken in the wire pass (regen type 2), meshes and
// shells in the render pass (regen type 4); each goes to the sink. Its
// draw operation is DrawEntity, which the walk calls for each model-space
// entity and the host for each entity inside a block reference: it draws
// the entity in both passes as its host class asks, and moves the progress
// bar.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "acdb.h"
#include "acgi.h"
#include "capture_copy_cost.h"

class AcDbBlockReference;
class CaptureSink;
class CaptureWorldDraw;
class CaptureViewportDraw;

// How DrawEntity draws an entity of a host class.
enum CaptureKind : uint32_t {
    CaptureByHost = 0,
    CaptureSkipped = 1,
    CaptureSolid = 2,
    CaptureMText = 3,
    CaptureText = 4,
    CaptureBlockReference = 5,
    CaptureAttributeDefinition = 6,
};

class CaptureGeometry : public AcGiViewportGeometry, public AcGiWorldGeometry {
public:
    explicit CaptureGeometry(CaptureSink* sink);

    // Shared operations.
    bool pushModelTransform(const AcGeVector3d& normal) override;
    bool pushModelTransform(const AcGeMatrix3d& m) override;
    bool popModelTransform() override;
    bool circle(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal) const override;
    bool circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const override;
    bool circularArc(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweepAngle, AcGiArcType arcType) const override;
    bool circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                     AcGiArcType arcType) const override;
    bool polyline(uint32_t count, const AcGePoint3d* points, const AcGeVector3d* normal, int32_t marker) const override;
    bool polygon(uint32_t count, const AcGePoint3d* points) const override;
    bool mesh(uint32_t rows, uint32_t columns, const AcGePoint3d* points) const override;
    bool shell(uint32_t vertexCount, const AcGePoint3d* points, uint32_t faceListSize,
               const int32_t* faceList) const override;
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double width, double oblique, const char* text) const override;
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, const char* text,
              int32_t length, bool raw, const AcGiTextStyle& style) const override;
    bool pline(const AcDbPolyline& polyline, uint32_t fromIndex, uint32_t segmentCount) const override;
    bool draw(AcGiDrawable* drawable) const override;
    bool pushClipBoundary() override { return true; }
    bool worldLine(const AcGePoint3d points[2]) override;

    void SetDraws(CaptureWorldDraw* world, CaptureViewportDraw* viewport);
    // The regen type of both draws.
    void SetRegenType(AcGiRegenType type);
    // The entities of the block under the translation by minus its origin;
    // closes the record.
    void DrawBlock(AcDbBlockTableRecord* record);
    void DrawViaHost(AcDbEntity* entity);
    void DrawSolid(AcDbEntity* entity) { DrawViaHost(entity); }
    void DrawBlockReference(AcDbEntity* entity);
    void DrawMText(AcDbEntity* entity);
    // Draws the entity in the wire pass and then the render pass. Entities
    // drawn from inside another's wire pass (a block's) have had both of
    // theirs when the outer entity's render pass comes, so that pass draws
    // none of them again: each entity is captured once, however deep its
    // block nests. The regen type, and the sink's layer, colour and
    // thickness, are back to what they were afterwards, for an entity that
    // draws this one inside its own drawing.
    int DrawEntity(AcGiDrawable* drawable);
    CaptureKind KindOf(const char* className) const;
    // How the drawable is drawn and whether it is an entity (null when
    // not): looked up once per host class and then kept by the class's
    // descriptor, since every drawable of one class is of one kind.
    CaptureKind Classify(AcGiDrawable* drawable, AcDbEntity*& entity);
    // Whether the reference being drawn is left out whole: in the counting
    // walk, when the least its copies add would take more than the load
    // budget has left (the sink then says so); in the filling walk, when
    // the counting walk left it out.
    bool LeftOut(const AcDbBlockReference& reference);
    // A walk starts: its first entity shows the bar, whatever it showed before.
    void RestartProgress() { shownPercentage = -1; }

    CaptureViewportDraw* viewportDraw = nullptr;
    CaptureWorldDraw* worldDraw = nullptr;
    CaptureSink* sink;
    std::map<std::string, CaptureKind> classTable;
    CaptureCopyCost copyCost;

private:
    bool WirePass() const;
    void FillClassTable();
    bool nestedDrawn = false;  // in a render pass whose nested entities were drawn in its wire pass
    struct ClassFacts {
        CaptureKind kind;
        bool entity;
    };
    std::unordered_map<const AcRxClass*, ClassFacts> factsByClass;
    const AcRxClass* lastClass = nullptr;  // entities come in runs of one class
    ClassFacts lastFacts{};
    int32_t shownPercentage = -1;  // the bar as this capture last showed it
};
