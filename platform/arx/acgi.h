// The host's drawing interfaces: what an entity draws itself through. The
// host calls an entity's worldDraw with a world draw (and, when that answers
// false, its viewportDraw with a viewport draw); the entity asks the draw
// for its regen type and deviation and sends its geometry to the draw's
// geometry. The plug-in's capture implements these interfaces; the host's
// entities (acdb_entities.h) call them. Every operation has a do-nothing
// default, so an implementation overrides what it handles.
#pragma once

#include <cstdint>

#include "acge.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbObjectId;
class AcDbPolyline;
class AcGiWorldDraw;
class AcGiViewportDraw;
class AcGiDrawableTraits;
class AcRxClass;

// The kind of picture the host asks for: 2 the standard wire display, 4 a
// rendered one (faces wanted).
enum AcGiRegenType : uint32_t {
    kAcGiStandardDisplay = 2,
    kAcGiHideOrShadeCommand = 3,
    kAcGiRenderCommand = 4,
};

// An arc alone, closed to its centre, or closed by its chord.
enum AcGiArcType : uint32_t { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

enum AcGiDeviationType : uint32_t { kAcGiMaxDevForCircle = 0, kAcGiMaxDevForCurve = 1, kAcGiMaxDevForBoundary = 2 };

enum AcGiFillType : uint32_t { kAcGiFillAlways = 1, kAcGiFillNever = 2 };

// The text style an entity passes with its text.
class AcGiTextStyle {
public:
    double textSize() const { return size; }
    void setTextSize(double v) { size = v; }
    double xScale() const { return scale; }
    void setXScale(double v) { scale = v; }
    double obliquingAngle() const { return oblique; }
    void setObliquingAngle(double v) { oblique = v; }
    double trackingPercent() const { return tracking; }
    void setTrackingPercent(double v) { tracking = v; }
    bool isUnderlined() const { return underlined; }
    void setUnderlined(bool v) { underlined = v; }
    bool isOverlined() const { return overlined; }
    void setOverlined(bool v) { overlined = v; }
    const char* fileName() const { return file; }
    void setFileName(const char* v) { file = v; }
    const char* bigFontFileName() const { return bigFont; }
    void setBigFontFileName(const char* v) { bigFont = v; }
    void setFont(const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily);
    const char* typeface() const { return face; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    int charset() const { return charset_; }
    int pitchAndFamily() const { return pitch_; }

private:
    double size = 1.0, scale = 1.0, oblique = 0.0, tracking = 1.0;
    bool underlined = false, overlined = false;
    const char* file = "";
    const char* bigFont = "";
    const char* face = "";
    bool bold_ = false, italic_ = false;
    int charset_ = 0, pitch_ = 0;
};

// What the host draws: entities and the other objects of a database.
class AcGiDrawable {
public:
    virtual ~AcGiDrawable() = default;
    virtual AcRxClass* isA() const = 0;
    // Sets the drawable's traits (layer, colour, thickness) through the
    // traits' setters; the answer's bits are the host's, 0 here.
    virtual uint32_t setAttributes(AcGiDrawableTraits* traits) = 0;
    // Draws the drawable whatever the view; false asks for viewportDraw.
    virtual bool worldDraw(AcGiWorldDraw* draw) = 0;
    virtual void viewportDraw(AcGiViewportDraw* draw) = 0;
};

class AcGiContext {
public:
    virtual ~AcGiContext() = default;
    virtual AcDbDatabase* database() const { return nullptr; }
    virtual bool isPsOut() const { return false; }
    virtual bool isPlotGeneration() const { return false; }
    virtual bool isBoundaryClipping() const { return false; }
};

class AcGiSubEntityTraits {
public:
    virtual ~AcGiSubEntityTraits() = default;
    virtual void setColor(uint16_t colourIndex) { (void)colourIndex; }
    virtual void setLayer(const AcDbObjectId& layerId) { (void)layerId; }
    virtual void setLineType(const AcDbObjectId& lineTypeId) { (void)lineTypeId; }
    virtual void setSelectionMarker(int32_t marker) { (void)marker; }
    virtual void setFillType(AcGiFillType type) { (void)type; }
    virtual void setLineWeight(int32_t weight) { (void)weight; }
    virtual void setLineTypeScale(double scale) { (void)scale; }
    virtual void setThickness(double thickness) { (void)thickness; }
    virtual uint16_t color() const { return 0; }
    virtual AcDbObjectId layerId() const;
    virtual AcDbObjectId lineTypeId() const;
    virtual AcGiFillType fillType() const { return kAcGiFillNever; }
    virtual int32_t lineWeight() const { return 0; }
    virtual double lineTypeScale() const { return 1.0; }
    virtual double thickness() const { return 0.0; }
};

class AcGiDrawableTraits : public AcGiSubEntityTraits {
public:
    // The host sets the traits of the entity through the setters above.
    virtual void setupForEntity(AcDbEntity* entity);
};

// The operations that world and viewport geometry share.
class AcGiGeometry {
public:
    virtual ~AcGiGeometry() = default;
    virtual void getModelToWorldTransform(AcGeMatrix3d& m) const { (void)m; }
    virtual void getWorldToModelTransform(AcGeMatrix3d& m) const { (void)m; }
    virtual bool pushModelTransform(const AcGeVector3d& normal) {
        (void)normal;
        return false;
    }
    virtual bool pushModelTransform(const AcGeMatrix3d& m) {
        (void)m;
        return false;
    }
    virtual bool popModelTransform() { return false; }
    virtual bool circle(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal) const {
        (void)centre, (void)radius, (void)normal;
        return false;
    }
    virtual bool circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const {
        (void)p1, (void)p2, (void)p3;
        return false;
    }
    virtual bool circularArc(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweepAngle,
                             AcGiArcType arcType = kAcGiArcSimple) const {
        (void)centre, (void)radius, (void)normal, (void)startVector, (void)sweepAngle, (void)arcType;
        return false;
    }
    virtual bool circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                             AcGiArcType arcType = kAcGiArcSimple) const {
        (void)start, (void)point, (void)end, (void)arcType;
        return false;
    }
    virtual bool polyline(uint32_t count, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr,
                          int32_t marker = -1) const {
        (void)count, (void)points, (void)normal, (void)marker;
        return false;
    }
    virtual bool polygon(uint32_t count, const AcGePoint3d* points) const {
        (void)count, (void)points;
        return false;
    }
    virtual bool mesh(uint32_t rows, uint32_t columns, const AcGePoint3d* points) const {
        (void)rows, (void)columns, (void)points;
        return false;
    }
    // faceList: for each face its vertex count, then that many vertex
    // indices; a negative count is a hole loop of |count| indices.
    virtual bool shell(uint32_t vertexCount, const AcGePoint3d* points, uint32_t faceListSize,
                       const int32_t* faceList) const {
        (void)vertexCount, (void)points, (void)faceListSize, (void)faceList;
        return false;
    }
    virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double width, double oblique, const char* text) const {
        (void)position, (void)normal, (void)direction, (void)height, (void)width, (void)oblique, (void)text;
        return false;
    }
    virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      const char* text, int32_t length, bool raw, const AcGiTextStyle& style) const {
        (void)position, (void)normal, (void)direction, (void)text, (void)length, (void)raw, (void)style;
        return false;
    }
    virtual bool xline(const AcGePoint3d& a, const AcGePoint3d& b) const {
        (void)a, (void)b;
        return false;
    }
    virtual bool ray(const AcGePoint3d& a, const AcGePoint3d& b) const {
        (void)a, (void)b;
        return false;
    }
    virtual bool pline(const AcDbPolyline& polyline, uint32_t fromIndex = 0, uint32_t segmentCount = 0) const {
        (void)polyline, (void)fromIndex, (void)segmentCount;
        return false;
    }
    // Draws another drawable (an entity of a block) in this draw.
    virtual bool draw(AcGiDrawable* drawable) const {
        (void)drawable;
        return false;
    }
    virtual bool pushClipBoundary() { return false; }
    virtual void popClipBoundary() {}
    virtual bool worldLine(const AcGePoint3d points[2]) {
        (void)points;
        return false;
    }
};

class AcGiWorldGeometry : public virtual AcGiGeometry {
public:
    virtual void setExtents(AcGePoint3d* extents) const { (void)extents; }
    virtual void startAttributesSegment() {}
};

class AcGiViewportGeometry : public virtual AcGiGeometry {
public:
    virtual bool polylineEye(uint32_t count, const AcGePoint3d* points) const {
        (void)count, (void)points;
        return false;
    }
    virtual bool polygonEye(uint32_t count, const AcGePoint3d* points) const {
        (void)count, (void)points;
        return false;
    }
    virtual bool polylineDc(uint32_t count, const AcGePoint3d* points) const {
        (void)count, (void)points;
        return false;
    }
    virtual bool polygonDc(uint32_t count, const AcGePoint3d* points) const {
        (void)count, (void)points;
        return false;
    }
};

class AcGiViewport {
public:
    virtual ~AcGiViewport() = default;
    virtual void getModelToEyeTransform(AcGeMatrix3d& m) const { (void)m; }
    virtual void getEyeToModelTransform(AcGeMatrix3d& m) const { (void)m; }
    virtual void getWorldToEyeTransform(AcGeMatrix3d& m) const { (void)m; }
    virtual void getEyeToWorldTransform(AcGeMatrix3d& m) const { (void)m; }
    virtual bool isPerspective() const { return false; }
    virtual bool doPerspective(AcGePoint3d& p) const {
        (void)p;
        return false;
    }
    virtual bool doInversePerspective(AcGePoint3d& p) const {
        (void)p;
        return false;
    }
    virtual void getCameraLocation(AcGePoint3d& p) const { (void)p; }
    virtual void getCameraTarget(AcGePoint3d& p) const { (void)p; }
    virtual void getCameraUpVector(AcGeVector3d& v) const { (void)v; }
    virtual void getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const {
        (void)lowerLeft, (void)upperRight;
    }
    virtual bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const {
        (void)clipFront, (void)clipBack, (void)front, (void)back;
        return false;
    }
    virtual uint32_t viewportId() const { return 0; }
    virtual int32_t acadWindowId() const { return 0; }
    virtual double linetypeScaleMultiplier() const { return 1.0; }
    virtual double linetypeGenerationCriteria() const { return 1.0; }
    virtual bool layerVisible(const AcDbObjectId& layerId) const {
        (void)layerId;
        return true;
    }
    virtual AcGeVector3d viewDir() const { return AcGeVector3d::kZAxis; }
};

// What world and viewport draws share.
class AcGiCommonDraw {
public:
    virtual ~AcGiCommonDraw() = default;
    virtual AcGiRegenType regenType() const = 0;
    virtual bool regenAbort() const { return false; }
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
    virtual AcGiGeometry* rawGeometry() const = 0;
    virtual bool isDragging() const { return false; }
    // How far a tessellated curve may stray from the true one, in model
    // units.
    virtual double deviation(AcGiDeviationType type, const AcGePoint3d& point) const = 0;
    virtual uint32_t numberOfIsolines() const { return 8; }
    virtual AcGiContext* context() = 0;
};

class AcGiWorldDraw : public AcGiCommonDraw {
public:
    virtual AcGiWorldGeometry& geometry() const = 0;
};

class AcGiViewportDraw : public AcGiCommonDraw {
public:
    virtual AcGiViewport& viewport() const = 0;
    virtual AcGiViewportGeometry& geometry() const = 0;
    virtual uint32_t sequenceNumber() const { return 0; }
    virtual bool isValidId(uint32_t id) const {
        (void)id;
        return true;
    }
    virtual AcDbObjectId viewportObjectId() const;
};
