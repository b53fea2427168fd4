// The host's entities that drawings hold, each drawing itself through the
// host's drawing interfaces (acgi.h) the way the host does: curves, lines
// and texts as wires in the standard display (regen type 2), faces as
// meshes and shells when a rendered picture is asked for (regen type 4),
// block references by drawing their block's entities through the
// geometry's draw() under the reference's transform. Each answers isA()
// with the host's class name and knows its geometric extents.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "acdb.h"

#define HV_ACRX_CLASS(name)        \
    static AcRxClass* desc() {     \
        static AcRxClass c(#name); \
        return &c;                 \
    }                              \
    AcRxClass* isA() const override { return desc(); }

class AcDbCurve : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbCurve)
};

class AcDbLine : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDbLine)
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : start_(start), end_(end) {}
    AcGeVector3d normal = AcGeVector3d::kZAxis;  // the extrusion of a thick line
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d start_, end_;
};

class AcDbPoint : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbPoint)
    explicit AcDbPoint(const AcGePoint3d& position) : position_(position) {}
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d position_;
};

class AcDbCircle : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDbCircle)
    AcDbCircle(const AcGePoint3d& centre, const AcGeVector3d& normal, double radius)
        : centre_(centre), normal_(normal.normal()), radius_(radius) {}
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d centre_;
    AcGeVector3d normal_;
    double radius_;
};

// Angles in the plane of the normal, from its X axis (arbitrary axis rule).
class AcDbArc : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDbArc)
    AcDbArc(const AcGePoint3d& centre, const AcGeVector3d& normal, double radius, double startAngle, double endAngle)
        : centre_(centre), normal_(normal.normal()), radius_(radius), start_(startAngle), end_(endAngle) {}
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d centre_;
    AcGeVector3d normal_;
    double radius_, start_, end_;
};

class AcDbEllipse : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDbEllipse)
    // The whole ellipse from parameter 0 to 2 pi by default.
    AcDbEllipse(const AcGePoint3d& centre, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startParam = 0.0, double endParam = 6.283185307179586)
        : centre_(centre),
          normal_(normal.normal()),
          major_(majorAxis),
          ratio_(radiusRatio),
          start_(startParam),
          end_(endParam) {}
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d PointAt(double t) const;
    AcGePoint3d centre_;
    AcGeVector3d normal_, major_;
    double ratio_, start_, end_;
};

struct AcGeLineSeg3d {
    AcGePoint3d start, end;
    AcGePoint3d startPoint() const { return start; }
    AcGePoint3d endPoint() const { return end; }
};

// The lightweight polyline: 2D vertices with bulges and widths at an
// elevation in the plane of its normal.
class AcDbPolyline : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDbPolyline)
    enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
    };

    AcDbPolyline() = default;
    void addVertexAt(const AcGePoint2d& point, double bulge = 0.0, double startWidth = 0.0, double endWidth = 0.0);
    uint32_t numVerts() const { return uint32_t(vertices_.size()); }
    bool isClosed() const { return closed_; }
    void setClosed(bool closed) { closed_ = closed; }
    void setElevation(double e) { elevation_ = e; }
    void setNormal(const AcGeVector3d& n) { normal_ = n.normal(); }
    void setConstantWidth(double w);
    SegType segType(uint32_t index) const;
    Acad::ErrorStatus getLineSegAt(uint32_t index, AcGeLineSeg3d& segment) const;
    Acad::ErrorStatus getArcSegAt(uint32_t index, AcGeCircArc3d& arc) const;
    AcGePoint3d pointAt(uint32_t index) const;  // world coordinates

    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    std::vector<Vertex> vertices_;
    bool closed_ = false;
    double elevation_ = 0.0;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
};

// The older heavy polylines, their vertices held inline.
class AcDb2dPolyline : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDb2dPolyline)
    struct Vertex {
        AcGePoint3d point;  // in the plane of the normal, at the elevation
        double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
    };
    std::vector<Vertex> vertices;
    bool closed = false;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

class AcDb3dPolyline : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDb3dPolyline)
    std::vector<AcGePoint3d> points;
    bool closed = false;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

// Three or four corners; a triangle repeats its third corner.
class AcDbFace : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbFace)
    AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
        : corners{p0, p1, p2, p3} {}
    AcGePoint3d corners[4];
    bool edgeVisible[4] = {true, true, true, true};
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

// The 2D solid: corners in the order 0, 1, 3, 2 around the outline.
class AcDbSolid : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbSolid)
    AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
        : corners{p0, p1, p2, p3} {}
    AcGePoint3d corners[4];
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

class AcDbTrace : public AcDbSolid {
public:
    HV_ACRX_CLASS(AcDbTrace)
    using AcDbSolid::AcDbSolid;
};

// Vertices and faces of up to four 1-based vertex numbers; a negative
// number hides the edge that starts there, 0 ends the face early.
class AcDbPolyFaceMesh : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbPolyFaceMesh)
    std::vector<AcGePoint3d> vertices;
    std::vector<std::array<int32_t, 4>> faces;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

// rows x columns points, row by row.
class AcDbPolygonMesh : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbPolygonMesh)
    uint32_t rows = 0, columns = 0;
    std::vector<AcGePoint3d> points;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

class AcDbText : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbText)
    AcDbText(const AcGePoint3d& position, const char* text, double height, double rotation = 0.0)
        : position_(position), text_(text ? text : ""), height_(height), rotation_(rotation) {}
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double widthFactor = 1.0, oblique = 0.0;
    const char* textString() const { return text_.c_str(); }
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d position_;
    std::string text_;
    double height_, rotation_;
};

class AcDbAttribute : public AcDbText {
public:
    HV_ACRX_CLASS(AcDbAttribute)
    using AcDbText::AcDbText;
};

class AcDbAttributeDefinition : public AcDbText {
public:
    HV_ACRX_CLASS(AcDbAttributeDefinition)
    using AcDbText::AcDbText;
};

// One line of a multi-line text, as the host hands it out.
struct AcDbMTextFragment {
    AcGePoint3d location;
    AcGeVector3d normal, direction;
    const char* text = "";
    const char* font = "";
    const char* bigfont = "";
    double capsHeight = 1.0, widthFactor = 1.0, obliqueAngle = 0.0, trackingFactor = 1.0;
    bool underlined = false, overlined = false;
    const char* fontname = "";
    bool bold = false, italic = false;
};

using AcDbMTextEnum = int (*)(AcDbMTextFragment* fragment, void* param);

// Lines separated by "\P", the first at the location, each next one 5/3 of
// the height further along the text's downward direction.
class AcDbMText : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbMText)
    AcDbMText(const AcGePoint3d& location, const char* contents, double height)
        : location_(location), contents_(contents ? contents : ""), height_(height) {}
    AcGeVector3d normal = AcGeVector3d::kZAxis, direction = AcGeVector3d::kXAxis;
    // Calls the callback for each fragment until it answers 0.
    void explodeFragments(AcDbMTextEnum callback, void* param, AcGiWorldDraw* draw = nullptr) const;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    std::vector<std::string> Lines() const;
    AcGePoint3d location_;
    std::string contents_;
    double height_;
};

// The block inserted at the position, scaled, then turned by the rotation
// about the normal; its attributes are drawn after the block, in world
// coordinates.
class AcDbBlockReference : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDbBlockReference)
    AcDbBlockReference(const AcGePoint3d& position, const AcDbObjectId& block) : position_(position), block_(block) {}
    AcGeScale3d scale;
    double rotation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::vector<AcDbObjectId> attributes;  // AcDbAttribute entities of the database
    AcDbObjectId blockTableRecord() const { return block_; }
    AcGeMatrix3d blockTransform() const;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

protected:
    // The block's entities under the transform.
    bool DrawBlock(AcGiWorldDraw* draw, const AcGeMatrix3d& transform) const;
    AcGeMatrix3d CellTransform(double x, double y) const;
    AcGePoint3d position_;
    AcDbObjectId block_;
};

// A block reference repeated in rows and columns, spaced in the
// reference's turned plane.
class AcDbMInsertBlock : public AcDbBlockReference {
public:
    HV_ACRX_CLASS(AcDbMInsertBlock)
    using AcDbBlockReference::AcDbBlockReference;
    uint16_t columns() const { return columns_; }
    uint16_t rows() const { return rows_; }
    void setColumns(uint16_t columns) { columns_ = columns; }
    void setRows(uint16_t rows) { rows_ = rows; }
    double columnSpacing = 0.0, rowSpacing = 0.0;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    uint16_t columns_ = 1, rows_ = 1;
};

// A solid body given by its facets: triangles for the rendered picture and
// its edges for the wire one.
class AcDb3dSolid : public AcDbEntity {
public:
    HV_ACRX_CLASS(AcDb3dSolid)
    AcDb3dSolid() = default;
    // The axis-aligned box from lo to hi: 8 corners, 12 triangles, 12 edges.
    static AcDb3dSolid* Box(const AcGePoint3d& lo, const AcGePoint3d& hi);
    std::vector<AcGePoint3d> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<std::array<int32_t, 2>> edges;
    bool worldDraw(AcGiWorldDraw* draw) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

class AcDbRay : public AcDbCurve {
public:
    HV_ACRX_CLASS(AcDbRay)
    AcDbRay(const AcGePoint3d& base, const AcGeVector3d& direction) : base_(base), direction_(direction) {}
    bool worldDraw(AcGiWorldDraw* draw) override;

private:
    AcGePoint3d base_;
    AcGeVector3d direction_;
};

// Block references nest at most this deep. A block met again inside its
// own expansion (one that inserts itself, directly or through others) is
// not entered there: it adds nothing.
//
// Nesting alone does not bound the work of drawing: distinct blocks that
// each insert the next twice double it at every level, and a grid
// multiplies it by its rows and columns. What bounds it is whoever the
// references draw for: before each entity of a block and each cell of a
// grid they ask the draw's regenAbort(), which a capture answers from the
// memory it may still take. Measuring is bounded by the drawing itself:
// each block is measured once a walk (AcDbDatabase::blockExtents) and a
// grid by its corner cells.
constexpr int MaxBlockNesting = 64;
